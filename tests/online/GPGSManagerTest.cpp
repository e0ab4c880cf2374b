/*
 * Drives the games-service manager through its singleton against the desktop service, which
 * records calls and answers sign-ins from a script. A typical test scripts the answers, calls the
 * manager, steps some frames so the answers arrive, and then checks recorded calls, stored prefs,
 * analytics events or log lines. Launch begins a further launch: prefs and the service's
 * remembered player carry over, while the call record starts empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "../ads/AdsTestSupport.h"
#include "engine/Prefs.h"
#include "online/GPGSAchievement.h"
#include "online/GPGSManager.h"

using adstest::AdsTest;
using platform::SignInStatus;

class GPGS : public AdsTest {
protected:
    platform::DesktopGamesService& games() { return services().desktopGames(); }
    // A recorded signIn carries its kind, "silent" or "interactive", as first argument, so the two
    // paths can be counted apart within the current launch.
    size_t SignIns(const char* kind) {
        size_t n = 0;
        for (const auto& e : games().calls().entries())
            if (e.operation == "signIn" && e.args.at(0) == kind) ++n;
        return n;
    }
    // An unlock event without an achievement_id reads as empty text here, so it fails to match
    // instead of throwing.
    size_t AnalyticsEvents(const std::string& id) {
        size_t n = 0;
        for (const auto& e : services().desktopAnalytics().events())
            if (e.name == "unlock_achievement" && e.params.value("achievement_id", "") == id) ++n;
        return n;
    }
    // Achievement ids double as pref keys. The same table also holds the leaderboard's id, at
    // LEADERBOARD_SLOT.
    const std::string& Slot(size_t i) { return GPGSAchievement::AchievementArray.at(i); }
};

TEST_F(GPGS, InitActivatesSignsInSilentlyAndOnTheFirstLaunchAlsoManually) {
    // The first answer goes to the silent sign-in, the second to the interactive one.
    games().setSignInAnswers(SignInStatus::Canceled, SignInStatus::Success);
    GPGSManager* gpgs = GPGSManager::Instance();
    ASSERT_NE(gpgs, nullptr);
    gpgs->Init();
    EXPECT_EQ(games().calls().count("setDebugLogging"), 1u);
    EXPECT_EQ(games().calls().count("activate"), 1u);
    // Both sign-ins are on record before any frame has run, so Init does not wait for the silent
    // answer before it asks manually.
    EXPECT_EQ(SignIns("silent"), 1u);
    EXPECT_EQ(SignIns("interactive"), 1u);
    EXPECT_TRUE(gpgs->isFirstLaunch);
    Step(3);
    EXPECT_TRUE(gpgs->IsGPGSLoggedIn());
    // A stored 1 means the first launch is over; the later launch below reads it and skips the
    // manual sign-in.
    EXPECT_EQ(engine::Prefs::getInt(GPGSManager::KEY_IS_FIRST_LAUNCH, 0), 1);
    // The manager's own first frame ran Init again; signed in by then, so no second manual sign-in.
    EXPECT_EQ(SignIns("silent"), 2u);
    EXPECT_EQ(SignIns("interactive"), 1u);
    EXPECT_EQ(gpgs->iRetrycount, 0) << "a cancelled silent sign-in is not retried";

    // A later launch signs in silently only.
    Launch();
    games().setSignInAnswers(SignInStatus::Canceled, SignInStatus::Success);
    GPGSManager::Instance()->Init();
    EXPECT_EQ(SignIns("interactive"), 0u);
    EXPECT_FALSE(GPGSManager::Instance()->isFirstLaunch);
}

TEST_F(GPGS, TheFirstManualSignInReReportsTheStoredUnlocks) {
    // Writing the pref directly marks the achievement as unlocked without going through
    // UnlockAchievement, which would have sent an analytics event.
    engine::Prefs::setInt(Slot(4), 1);
    engine::Prefs::setInt(Slot(12), 1);
    games().setSignInAnswers(SignInStatus::Canceled, SignInStatus::Success);
    GPGSManager::Instance()->Init();
    Step(3);
    const auto& achievements = games().achievements();
    ASSERT_EQ(achievements.count(Slot(4)), 1u);
    EXPECT_TRUE(achievements.at(Slot(4)).unlocked);
    EXPECT_TRUE(achievements.at(Slot(12)).unlocked);
    // Neither of these two slots has a stored unlock, so the service never hears of them.
    EXPECT_EQ(achievements.count(Slot(0)), 0u);
    EXPECT_EQ(achievements.count(Slot(GPGSAchievement::LEADERBOARD_SLOT)), 0u);
    EXPECT_EQ(AnalyticsEvents(Slot(4)), 0u) << "already unlocked: no analytics event";
}

TEST_F(GPGS, AFailedManualSignInIsRememberedAndRunsNoHandler) {
    games().setSignInAnswers(SignInStatus::Canceled, SignInStatus::Canceled);
    GPGSManager* gpgs = GPGSManager::Instance();
    int ran = 0;
    gpgs->Loginsuccesshandler = [&] { ++ran; };
    // Login is called without Init, so the manual path is tested by itself.
    gpgs->Login();
    Step();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(engine::Prefs::getInt(GPGSManager::KEY_DONT_ASK_FOR_LOGIN, 0), 1);
    // The first-launch mark is written after a failed manual sign-in too, not just after a
    // successful one.
    EXPECT_EQ(engine::Prefs::getInt(GPGSManager::KEY_IS_FIRST_LAUNCH, 0), 1);
}

TEST_F(GPGS, AnInternalErrorOfTheSilentSignInIsRetriedOnce) {
    // With the first launch already marked as over, Init makes no manual sign-in of its own, and
    // an interactive one can only be the retry.
    engine::Prefs::setInt(GPGSManager::KEY_IS_FIRST_LAUNCH, 1);
    games().setSignInAnswers(SignInStatus::InternalError, SignInStatus::InternalError);
    GPGSManager* gpgs = GPGSManager::Instance();
    gpgs->Init();
    Step(4);
    // Two silent sign-ins (the call and the manager's first frame), one manual retry in all.
    EXPECT_EQ(SignIns("silent"), 2u);
    EXPECT_EQ(SignIns("interactive"), 1u);
    // Two InternalError answers arrive but the counter stops at 1, which is what keeps a failing
    // service from being asked over and over.
    EXPECT_EQ(gpgs->iRetrycount, 1);
    // A cancelled Login stores 1 under this key; the retry, although interactive as well, leaves
    // it alone.
    EXPECT_EQ(engine::Prefs::getInt(GPGSManager::KEY_DONT_ASK_FOR_LOGIN, 0), 0)
        << "the retry's answer sets nothing";
}

TEST_F(GPGS, UnlockRemembersSendsTheFirstAnalyticsEventAndReportsEveryTime) {
    GPGSManager* gpgs = GPGSManager::Instance();
    gpgs->UnlockAchievement(Slot(1));
    // The unlock is stored before any answer from the service, so it survives the failed report
    // logged below.
    EXPECT_EQ(engine::Prefs::getInt(Slot(1), 0), 1);
    EXPECT_EQ(AnalyticsEvents(Slot(1)), 1u);
    EXPECT_EQ(games().calls().count("reportProgress"), 1u) << "reported while signed out too";
    Step();
    EXPECT_TRUE(logs.contains("GPGSManager: achievement " + Slot(1) + " failed"));
    gpgs->UnlockAchievement(Slot(1));
    // The stored 1 holds back a second event, while the report is sent again and so gets another
    // chance after a failure.
    EXPECT_EQ(AnalyticsEvents(Slot(1)), 1u);
    EXPECT_EQ(games().calls().count("reportProgress"), 2u);
    ASSERT_NE(games().calls().last("reportProgress"), nullptr);
    EXPECT_EQ(games().calls().last("reportProgress")->args.at(0), Slot(1));
}

TEST_F(GPGS, PostScoreSendsOnlyANewBestAndStoresItFirst) {
    GPGSManager* gpgs = GPGSManager::Instance();
    const std::string board = Slot(GPGSAchievement::LEADERBOARD_SLOT);
    const std::string key = "Score" + board;
    // 5000000000 is above 4294967295, the largest unsigned 32-bit value, so the score must stay
    // 64-bit all the way and is stored as text.
    gpgs->PostScore(board, 5000000000LL);
    EXPECT_EQ(engine::Prefs::getString(key), "5000000000");
    EXPECT_EQ(games().calls().count("reportScore"), 1u);
    // An equal score is held back just like a lower one; only a strictly higher score, such as
    // 5000000001 below, is sent.
    gpgs->PostScore(board, 5000000000LL);
    gpgs->PostScore(board, 100);
    EXPECT_EQ(games().calls().count("reportScore"), 1u) << "not higher than the stored best";
    gpgs->PostScore(board, 5000000001LL);
    EXPECT_EQ(games().calls().count("reportScore"), 2u);
    EXPECT_EQ(engine::Prefs::getString(key), "5000000001");

    engine::Prefs::setString(key, "damaged");
    gpgs->PostScore(board, 7);
    EXPECT_EQ(engine::Prefs::getString(key), "7") << "an unreadable stored best counts as none";
}

TEST_F(GPGS, ScreensSignInFirstAndOpenOnSuccess) {
    games().setSignInAnswers(SignInStatus::Canceled, SignInStatus::Success);
    GPGSManager* gpgs = GPGSManager::Instance();
    gpgs->ShowAchievementsUI();
    // Signed out, the request starts a sign-in, and the screen has to wait for the answer that the
    // next step brings.
    EXPECT_EQ(games().calls().count("showAchievementsUi"), 0u);
    Step();
    EXPECT_EQ(games().calls().count("showAchievementsUi"), 1u);
    gpgs->ShowLeaderBoard();
    EXPECT_EQ(games().calls().count("showLeaderboardUi"), 1u) << "signed in: at once";

    Launch();
    games().setSignInAnswers(SignInStatus::Canceled, SignInStatus::Canceled);
    GPGSManager::Instance()->ShowLeaderBoard();
    Step();
    EXPECT_EQ(games().calls().count("showLeaderboardUi"), 0u) << "a failed sign-in leaves the screen closed";
}

TEST_F(GPGS, ASignedInPlayerIsKeptByTheServiceAcrossLaunches) {
    // First launch: no player yet, so the silent sign-in fails and the manual one signs in.
    GPGSManager::Instance()->Init();
    Step(3);
    EXPECT_TRUE(GPGSManager::Instance()->IsGPGSLoggedIn());
    EXPECT_TRUE(logs.contains("GPGSManager: silent sign-in answered InternalError"));
    EXPECT_TRUE(logs.contains("GPGSManager: manual sign-in answered Success"));

    // The next launch on the same save folder: the service remembers the player.
    Launch();
    logs.clear();
    // Remembering the player is the service's part; the manager's own state starts signed out in
    // each launch.
    EXPECT_FALSE(GPGSManager::Instance()->IsGPGSLoggedIn()) << "signed in only once the service answers";
    GPGSManager::Instance()->Init();
    Step(3);
    EXPECT_TRUE(GPGSManager::Instance()->IsGPGSLoggedIn());
    EXPECT_TRUE(logs.contains("GPGSManager: silent sign-in answered Success")) << logs.text();
    // The shortened text matches both the "manual sign-in" and the "manual (retry) sign-in" lines,
    // so it rules out either kind.
    EXPECT_FALSE(logs.contains("GPGSManager: manual"));
    EXPECT_EQ(SignIns("interactive"), 0u);
    EXPECT_EQ(GPGSManager::Instance()->iRetrycount, 0);

    // A test can still make the remembered player's silent sign-in fail.
    Launch();
    logs.clear();
    // Scripted answers take precedence over the remembered player. InternalError is needed for the
    // silent one, since a cancelled silent sign-in would not lead to the retry checked below.
    games().setSignInAnswers(SignInStatus::InternalError, SignInStatus::Canceled);
    GPGSManager::Instance()->Init();
    Step(3);
    EXPECT_FALSE(GPGSManager::Instance()->IsGPGSLoggedIn());
    EXPECT_TRUE(logs.contains("GPGSManager: silent sign-in answered InternalError"));
    EXPECT_TRUE(logs.contains("GPGSManager: manual (retry) sign-in answered Canceled"));
    EXPECT_TRUE(games().remembersPlayer()) << "a failed sign-in does not sign the player out";
}
