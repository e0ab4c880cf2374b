/*
 * Runs the in-game legal text popup. Waking loads the three documents into their holders and
 * publishes the instance, and each enabling sets the click types again. The caller picks the
 * holder to show and calls PopUp_Call for the heading; closing deactivates the object, and
 * onDisable then hides the holders.
 */
#include "ads/Legal/PopUp_Eula.h"

#include "ads/Legal/LegalSettings.h"
#include "ads/Legal/LegalTexts.h"
#include "platform/Services.h"

namespace {

// The document's text into the first label under its holder.
void Fill(engine::GameObject* holder, LegalDocument document) {
    if (!holder) return;
    // The true argument includes inactive children, since a holder may be hidden while its text is
    // filled in.
    if (auto* label = holder->getComponentInChildren<engine::ui::Label>(true))
        label->setText(LegalTexts::Load(document));
}

void Bind(GUIClickEventReceiver* receiver, ClickType type) {
    if (receiver) receiver->clickType = type;
}

} // namespace

void PopUp_Eula::awake() {
    instance = this;
    Fill(eulaHolder.get(), LegalDocument::Eula);
    Fill(privacyHolder.get(), LegalDocument::PrivacyPolicy);
    Fill(termsHolder.get(), LegalDocument::TermsConditions);
}

void PopUp_Eula::onEnable() {
    Bind(Ok_btn.get(), ClickType::OnClick_EulaOkBtn);
    for (auto& button : privacyButtons) Bind(button.get(), ClickType::OnClick_PrivacyHyperlink);
    for (auto& button : termsButtons) Bind(button.get(), ClickType::OnClick_TermsHyperlink);
}

void PopUp_Eula::onDisable() {
    for (auto* holder : {eulaHolder.get(), privacyHolder.get(), termsHolder.get()})
        if (holder) holder->setActive(false);
}

void PopUp_Eula::onDestroy() {
    // Clears the shared handle only if it still points here, so a popup that woke later keeps its
    // registration.
    if (instance == this) instance.reset();
}

void PopUp_Eula::PopUp_Call(const std::string& heading) {
    // Rewinds every scroll view because the holder about to be seen is not known here.
    for (auto& scroller : Eula_scroller)
        if (scroller) scroller->resetPosition();
    gameObject().setActive(true);
    if (Header) Header->setText(heading);
}

void PopUp_Eula::PopUp_OkBtn() {
    gameObject().setActive(false);
}

void PopUp_Eula::OpenKelmUrl() {
    platform::Services::current().urls().openUrl(LegalSettings::Get().partnerPrivacyPage);
}
