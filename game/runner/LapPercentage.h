#pragma once
// The run's laps: every lap is a fixed stretch of run distance and score. Each frame it works out
// the laps and the part of the current one, and banks a lap the player has not been counted for
// before, and words the lap's notice on the mission notification label. It lives on the lap widget
// of the in-run display and shows the share of the lap in a label and a fill, and the laps done.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Label;
class Sprite;
} // namespace engine::ui

class LapPercentage : public engine::Component {
public:
    static inline engine::Handle<LapPercentage> instance;
    // Saved lifetime distance per lap already owed to the player.
    static constexpr int LifetimeDistancePerLap = 30000;

    // Set in the scene.
    engine::Handle<engine::ui::Sprite> Filler_Sprite;
    engine::Handle<engine::ui::Label> Percentage;
    engine::Handle<engine::ui::Label> Lapcount;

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
    // The whole percentage of the current lap; 0 with no lap length.
    static int PercentIn(int distance, int lapLength) {
        return lapLength > 0
                   ? static_cast<int>(static_cast<long long>(distance % lapLength) * 100 / lapLength)
                   : 0;
    }
    static float FillIn(int distance, int lapLength) {
        return lapLength > 0 ? static_cast<float>(distance % lapLength) / static_cast<float>(lapLength) : 0;
    }
};
