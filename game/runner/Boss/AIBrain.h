#pragma once
// The boss: the opponent who runs ahead of the hero in the lanes and, in a boss fight, holds the battle
// point in the centre lane and throws the level's attack patterns at the hero. Its late step runs after
// the hero's, once the track has moved this frame.
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "services/EventList.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/LevelDesignSystem/LevelDesign.h"

class AIAnimationController;
class AIMotor;
class EnemyProjectile;
class EnemyVFXManager;
class ObstacleObject;
namespace engine {
class GameObject;
}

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

    // What the lane decision asks of the motor.
    enum class LaneAction { None, Jump, Slide, MoveLeft, MoveRight };

    // Set on the scene object.
    EnemyAIType enemyType = EnemyAIType::Rezudaza;
    engine::Vector3 resetPosition{0, -0.81f, 16.8f};
    int health = 5;
    int currentHealth = 5;
    int mask = -1;
    engine::Handle<engine::GameObject> internalMesh;
    int castDistance = 7;
    float indentDistance = 1;
    float castWidth = 0.3f;
    float bossfightScale = 1.5f;
    float projectileBattlePointOffset = 2;
    float dishesHeight = 0.5f;
    float fireBallHeight = 0.2f;

    // Lane decision: [0] moves left, [1] moves right, [2] jumps or slides; never reset.
    std::array<int, 3> decisionEquivalence{0, 0, 0};
    engine::Handle<ObstacleObject> frontObstacle;
    engine::Handle<ObstacleObject> leftObstacle;
    engine::Handle<ObstacleObject> rightObstacle;

    // Attack graph cursor.
    int activeNodeIndex = -1;
    int internalIndex = -1;
    std::string activeNodeName;
    bool hasActivePattern = false;
    RezudazaAttackPattern activePattern;
    float patternDuration = 2;
    float attackTimer = 0;
    float battleTimeLimit = 60;
    float battleTimer = 0;

    // Taken from the same object when it wakes.
    engine::Handle<AIMotor> motor;
    engine::Handle<AIAnimationController> animationController;
    engine::Handle<EnemyVFXManager> vFXManager;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // Before every run and at restart: routines stopped, back at the reset position, full health.
    void ResetAI();
    void StartRun();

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
    // A kicked-back green projectile reached the boss.
    void TakeDamage();
    void ForcedJump();
    void ShowReviveEffect();
    void GamePaused(bool paused) { setEnabled(!paused); }

    // The motor's reach actions.
    void ReachedClose();
    void ReachedFar() {}
    void ReachedBattlePoint();
    void ReachedDeadPoint();
    void ReachedTutorialEnd();
    void ReachedVisibleRange();

    // The lane decision for an obstacle of `type` ahead of a boss in lane `slot` (-1, 0, 1), with the
    // side exits found (left, centre, right: 1 free). Counts in `counts` as the decision goes.
    static LaneAction Decide(int slot, ObstacleType type, engine::Vector3 exits, std::array<int, 3>& counts);
    // Whether x lies on a lane, within a hundredth of a lane, on either side.
    static bool OnLane(float x, float laneDistance);

    // One projectile of `type` for lane `lane`, placed as this boss kind throws; null for no throw.
    EnemyProjectile* Spawn(EnemyAttackTypes type, int lane, const RezudazaAttackPattern& pattern);

private:
    void updateSpecialAttackBar();
    void Battle();
    void Attack();
    void SpawnPattern(const RezudazaAttackPattern& pattern);
    void Checkpath();
    void apply(LaneAction action, ObstacleType type);
    engine::Routine StabbingSound();
    void trigger(std::string_view name);
    void showAttachments(bool show);
    void setBodyVisible(bool visible);

    AIStates m_activeState = AIStates::Inactive;
    std::array<EventList<>::Token, 6> tokens_{};
    engine::Handle<AIMotor> subscribed_;
};
