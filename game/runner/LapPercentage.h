#pragma once
// The run's laps: every lap is a fixed stretch of run distance and score. Each frame it works out
// the laps and the part of the current one, and banks a lap the player has not been counted for
// before, and words the lap's notice on the mission notification label.
#include "engine/Component.h"
#include "engine/Handle.h"

class LapPercentage : public engine::Component {
public:
    static inline engine::Handle<LapPercentage> instance;
    // Saved lifetime distance per lap already owed to the player.
    static constexpr int LifetimeDistancePerLap = 30000;

    // How far into the current lap, in distance.
    float _LapPercentage = 0;
    int NoOfLaps_InGame = 0;
    int TotalLaps = 0;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
    void update() override;

    // More laps in this run than the lifetime distance has paid for.
    bool CheckLapComplete();
    // Puts "<finished> <lap> <lap complete>" on the mission notification label (its two words
    // swapped in the second language); showing the notice is left to its caller.
    void ShowNotification();
    // The laps and the part of the current one for a distance and a lap length (0: no laps).
    static int LapsIn(int distance, int lapLength) { return lapLength > 0 ? distance / lapLength : 0; }
};
