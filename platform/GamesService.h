#pragma once
// The phone's games service: sign-in, achievements, leaderboards and its own screens. The service, not
// the game, remembers who signed in: the desktop stand-in keeps that in its own small file in the
// save folder, so a silent sign-in on a later launch succeeds as it does on a phone.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/AnswerQueue.h"
#include "platform/CallLog.h"

namespace platform {

enum class SignInStatus { Success, InternalError, Canceled };

class GamesService {
public:
    using Done = std::function<void(bool)>;
    virtual ~GamesService() = default;
    // The service's own debug log, and making it the game's social platform before the first sign-in.
    virtual void setDebugLogging(bool on) = 0;
    virtual void activate() = 0;
    // Silent: no screen, fails when the player never signed in; interactive shows the service's UI.
    virtual void signIn(bool interactive, std::function<void(SignInStatus)> done) = 0;
    virtual bool isSignedIn() const = 0;
    virtual void signOut() = 0;
    virtual std::string playerId() const = 0;
    virtual std::string playerName() const = 0;
    // 100 unlocks, 0 reveals a hidden one.
    virtual void reportProgress(const std::string& achievementId, double progress, Done done) = 0;
    virtual void incrementAchievement(const std::string& achievementId, int steps, Done done) = 0;
    virtual void reportScore(const std::string& leaderboardId, int64_t score, Done done) = 0;
    virtual void showAchievementsUi() = 0;
    // Empty id: every leaderboard.
    virtual void showLeaderboardUi(const std::string& leaderboardId) = 0;
};

class DesktopGamesService : public GamesService {
public:
    struct Achievement {
        double progress = 0;
        int steps = 0;
        bool unlocked = false;
        bool revealed = false;
    };

    static constexpr const char* stateFileName = "games_service.json";

    // stateFile: where the signed-in player is remembered across launches; empty keeps it in memory.
    explicit DesktopGamesService(AnswerQueue& answers, std::string stateFile = {});

    void setDebugLogging(bool on) override { calls_.record("setDebugLogging", {on ? "1" : "0"}); }
    void activate() override { calls_.record("activate"); }
    void signIn(bool interactive, std::function<void(SignInStatus)> done) override;
    bool isSignedIn() const override { return signedIn_; }
    void signOut() override;
    std::string playerId() const override { return signedIn_ ? "g-10001" : ""; }
    std::string playerName() const override { return signedIn_ ? "Desktop Player" : ""; }
    void reportProgress(const std::string& achievementId, double progress, Done done) override;
    void incrementAchievement(const std::string& achievementId, int steps, Done done) override;
    void reportScore(const std::string& leaderboardId, int64_t score, Done done) override;
    void showAchievementsUi() override;
    void showLeaderboardUi(const std::string& leaderboardId) override;

    // Scripting: what a silent and an interactive sign-in answer. Unscripted, a silent sign-in succeeds
    // for a remembered player and fails as for one who never signed in; interactive succeeds.
    void setSignInAnswers(SignInStatus silent, SignInStatus interactive);
    // A player signed in on this device by an earlier launch (and not signed out since).
    bool remembersPlayer() const { return remembered_; }
    void setTiming(AnswerTiming timing) { timing_ = timing; }
    // Steps an incremental achievement needs to unlock.
    void setStepsToUnlock(const std::string& achievementId, int steps) {
        stepsToUnlock_[achievementId] = steps;
    }

    const std::map<std::string, Achievement>& achievements() const { return achievements_; }
    // Best score posted per leaderboard.
    const std::map<std::string, int64_t>& scores() const { return scores_; }
    CallLog& calls() { return calls_; }

private:
    void finish(Done done, bool ok);
    void remember(bool signedIn);

    AnswerQueue& answers_;
    AnswerTiming timing_;
    std::string stateFile_;
    bool signedIn_ = false;
    bool remembered_ = false;
    std::optional<SignInStatus> silent_;
    SignInStatus interactive_ = SignInStatus::Success;
    std::map<std::string, Achievement> achievements_;
    std::map<std::string, int> stepsToUnlock_;
    std::map<std::string, int64_t> scores_;
    CallLog calls_;
};

} // namespace platform
