/*
 * Connects the legal buttons of the about screen to one shared popup. Enabling the screen gives
 * each button its click type and hides the popup and its contents; a click handler then picks a
 * content object and a heading and passes both to Open. The popup is reached in two ways, as a
 * game object to show or hide and through PopUp_Eula's own instance for its heading and OK button.
 */
#include "ads/Legal/LegalAgreementManager.h"

#include "ads/Legal/PopUp_Eula.h"
#include "engine/Prefs.h"
#include "ui/GUIManager.h"

void LegalAgreementManager::awake() {
    instance = this;
}

void LegalAgreementManager::onEnable() {
    if (terms_btn) terms_btn->clickType = ClickType::OnClick_TermsAndConditions;
    if (privacy_btn) privacy_btn->clickType = ClickType::OnClick_Privacy;
    if (eula_btn) eula_btn->clickType = ClickType::OnClick_Eula;
    // The about screen is shown with all its descendants; the accept button and the popup stay down.
    if (accept_btn) accept_btn->gameObject().setActive(false);
    if (popup_Eula) popup_Eula->setActive(false);
    for (auto* content : {termsContainer.get(), privacyContainer.get(), eulaContainer.get()})
        if (content) content->setActive(false);
}

void LegalAgreementManager::onDestroy() {
    // Cleared only while it still points here, so a newer manager whose awake ran before this
    // destruction stays registered.
    if (instance == this) instance.reset();
}

void LegalAgreementManager::OnAccept_Click() {
    // This key, "EULA", is separate from the "EULA_ACCEPTED" key that the licence screen writes.
    engine::Prefs::setInt(EULA_KEY, 1);
    if (GUIManager* gui = GUIManager::instance.get()) gui->Camera_Pan();
}

void LegalAgreementManager::Open(engine::GameObject* content, const std::string& heading) {
    // Hiding the popup hides every content object and showing it rebinds its buttons.
    if (popup_Eula) {
        popup_Eula->setActive(false);
        popup_Eula->setActive(true);
    }
    // Must follow the popup's off and on switch, which would hide this content again.
    if (content) content->setActive(true);
    if (PopUp_Eula* popup = PopUp_Eula::instance.get()) popup->PopUp_Call(heading);
}

void LegalAgreementManager::OnTermsAndConditions_Click() {
    Open(termsContainer.get(), Hd_TermsAndServices);
}
void LegalAgreementManager::OnPrivacy_Click() {
    Open(privacyContainer.get(), Hd_PrivacyPolicy);
}
void LegalAgreementManager::OnEula_Click() {
    Open(eulaContainer.get(), Hd_LicenseAggrement);
}

void LegalAgreementManager::OnPopUp_Ok() {
    if (PopUp_Eula* popup = PopUp_Eula::instance.get()) popup->PopUp_OkBtn();
}
