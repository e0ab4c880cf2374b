#include "platform/GamesService.h"

#include <algorithm>

namespace platform {

void DesktopGamesService::setSignInAnswers(SignInStatus silent, SignInStatus interactive) {
    silent_ = silent;
    interactive_ = interactive;
}

void DesktopGamesService::signIn(bool interactive, std::function<void(SignInStatus)> done) {
    calls_.record("signIn", {interactive ? "interactive" : "silent"});
    SignInStatus status = interactive ? interactive_ : silent_;
    answers_.deliver(timing_, [this, status, done = std::move(done)] {
        if (status == SignInStatus::Success) signedIn_ = true;
        if (done) done(status);
    });
}

void DesktopGamesService::signOut() {
    calls_.record("signOut");
    signedIn_ = false;
}

void DesktopGamesService::finish(Done done, bool ok) {
    answers_.deliver(timing_, [done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void DesktopGamesService::reportProgress(const std::string& id, double progress, Done done) {
    calls_.record("reportProgress", {id, std::to_string(progress)});
    if (!signedIn_) return finish(std::move(done), false);
    Achievement& a = achievements_[id];
    a.revealed = true;
    if (progress > a.progress) a.progress = progress;
    if (a.progress >= 100) a.unlocked = true;
    finish(std::move(done), true);
}

void DesktopGamesService::incrementAchievement(const std::string& id, int steps, Done done) {
    calls_.record("incrementAchievement", {id, std::to_string(steps)});
    if (!signedIn_ || steps <= 0) return finish(std::move(done), false);
    Achievement& a = achievements_[id];
    a.revealed = true;
    a.steps += steps;
    auto need = stepsToUnlock_.find(id);
    int total = need == stepsToUnlock_.end() ? 1 : need->second;
    a.progress = std::min(100.0, 100.0 * a.steps / std::max(1, total));
    if (a.steps >= total) a.unlocked = true;
    finish(std::move(done), true);
}

void DesktopGamesService::reportScore(const std::string& id, int64_t score, Done done) {
    calls_.record("reportScore", {id, std::to_string(score)});
    if (!signedIn_) return finish(std::move(done), false);
    auto it = scores_.find(id);
    if (it == scores_.end() || score > it->second) scores_[id] = score;
    finish(std::move(done), true);
}

void DesktopGamesService::showAchievementsUi() {
    calls_.record("showAchievementsUi");
}
void DesktopGamesService::showLeaderboardUi(const std::string& id) {
    calls_.record("showLeaderboardUi", {id});
}

} // namespace platform
