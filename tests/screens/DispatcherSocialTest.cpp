// The social rows of the dispatcher and the screen manager's connect popup and login screen, on the
// shipped interface with the desktop social network.
#include "DispatcherFixture.h"

#include "ads/AgeGate/AgeGateManager.h"
#include "core/Permissions/MarshMallowManager.h"
#include "online/FacebookSDKManager.h"
#include "online/ShareSettings.h"
#include "online/SocialManager.h"

namespace {

using dispatchertest::Dispatcher;
using FB = FacebookSDKManager;

// Fixture for the social tests, adding a live FacebookSDKManager and a desktop social network to
// the dispatcher's own setup. Tests put the player in a state (logIn, offline), press a button or
// call the gui, then read two logs: the social network's calls, and the native plugin calls that
// carry the connect events.
class SocialRows : public Dispatcher {
protected:
    // Reachability and age are in place before the manager component is created, so its first
    // steps already run online with an age of 20. The two steps let it start up, and both logs are
    // cleared last, so a test counts just the calls it causes itself.
    void SetUp() override {
        Dispatcher::SetUp();
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        AgeGate::AgeGateManager::Age(20);
        facebook = &GameObject::create("FacebookSDKManager").addComponent<FB>();
        step(2);
        social().calls().clear();
        VXPluginsNative::ClearCalls();
    }
    // These two are statics and outlive the fixture's objects. Left alone, a login from one test
    // would make the next test's player look logged in.
    void TearDown() override {
        FB::isValidLogin = false;
        GameManager::_FBLoginSource = eFacebookLoginSource::NONE;
        Dispatcher::TearDown();
    }
    platform::DesktopSocialSdk& social() { return platform::Services::current().desktopSocial(); }
    // Runs a real login through the manager, then overwrites isValidLogin, so a test can have an
    // open session with or without a valid profile. Clearing the social log at the end means
    // readLogins() is 0 afterwards, and later counts leave this login out. The native plugin log
    // is kept, so connectEvents() goes on growing across it.
    void logIn(bool validProfile = true) {
        facebook->LoginWithReadPermissions({"user_friends"});
        step(2);
        ASSERT_TRUE(facebook->IsSessionValid());
        FB::isValidLogin = validProfile;
        social().calls().clear();
    }
    // The setting lasts until it is changed again. SetUp puts the network back for the next test.
    void offline() {
        engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    }
    // The popup being up does not tell which message it carries, so its text is compared with the
    // store's offline text as well.
    bool offlineMessageShown() {
        return shown("FullyUpgraded") &&
               gui->FullyupgradePopupDescLabel->text() == PopupTexts::instance->Store_Offline();
    }
    // The connect answers sent, in order.
    std::vector<std::string> connectEvents() {
        std::vector<std::string> out;
        for (const auto& call : VXPluginsNative::Calls())
            if (call.entryPoint == "_SendEvent" && call.args.at(0) == "Leaderboards") {
                // The sub-event is optional, and a missing one becomes an empty string that fails
                // the prefix test.
                const std::string sub = call.args.at(1).value_or("");
                // "FB_Connect;" is 11 characters long, so the answer starts at index 11 and runs
                // to the next semicolon: "FB_Connect;Yes;1" gives "Yes". With no second semicolon
                // the length wraps to a huge number, and substr stops at the end of the string.
                if (sub.rfind("FB_Connect;", 0) == 0) out.push_back(sub.substr(11, sub.find(';', 11) - 11));
            }
        return out;
    }
    // Counts read logins since the log was last cleared. The argument list must be exactly
    // user_friends, so a login asking for other permissions is left out.
    size_t readLogins() {
        size_t n = 0;
        for (const auto& e : social().calls().entries())
            if (e.operation == "logInWithReadPermissions" &&
                e.args == std::vector<std::string>{"user_friends"})
                ++n;
        return n;
    }
    // Hides the popups that the rows can raise and resets the popup flag and the current popup
    // object with them, so the next press does not start with an open popup on record.
    void closePopups() {
        for (auto* popup : {&gui->FullyupgradePopup, &gui->BadgeSharePopUp, &gui->ErrorPopUp})
            (*popup)->setActive(false);
        GUIManager::ispopupOn = false;
        GUIManager::PopupObject.reset();
    }
    // A plain pointer to the component made in SetUp; the fixture does not delete it.
    FB* facebook = nullptr;
};

TEST_F(SocialRows, TheConnectPopupOpensTheLeaderboardsForAPlayerLoggedInAndAsksTheOthers) {
    gui->activateObject(gui->mainMenuPanel.get(), true);
    // ShowFacebookPopUp depends on the screen state, so the test stops here if the menu did not
    // come up.
    ASSERT_EQ(gui->guiState, GUIState::MainMenu);
    gui->ShowFacebookPopUp();
    EXPECT_TRUE(gui->FacebookPopUp->activeSelf());
    EXPECT_EQ(GUIManager::PopupObject.get(), gui->FacebookPopUp.get());
    // Asking the player to connect is itself reported, as a "No".
    EXPECT_EQ(connectEvents(), std::vector<std::string>{"No"});

    // A session whose profile never came is no login yet.
    logIn(false);
    gui->ShowFacebookPopUp();
    EXPECT_EQ(connectEvents(), (std::vector<std::string>{"No", "No"}));

    // The session is already there from logIn(false); flipping the profile flag is all that now
    // turns the popup into the leaderboards.
    FB::isValidLogin = true;
    gui->ShowFacebookPopUp();
    EXPECT_FALSE(gui->FacebookPopUp->activeSelf());
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_TRUE(gui->leaderboardPanel->activeSelf());
    EXPECT_FALSE(gui->mainMenuPanel->activeSelf());
    EXPECT_EQ(connectEvents(), (std::vector<std::string>{"No", "No", "Yes"}));
    // The log was cleared in logIn, so 0 means that opening the board started no further login.
    EXPECT_EQ(readLogins(), 0u);

    // Outside the menu, pause and settings nobody is asked.
    FB::isValidLogin = false;
    // The board is hidden first and the state set after it, so whatever state hiding leaves behind
    // is replaced by InGame.
    gui->HideLeaderboard();
    gui->guiState = GUIState::InGame;
    gui->ShowFacebookPopUp();
    EXPECT_FALSE(gui->FacebookPopUp->activeSelf());
    // Still the three answers from before: when nobody is asked, no event goes out either.
    EXPECT_EQ(connectEvents().size(), 3u);

    // The state is still InGame, where the same call just showed nothing, so the message comes
    // from the lost network and not from the screen.
    offline();
    gui->ShowFacebookPopUp();
    EXPECT_TRUE(offlineMessageShown());
    EXPECT_EQ(connectEvents().size(), 3u);
}

TEST_F(SocialRows, TheLoginScreenOfflineWithAndWithoutALogin) {
    SocialManager& socialManager = GameObject::create("SocialManager").addComponent<SocialManager>();
    step();
    // Flags and counters are set to used values first; otherwise the reset checked below would
    // pass without anything having been reset.
    socialManager.LocalPicsLoaded = socialManager.WinnerPicsLoaded_WC = true;
    socialManager.GlobalProfilePicCounter = socialManager.playerProfilePiCounter_WC = 4;
    // Opened so that the login screen has an error popup to close.
    gui->ShowErrorPopUp();

    offline();
    gui->showFacebookLoginScreen();
    EXPECT_FALSE(gui->ErrorPopUp->activeSelf());
    EXPECT_TRUE(gui->WWWResquest->activeSelf());
    EXPECT_TRUE(offlineMessageShown());
    EXPECT_FALSE(socialManager.LocalPicsLoaded || socialManager.WinnerPicsLoaded_WC);
    // One sum covers both counters, which started at 4 each: resetting just one would leave 4.
    EXPECT_EQ(socialManager.GlobalProfilePicCounter + socialManager.playerProfilePiCounter_WC, 0);
    EXPECT_EQ(readLogins(), 0u);

    // A carrier connection counts as online just as the local network does.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaCarrier);
    gui->showFacebookLoginScreen();
    EXPECT_EQ(readLogins(), 1u);
    EXPECT_EQ(GameManager::_FBLoginSource, eFacebookLoginSource::LEADERBOARD);
    // No step has run since the request, so its answer is not in yet and the board must stay
    // closed.
    EXPECT_FALSE(gui->leaderboardPanel->activeSelf());

    logIn();
    gui->guiState = GUIState::EndGame;
    gui->showFacebookLoginScreen();
    EXPECT_FALSE(gui->leaderboardPanel->activeSelf()) << "the result screen keeps its own board";
    gui->guiState = GUIState::MainMenu;
    gui->showFacebookLoginScreen();
    EXPECT_TRUE(gui->leaderboardPanel->activeSelf());
    // A valid login goes straight to the board, with no new request since logIn cleared the log.
    EXPECT_EQ(readLogins(), 0u);
}

// What each social row asks of the social network online, and that offline it asks nothing.
TEST_F(SocialRows, TheSocialRowsOnlineAndOffline) {
    // One button and what it should cause: the operation with its full argument list online, the
    // popup offline. The popup is a pointer to a GUIManager member, so the table can name it
    // without holding an object.
    struct Row {
        ClickType type;
        const char* operation;
        std::vector<std::string> args;
        engine::Handle<GameObject> GUIManager::*offlinePopup; // shown instead, offline
    };
    const ShareSettings share = ShareSettings::Get();
    // FacebookLogin has to stay last, because the login source checked after the loop is the one
    // its press leaves behind.
    const std::vector<Row> rows{
        {ClickType::facebook,
         "shareLink",
         {GameManager::FShareLink(), share.shareHashtag, "", GameManager::FShareImage()},
         &GUIManager::FullyupgradePopup},
        {ClickType::badgeShare,
         "feedShare",
         {"", share.shareLink, "title goes here", "", "description of what this share dialog is all about",
          share.badgeSharePicture},
         &GUIManager::BadgeSharePopUp},
        {ClickType::FacebookInvite,
         "appRequest",
         {"Can you beat my score in Little Gonavar", FB::APP_REQUEST_TITLE},
         &GUIManager::FullyupgradePopup},
        {ClickType::AchievementsFBYes,
         "logInWithReadPermissions",
         {"user_friends"},
         &GUIManager::FullyupgradePopup},
        {ClickType::FacebookLogin,
         "logInWithReadPermissions",
         {"user_friends"},
         &GUIManager::FullyupgradePopup},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ClickTypeName(row.type));
        closePopups();
        // Cleared before the offline press, so an empty log afterwards proves that this row sent
        // nothing.
        social().calls().clear();
        offline();
        press(button(row.type), row.type);
        EXPECT_TRUE((gui->*row.offlinePopup)->activeSelf());
        EXPECT_TRUE(social().calls().entries().empty());

        // The offline press has left its popup open; it is closed so that the online press starts
        // from a clear screen.
        closePopups();
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        press(button(row.type), row.type);
        // The log holds nothing from earlier rows, so the entry found belongs to this press. It is
        // null when the operation was not called, hence the ASSERT before it is read.
        const platform::CallLog::Entry* call = social().calls().last(row.operation);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->args, row.args);
        step(2); // the answer lifts the request blocker
    }
    EXPECT_EQ(GameManager::_FBLoginSource, eFacebookLoginSource::END_SCREEN) << "set by the login button";
    // closePopups does not touch this panel, so it can still be up from a row pressed earlier in
    // the loop.
    EXPECT_TRUE(gui->achievementsPanel->activeSelf());

    // Logged in: the achievements ask for the publish permission, the login button logs out.
    logIn();
    press(button(ClickType::AchievementsFBYes), ClickType::AchievementsFBYes);
    EXPECT_EQ(social().calls().count("logInWithPublishPermissions"), 1u);
    // Lets the network answer first, so the next press is not refused by the request blocker.
    step(2);
    // Writes the stored refusal directly. The count stays at 1 after the second press, showing
    // that the preference is read at each press.
    engine::Prefs::setInt("isPublishPermissionDenied", 1);
    press(button(ClickType::AchievementsFBYes), ClickType::AchievementsFBYes);
    EXPECT_EQ(social().calls().count("logInWithPublishPermissions"), 1u) << "refused once, never asked again";
    press(button(ClickType::FacebookLogin), ClickType::FacebookLogin);
    EXPECT_EQ(social().calls().count("logOut"), 1u);
    EXPECT_EQ(readLogins(), 0u);
}

TEST_F(SocialRows, TheAchievementsButtonWantsThePublishPermissionUnlessItWasRefused) {
    // With a valid login, the publish permission is what the two presses differ on.
    logIn();
    press(button(ClickType::FBAchv), ClickType::FBAchv);
    EXPECT_FALSE(gui->achievementsPanel->activeSelf());
    engine::Prefs::setInt("isPublishPermissionDenied", 1);
    press(button(ClickType::FBAchv), ClickType::FBAchv);
    EXPECT_TRUE(gui->achievementsPanel->activeSelf());
}

TEST_F(SocialRows, TheWeeklyChallengeAndLeaderboardRows) {
    press(button(ClickType::WeeklyChallengeFacebookPopup), ClickType::WeeklyChallengeFacebookPopup);
    EXPECT_TRUE(gui->isFromWeeklyChallenge);
    EXPECT_TRUE(gui->FacebookPopUp->activeSelf()) << "not logged in: asked to connect";

    // The popup's yes button: the popup goes and the login is asked for.
    press(button(ClickType::ShowLeaderboard), ClickType::ShowLeaderboard);
    EXPECT_FALSE(gui->FacebookPopUp->activeSelf());
    EXPECT_EQ(readLogins(), 1u);
    // The login answer arrives during these steps; the same button then opens the challenge
    // instead of asking.
    step(2);

    // Reset by hand because the first press set it. The check below then shows that a logged-in
    // press leaves it false.
    gui->isFromWeeklyChallenge = false;
    press(button(ClickType::WeeklyChallengeFacebookPopup), ClickType::WeeklyChallengeFacebookPopup);
    EXPECT_TRUE(gui->weeklyChallengeScreen->activeSelf());
    EXPECT_FALSE(gui->isFromWeeklyChallenge);
    press(button(ClickType::BackFromWeeklyChallenge), ClickType::BackFromWeeklyChallenge);
    EXPECT_FALSE(gui->weeklyChallengeScreen->activeSelf());
    EXPECT_TRUE(gui->mainMenuPanel->activeSelf());

    offline();
    press(button(ClickType::WeeklyChallengeFacebookPopup), ClickType::WeeklyChallengeFacebookPopup);
    // Offline this button raises the error popup, not the store's offline message that the other
    // social rows show.
    EXPECT_TRUE(gui->ErrorPopUp->activeSelf());
    EXPECT_FALSE(gui->weeklyChallengeScreen->activeSelf());
}

TEST_F(SocialRows, TheLoginButtonSoundsTwiceAndTheInviteNever) {
    for (bool isOnline : {true, false}) {
        SCOPED_TRACE(isOnline ? "online" : "offline");
        engine::Application::setInternetReachability(isOnline
                                                         ? engine::NetworkReachability::ReachableViaLocalArea
                                                         : engine::NetworkReachability::NotReachable);
        sound.quiet();
        press(button(ClickType::FacebookLogin), ClickType::FacebookLogin);
        EXPECT_EQ(sound.taps(), 2);
        // Lets any login request finish. A press refused by the blocker is silent too, so without
        // this the invite's 0 taps would prove nothing.
        step(2);
        sound.quiet();
        press(button(ClickType::FacebookInvite), ClickType::FacebookInvite);
        EXPECT_EQ(sound.taps(), 0);
        step(2);
    }
}

TEST_F(SocialRows, TheCreditsLinkOpensTheDeploymentsPage) {
    press(button(ClickType::QEVIncreditsClicked), ClickType::QEVIncreditsClicked);
    // The whole list is compared, so a second page or a different one fails as well.
    EXPECT_EQ(platform::Services::current().desktopUrls().opened(),
              std::vector<std::string>{ShareSettings::Get().creditsPage});
}

} // namespace

namespace {

TEST_F(SocialRows, ThePermissionPromptsYesOpensTheAppsSettings) {
    // The flag is static: cleared first so that the press must set it, and cleared again at the
    // end so that later tests do not see it.
    MarshMallowManager::hasUserGoneToSettings = false;
    press(button(ClickType::Marshmallow_Yes), ClickType::Marshmallow_Yes);
    EXPECT_TRUE(MarshMallowManager::hasUserGoneToSettings);
    EXPECT_EQ(platform::Services::current().desktopPermissions().calls().count("openAppSettings"), 1u);
    MarshMallowManager::hasUserGoneToSettings = false;
}

} // namespace
