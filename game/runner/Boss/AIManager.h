#pragma once
// The opponents the scene holds and which one is active: the cut-scene hands over to the active one.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

class AIBrain;

class AIManager : public engine::Component {
public:
    // Set in the scene.
    std::vector<engine::Handle<AIBrain>> opponents;

    int ActiveOpponent() const { return activeOpponent_; }
    // Every change keeps the one it left in lastOpponent.
    void ActiveOpponent(int index) {
        lastOpponent = activeOpponent_;
        activeOpponent_ = index;
    }
    int lastOpponent = 0;

    // Null when the index names no opponent.
    AIBrain* GetActiveAI() const;

    void awake() override;

private:
    int activeOpponent_ = 0;
};
