/*
 * Plays through the start-up legal flow with simulated presses, keys and frames: the age screen
 * comes first, then the licence panel with its check box, accept button, four document windows and
 * links. Build has to run before a press, because it fills the list of roots in which Object looks
 * up widgets by name. ConfirmAge then moves from the first screen to the second. Outcomes are read
 * from the widgets, the saved preferences, the recorded analytics events, the opened pages and the
 * log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "AdsTestSupport.h"
#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Legal/LegalSettings.h"
#include "ads/Legal/LegalTexts.h"
#include "ads/Legal/LicenseScreen.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace fs = std::filesystem;
using adstest::AdsTest;
using AgeGate::AgeGateManager;

namespace {

// Compares channel by channel with the float tolerance of gtest, so a failure names the channel
// that differs.
void ExpectColor(engine::Color got, engine::Color want) {
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
    EXPECT_FLOAT_EQ(got.a, want.a);
}

} // namespace

// Holds plain pointers to the two screen roots, which it does not own; they refer to the scene of
// the latest Build.
class LicenseScreenTest : public AdsTest {
protected:
    LicenseScreenTest() {
        // Accepting the licence loads a scene of this name. An empty builder is enough, as only
        // the name of the active scene is checked.
        rt->registerScene("Splash", [](engine::Scene&) {});
        // The fixture keeps its own reference so that BackKey can feed keys into the source the
        // runtime reads.
        source = std::make_shared<engine::ScriptedTouchSource>();
        rt->input().setSource(source);
    }
    // The scene as start-up builds it; the licence waits behind the age screen.
    LicenseAgreement& Build() {
        LicenseAgreement& licence = LicenseScreen::BuildLegalPermissions();
        // Replaces the roots of an earlier Build, so a test that builds several times does not
        // search the previous scene.
        roots = {engine::GameObject::find("AgeScreen"), &licence.gameObject()};
        return licence;
    }
    // Found while hidden too.
    engine::GameObject& Object(const std::string& name) {
        // The age screen is searched before the licence, so a name found in both would resolve to
        // the age screen.
        for (engine::GameObject* root : roots) {
            if (root->name() == name) return *root;
            if (engine::Transform* t = root->transform().findDeep(name)) return t->gameObject();
        }
        // A mistyped name fails the test with a message instead of dereferencing null.
        throw std::runtime_error("no object " + name);
    }
    engine::ui::PressResult Press(const std::string& name) { return engine::ui::press(Object(name)); }
    // The counter starts at 0 and goes up by one per press, so ConfirmAge(9) presses Plus nine
    // times and confirms age 9.
    void ConfirmAge(int age) {
        for (int i = 0; i < age; ++i) {
            Press("Plus");
            Step();
        }
        // ASSERT_EQ returns from the function it stands in, which is why this helper must return
        // void.
        ASSERT_EQ(Press("Confirm"), engine::ui::PressResult::Pressed);
        // Gives the newly shown licence panel its first frame, in which it logs its start line.
        Step();
    }
    engine::ui::Label& AcceptLabel(LicenseAgreement& l) {
        return *l.AcceptBtn->gameObject().getComponentInChildren<engine::ui::Label>();
    }
    // The analytics events of the licence screen, in the order sent.
    std::vector<std::string> LegalEvents() {
        std::vector<std::string> out;
        // Events with other names are dropped, so the tests can compare the whole list exactly.
        for (const auto& e : services().desktopAnalytics().events()) {
            // An event without parameters is recorded as its bare name, as with
            // UserConsent_Accept; otherwise the parameters follow as JSON, as in Agreement
            // {"AgreementTap":"EULA"}.
            if (e.name == "UserConsent_Accept" || e.name == "User_Age" || e.name == "Agreement")
                out.push_back(e.name + (e.params.empty() ? "" : " " + e.params.dump()));
        }
        return out;
    }
    // The key is only queued by the source; the step is the frame in which the screen reacts to
    // it.
    void BackKey() {
        source->key(engine::KeyCode::Escape);
        Step();
    }

    std::shared_ptr<engine::ScriptedTouchSource> source;
    std::vector<engine::GameObject*> roots;
};

TEST_F(LicenseScreenTest, ConfirmingAnAgeSwapsTheAgeScreenForTheLicenceOnFirstFrameLogged) {
    LicenseAgreement& l = Build();
    // A frame passes before the age is confirmed, to show that the licence does not start by
    // itself.
    Step();
    EXPECT_FALSE(l.gameObject().activeSelf());
    EXPECT_FALSE(logs.contains("##### IN LicenseAgreement START"));
    ConfirmAge(9);
    EXPECT_EQ(AgeGateManager::Age(), 9) << "a minor goes on to the licence too";
    EXPECT_FALSE(Object("AgeScreen").activeSelf());
    EXPECT_TRUE(l.gameObject().activeSelf());
    EXPECT_TRUE(logs.contains("##### IN LicenseAgreement START"));
}

TEST_F(LicenseScreenTest, TheCheckBoxGatesAcceptAndShowingThePanelAgainResetsIt) {
    LicenseAgreement& l = Build();
    ConfirmAge(20);
    struct Expect {
        bool ticked;
        engine::Color outline;
    };
    // The tick mark, the button state and the outline colour must change together, so they are
    // checked as one.
    const auto check = [&](Expect e, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(l.TickMark->activeSelf(), e.ticked);
        EXPECT_EQ(l.AcceptBtn->isEnabled(), e.ticked);
        EXPECT_EQ(AcceptLabel(l).effect(), engine::ui::LabelEffect::Outline);
        ExpectColor(AcceptLabel(l).effectColor(), e.outline);
    };
    check({false, LicenseAgreement::AcceptOutlineUnusable}, "shown");
    EXPECT_EQ(Press("AcceptBtn"), engine::ui::PressResult::NotPressable);
    ASSERT_EQ(Press("CheckBox"), engine::ui::PressResult::Pressed);
    check({true, LicenseAgreement::AcceptOutlineUsable}, "ticked");
    Press("CheckBox");
    check({false, LicenseAgreement::AcceptOutlineUnusable}, "ticked twice");

    // Leaves the box ticked before hiding the panel, so the reset seen below can only come from
    // showing it again.
    Press("CheckBox");
    l.gameObject().setActive(false);
    l.gameObject().setActive(true);
    check({false, LicenseAgreement::AcceptOutlineUnusable}, "shown again after a tick");
    // Ticking alone stores nothing; the acceptance is written when the button is pressed.
    EXPECT_EQ(engine::Prefs::getInt(LicenseAgreement::EULA_ACCEPTED_KEY, 0), 0);
}

TEST_F(LicenseScreenTest, AcceptSendsConsentOnlyAtLegalAgeStoresTheAcceptanceAndLoadsSplash) {
    struct Case {
        int age;
        std::vector<std::string> events;
    };
    // Ages 12 and 13 sit on either side of the limit: 12 is reported as a minor without a consent
    // event, while 13 sends the consent first and then the age.
    const std::vector<Case> cases = {
        {9, {R"(User_Age {"Age":"9","is_minor":"True"})"}},
        {12, {R"(User_Age {"Age":"12","is_minor":"True"})"}},
        {13, {"UserConsent_Accept", R"(User_Age {"Age":"13","is_minor":"False"})"}},
        {30, {"UserConsent_Accept", R"(User_Age {"Age":"30","is_minor":"False"})"}},
    };
    for (const Case& c : cases) {
        const int age = c.age;
        SCOPED_TRACE(age);
        Launch();
        // The constructor registered Splash before this launch, so each case registers it anew.
        rt->registerScene("Splash", [](engine::Scene&) {});
        Build();
        ConfirmAge(age);
        Press("CheckBox");
        // Neither confirming the age nor ticking the box sends any of the three events.
        EXPECT_TRUE(LegalEvents().empty());
        ASSERT_EQ(Press("AcceptBtn"), engine::ui::PressResult::Pressed);
        EXPECT_EQ(LegalEvents(), c.events);
        EXPECT_EQ(engine::Prefs::getInt(LicenseAgreement::EULA_ACCEPTED_KEY, 0), 1);
        // The scene change is looked for after further steps, not straight after the press.
        Step(20);
        EXPECT_EQ(rt->activeScene().name(), "Splash");
        Launch();
        EXPECT_EQ(engine::Prefs::getInt(LicenseAgreement::EULA_ACCEPTED_KEY, 0), 1)
            << "kept for the next launch";
        EXPECT_EQ(AgeGateManager::Age(), age);
    }
}

TEST_F(LicenseScreenTest, WindowsToggleIndependentlySendTheirStageOnOpeningAndCloseScrolledToTheTop) {
    LicenseAgreement& l = Build();
    ConfirmAge(20);
    // Opening the second window leaves the first one open.
    for (const char* heading : {"EulaHeading", "PpDescribeHeading"}) Press(heading);
    EXPECT_TRUE(l.Eula->activeSelf());
    EXPECT_TRUE(l.PpDescribe->activeSelf());
    EXPECT_FALSE(l.TermsConditions->activeSelf());
    // Scrolls the window away from the top, so the zero found after closing proves a reset.
    l.Eula_ScrollRect->scrollRect->content->setAnchoredPosition({0, 240});
    Press("EulaHeading");
    EXPECT_FALSE(l.Eula->activeSelf());
    EXPECT_TRUE(l.PpDescribe->activeSelf());
    EXPECT_FLOAT_EQ(l.Eula_ScrollRect->scrollRect->content->anchoredPosition().y, 0);
    // EULA is opened a second time here, which accounts for the fifth event. Its closing press
    // above added none.
    for (const char* heading : {"TermsConditionsHeading", "DisclaimerDescribeHeading", "EulaHeading"})
        Press(heading);
    EXPECT_EQ(LegalEvents(), (std::vector<std::string>{
                                 R"(Agreement {"AgreementTap":"EULA"})",
                                 R"(Agreement {"AgreementTap":"PrivacyPolicy"})",
                                 R"(Agreement {"AgreementTap":"TermsConditions"})",
                                 R"(Agreement {"AgreementTap":"Disclaimer"})",
                                 R"(Agreement {"AgreementTap":"EULA"})",
                             }))
        << "each opening sends its stage; the closing sends nothing";
}

TEST_F(LicenseScreenTest, BackKeyClosesWindowsPrivacyFirstThenOnlyToasts) {
    LicenseAgreement& l = Build();
    ConfirmAge(20);
    for (const char* heading :
         {"EulaHeading", "TermsConditionsHeading", "DisclaimerDescribeHeading", "PpDescribeHeading"})
        Press(heading);
    l.PpDescribe_ScrollRect->scrollRect->content->setAnchoredPosition({0, 80});
    // The order in which the back key closes windows: privacy, disclaimer, terms, EULA.
    const std::vector<engine::GameObject*> order = {l.PpDescribe.get(), l.DisclaimerDescribe.get(),
                                                    l.TermsConditions.get(), l.Eula.get()};
    for (size_t closed = 0; closed < order.size(); ++closed) {
        BackKey();
        // After the press with index closed, windows 0 to closed are shut and the rest still open.
        // With closed = 1, privacy and disclaimer are shut, terms and EULA open.
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(order[i]->activeSelf(), i > closed) << closed << " " << i;
    }
    EXPECT_FLOAT_EQ(l.PpDescribe_ScrollRect->scrollRect->content->anchoredPosition().y, 0);
    EXPECT_FALSE(logs.contains("Device Back Key will not work on this screen"));
    BackKey();
    // The toast line contains the same sentence, so one plain line and one toast line count as 2.
    EXPECT_EQ(logs.count("Device Back Key will not work on this screen"), 2u) << "logged and toasted";
    EXPECT_EQ(logs.count("Toast: Device Back Key will not work on this screen"), 1u);
    EXPECT_TRUE(l.gameObject().activeSelf());
}

TEST_F(LicenseScreenTest, LinksOpenTheConfiguredPages) {
    LegalSettings pages;
    pages.privacyPage = "https://legal.example.test/privacy";
    pages.termsPage = "https://legal.example.test/terms";
    pages.eulaPage = "https://legal.example.test/eula";
    LegalSettings::Set(pages);
    Build();
    // These two links are pressed while the age screen is still up, the other three on the
    // licence.
    Press("PrivacyPolicy");
    Press("TermsOfService");
    ConfirmAge(20);
    for (const char* link : {"PrivacyLink", "TermsLink", "EulaLink"}) Press(link);
    // The settings are static and would carry over into later tests. The local copy still holds
    // the pages for the comparison.
    LegalSettings::Set({});
    EXPECT_EQ(services().desktopUrls().opened(),
              (std::vector<std::string>{pages.privacyPage, pages.termsPage, pages.privacyPage,
                                        pages.termsPage, pages.eulaPage}));
}

TEST_F(LicenseScreenTest, ShippedTextsFillTheWindowsAndAMissingOneShowsANotice) {
    const fs::path file = root / "data" / LegalTexts::ResourceName(LegalDocument::TermsConditions);
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Build fills the windows.
    std::ofstream(file) << "TERMS AND CONDITIONS\nour own words";
    LicenseAgreement& l = Build();
    EXPECT_EQ(l.TermsConditions_ScrollRect->body->text(), "TERMS AND CONDITIONS\nour own words");
    // Only the terms file was written, so the EULA window falls back to the notice.
    EXPECT_EQ(l.Eula_ScrollRect->body->text(), "This document could not be loaded.");
    EXPECT_TRUE(logs.contains("Legal/EndUserLicenseAgreement.txt is missing"));
}

TEST_F(LicenseScreenTest, ClearPrefWipesEverySavedKey) {
    LicenseAgreement& l = Build();
    engine::Prefs::setInt(LicenseAgreement::EULA_ACCEPTED_KEY, 1);
    AgeGateManager::Age(20);
    l.ClearPref();
    // Asks for the key itself, since a read with a default could not tell a wiped key from a
    // stored 0.
    EXPECT_FALSE(engine::Prefs::hasKey(LicenseAgreement::EULA_ACCEPTED_KEY));
    EXPECT_FALSE(engine::Prefs::hasKey(AgeGateManager::USER_AGE_KEY));
}
