#pragma once
// Keeps the player's three active missions and the history of mission sets.
#include "engine/Component.h"
#include "engine/Handle.h"

class MissionManager : public engine::Component {
public:
    static inline engine::Handle<MissionManager> instance;

    // The run score is multiplied by it when the save data is asked for the score with the multiplier.
    float scoreMultiplier = 1.0f;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    float getScoreMultiplier() const { return scoreMultiplier; }
};
