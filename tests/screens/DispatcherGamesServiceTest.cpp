// The games service's panel and its commands on the shipped interface: opening it by each route,
// the screens that keep it away, its buttons, and its closing when the player is signed out.
#include "DispatcherFixture.h"

#include "online/GPGSManager.h"
#include "online/GPGSPanel.h"

namespace {

using dispatchertest::Dispatcher;

// Every test here starts signed out, with empty native call records and a service that will accept
// an interactive sign-in. Tests that need a signed-in player call signIn() first.
class GamesServicePanel : public Dispatcher {
protected:
    void SetUp() override {
        Dispatcher::SetUp();
        // Not a first launch: start-up asks for no manual sign-in of its own.
        engine::Prefs::setInt(GPGSManager::KEY_IS_FIRST_LAUNCH, 1);
        // The first answer meets the sign-in made without the player, the second an interactive
        // one. Both are set before the manager is fetched and stepped, so start-up is canceled and
        // a later interactive sign-in succeeds.
        service().setSignInAnswers(platform::SignInStatus::Canceled, platform::SignInStatus::Success);
        games = GPGSManager::Instance();
        ASSERT_NE(games, nullptr);
        // Three frames let the manager finish its start-up attempt. The checks on the menu events
        // rely on that being over before the records are cleared below.
        step(3);
        ASSERT_FALSE(games->IsGPGSLoggedIn());
        VXPluginsNative::ClearCalls();
    }
    platform::DesktopGamesService& service() { return platform::Services::current().desktopGames(); }
    void signIn() {
        // This goes straight to the service, past the menu, and is itself recorded as interactive,
        // so interactiveSignIns() is already 1 in a test that uses it.
        service().signIn(true, nullptr);
        step();
        ASSERT_TRUE(games->IsGPGSLoggedIn());
    }
    size_t interactiveSignIns() {
        // Counts over the whole test, since the service's record is not cleared between presses.
        // Sign-ins recorded with another first argument are skipped.
        size_t n = 0;
        for (const auto& e : service().calls().entries())
            if (e.operation == "signIn" && e.args.at(0) == "interactive") ++n;
        return n;
    }
    // The menu's maker event and the home tap, once each per press.
    void expectTheMenuEvents(size_t presses) {
        // The prefix test with the semicolon accepts "GPGS;..." only at the start of the joined
        // fields. Both totals run from SetUp, so the argument is the number of presses so far and
        // not since the last check.
        size_t maker = 0;
        for (const auto& call : VXPluginsNative::Calls())
            if (call.entryPoint == "_SendEvent" && call.args.at(0) == "Main_Menu" &&
                call.args.at(1).value_or("").rfind("GPGS;", 0) == 0)
                ++maker;
        EXPECT_EQ(maker, presses);
        size_t taps = 0;
        // A Home event with no HomeTap parameter falls back to an empty text and is not counted.
        for (const auto& e : platform::Services::current().desktopAnalytics().events())
            if (e.name == "Home" && e.params.value("HomeTap", "") == "GPGS") ++taps;
        EXPECT_EQ(taps, presses);
    }
    GPGSManager* games = nullptr;
};

TEST_F(GamesServicePanel, OpenWhenOfflineShowsTheOfflineMessageAndStillSendsTheMenuEvents) {
    // Reachability is changed before the press because the command decides by it: offline it
    // reports in the FullyUpgraded popup and never reaches the sign-in, hence the zero further
    // down.
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    press(button(ClickType::GPGSPanelOpen), ClickType::GPGSPanelOpen);
    EXPECT_TRUE(shown("FullyUpgraded"));
    EXPECT_EQ(gui->FullyupgradePopupDescLabel->text(), PopupTexts::instance->Store_Offline());
    EXPECT_FALSE(shown("GamesService"));
    EXPECT_EQ(interactiveSignIns(), 0u);
    expectTheMenuEvents(1);
}

TEST_F(GamesServicePanel, OpenWhenSignedInShowsThePanelWithItsButtonsBound) {
    signIn();
    press(button(ClickType::GPGSPanelOpen), ClickType::GPGSPanelOpen);
    EXPECT_EQ(gui->guiState, GUIState::GPGSPanelOpen);
    EXPECT_TRUE(shown("GamesService"));
    EXPECT_FALSE(shown("MainMenu"));
    const GPGSPanel* panel = at("GamesService")->getComponent<GPGSPanel>();
    // One assertion covers the panel and its four buttons, so the checks below can follow the
    // pointers.
    ASSERT_TRUE(panel && panel->Achievements && panel->LeaderBoard && panel->SignOut && panel->BackFromGPGS);
    // The panel's own object carries the same back command as its Back button.
    EXPECT_EQ(at("GamesService")->getComponent<GUIClickEventReceiver>()->clickType, ClickType::BackFromGPGS);
    EXPECT_EQ(panel->Achievements->clickType, ClickType::ShowAchievementGPGS);
    EXPECT_EQ(panel->LeaderBoard->clickType, ClickType::ShowLeaderboardGPGS);
    EXPECT_EQ(panel->SignOut->clickType, ClickType::GPGSSignOut);
    EXPECT_EQ(panel->BackFromGPGS->clickType, ClickType::BackFromGPGS);
    EXPECT_FALSE(shown("GamesService/SignOut")) << "signing out is not offered";
    EXPECT_EQ(interactiveSignIns(), 1u) << "only the test's own";
    expectTheMenuEvents(1);

    // The two screens open at once while signed in.
    EXPECT_EQ(engine::ui::press(*at("GamesService/Achievements")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(engine::ui::press(*at("GamesService/LeaderBoard")), engine::ui::PressResult::Pressed);
    // No frame runs between the presses and these counts, unlike the signed-out case, where the
    // call comes only after a step.
    EXPECT_EQ(service().calls().count("showAchievementsUi"), 1u);
    EXPECT_EQ(service().calls().count("showLeaderboardUi"), 1u);
    EXPECT_EQ(engine::ui::press(*at("GamesService/Back")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("GamesService"));
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);
}

TEST_F(GamesServicePanel, OpenWhenSignedOutSignsInFirstAndOpensOnSuccessOnly) {
    press(button(ClickType::GPGSPanelOpen), ClickType::GPGSPanelOpen);
    // Nothing has stepped yet: the press has asked for the sign-in and sent the menu events, but
    // the panel waits for the answer, which the next frame brings.
    EXPECT_FALSE(shown("GamesService"));
    EXPECT_EQ(interactiveSignIns(), 1u);
    expectTheMenuEvents(1);
    step();
    EXPECT_TRUE(shown("GamesService"));
    EXPECT_EQ(gui->guiState, GUIState::GPGSPanelOpen);

    // A failed sign-in opens nothing.
    press(button(ClickType::BackFromGPGS), ClickType::BackFromGPGS);
    service().signOut();
    // Now the interactive answer is a cancel too, so the next press asks and is refused.
    service().setSignInAnswers(platform::SignInStatus::Canceled, platform::SignInStatus::Canceled);
    press(button(ClickType::GPGSPanelOpen), ClickType::GPGSPanelOpen);
    step(2);
    EXPECT_FALSE(shown("GamesService"));
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);
    // Two presses of the open button make two, whether or not the panel appeared. Going back in
    // between adds none.
    expectTheMenuEvents(2);
}

TEST_F(GamesServicePanel, ThePanelClosesOnTheFirstFrameThePlayerIsSignedOut) {
    signIn();
    press(button(ClickType::GPGSPanelOpen), ClickType::GPGSPanelOpen);
    // The panel survives two frames while signed in, so the close after the sign-out cannot come
    // from merely stepping.
    step(2);
    ASSERT_TRUE(shown("GamesService"));
    service().signOut();
    step();
    EXPECT_FALSE(shown("GamesService"));
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);
    EXPECT_TRUE(shown("MainMenu"));
}

TEST_F(GamesServicePanel, OpeningDuringARunOrFromAScreenThatKeepsItAwayOnlyHidesTheMenu) {
    // OpenGPGSPanel is called directly on this receiver, so the checks see that method alone.
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    // Showing the menu resets the state and the run flag, so they are set after it.
    gui->activateObject(gui->mainMenuPanel.get(), true);
    gui->GameStarted = true;
    gui->guiState = GUIState::InGame;
    receiver.OpenGPGSPanel();
    EXPECT_FALSE(shown("MainMenu"));
    EXPECT_FALSE(shown("GamesService"));
    EXPECT_EQ(gui->guiState, GUIState::InGame);

    // With the run flag off, the state is the one thing left that can keep the panel away in the
    // loop.
    gui->GameStarted = false;
    for (GUIState state : {GUIState::Store, GUIState::Stats, GUIState::CharacterSelection,
                           GUIState::DailyChallenge, GUIState::TimerMysteryBox}) {
        // The round before hid the menu, so it is shown again to give the hiding check something
        // to prove.
        gui->activateObject(gui->mainMenuPanel.get(), true);
        gui->guiState = state;
        receiver.OpenGPGSPanel();
        EXPECT_FALSE(shown("MainMenu")) << static_cast<int>(state);
        EXPECT_FALSE(shown("GamesService")) << static_cast<int>(state);
        EXPECT_EQ(gui->guiState, state);
    }
}

TEST_F(GamesServicePanel, TheServicesScreensSignInFirstWhenSignedOut) {
    press(button(ClickType::ShowAchievementGPGS), ClickType::ShowAchievementGPGS);
    EXPECT_EQ(service().calls().count("showAchievementsUi"), 0u);
    step();
    EXPECT_EQ(service().calls().count("showAchievementsUi"), 1u);
    // The first press left the player signed in. Signing out again makes the second command take
    // the sign-in route too, which gives the total of two below.
    service().signOut();
    press(button(ClickType::ShowLeaderboardGPGS), ClickType::ShowLeaderboardGPGS);
    step();
    EXPECT_EQ(service().calls().count("showLeaderboardUi"), 1u);
    EXPECT_EQ(interactiveSignIns(), 2u);
}

} // namespace
