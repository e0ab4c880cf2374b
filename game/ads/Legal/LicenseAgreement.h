#pragma once
// The licence screen of the "LegalPermissions" scene, after the age picker: four text windows that
// open and close independently, a check box and an accept button usable only while it is ticked.
// Accepting stores the acceptance and moves on to "Splash"; the back key only closes windows.
#include <string>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Legal/LicenseAgreementSubScreen.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"

class LicenseAgreement : public engine::Component {
public:
    static constexpr const char* EULA_ACCEPTED_KEY = "EULA_ACCEPTED";
    static constexpr engine::Color AcceptOutlineUsable{0.29f, 0.427f, 0.074f, 1};
    static constexpr engine::Color AcceptOutlineUnusable{0.338f, 0.338f, 0.338f, 1};

    // Set in the scene.
    engine::Handle<engine::GameObject> LicenseAgreementPanel;
    engine::Handle<engine::ui::Button> AcceptBtn;
    engine::Handle<engine::GameObject> TickMark;
    engine::Handle<engine::GameObject> Eula;
    engine::Handle<engine::GameObject> DisclaimerDescribe;
    engine::Handle<engine::GameObject> TermsConditions;
    engine::Handle<engine::GameObject> PpDescribe;
    engine::Handle<LicenseAgreementSubScreen> Eula_ScrollRect;
    engine::Handle<LicenseAgreementSubScreen> DisclaimerDescribe_ScrollRect;
    engine::Handle<LicenseAgreementSubScreen> TermsConditions_ScrollRect;
    engine::Handle<LicenseAgreementSubScreen> PpDescribe_ScrollRect;

    void onEnable() override;
    void start() override;
    void update() override;

    void OnCheckBoxTapped();
    void ToggleEulaWindow();
    void ToggleDisclaimerWindow();
    void ToggleTCWindow();
    void TogglePpWindow();
    void OnHyperlinBtnClick(const std::string& link);
    void OnEulaAccept();
    // Bound to no control: a scene may bind them.
    void LoadNextScene();
    // Deletes every saved key, the acceptance and the age with them.
    void ClearPref();

    // The device back key.
    void OnBackKey();

private:
    void SetAcceptUsable(bool usable);
    // Returns true when the window was open and is now closed.
    static bool CloseWindow(engine::GameObject* window, LicenseAgreementSubScreen* text);
    void Toggle(engine::GameObject* window, LicenseAgreementSubScreen* text, A_LegalStage stage);
};
