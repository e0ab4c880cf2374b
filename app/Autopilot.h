#pragma once
// The scripted player of the headless game. It plays only through what a player has: swipes sent
// through the engine's input, and the buttons of the menu, the revive offer and the result screen.
// In a run it reads the track ahead from the world's objects and dodges, jumps and slides; now and
// then (drawn from the seed) it overlooks an obstacle, so that crashes, revives and game overs happen.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "AutopilotPlan.h"

#include "ads/AgeGate/HoldableButton.h"
#include "engine/Handle.h"

#include "engine/Input.h"

namespace engine {
class Runtime;
} // namespace engine
class PlatformObject;

// The scripted player's finger: one swipe at a time, each frame's touch written into the frame's own
// list, so that a swipe allocates nothing.
class SwipeSource : public engine::TouchSource {
public:
    // Over `frames` frames (at least 2: began ... ended), from the next frame on.
    void swipe(engine::Vector2 from, engine::Vector2 to, int frames);
    bool empty() const { return next_ >= frames_; }
    void poll(engine::InputFrame& frame) override;

private:
    engine::Vector2 from_, to_, last_;
    int frames_ = 0;
    int next_ = 0;
};

class Autopilot {
public:
    // One obstacle in this many is overlooked.
    static constexpr int MissOneIn = 5;

    // Its lines go to `out`.
    Autopilot(engine::Runtime& rt, uint64_t seed, FILE* out = stdout);
    // The answers to give on the age and licence screens (--age, --accept-eula); without them the
    // scripted player waits there, as start-up does.
    void setLegalAnswers(std::optional<int> age, bool acceptEula);
    // After each frame, with the game time of that frame.
    void afterFrame(double seconds);
    // The run's line of the once-a-second report; false outside a run.
    bool report(double seconds) const;
    // The text picture of the lanes ahead; empty outside a run.
    std::string view() const;
    // Summaries of the runs so far, and of the one under way.
    void printTotals() const;

private:
    struct RunRecord {
        int number = 0;
        float distance = 0;
        int score = 0;
        int coins = 0;
        int revives = 0;
        // Character tokens picked up, counted from the roster's totals at the run's start.
        int characterTokens = 0;
        int tokensAtStart = 0;
        int overlooked = 0;
        std::string ending;
        // How each boss fight of the run ended.
        std::vector<std::string> fights;
    };

    // The "LegalPermissions" scene (AutopilotLegal.cpp); false on any other scene.
    bool answerLegal(double seconds);
    void waitAtLegal(double seconds, const char* screen, const char* flag);
    void startRun(double seconds);
    void play(double seconds);
    // The box screen and the menu's free box, taken as a player would; true while they hold the player.
    bool openBoxes(double seconds);
    bool takeFreeBox(double seconds);
    // The spin wheel (AutopilotSpin.cpp): opened from the menu when a free spin waits, spun once.
    bool takeFreeSpin(double seconds);
    bool atSpinWheel(double seconds);
    void answerRevive(double seconds);
    void endRun(double seconds, const std::string& ending);
    // Notes a boss fight's start, the boss's hits and the fight's end.
    void watchFight(double seconds);
    void endFight(double seconds, const std::string& how);
    void swipe(autopilot::Move move);
    void readTrack(std::vector<autopilot::Thing>& things) const;
    autopilot::Hero heroView() const;

    engine::Runtime& rt_;
    FILE* out_;
    std::shared_ptr<SwipeSource> touches_;
    std::mt19937_64 random_;
    double menuSince_ = -1;
    // When the box screen is next tapped; -1 while it is not shown.
    double boxTapAt_ = -1;
    // When the spin screen is next pressed on; -1 while it is not shown.
    double spinStepAt_ = -1;
    bool spunThisVisit_ = false;
    double reviveSince_ = -1;
    bool reviveAnswered_ = false;
    bool atFreePowerUpOffer_ = false;
    double nextDecision_ = 0;
    int runs_ = 0;
    // Result screens left so far; every third is left by Home, so the next run starts from the menu.
    int resultScreensLeft_ = 0;
    bool inRun_ = false;
    RunRecord current_;
    std::vector<RunRecord> finished_;
    // The misses drawn per obstacle while it is ahead, and those of the decision being made.
    using Miss = std::pair<const void*, bool>;
    std::vector<Miss> overlooked_;
    std::vector<Miss> seen_;
    std::vector<autopilot::Thing> things_;
    // The junction it swiped at while the hero is still on it (compared only, never followed).
    const PlatformObject* turnedAt_ = nullptr;
    bool inFight_ = false;
    int fightHealth_ = 0;
    int fightHits_ = 0;
    bool fightWon_ = false;
    std::optional<int> legalAge_;
    bool acceptEula_ = false;
    double nextLegalStep_ = 0;
    engine::Handle<AgeGate::HoldableButton> holding_;
    int holdDirection_ = 0;
    std::string legalWaitShown_;
};
