#pragma once
// The scripted player of the headless game: once the main menu stands it presses Play (the run
// starts when the cut-scene ends), once a run's result stands it restarts; in a run it changes lanes
// and jumps on a fixed beat, turns at junctions and declines the run-start offer. It only presses what
// a player could.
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
