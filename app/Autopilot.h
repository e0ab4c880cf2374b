#pragma once
// The scripted player of the headless game: once the main menu or a run's result stands it starts a
// run (Restart's way, without the cut-scene), then changes lanes and jumps on a fixed beat, turns at
// junctions, declines the run-start offer, and starts the next run when one ends. It only presses what a
// player could.
#include <cstdint>

class PlatformObject;

class Autopilot {
public:
    // After each frame, with the game time of that frame.
    void afterFrame(double seconds);
    // The run's line of the once-a-second report; false outside a run.
    bool report(double seconds) const;

private:
    double menuSince_ = -1;
    double nextMove_ = 0;
    int moves_ = 0;
    int runs_ = 0;
    // The junction it swiped at while the hero is still on it (compared only, never followed).
    const PlatformObject* turnedAt_ = nullptr;
};
