#pragma once
// Keeps the player's three active missions and the history of mission sets.
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/Mission.h"
#include "runner/PowerUps/PowerUpTypes.h"

class MissionManager : public engine::Component {
public:
    static constexpr size_t ACTIVE_MISSIONS = 3;
    // Slot i holds a mission of difficulty i (Easy, Standard, Hard) or nothing. A set is shared:
    // the newest entry of the set history is the active set itself.
    using MissionSet = std::array<std::shared_ptr<Mission>, ACTIVE_MISSIONS>;

    static inline engine::Handle<MissionManager> instance;

    std::shared_ptr<MissionSet> activeMissions = std::make_shared<MissionSet>();
    // The run score is multiplied by it when the save data is asked for the score with the multiplier.
    float scoreMultiplier = 1.0f;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    float getScoreMultiplier() const { return scoreMultiplier; }

    // Whether an unfinished active mission asks for picking up (or using) this power-up; false for
    // kinds no mission asks for.
    bool DoesActiveMissionContainPowerUp(PowerUpTypes a_PowerUpType) const;
    // The same for any kind from DoubleCoin to Cap.
    bool DoesActiveMissionsContainAnyPowerUp() const;
};
