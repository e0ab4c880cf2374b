#pragma once
// The boss: the opponent who runs ahead of the hero in the lanes and fights the boss battles. So far
// it holds its kind, which picks its sounds, its reset and run start, and the finishing sequence:
// closing in for the hit, thrown forward to the dead point, carried back while defeated and up again
// at the visible point. Its late step runs after the hero's, once the track has moved this frame. The
// running states, lane decisions and attack patterns come with the boss fight.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "services/EventList.h"

class AIMotor;
class EnemyVFXManager;

enum class EnemyAIType : int { Rezudaza = 0, Rurid = 1, Puppy = 2, Putana = 3 };

enum class AIStates : int {
    Inactive = 0,
    Stand = 1,
    RunFar = 2,
    RunClose = 3,
    RunMidway = 4,
    Taunt = 5,
    Battle = 6,
    FlyAway = 7,
    Dead = 8,
    PreRurarHit = 9,
    TutorialRun = 10,
};

class AIBrain : public engine::Component {
public:
    static constexpr int executionOrder = 60;

    // Set on the scene object.
    EnemyAIType enemyType = EnemyAIType::Rezudaza;
    engine::Vector3 resetPosition{};
    float health = 100;
    float currentHealth = 100;
    float patternDuration = 2;
    int activeNodeIndex = -1;
    int internalIndex = -1;

    // Taken from the same object when it wakes.
    engine::Handle<AIMotor> motor;
    engine::Handle<EnemyVFXManager> vFXManager;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // Before every run and at restart: routines stopped, back at the reset position, full health.
    void ResetAI();
    // The motor and the run states come with the boss fight.
    void StartRun() {}

    AIStates activeState() const { return m_activeState; }
    // Every change keeps the state it left in lastState.
    void activeState(AIStates state) {
        lastState = m_activeState;
        m_activeState = state;
    }
    AIStates lastState = AIStates::Inactive;

    // Drops back close when a speed boost starts, unless it is fighting.
    void RunClose();
    // Runs ahead again when a forward power-up ends.
    void RunFar() { activeState(AIStates::RunFar); }
    // The finishing attack: comes close for the hit, then is thrown forward.
    void PrepareForHit() { activeState(AIStates::PreRurarHit); }
    void FlyAway();
    // The boss-fight hand-offs of the portals and the revive.
    void BattleModeOn();
    void GoToCenterLane();
    void ResetAttackTimer() {}

    // The motor's reach actions.
    void ReachedClose();
    void ReachedDeadPoint();
    void ReachedVisibleRange();

private:
    void trigger(const char* name);

    AIStates m_activeState = AIStates::Inactive;
    EventList<>::Token closeToken_ = 0;
    EventList<>::Token deadToken_ = 0;
    EventList<>::Token visibleToken_ = 0;
    engine::Handle<AIMotor> subscribed_;
};
