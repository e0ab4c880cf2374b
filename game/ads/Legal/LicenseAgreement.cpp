/*
 * Drives the licence screen from scene controls and the back key. The active states of the tick
 * mark and the windows are the only record of what is ticked or open, so there are no separate
 * flags to keep in step. Window handling goes through CloseWindow, and acceptance saves the choice
 * before the scene changes.
 */
#include "ads/Legal/LicenseAgreement.h"

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
#include "services/BGImage/BGImageManager.h"
#include "services/Permissions/AndroidUtil.h"

void LicenseAgreement::onEnable() {
    // The tick and the button are reset together, so each time the screen is enabled it starts
    // unticked with accepting blocked.
    if (TickMark) TickMark->setActive(false);
    SetAcceptUsable(false);
}

void LicenseAgreement::start() {
    engine::Log::info("##### IN LicenseAgreement START");
    BGImageManager::HideAndDestroyImage();
}

void LicenseAgreement::update() {
    // Android's back key arrives as Escape.
    if (engine::Input::getKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

void LicenseAgreement::OnCheckBoxTapped() {
    if (!TickMark) return;
    TickMark->setActive(!TickMark->activeSelf());
    // Read after the flip above, so the button follows the new state of the tick.
    SetAcceptUsable(TickMark->activeSelf());
}

void LicenseAgreement::SetAcceptUsable(bool usable) {
    if (!AcceptBtn) return;
    AcceptBtn->setIsEnabled(usable);
    // The outline colour shows the player whether the button can be used; without a label only the
    // button's own state changes.
    if (auto* label = AcceptBtn->gameObject().getComponentInChildren<engine::ui::Label>(true)) {
        label->setEffect(engine::ui::LabelEffect::Outline);
        label->setEffectColor(usable ? AcceptOutlineUsable : AcceptOutlineUnusable);
    }
}

// The result tells callers whether the press has been used up: Toggle then does not reopen the
// window, and OnBackKey stops looking. Scrolling to the top lets the next opening start at the
// beginning of the text.
bool LicenseAgreement::CloseWindow(engine::GameObject* window, LicenseAgreementSubScreen* text) {
    if (!window || !window->activeSelf()) return false;
    window->setActive(false);
    if (text) text->ScrollToTop();
    return true;
}

void LicenseAgreement::Toggle(engine::GameObject* window, LicenseAgreementSubScreen* text,
                              A_LegalStage stage) {
    // An open window is closed by this test and the method ends, so the analytics event below is
    // sent for openings only.
    if (!window || CloseWindow(window, text)) return;
    window->setActive(true);
    FirebaseAnalyticsManager::SendAnalyticEvent_LegalStage(stage);
}

void LicenseAgreement::ToggleEulaWindow() {
    Toggle(Eula.get(), Eula_ScrollRect.get(), A_LegalStage::EULA);
}
void LicenseAgreement::ToggleDisclaimerWindow() {
    Toggle(DisclaimerDescribe.get(), DisclaimerDescribe_ScrollRect.get(), A_LegalStage::Disclaimer);
}
void LicenseAgreement::ToggleTCWindow() {
    Toggle(TermsConditions.get(), TermsConditions_ScrollRect.get(), A_LegalStage::TermsConditions);
}
void LicenseAgreement::TogglePpWindow() {
    Toggle(PpDescribe.get(), PpDescribe_ScrollRect.get(), A_LegalStage::PrivacyPolicy);
}

void LicenseAgreement::OnHyperlinBtnClick(const std::string& link) {
    platform::Services::current().urls().openUrl(link);
}

void LicenseAgreement::OnEulaAccept() {
    // The consent event is limited to players at or above the legal age, while the age event below
    // is sent for everyone who accepts.
    if (AgeGate::AgeGateManager::Age() >= AgeGate::AgeGateManager::LegalAge())
        FirebaseAnalyticsManager::SendAnalyticEvent_UserConsent_Accept();
    FirebaseAnalyticsManager::SendAnalyticEvent_User_Age(AgeGate::AgeGateManager::Age(),
                                                         AgeGate::AgeGateManager::IsMinor());
    // Stored before "Splash" loads, or the player is asked again at every launch.
    engine::Prefs::setInt(EULA_ACCEPTED_KEY, 1);
    engine::Prefs::save();
    LoadNextScene();
    if (LicenseAgreementPanel) LicenseAgreementPanel->setActive(false);
}

void LicenseAgreement::LoadNextScene() {
    engine::SceneManager::loadScene("Splash");
}

void LicenseAgreement::ClearPref() {
    engine::Prefs::deleteAll();
}

void LicenseAgreement::OnBackKey() {
    // One press closes at most one window, in this fixed order and not in the order of opening.
    // With the licence and privacy windows open, the first press closes privacy, the second the
    // licence, and the third shows the message.
    if (CloseWindow(PpDescribe.get(), PpDescribe_ScrollRect.get())) return;
    if (CloseWindow(DisclaimerDescribe.get(), DisclaimerDescribe_ScrollRect.get())) return;
    if (CloseWindow(TermsConditions.get(), TermsConditions_ScrollRect.get())) return;
    if (CloseWindow(Eula.get(), Eula_ScrollRect.get())) return;
    const std::string message = "Device Back Key will not work on this screen";
    engine::Log::info(message);
    AndroidUtil::ShowToast(message, ToastDuration::LENGTH_SHORT, ToastPosition::CENTER_BOTTOM);
}
