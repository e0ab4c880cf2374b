/*
 * Switches on the chosen opponent's object at wake-up and hands that opponent out by its index.
 */
#include "runner/Boss/AIManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "runner/Boss/AIBrain.h"

AIBrain* AIManager::GetActiveAI() const {
    if (activeOpponent_ < 0 || static_cast<size_t>(activeOpponent_) >= opponents.size()) return nullptr;
    return opponents[static_cast<size_t>(activeOpponent_)].get();
}

// An empty list passes silently; a bad index or an emptied handle logs a warning.
void AIManager::awake() {
    if (AIBrain* active = GetActiveAI())
        active->gameObject().setActive(true);
    else if (!opponents.empty())
        engine::Log::warning("AIManager: no opponent " + std::to_string(activeOpponent_));
}
