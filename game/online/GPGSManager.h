#pragma once
// The game's link to the phone's games service: activation and silent sign-in at start-up, a manual
// sign-in on the first launch, achievement unlocks remembered in the key-value store, the best score
// posted to the one leaderboard, and the service's own achievements and leaderboard screens.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Singletons/MBSingleton.h"
#include "platform/GamesService.h"

class GPGSManager : public MBSingleton<GPGSManager> {
public:
    using VoidHandler = std::function<void()>;

    static constexpr const char* KEY_IS_FIRST_LAUNCH = "isFirstLaunch";
    static constexpr const char* KEY_DONT_ASK_FOR_LOGIN = "DontAskForLogin";
    static constexpr const char* KEY_SCORE_PREFIX = "Score";

    // Runs after the next successful manual sign-in; stays set afterwards.
    VoidHandler Loginsuccesshandler;
    bool isFirstLaunch = false;
    int iRetrycount = 0;

    void Init();
    void Login();
    void ProcessAuthentication(platform::SignInStatus status);
    bool IsGPGSLoggedIn() const;
    void OnLoginSuccess();
    void OnLoginFailed();
    void ShowAchievementsUI();
    void ShowLeaderBoard();
    void UnlockAchievement(const std::string& achievementId);
    void IncrementAchievement(const std::string& achievementId, int steps);
    void RevealAchievement(const std::string& achievementId);
    void PostScore(const std::string& leaderboardId, std::int64_t score);
    void ShowAllUnlockedAchievements();
    // Signing out is not offered.
    void Logout() {}

    void start() override;
};
