#pragma once
// Small components on track pieces (or on the hero) that each answer one trigger contact: turning
// at a junction, ramps and trampolines, marked jumps, pits, mission counters, checkpoint and taunt
// sounds, and the hero's coin-magnet volume. A contact counts only from the layer (or, for ramps, the
// tag) each one names; anything else is ignored.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class ComponentKinds;
}

class PlatformObject;
enum class AutoJumperType : int;

// The layer of a contact's object is the one named (false for a name that is no layer).
bool IsOnLayer(const engine::Collider& other, const char* layerName);

class TurnTrigger : public engine::Component {
public:
    engine::Handle<PlatformObject> platform;
    // The hero was sent round already in this pass.
    bool hasTurned = false;

    void start() override;
    void onEnable() override { hasTurned = false; }
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    // The way the hero is sent: a one-way turn goes its way, a junction chooses at random.
    static bool ChooseRight(float randomValue, bool leftTurn, bool rightTurn);
};

class AutoJumpTrigger : public engine::Component {
public:
    AutoJumperType jumperType{};
    float jumpVelocity = 0;

    void onTriggerEnter(engine::Collider& other) override;
};

class JumpTrigger : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

// A pit: the run ends there whatever protects the hero, with the revive offer.
class DeathTrigger : public engine::Component {
public:
    DeathTrigger() { all_.push_back(this); }
    ~DeathTrigger() override { std::erase(all_, this); }
    // Every pit that exists, in the order they were made, so that a reader needs no scan of the world.
    static const std::vector<DeathTrigger*>& All() { return all_; }

    void onTriggerEnter(engine::Collider& other) override;

private:
    static inline std::vector<DeathTrigger*> all_;
};

class MissionTrigger : public engine::Component {
public:
    enum class MissionTriggerType : int { SlideFromPipe = 0, JumpOverMovingObstacle = 1 };
    MissionTriggerType missionTriggerType = MissionTriggerType::SlideFromPipe;

    void onTriggerEnter(engine::Collider& other) override;
};

class CheckPointTrigger : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

class TauntTrigger : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

// On the hero's coin-magnet volume, shown while the magnet runs.
class CoinMagnetTrigger : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

namespace TrackTriggers {
// Registers the kinds above and the tutorial's; idempotent.
void DefineKinds(engine::ComponentKinds& kinds);
} // namespace TrackTriggers
