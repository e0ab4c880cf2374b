#pragma once
// The legal buttons of the about screen: terms, privacy policy and licence open in one text popup.
// Its accept button stays hidden there: the licence screen took the acceptance before the first run.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "ui/GUIClickEventReceiver.h"

class LegalAgreementManager : public engine::Component {
public:
    static inline engine::Handle<LegalAgreementManager> instance;
    static constexpr const char* EULA_KEY = "EULA";

    // Set in the interface file.
    engine::Handle<GUIClickEventReceiver> accept_btn;
    engine::Handle<GUIClickEventReceiver> terms_btn;
    engine::Handle<GUIClickEventReceiver> privacy_btn;
    engine::Handle<GUIClickEventReceiver> eula_btn;
    engine::Handle<engine::GameObject> termsContainer;
    engine::Handle<engine::GameObject> privacyContainer;
    engine::Handle<engine::GameObject> eulaContainer;
    engine::Handle<engine::GameObject> popup_Eula;
    std::string Hd_TermsAndServices = "TERMS AND CONDITIONS";
    std::string Hd_PrivacyPolicy = "PRIVACY POLICY";
    std::string Hd_LicenseAggrement = "END USER LICENSE AGREEMENT";

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    void OnAccept_Click();
    void OnTermsAndConditions_Click();
    void OnPrivacy_Click();
    void OnEula_Click();
    void OnPopUp_Ok();

private:
    void Open(engine::GameObject* content, const std::string& heading);
};
