#pragma once
// Turns the player's touches into the hero's commands during a run, published when it wakes. It reads
// nothing between runs: the run flow controller enables it at the start of a run and disables it at
// its end.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class PlayerController;

class InputController : public engine::Component {
public:
    static inline engine::Handle<InputController> instance;

    engine::Vector2 touchStartPosition{};
    // A touch may give a command; re-armed when the touch rests or lifts.
    bool acceptInput = false;
    engine::Handle<PlayerController> playerController;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void startGame();
    void gameOver() { setEnabled(false); }
};
