#pragma once
// The pursuer who runs behind the hero, published when it wakes. So far it holds its run state, its
// spawn pose and its clips: the run flow controller starts, resets and places it; the world lowers it
// after a slope. Approaching and catching come with the pursuer's contacts.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class PlayerController;

class ChaseController : public engine::Component {
public:
    static inline engine::Handle<ChaseController> instance;

    // Taken at the start step and at reset.
    engine::Vector3 spawnPosition{};
    engine::Vector3 spawnRotation{};
    std::string runAnimationName = "Run";
    std::string attackAnimationName = "Catch";
    std::string snoozeAnim = "Snooze";
    bool gameActive = false;
    bool bGameOver = false;
    engine::Handle<PlayerController> playerController;

    void awake() override { instance = this; }
    void start() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void startGame();
    void reset();
    // The run clip (run start, revive).
    void ApplyRunAnimation();
    // The snooze clip (restart).
    void Snooze();
    // Lowers the pursuer by amount.
    void transitionHeight(float amount);

private:
    void playClip(const std::string& name);
};
