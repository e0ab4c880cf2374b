/*
 * Builds the licence scene in code: small helpers make child objects, text buttons and folding
 * text windows, and the two build functions assemble them and store handles in the
 * LicenseAgreement component. A tap runs from a button through a small wrapper to a member of that
 * component. The licence root ends up hidden and is handed to the age screen as its next screen.
 * Page addresses are read from LegalSettings while building, so a finished link button keeps the
 * address it was given.
 */
#include "ads/Legal/LicenseScreen.h"

#include "ads/AgeGate/AgeGateScreen.h"
#include "ads/Legal/LegalSettings.h"
#include "ads/Legal/LegalTexts.h"
#include "engine/Runtime.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace LicenseScreen {

namespace {

engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine::GameObject::create(name);
    child.transform().setParent(&parent.transform());
    return child;
}

// The caption lives on a child object called "Label", so the button's own object carries just the
// Button component. The operation text goes to setHandler beside the handler and here repeats the
// name of the member that the tap reaches.
engine::ui::Button& TextButton(engine::GameObject& parent, const std::string& name,
                               const std::string& caption, const std::string& operation,
                               std::function<void()> handler) {
    engine::GameObject& object = Child(parent, name);
    Child(object, "Label").addComponent<engine::ui::Label>().setText(caption);
    auto& button = object.addComponent<engine::ui::Button>();
    button.setHandler(operation, std::move(handler));
    return button;
}

// A heading that toggles its window, and the window (hidden) with its scrolling text.
engine::GameObject& Window(engine::GameObject& root, const std::string& name, const std::string& heading,
                           LegalDocument document, engine::Handle<LicenseAgreementSubScreen>& text,
                           const std::string& operation, std::function<void()> toggle) {
    TextButton(root, name + "Heading", heading, operation, std::move(toggle));
    engine::GameObject& window = Child(root, name);
    auto& sub = window.addComponent<LicenseAgreementSubScreen>();
    engine::GameObject& viewport = Child(window, "Viewport");
    engine::GameObject& content = Child(viewport, "Content");
    auto& scroll = window.addComponent<engine::ui::ScrollRect>();
    scroll.horizontal = false;
    scroll.viewport =
        engine::Handle<engine::ui::RectTransform>(viewport.addComponent<engine::ui::RectTransform>());
    // ScrollToTop moves this transform, so it has to belong to the object that carries the text,
    // not to the viewport around it.
    scroll.content =
        engine::Handle<engine::ui::RectTransform>(content.addComponent<engine::ui::RectTransform>());
    auto& body = content.addComponent<engine::ui::Label>();
    body.setText(LegalTexts::Load(document));
    // The label grows with its text, which makes the content taller than the viewport when the
    // document is long and gives the scroll area something to move.
    body.setOverflow(engine::ui::Overflow::ResizeHeight);
    sub.scrollRect = engine::Handle<engine::ui::ScrollRect>(scroll);
    sub.body = engine::Handle<engine::ui::Label>(body);
    // Writes straight into the caller's field through the reference, so the component can reach
    // the sub screen and its scroll area as soon as this returns.
    text = engine::Handle<LicenseAgreementSubScreen>(sub);
    window.setActive(false);
    return window;
}

} // namespace

LicenseAgreement& BuildLicenseScreen() {
    // Declared first and therefore destroyed last: the batch spans all the wiring below and the
    // final hiding of the root.
    engine::Runtime::WakeBatch batch(engine::Runtime::current());
    const LegalSettings pages = LegalSettings::Get();

    engine::GameObject& root = engine::GameObject::create("LicenseAgreementPanel");
    auto& licence = root.addComponent<LicenseAgreement>();
    engine::Handle<LicenseAgreement> handle(licence);
    licence.LicenseAgreementPanel = engine::Handle<engine::GameObject>(root);
    // Turns a member function into a click handler. The handle is tested at each tap, so a button
    // that outlives the component does nothing instead of calling through a dead pointer.
    const auto call = [handle](void (LicenseAgreement::*member)()) {
        return [handle, member] {
            if (handle) (handle.get()->*member)();
        };
    };

    Child(root, "Title").addComponent<engine::ui::Label>().setText("Before you play");
    // Each of the four blocks fills two fields: the window object returned here and, by reference,
    // its sub screen. Both must belong to the same document as the toggle passed along.
    licence.Eula = engine::Handle<engine::GameObject>(
        Window(root, "Eula", "End User License Agreement", LegalDocument::Eula, licence.Eula_ScrollRect,
               "ToggleEulaWindow", call(&LicenseAgreement::ToggleEulaWindow)));
    licence.DisclaimerDescribe = engine::Handle<engine::GameObject>(
        Window(root, "DisclaimerDescribe", "Disclaimer", LegalDocument::Disclaimer,
               licence.DisclaimerDescribe_ScrollRect, "ToggleDisclaimerWindow",
               call(&LicenseAgreement::ToggleDisclaimerWindow)));
    licence.TermsConditions = engine::Handle<engine::GameObject>(Window(
        root, "TermsConditions", "Terms and Conditions", LegalDocument::TermsConditions,
        licence.TermsConditions_ScrollRect, "ToggleTCWindow", call(&LicenseAgreement::ToggleTCWindow)));
    licence.PpDescribe = engine::Handle<engine::GameObject>(
        Window(root, "PpDescribe", "Privacy Policy", LegalDocument::PrivacyPolicy,
               licence.PpDescribe_ScrollRect, "TogglePpWindow", call(&LicenseAgreement::TogglePpWindow)));

    struct Link {
        const char* name;
        const char* caption;
        std::string page;
    };
    // The three links share one operation name and differ in the address. It is copied into the
    // handler because the Link entries are gone once the loop ends.
    for (const Link& link : {Link{"PrivacyLink", "Privacy Policy online", pages.privacyPage},
                             Link{"TermsLink", "Terms and Conditions online", pages.termsPage},
                             Link{"EulaLink", "License Agreement online", pages.eulaPage}})
        TextButton(root, link.name, link.caption, "OnHyperlinBtnClick", [handle, url = link.page] {
            if (handle) handle->OnHyperlinBtnClick(url);
        });

    engine::GameObject& box = Child(root, "CheckBox");
    box.addComponent<engine::ui::Button>().setHandler("OnCheckBoxTapped",
                                                      call(&LicenseAgreement::OnCheckBoxTapped));
    Child(box, "Label").addComponent<engine::ui::Label>().setText("I have read and accept the agreements");
    // The visible mark is a child of TickMark, so switching that one object on or off shows or
    // hides it while the box and its caption stay.
    licence.TickMark = engine::Handle<engine::GameObject>(Child(box, "TickMark"));
    Child(*licence.TickMark, "Mark").addComponent<engine::ui::Label>().setText("[x]");

    licence.AcceptBtn = engine::Handle<engine::ui::Button>(
        TextButton(root, "AcceptBtn", "Accept", "OnEulaAccept", call(&LicenseAgreement::OnEulaAccept)));

    root.setActive(false);
    return licence;
}

// Builds the age screen and the licence screen separately, then joins them. The age screen gets
// two links, privacy and terms; the licence agreement link exists on the licence screen alone.
LicenseAgreement& BuildLegalPermissions() {
    const LegalSettings pages = LegalSettings::Get();
    AgeGate::AgeScreenSettings age;
    age.links = {{"PrivacyPolicy", pages.privacyPage}, {"TermsOfService", pages.termsPage}};
    AgeGate::AgeScroller& scroller = AgeGate::BuildAgeScreen(age);
    LicenseAgreement& licence = BuildLicenseScreen();
    // This link is the one connection between the two screens made here; the licence root was
    // built inactive and relies on it to be reached.
    scroller.nextScreen = engine::Handle<engine::GameObject>(licence.gameObject());
    return licence;
}

} // namespace LicenseScreen
