/*
 * Plays a games account with sign-in, achievements and scores, and remembers in a JSON file
 * whether a player was signed in. The constructor loads that into remembered_, which decides a
 * silent sign-in unless an answer is scripted. Successful sign-ins and sign-outs update it through
 * remember. Progress and score reports depend on signedIn_ instead, and are refused without it.
 */
#include "platform/GamesService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace platform {

namespace {
constexpr const char* kPlayerKey = "signedInPlayer";
constexpr const char* kPlayerId = "g-10001";
} // namespace

DesktopGamesService::DesktopGamesService(AnswerQueue& answers, std::string stateFile)
    : answers_(answers), stateFile_(std::move(stateFile)) {
    std::error_code ec;
    // An empty path means the sign-in is kept in memory only. The error code keeps a failed check
    // from throwing; it then counts as no file.
    if (stateFile_.empty() || !std::filesystem::exists(stateFile_, ec)) return;
    std::ifstream in(stateFile_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json state = engine::parseJson(text.str());
    if (!state.is_object()) {
        // Set aside like every damaged save, not overwritten by the next sign-in.
        std::error_code asideError;
        const std::string aside = engine::setDamagedFileAside(stateFile_, asideError);
        engine::Log::warning("GamesService: " + stateFile_ + " is damaged; no player is remembered" +
                             (asideError ? " (it could not be set aside: " + asideError.message() + ")"
                                         : " (kept as " + aside + ")"));
        return;
    }
    auto player = state.find(kPlayerKey);
    // Any non-empty text counts as a remembered player; it is not compared with kPlayerId.
    remembered_ = player != state.end() && player->is_string() && !player->get<std::string>().empty();
}

void DesktopGamesService::remember(bool signedIn) {
    // Without a change there is nothing to write, so repeated sign-ins leave the file alone.
    if (remembered_ == signedIn) return;
    remembered_ = signedIn;
    if (stateFile_.empty()) return;
    // Signing out writes an empty object instead of deleting the file, and that loads as no
    // player.
    nlohmann::json state = nlohmann::json::object();
    if (signedIn) state[kPlayerKey] = kPlayerId;
    if (!engine::writeFileAtomically(stateFile_, state.dump()))
        engine::Log::warning("GamesService: could not write " + stateFile_ +
                             "; the sign-in lasts this launch only");
}

void DesktopGamesService::setSignInAnswers(SignInStatus silent, SignInStatus interactive) {
    silent_ = silent;
    interactive_ = interactive;
}

void DesktopGamesService::signIn(bool interactive, std::function<void(SignInStatus)> done) {
    calls_.record("signIn", {interactive ? "interactive" : "silent"});
    SignInStatus status = interactive_;
    // A scripted silent answer wins; otherwise a remembered player succeeds and anyone else gets
    // InternalError. The choice is made now, not when the answer runs.
    if (!interactive)
        status = silent_.value_or(remembered_ ? SignInStatus::Success : SignInStatus::InternalError);
    answers_.deliver(timing_, [this, status, done = std::move(done)] {
        if (status == SignInStatus::Success) {
            // Set before done is called, so the callback can report progress straight away.
            signedIn_ = true;
            remember(true);
        }
        if (done) done(status);
    });
}

void DesktopGamesService::signOut() {
    calls_.record("signOut");
    signedIn_ = false;
    remember(false);
}

// Only the result waits in the queue; the report methods change their records before calling this.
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
    // Progress never goes down: a report of 40 after 60 leaves 60 but still answers true.
    if (progress > a.progress) a.progress = progress;
    if (a.progress >= 100) a.unlocked = true;
    finish(std::move(done), true);
}

void DesktopGamesService::incrementAchievement(const std::string& id, int steps, Done done) {
    calls_.record("incrementAchievement", {id, std::to_string(steps)});
    // Refused before the lookup below, so a rejected call creates no achievement record.
    if (!signedIn_ || steps <= 0) return finish(std::move(done), false);
    Achievement& a = achievements_[id];
    a.revealed = true;
    a.steps += steps;
    auto need = stepsToUnlock_.find(id);
    // An id with no step count set unlocks on its first step.
    int total = need == stepsToUnlock_.end() ? 1 : need->second;
    // With a total of 4, three steps give 75 and five are capped at 100; the max avoids dividing
    // by zero.
    a.progress = std::min(100.0, 100.0 * a.steps / std::max(1, total));
    if (a.steps >= total) a.unlocked = true;
    finish(std::move(done), true);
}

void DesktopGamesService::reportScore(const std::string& id, int64_t score, Done done) {
    calls_.record("reportScore", {id, std::to_string(score)});
    if (!signedIn_) return finish(std::move(done), false);
    auto it = scores_.find(id);
    // Keeps the best score. The first one is stored whatever its value, even a negative one, and a
    // lower one later still answers true.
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
