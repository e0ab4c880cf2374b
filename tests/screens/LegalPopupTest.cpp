/*
 * Drives the legal texts of the about screen by pressing their buttons, and checks what is shown,
 * sent, opened, stored and heard. The fixture opens the about panel before each test. A test then
 * either taps a real row by its path or presses a receiver with a click type of its choice.
 * Results are read back from the scene, the recorded native calls, the list of opened addresses,
 * the preferences and the sound count. The recorded calls and the page settings are reached
 * through static functions, so the fixture clears the calls at the start and resets the pages at
 * the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DispatcherFixture.h"
#include "ads/Legal/LegalAgreementManager.h"
#include "ads/Legal/LegalSettings.h"
#include "ads/Legal/PopUp_Eula.h"
#include "engine/ui/TextLinks.h"

using dispatchertest::Dispatcher;

namespace {

constexpr const char* kLegal = "AboutUs/LegalAgreement";
constexpr const char* kPopup = "AboutUs/LegalAgreement/PopUp_Eula";

// Sub-events of the maker's "Legal_Agreement" events, in order.
std::vector<std::string> legalEvents() {
    std::vector<std::string> out;
    for (const auto& call : VXPluginsNative::Calls())
        if (call.entryPoint == "_SendEvent" && !call.args.empty() && call.args[0] == "Legal_Agreement") {
            // A null second argument counts as an empty string, so such a call still adds an entry
            // and upsets the comparison instead of vanishing.
            const std::string joined = call.args.size() > 1 ? call.args[1].value_or("") : "";
            // The sub-event is the part before the first semicolon: "EULA;x" gives "EULA". Without
            // a semicolon find returns npos and substr keeps the whole string.
            out.push_back(joined.substr(0, joined.find(';')));
        }
    return out;
}

} // namespace

class LegalPopup : public Dispatcher {
protected:
    // The calls are cleared after the base set-up and before the panel opens, so legalEvents
    // leaves out what the set-up itself sent.
    void SetUp() override {
        Dispatcher::SetUp();
        VXPluginsNative::ClearCalls();
        gui->activateObject(gui->AboutUsPanel.get(), true);
        step();
    }
    // The pages set by a test live outside the fixture and would carry over into the next test
    // unless replaced by default ones.
    void TearDown() override {
        LegalSettings::Set({});
        Dispatcher::TearDown();
    }
    // An ASSERT in a helper leaves only the helper: the test is marked failed but goes on with its
    // next line. A press with any result other than Pressed fails here, with the path in the
    // message.
    void tap(const std::string& path) {
        GameObject* object = at(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_EQ(engine::ui::press(*object), engine::ui::PressResult::Pressed) << path;
    }
    // The order is that of the list here, not the order of opening. Comparing the whole result
    // with one name therefore also proves that the other two holders are hidden.
    std::vector<std::string> holdersShown() const {
        std::vector<std::string> out;
        for (const char* holder : {"EulaHolder", "PrivacyHolder", "TermsHolder"})
            if (shown(std::string(kPopup) + "/" + holder)) out.push_back(holder);
        return out;
    }
    // The result of at is used unchecked, so the popup has to contain this object with a label on
    // it. The same goes for bodyOf.
    std::string header() const {
        return at(std::string(kPopup) + "/Header")->getComponent<engine::ui::Label>()->text();
    }
    std::string bodyOf(const std::string& holder) const {
        return at(std::string(kPopup) + "/" + holder + "/Scroll/Text")
            ->getComponent<engine::ui::Label>()
            ->text();
    }
};

// The popup is not closed between the taps, so each text has to hide the one before it and change
// the heading as well.
TEST_F(LegalPopup, EachTextButtonOpensItsTextAloneUnderItsHeadingAndSendsItsEvent) {
    EXPECT_FALSE(shown(kPopup));
    EXPECT_FALSE(shown(std::string(kLegal) + "/Accept")) << "the licence screen took the acceptance";
    struct Case {
        const char* button;
        const char* holder;
        const char* heading;
        const char* event;
    };
    // Terms comes again at the end, to show that a text which was replaced can be opened a second
    // time and sends its event again.
    const Case cases[] = {
        {"Terms", "TermsHolder", "TERMS AND CONDITIONS", "T&C"},
        {"Privacy", "PrivacyHolder", "PRIVACY POLICY", "Privacy_Policy"},
        {"Eula", "EulaHolder", "END USER LICENSE AGREEMENT", "EULA"},
        {"Terms", "TermsHolder", "TERMS AND CONDITIONS", "T&C"},
    };
    std::vector<std::string> events;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        tap(std::string(kLegal) + "/" + c.button);
        EXPECT_TRUE(shown(kPopup));
        EXPECT_EQ(holdersShown(), std::vector<std::string>{c.holder}) << "a second text replaces the first";
        EXPECT_EQ(header(), c.heading);
        EXPECT_TRUE(bodyOf(c.holder).starts_with(c.heading)) << "the shipped text of data/Legal";
        events.push_back(c.event);
    }
    // The whole list is compared, so a missing, doubled or misplaced event fails.
    EXPECT_EQ(legalEvents(), events);
}

// Two ways of closing are tried, and each round first presses the about screen's back while the
// popup is open, which must change nothing.
TEST_F(LegalPopup, OkAndTheAgreementBackHideThePopupWithItsTextsAndAboutsBackWaitsForThem) {
    for (ClickType close : {ClickType::OnClick_EulaOkBtn, ClickType::OnClick_AgreementBack}) {
        SCOPED_TRACE(ClickTypeName(close));
        tap(std::string(kLegal) + "/Privacy");
        step();
        GUIClickEventReceiver& back = button(ClickType::BackFromAbout);
        press(back, ClickType::BackFromAbout);
        step();
        EXPECT_TRUE(shown("AboutUs")) << "the about screen's back does nothing over the popup";
        EXPECT_TRUE(shown(kPopup));
        // The same receiver serves for both presses, as the click type is passed along with each
        // one.
        press(back, close);
        // No frame is run before these checks: the popup and its text must be gone as soon as the
        // press returns.
        EXPECT_FALSE(shown(kPopup));
        EXPECT_TRUE(holdersShown().empty());
        // Each round makes its own receiver, so this one is removed before the next is created.
        back.gameObject().destroy();
        step();
    }
    press(button(ClickType::BackFromAbout), ClickType::BackFromAbout);
    step();
    EXPECT_FALSE(shown("AboutUs")) << "with the popup closed the back works again";
}

TEST_F(LegalPopup, LinkRowsOpenTheirPagesAndThePopupBindsItsOwnLinks) {
    LegalSettings pages;
    pages.eulaPage = "https://legal.example.test/eula";
    pages.termsPage = "https://legal.example.test/terms";
    pages.privacyPage = "https://legal.example.test/privacy";
    pages.partnerPrivacyPage = "https://partner.example.test/privacy";
    // The pages are in place before the first press, and four different addresses make a mixed-up
    // link visible.
    LegalSettings::Set(pages);
    GUIClickEventReceiver& link = button(ClickType::NONE);
    // These four go out while the popup is closed. The taps further down use the rows inside the
    // popup, which must lead to the same pages.
    for (ClickType type : {ClickType::OnClick_PrivacyHyperlink, ClickType::OnClick_TermsHyperlink,
                           ClickType::OnClick_EulaHyperlink, ClickType::OnClickKelmPrivacyPolicy})
        press(link, type);
    tap(std::string(kLegal) + "/Privacy");
    tap(std::string(kPopup) + "/PrivacyHolder/PrivacyLink");
    tap(std::string(kPopup) + "/PrivacyHolder/PartnerPrivacyLink");
    tap(std::string(kLegal) + "/Terms");
    tap(std::string(kPopup) + "/TermsHolder/TermsLink");
    // Four addresses from the click types are followed by three from the popup's rows, in the
    // order pressed. An extra opening anywhere would make the lists differ.
    EXPECT_EQ(platform::Services::current().desktopUrls().opened(),
              (std::vector<std::string>{pages.privacyPage, pages.termsPage, pages.eulaPage,
                                        pages.partnerPrivacyPage, pages.privacyPage, pages.partnerPrivacyPage,
                                        pages.termsPage}));
}

TEST_F(LegalPopup, AcceptStoresTheKeyAndStartsTheOpeningSequence) {
    // The key has to read 0 beforehand, or the 1 afterwards would not prove that the press stored
    // it.
    EXPECT_EQ(engine::Prefs::getInt(LegalAgreementManager::EULA_KEY, 0), 0);
    press(button(ClickType::NONE), ClickType::OnClick_Accept);
    EXPECT_EQ(engine::Prefs::getInt(LegalAgreementManager::EULA_KEY, 0), 1);
    EXPECT_TRUE(gui->isRoutineRunning("PlayInitialCameraSequence"));
}

// Two taps mean that the row's own sound is followed by the closing one, and one tap means that
// only a single sound was played.
TEST_F(LegalPopup, ThePopupsRowsPlayTheirOwnPressBeforeTheClosingOne) {
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    const struct {
        ClickType type;
        int taps;
    } cases[] = {{ClickType::OnClick_TermsAndConditions, 2},
                 {ClickType::OnClick_EulaOkBtn, 2},
                 {ClickType::OnClick_AgreementBack, 1},
                 {ClickType::OnClick_TermsHyperlink, 1}};
    for (const auto& c : cases) {
        // The expected numbers are per press, not running totals, so the count has to start afresh
        // for each case.
        sound.quiet();
        press(receiver, c.type);
        EXPECT_EQ(sound.taps(), c.taps) << ClickTypeName(c.type);
    }
}

TEST_F(LegalPopup, ALabelsLinkOpensOnlyWhenTheTapHitsIt) {
    GUIClickEventReceiver& receiver = button(ClickType::OnClick_Hyperlink);
    receiver.gameObject().addComponent<engine::ui::Label>().setText("Read our privacy policy or terms.");
    auto& links = receiver.gameObject().addComponent<engine::ui::TextLinks>();
    // The areas are x, y, width and height: this one spans x 100 to 220 and the next 240 to 290,
    // both y 0 to 20. Of the points below, 20,10 lies left of both, and 150,40 has a fitting x but
    // a y outside.
    links.add({100, 0, 120, 20}, "https://legal.example.test/privacy");
    links.add({240, 0, 50, 20}, "https://legal.example.test/terms");
    const struct {
        engine::Vector2 at;
        const char* opens;
    } cases[] = {{{150, 10}, "https://legal.example.test/privacy"},
                 {{260, 5}, "https://legal.example.test/terms"},
                 {{20, 10}, nullptr},
                 {{150, 40}, nullptr}};
    // Held by reference, so the list grows as links open. That is why its size is noted before
    // each press.
    auto& opened = platform::Services::current().desktopUrls().opened();
    for (const auto& c : cases) {
        const size_t before = opened.size();
        ASSERT_EQ(engine::ui::pressAt(receiver.gameObject(), c.at), engine::ui::PressResult::Pressed);
        if (c.opens) {
            ASSERT_EQ(opened.size(), before + 1) << c.at.x << "," << c.at.y;
            EXPECT_EQ(opened.back(), c.opens);
        } else {
            EXPECT_EQ(opened.size(), before) << c.at.x << "," << c.at.y;
        }
    }
    // A tap on another object leaves no point for this label.
    ASSERT_EQ(engine::ui::pressAt(button(ClickType::NONE).gameObject(), {150, 10}),
              engine::ui::PressResult::Pressed);
    const size_t before = opened.size();
    // This press carries no point. Had the 150,10 of the other object's tap been kept, it would
    // hit the first link here and open it.
    ASSERT_EQ(engine::ui::press(receiver.gameObject()), engine::ui::PressResult::Pressed);
    EXPECT_EQ(opened.size(), before);
}
