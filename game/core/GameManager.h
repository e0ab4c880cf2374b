#pragma once
// The run flow controller of the main scene: the run state that the world, the runner and the
// screens read every frame. It wakes right after the save data.
#include "engine/Component.h"
#include "engine/Handle.h"

class GameManager : public engine::Component {
public:
    // After DataManager's wake, before every other component of the scene.
    static constexpr int executionOrder = -90;

    static inline engine::Handle<GameManager> instance;

    // Set in the scene: every power-up without an upgrade counts as level 1 for this launch.
    bool enableAllPowerUps = false;
    // A run is in progress: the hero runs and obstacles count.
    bool gameActive = false;
    // The pause state last announced to the pausing components.
    bool _gamePaused = false;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
};
