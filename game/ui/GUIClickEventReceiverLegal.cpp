// The legal popup's commands and the legal pages' links.
#include "ads/Legal/LegalAgreementManager.h"
#include "ads/Legal/LegalSettings.h"
#include "core/Audio/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLinks.h"
#include "platform/Services.h"
#include "services/Utils/Debug.h"
#include "ui/GUIClickEventReceiver.h"

namespace {

void openPage(const std::string& page) {
    platform::Services::current().urls().openUrl(page);
}

// Takes the operation as a member pointer so that the null test stands in one place. With no
// manager the press quietly does nothing here, though the callers' analytics events still go out.
void withManager(void (LegalAgreementManager::*operation)()) {
    if (LegalAgreementManager* manager = LegalAgreementManager::instance.get()) (manager->*operation)();
}

} // namespace

// An empty result means the value is not a legal row, which is different from a row that was
// handled: those return true even when no page could be opened.
std::optional<bool> GUIClickEventReceiver::legalAndLinks() {
    const LegalSettings pages = LegalSettings::Get();
    switch (clickType) {
    case ClickType::OnClick_Accept:
        AudioManager::PlayEffect(SoundEffects::ButtonPress);
        withManager(&LegalAgreementManager::OnAccept_Click);
        return true;
    case ClickType::OnClick_TermsAndConditions:
        AudioManager::PlayEffect(SoundEffects::ButtonPress);
        withManager(&LegalAgreementManager::OnTermsAndConditions_Click);
        menuEvent("Legal_Agreement", "T&C");
        return true;
    case ClickType::OnClick_Privacy:
        AudioManager::PlayEffect(SoundEffects::ButtonPress);
        withManager(&LegalAgreementManager::OnPrivacy_Click);
        menuEvent("Legal_Agreement", "Privacy_Policy");
        return true;
    case ClickType::OnClick_Eula:
        AudioManager::PlayEffect(SoundEffects::ButtonPress);
        withManager(&LegalAgreementManager::OnEula_Click);
        menuEvent("Legal_Agreement", "EULA");
        return true;
    case ClickType::OnClick_EulaOkBtn:
        AudioManager::PlayEffect(SoundEffects::ButtonPress);
        withManager(&LegalAgreementManager::OnPopUp_Ok);
        return true;
    // Closes through the same manager operation as the OK button, but plays no sound at this
    // point.
    case ClickType::OnClick_AgreementBack:
        withManager(&LegalAgreementManager::OnPopUp_Ok);
        return true;
    case ClickType::OnClick_PrivacyHyperlink:
        openPage(pages.privacyPage);
        return true;
    case ClickType::OnClick_TermsHyperlink:
        openPage(pages.termsPage);
        return true;
    case ClickType::OnClick_EulaHyperlink:
        openPage(pages.eulaPage);
        return true;
    case ClickType::OnClickKelmPrivacyPolicy:
        openPage(pages.partnerPrivacyPage);
        return true;
    // A general link whose address depends on where in the text the player tapped, unlike the
    // fixed pages above.
    case ClickType::OnClick_Hyperlink: {
        Debug::Log("I am getting clicked");
        // Without a label on this same object there is no text to hit, so the press ends here as
        // handled.
        if (!gameObject().getComponent<engine::ui::Label>()) return true;
        std::string url;
        const engine::ui::TextLinks* links = gameObject().getComponent<engine::ui::TextLinks>();
        // Both the link component and a recorded hit point are needed. If either is missing, `url`
        // stays empty.
        if (const std::optional<engine::Vector2> at = engine::ui::lastHitPoint(gameObject()); links && at)
            url = links->urlAt(*at);
        Debug::Log("URL: " + url);
        // An empty address means the tap found no link, so nothing is handed to the system to
        // open.
        if (!url.empty()) openPage(url);
        return true;
    }
    default:
        return std::nullopt;
    }
}
