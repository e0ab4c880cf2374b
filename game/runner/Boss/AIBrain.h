#pragma once
// The boss: the opponent who runs ahead of the hero in the lanes and fights the boss battles. So far
// it holds its kind, which picks its sounds, and its reset and run start; its states, motor and attack
// patterns come with the boss fight.
#include "engine/Component.h"
#include "engine/Math.h"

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
    // Set on the scene object.
    EnemyAIType enemyType = EnemyAIType::Rezudaza;
    engine::Vector3 resetPosition{};
    float health = 100;
    float currentHealth = 100;
    float patternDuration = 2;
    int activeNodeIndex = -1;
    int internalIndex = -1;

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

private:
    AIStates m_activeState = AIStates::Inactive;
};
