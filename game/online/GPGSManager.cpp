/*
 * Signs the player in to the games service, then reports achievements and scores to it. Start-up
 * tries a silent sign-in and, on a first launch, a manual one as well. Work that must wait for a
 * manual sign-in is put into Loginsuccesshandler before Login is called, and OnLoginSuccess runs
 * it. Unlocks and best scores are written to the preferences before they are reported, which lets
 * unlocks be sent again after a later sign-in. Service callbacks hold handles, since their answers
 * may outlive the manager.
 */
#include "online/GPGSManager.h"

#include <charconv>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "online/GPGSAchievement.h"
#include "platform/Services.h"

namespace {

platform::GamesService& games() {
    return platform::Services::current().games();
}

const char* StatusName(platform::SignInStatus status) {
    switch (status) {
    case platform::SignInStatus::Success:
        return "Success";
    case platform::SignInStatus::InternalError:
        return "InternalError";
    case platform::SignInStatus::Canceled:
        return "Canceled";
    }
    // Reached only by a value outside the three listed statuses.
    return "Unknown";
}

void LogSignIn(const char* which, platform::SignInStatus status) {
    engine::Log::info(std::string("GPGSManager: ") + which + " sign-in answered " + StatusName(status));
}

platform::GamesService::Done LogAnswer(std::string what) {
    // The text is moved into the callback, because the answer may come after the caller's string
    // is gone.
    return [what = std::move(what)](bool ok) {
        engine::Log::info("GPGSManager: " + what + (ok ? " succeeded" : " failed"));
    };
}

} // namespace

void GPGSManager::start() {
    Loginsuccesshandler = nullptr;
    Init();
}

void GPGSManager::Init() {
    games().setDebugLogging(true);
    games().activate();
    engine::Handle<GPGSManager> self(this);
    games().signIn(false, [self](platform::SignInStatus status) {
        LogSignIn("silent", status);
        if (self) self->ProcessAuthentication(status);
    });
    // The key stays 0 until a manual sign-in started by Login is answered. Quitting before that
    // answer makes the next start count as a first launch again.
    if (engine::Prefs::getInt(KEY_IS_FIRST_LAUNCH, 0) == 0) isFirstLaunch = true;
    if (isFirstLaunch) {
        engine::Handle<GPGSManager> handlerSelf(this);
        // Set before Login, because the answer looks the handler up when it arrives.
        Loginsuccesshandler = [handlerSelf] {
            if (handlerSelf) handlerSelf->ShowAllUnlockedAchievements();
        };
        Login();
    }
}

void GPGSManager::ProcessAuthentication(platform::SignInStatus status) {
    // A silent InternalError finds the count at 0, raises it to 1 and tries manually; a second
    // InternalError finds 1 and stops. Canceled is not retried. A retry that succeeds does not
    // pass through OnLoginSuccess, so it runs no handler.
    if (status != platform::SignInStatus::InternalError || iRetrycount != 0) return;
    // One manual retry per launch; its answer comes back here and is not retried again.
    ++iRetrycount;
    engine::Handle<GPGSManager> self(this);
    games().signIn(true, [self](platform::SignInStatus retried) {
        LogSignIn("manual (retry)", retried);
        if (self) self->ProcessAuthentication(retried);
    });
}

bool GPGSManager::IsGPGSLoggedIn() const {
    return games().isSignedIn();
}

void GPGSManager::Login() {
    // When already signed in, nothing is requested and the handler does not run; the screen
    // methods therefore test the sign-in themselves first.
    if (IsGPGSLoggedIn()) return;
    engine::Handle<GPGSManager> self(this);
    games().signIn(true, [self](platform::SignInStatus status) {
        LogSignIn("manual", status);
        if (!self) return;
        // Written whatever the status, so a refused sign-in also ends the first-launch state.
        engine::Prefs::setInt(KEY_IS_FIRST_LAUNCH, 1);
        if (status == platform::SignInStatus::Success)
            self->OnLoginSuccess();
        else
            self->OnLoginFailed();
    });
}

void GPGSManager::OnLoginSuccess() {
    engine::Log::info("GPGSManager: login success");
    // A copy: the handler may replace itself while it runs.
    if (VoidHandler handler = Loginsuccesshandler) handler();
}

void GPGSManager::OnLoginFailed() {
    engine::Log::info("GPGSManager: login failed");
    engine::Prefs::setInt(KEY_DONT_ASK_FOR_LOGIN, 1);
}

void GPGSManager::ShowAchievementsUI() {
    // Drops a handler left by an earlier request. If a sign-in is needed, its success calls this
    // method again, which now clears the handler and opens the screen.
    Loginsuccesshandler = nullptr;
    if (IsGPGSLoggedIn()) {
        games().showAchievementsUi();
        return;
    }
    engine::Handle<GPGSManager> self(this);
    Loginsuccesshandler = [self] {
        if (self) self->ShowAchievementsUI();
    };
    Login();
}

void GPGSManager::ShowLeaderBoard() {
    Loginsuccesshandler = nullptr;
    if (IsGPGSLoggedIn()) {
        games().showLeaderboardUi("");
        return;
    }
    engine::Handle<GPGSManager> self(this);
    // Replaces any handler waiting for the achievements screen, so one successful sign-in opens
    // only the screen asked for last.
    Loginsuccesshandler = [self] {
        if (self) self->ShowLeaderBoard();
    };
    Login();
}

void GPGSManager::UnlockAchievement(const std::string& achievementId) {
    engine::Log::info("GPGSManager: unlock achievement " + achievementId);
    // Tested before the key is set, so the analytics event goes out on the first unlock and not on
    // re-reports.
    if (engine::Prefs::getInt(achievementId, 0) == 0)
        FirebaseAnalyticsManager::SendAnalyticEvent_unlock_achievement(achievementId);
    engine::Prefs::setInt(achievementId, 1);
    // Reported signed in or not: the key already remembers it for a later re-report.
    games().reportProgress(achievementId, 100.0, LogAnswer("achievement " + achievementId));
}

void GPGSManager::IncrementAchievement(const std::string& achievementId, int steps) {
    // Steps are not remembered in the preferences, so ShowAllUnlockedAchievements cannot send them
    // again.
    games().incrementAchievement(achievementId, steps, LogAnswer("increment of " + achievementId));
}

void GPGSManager::RevealAchievement(const std::string& achievementId) {
    // Zero progress makes a hidden achievement visible without unlocking it.
    games().reportProgress(achievementId, 0.0, LogAnswer("reveal of " + achievementId));
}

void GPGSManager::PostScore(const std::string& leaderboardId, std::int64_t score) {
    const std::string key = KEY_SCORE_PREFIX + leaderboardId;
    if (engine::Prefs::hasKey(key)) {
        const std::string stored = engine::Prefs::getString(key);
        std::int64_t best = 0;
        // The whole text must parse as a number. With "1200" stored, 900 and 1200 return here,
        // while 1500 is stored and reported; "12x" stops before its end and blocks nothing.
        const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), best);
        // An unreadable stored best counts as none.
        if (error == std::errc() && end == stored.data() + stored.size() && best >= score) return;
    }
    engine::Prefs::setString(key, std::to_string(score));
    games().reportScore(leaderboardId, score,
                        LogAnswer("score " + std::to_string(score) + " to " + leaderboardId));
}

void GPGSManager::ShowAllUnlockedAchievements() {
    // The keys are already 1, so this repeats the reports without new analytics events. Posted
    // scores use a prefixed key and do not make the leaderboard's slot look unlocked.
    for (const std::string& id : GPGSAchievement::AchievementArray)
        if (engine::Prefs::getInt(id, 0) == 1) UnlockAchievement(id);
}
