/*
 * Runs the boss as a state machine. Each unpaused frame lateUpdate turns the current state into
 * one AIMotor move, and the motor's arrival events come back through the Reached handlers, which
 * choose the next state. In the running states Checkpath then casts boxes along the road and
 * Decide turns what they hit into a jump, slide or lane change. In battle the boss stays put while
 * a timer walks the attack graph and throws one pattern at a time. awake must run before onEnable,
 * because the subscriptions go to the motor found there.
 */
#include "runner/Boss/AIBrain.h"

#include <cmath>
#include <stdexcept>

#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "runner/Boss/AIAnimationController.h"
#include "runner/Boss/AIMotor.h"
#include "runner/Boss/BossTrack.h"
#include "runner/Boss/EnemyProjectile.h"
#include "runner/Boss/EnemyVFXManager.h"
#include "runner/Player/PlayerController.h"
#include "ui/Panel/TopLeftPanel.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

namespace {

float laneDistance() {
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    return generator ? generator->slotDistance : 2.5f;
}

// With no GameManager the run counts as not paused, while runActive counts it as not active, so
// the boss can still move but its battle timer stands still.
bool runPaused() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->_gamePaused;
}

bool runActive() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->gameActive;
}

// Points into the level design held by the helper, so the result is borrowed and should be fetched
// again for each use rather than stored.
RezudazaCanvasData* attackGraph() {
    LevelDesignHelper* helper = LevelDesignHelper::instance.get();
    return helper ? &helper->levelDesign.rezudazaCanvasData : nullptr;
}

// Looks on the collider's own object first, then on its direct parent. A collider nested two
// levels below its obstacle gives null, which Checkpath treats as no obstacle.
ObstacleObject* obstacleOn(engine::Collider* collider) {
    if (!collider) return nullptr;
    engine::GameObject& object = collider->gameObject();
    if (ObstacleObject* obstacle = object.getComponent<ObstacleObject>()) return obstacle;
    if (engine::Transform* parent = object.transform().parent())
        return parent->gameObject().getComponent<ObstacleObject>();
    return nullptr;
}

} // namespace

void AIBrain::awake() {
    currentHealth = health;
    motor = gameObject().getComponent<AIMotor>();
    animationController = gameObject().getComponent<AIAnimationController>();
    vFXManager = gameObject().getComponent<EnemyVFXManager>();
}

// Changes the maximum only. If health is 5 on the object and 8 in the graph, currentHealth stays
// at the 5 copied in awake until ResetAI, BattleModeOn or a revive refills it.
void AIBrain::start() {
    if (const RezudazaCanvasData* graph = attackGraph()) {
        health = graph->rezudazaHealth;
        battleTimeLimit = graph->battleTimeLimit;
    }
}

// Token slots pair up by index with the removals in onDisable, so a new event needs the same slot
// in both. The arrival at the Rurar point has no handler here.
void AIBrain::onEnable() {
    AIMotor* m = motor.get();
    if (!m) return;
    tokens_[0] = m->ReachedClose.Add([this] { ReachedClose(); });
    tokens_[1] = m->ReachedFar.Add([this] { ReachedFar(); });
    tokens_[2] = m->ReachedMidWay.Add([this] { ReachedBattlePoint(); });
    tokens_[3] = m->ReachedDeadPoint.Add([this] { ReachedDeadPoint(); });
    tokens_[4] = m->ReachedTutorialEnd.Add([this] { ReachedTutorialEnd(); });
    tokens_[5] = m->ReachedVisibleRange.Add([this] { ReachedVisibleRange(); });
    // The motor actually subscribed to is remembered apart from the public motor handle, so
    // onDisable removes the tokens from the right object even if that handle has been changed
    // since.
    subscribed_ = m;
}

void AIBrain::onDisable() {
    if (AIMotor* m = subscribed_.get()) {
        m->ReachedClose.Remove(tokens_[0]);
        m->ReachedFar.Remove(tokens_[1]);
        m->ReachedMidWay.Remove(tokens_[2]);
        m->ReachedDeadPoint.Remove(tokens_[3]);
        m->ReachedTutorialEnd.Remove(tokens_[4]);
        m->ReachedVisibleRange.Remove(tokens_[5]);
    }
    subscribed_.reset();
}

void AIBrain::lateUpdate() {
    if (runPaused()) return;
    AIMotor* m = motor.get();
    if (!m) return;
    // The parent frame is brought onto the track before any move, because the motor's steps and
    // the casts below work in that frame's local coordinates.
    if (engine::Transform* frame = transform().parent()) BossTrack::Follow(*frame);
    bool decide = false;
    switch (m_activeState) {
    case AIStates::Inactive:
        break;
    // Both states drift back to the near point and raise ReachedClose there. Only Taunt reacts to
    // it by running off again; Stand simply remains.
    case AIStates::Stand:
    case AIStates::Taunt:
        m->Stand();
        break;
    case AIStates::RunFar:
        m->GetAway();
        decide = true;
        break;
    case AIStates::RunClose:
        m->GetClose();
        decide = true;
        break;
    case AIStates::RunMidway:
        m->ReachMidway();
        break;
    case AIStates::Battle:
        Battle();
        break;
    case AIStates::FlyAway:
        m->FlyAway();
        break;
    case AIStates::Dead:
        m->LyingDead();
        break;
    case AIStates::PreRurarHit:
        m->GetToRurarPoint();
        break;
    case AIStates::TutorialRun:
        m->ReachTutorialEnd();
        decide = true;
        break;
    }
    // The flag is set by the state the frame began in. If the motor's arrival event has just
    // changed TutorialRun to Taunt, the path is still checked once in this frame.
    if (decide) Checkpath();
}

void AIBrain::ResetAI() {
    // Also ends any StabbingSound still counting, so no sound from the old fight plays in the new
    // run.
    stopAllRoutines();
    transform().setLocalScale(engine::Vector3::one());
    if (EnemyVFXManager* effects = vFXManager.get()) effects->ResetParticles();
    if (AIMotor* m = motor.get()) {
        // The motor's reset writes its own start position, so it has to come before resetPosition
        // is applied below; in the other order the boss would begin at the motor's position.
        m->ResetValues(false);
        m->setEnabled(false);
    }
    patternDuration = 2;
    transform().setLocalPosition(resetPosition);
    // An index of -1 makes the next Attack ask the graph for its start node. Otherwise a new run
    // would go on from where the last fight stopped.
    activeNodeIndex = -1;
    internalIndex = -1;
    currentHealth = health;
    activeState(AIStates::Inactive);
    setBodyVisible(false);
    trigger("Run");
    showAttachments(false);
}

// Undoes the hiding and the motor shutdown of ResetAI. Without a GameManager the boss takes the
// ordinary RunFar start.
void AIBrain::StartRun() {
    if (AIMotor* m = motor.get()) m->setEnabled(true);
    setBodyVisible(true);
    const GameManager* gm = GameManager::instance.get();
    activeState(gm && gm->showTutorial ? AIStates::TutorialRun : AIStates::RunFar);
}

void AIBrain::setBodyVisible(bool visible) {
    if (engine::GameObject* body = internalMesh.get()) body->setActive(visible);
}

// The request is dropped while the boss is heading for the battle point or fighting, since leaving
// those states would break off the hand-over into battle.
void AIBrain::RunClose() {
    if (m_activeState == AIStates::RunMidway || m_activeState == AIStates::Battle) return;
    activeState(AIStates::RunClose);
}

// The animation controller takes the name when there is one. Otherwise the first Animator found
// among the children is driven directly, and with neither the call does nothing.
void AIBrain::trigger(std::string_view name) {
    if (AIAnimationController* animation = animationController.get()) {
        animation->Trigger(name);
        return;
    }
    if (engine::Animator* animator = gameObject().getComponentInChildren<engine::Animator>())
        animator->setTrigger(name);
}

void AIBrain::showAttachments(bool show) {
    if (EnemyVFXManager* effects = vFXManager.get())
        for (const engine::Handle<engine::GameObject>& attachment : effects->bossfightAttachments)
            if (engine::GameObject* a = attachment.get()) a->setActive(show);
}

void AIBrain::FlyAway() {
    // Gives back the controls that TakeDamage locked when health reached zero.
    if (GameManager* gm = GameManager::instance.get()) gm->bDisableControlsAfterCollision = false;
    EnemyVFXManager* effects = vFXManager.get();
    if (effects) effects->PlayLeviationEffect(false);
    trigger("FlyAway");
    if (effects) effects->PlayAttachmentsFlyAway();
    activeState(AIStates::FlyAway);
    if (enemyType == EnemyAIType::Rurid) AudioManager::PlayEffect(SoundEffects::FlyAwaySfx);
}

// GetClose and Stand in the motor raise the same event, so the state test is needed: a boss in
// RunClose must stay close and not run off on arrival.
void AIBrain::ReachedClose() {
    if (m_activeState != AIStates::Taunt) return;
    trigger("TurnBack");
    activeState(AIStates::RunFar);
}

// Begins the tutorial's turn-around. Taunt lets the boss drift back to the near point, where
// ReachedClose turns it forward and sends it into RunFar.
void AIBrain::ReachedTutorialEnd() {
    trigger("TurnToCamera");
    activeState(AIStates::Taunt);
}

void AIBrain::updateSpecialAttackBar() {
    if (TopLeftPanel* panel = TopLeftPanel::instance.get()) panel->UpdateRurarFill();
}

void AIBrain::ReachedBattlePoint() {
    // An arrival that comes after the state has moved on, for instance to FlyAway, must not start
    // a battle.
    if (m_activeState != AIStates::RunMidway) return;
    if (EnemyVFXManager* effects = vFXManager.get()) effects->PlayLeviationEffect(true);
    trigger("BattleMode");
    // The special-attack bar starts the fight empty.
    updateSpecialAttackBar();
    activeState(AIStates::Battle);
    if (enemyType == EnemyAIType::Rezudaza) AudioManager::PlayEffect(SoundEffects::RezudazaLaughterSfx);
    // The wait is counted from here in every fight, not carried over from the last one.
    attackTimer = 0;
    // The first attack comes 6 seconds after arrival; from then on each pattern sets the wait that
    // follows it. Puppy keeps the value it has, which is 2 after ResetAI or the duration of its
    // last pattern.
    if (enemyType != EnemyAIType::Puppy) patternDuration = 6;
}

// Ends the flight begun by FlyAway. The boss goes back from battle size to normal, and the Dead
// state lets it drift back until ReachedVisibleRange revives it.
void AIBrain::ReachedDeadPoint() {
    trigger("Dead");
    activeState(AIStates::Dead);
    transform().setLocalScale(engine::Vector3::one());
    showAttachments(false);
}

void AIBrain::ReachedVisibleRange() {
    if (m_activeState != AIStates::Dead) return;
    AudioManager::PlayEffect(SoundEffects::RezudazaReviveSfx);
    trigger("Revive");
    if (EnemyVFXManager* effects = vFXManager.get()) effects->ShowReviveEffect();
    activeState(AIStates::Stand);
    currentHealth = health;
}

void AIBrain::BattleModeOn() {
    battleTimer = 0;
    // A boss still down from the last fight would start this one with nothing left to lose.
    currentHealth = health;
    if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        generator->EnableAllObstacles(false);
    // Only starts the approach. The attack loop begins when the motor reports the battle point and
    // ReachedBattlePoint switches to Battle.
    activeState(AIStates::RunMidway);
    transform().setLocalScale(engine::Vector3::one() * bossfightScale);
    if (enemyType == EnemyAIType::Rurid || enemyType == EnemyAIType::Putana) trigger("BossFightInstance");
    showAttachments(true);
}

void AIBrain::GoToCenterLane() {
    if (AIMotor* m = motor.get()) m->ChangeSlots(AIMotor::SlotPosition::Center);
}

void AIBrain::ForcedJump() {
    AIMotor* m = motor.get();
    if (!m) return;
    // Jump refuses while the boss is off the ground, so the flag is set first. A running slide,
    // the delay after a landing or a jumpHeight of zero can still refuse it.
    m->onGround = true;
    m->Jump();
}

void AIBrain::ShowReviveEffect() {
    if (EnemyVFXManager* effects = vFXManager.get()) effects->PlayReviveEffect();
}

void AIBrain::TakeDamage() {
    if (EnemyVFXManager* effects = vFXManager.get()) effects->PlayHitEffect(true);
    AudioManager::PlayEffect(SoundEffects::RezudazaHitSfx);
    currentHealth -= 1;
    // A hit on a boss already at zero still shows its effect and sound but goes no further. With 5
    // health the fifth hit reaches 0 and runs the steps below, while a sixth gives -1, is put back
    // to 0 and returns here.
    if (currentHealth < 0) {
        currentHealth = 0;
        return;
    }
    // The bar filling up is what starts the finishing sequence.
    updateSpecialAttackBar();
    trigger("Damaged");
    // Passed only by the hit that brings health to exactly zero, so the controls are locked and
    // the hero sent to the centre lane once per defeat.
    if (currentHealth > 0) return;
    if (GameManager* gm = GameManager::instance.get()) gm->bDisableControlsAfterCollision = true;
    if (PlayerController* hero = PlayerController::instance.get())
        hero->changeSlots(SlotPosition::Center, false);
}

// ---- attack loop ------------------------------------------------------------------------------------

void AIBrain::Battle() {
    // Time counts towards the next attack only while the run is active and the boss has health
    // left, so a beaten boss throws nothing while it waits for the finishing attack.
    if (!runActive() || runPaused() || currentHealth <= 0) return;
    attackTimer += engine::Time::deltaTime();
    if (attackTimer < patternDuration) return;
    // The overshoot is dropped, not carried over: with a wait of 2 and a timer at 2.01, the next
    // wait starts from 0.
    attackTimer = 0;
    Attack();
}

// Moves the graph cursor one pattern on and throws it. For a node with two patterns the first call
// gives index 0 and the second index 1; the third reaches 2, which goes back to 0 on the node
// GetNextNode returns.
void AIBrain::Attack() {
    RezudazaCanvasData* graph = attackGraph();
    if (!graph) return;
    if (activeNodeIndex == -1) {
        activeNodeIndex = graph->GetStartNode();
        internalIndex = 0;
    } else {
        internalIndex += 1;
        // The node index is checked before it is used, since the previous call may have left it
        // outside the graph.
        if (activeNodeIndex >= 0 && activeNodeIndex < static_cast<int>(graph->nodes.size()) &&
            internalIndex >= static_cast<int>(graph->nodes[activeNodeIndex].patterns.size())) {
            internalIndex = 0;
            activeNodeIndex = graph->GetNextNode(activeNodeIndex);
        }
    }
    if (activeNodeIndex < 0 || activeNodeIndex >= static_cast<int>(graph->nodes.size())) {
        engine::Log::error(" Culprit is activeNodeIndex " + std::to_string(activeNodeIndex));
    } else {
        const RezudazaAttackNodeData& node = graph->nodes[activeNodeIndex];
        activeNodeName = node.name;
        // Also catches a node without patterns, where even index 0 is out of range.
        if (internalIndex < 0 || internalIndex >= static_cast<int>(node.patterns.size())) {
            engine::Log::error(" Culprit is internalIndex " + std::to_string(internalIndex));
        } else {
            activePattern = node.patterns[internalIndex];
            hasActivePattern = true;
            patternDuration = activePattern.duration;
        }
    }
    // Nothing in Attack clears this flag, so after a bad index the last good pattern is thrown
    // again with its old wait. Before the first good pattern there is nothing to throw and the
    // call ends.
    if (!hasActivePattern) return;
    trigger("Attack1");
    SpawnPattern(activePattern);
}

// Lanes run from -1 on the left to 1 on the right. Puppy makes the attack sound and throws
// nothing.
void AIBrain::SpawnPattern(const RezudazaAttackPattern& pattern) {
    AudioManager::PlayEffect(SoundEffects::RezudazaAttackSfx);
    if (enemyType == EnemyAIType::Puppy) return;
    int harmful = 0;
    const std::array<EnemyAttackTypes, 3> lanes{pattern.left, pattern.mid, pattern.right};
    for (int lane = -1; lane <= 1; ++lane) {
        const EnemyAttackTypes type = lanes[static_cast<size_t>(lane + 1)];
        // Only projectiles that were really spawned count, and green ones are left out, so an
        // empty pool adds no stabbing sound.
        if (Spawn(type, lane, pattern) && type != EnemyAttackTypes::Green) ++harmful;
    }
    if (enemyType != EnemyAIType::Rurid) return;
    // At most two sounds are started: three harmful projectiles give two, one gives one, and none
    // gives silence.
    for (int i = 0; i < std::min(harmful, 2); ++i) startRoutine(StabbingSound());
}

EnemyProjectile* AIBrain::Spawn(EnemyAttackTypes type, int lane, const RezudazaAttackPattern& pattern) {
    const int kind = static_cast<int>(type);
    // Kinds 1 to 3 map to pool indices 0 to 2; anything else means this lane gets no throw.
    if (kind <= 0 || kind > 3) return nullptr;
    InfiniteObjectManager* manager = InfiniteObjectManager::instance.get();
    InfiniteObject* object =
        manager ? manager->objectFromPool(kind - 1, ObjectType::specialObstacle) : nullptr;
    EnemyProjectile* projectile = object ? object->gameObject().getComponent<EnemyProjectile>() : nullptr;
    if (!projectile) return nullptr;
    object->gameObject().setActive(true);
    object->activate();
    const float slot = laneDistance();
    const auto distanceIndex = static_cast<size_t>(lane + 1);
    // A pattern with fewer than three distances gives the missing lanes a fall distance of 0.
    projectile->fallDistance = distanceIndex < pattern.distance.size() ? pattern.distance[distanceIndex] : 0;
    const auto l = static_cast<float>(lane);
    // The sideways path starts near the centre, swings past the lane and settles on it. With a
    // lane width of 2.5, the right lane goes 1, 3, 2.5, the left lane mirrors it, and the centre
    // stays at 0.
    projectile->fallCurveX = engine::AnimationCurve(
        std::vector<engine::Keyframe>{{0, l}, {0.75f, 1.2f * l * slot}, {1, l * slot}});
    const AIMotor* m = motor.get();
    const float z = (m ? m->battlePoint : 24.f) - projectileBattlePointOffset;
    // This kind's projectiles never fall into a lane: they start on it.
    const float x = enemyType == EnemyAIType::Rezudaza ? l * slot : l;
    // Thrown in the boss's own frame, so it flies along the road wherever the road now runs.
    if (engine::Transform* frame = transform().parent()) projectile->transform().setParent(frame, false);
    // Set after the parent, because a local position is read relative to whichever parent the
    // projectile has at that moment.
    projectile->transform().setLocalPosition({x, dishesHeight, z});
    projectile->transform().setLocalRotation(engine::Quaternion::identity());
    projectile->startPositionZ = z;
    if (EnemyVFXManager* effects = vFXManager.get()) effects->PlayProjectileSpawnEffect(lane + 1);
    return projectile;
}

// Counts 0.9 seconds of active play frame by frame instead of waiting on the clock, so a pause
// holds the sound back together with the game.
engine::Routine AIBrain::StabbingSound() {
    float waited = 0;
    while (waited < 0.9f) {
        co_await engine::nextFrame();
        if (runActive() && !runPaused()) waited += engine::Time::deltaTime();
    }
    AudioManager::PlayEffect(SoundEffects::StabbingSFX);
}

// ---- lane decision ----------------------------------------------------------------------------------

bool AIBrain::OnLane(float x, float laneDistance) {
    // Guards the division below; a lane width of zero or less puts nothing on a lane.
    if (laneDistance <= 0) return false;
    const float lanes = x / laneDistance;
    // With a width of 2.5, x at 2.48 is 0.992 lanes and counts as on the lane, while 2.47 is 0.988
    // and does not.
    return std::fabs(lanes - std::round(lanes)) < 0.01f;
}

AIBrain::LaneAction AIBrain::Decide(int slot, ObstacleType type, engine::Vector3 exits,
                                    std::array<int, 3>& counts) {
    // Obstacles that can be passed in the same lane never cause a lane change. Where both a jump
    // and a slide would do, the slide is taken.
    if (type != ObstacleType::MUST_AVOID) {
        if (type == ObstacleType::JUMP_ONLY) return LaneAction::Jump;
        if (type == ObstacleType::SLIDE_ONLY || type == ObstacleType::JUMP_SLIDE) return LaneAction::Slide;
        return LaneAction::None;
    }
    // From an outer lane the only way is towards the centre, so the exits are not looked at.
    if (slot > 0) return LaneAction::MoveLeft;
    if (slot < 0) return LaneAction::MoveRight;
    // Each exit is 0 or 1, so a sum above 1 means both sides are free. From counts of zero the
    // answers alternate: left makes counts[0] 1, the next call waits and makes counts[2] 1, and
    // the one after goes left again.
    if (exits.x + exits.z > 1) {
        if (counts[2] < counts[0]) {
            // The vertical answer has nothing for an obstacle that must be avoided: wait a frame.
            counts[2] += 1;
            return LaneAction::None;
        }
        counts[0] += 1;
        return LaneAction::MoveLeft;
    }
    if (exits.x > 0) return LaneAction::MoveLeft;
    if (exits.z > 0) return LaneAction::MoveRight;
    // With no way out the boss runs on in its lane.
    return LaneAction::None;
}

// Jump and Slide can be refused by the motor. Nothing is queued here, so the next Checkpath
// decides afresh while the obstacle is still within reach.
void AIBrain::apply(LaneAction action, ObstacleType) {
    AIMotor* m = motor.get();
    if (!m) return;
    switch (action) {
    case LaneAction::Jump:
        m->Jump();
        break;
    case LaneAction::Slide:
        m->Slide();
        break;
    case LaneAction::MoveLeft:
        m->ChangeSlots(false);
        break;
    case LaneAction::MoveRight:
        m->ChangeSlots(true);
        break;
    case LaneAction::None:
        break;
    }
}

void AIBrain::Checkpath() {
    AIMotor* m = motor.get();
    if (!m) return;
    const float lane = laneDistance();
    const engine::Vector3 position = transform().localPosition();
    // Decisions wait until x has settled on a lane. Otherwise each frame of a lane change would
    // cast from between the lanes and could order another one.
    if (!OnLane(position.x, lane) || m->isSlideGoingOn()) return;
    // Casts are laid out in the road's frame and cast in the world.
    const engine::Vector3 raised = position + engine::Vector3{0, 0.5f, 0};
    const engine::Transform* frame = transform().parent();
    const engine::Quaternion road = frame ? frame->rotation() : engine::Quaternion::identity();
    const engine::Vector3 forward = road * engine::Vector3::forward();
    // The track's movement is added to the cast distance, so the look-ahead grows with speed: 7
    // plus a step of 0.2 gives 7.2.
    const float reach = BossTrack::Delta(transform()).z + static_cast<float>(castDistance);
    engine::RaycastHit hit;
    if (!engine::Physics::boxCast(BossTrack::ToWorld(transform(), raised), {castWidth, 1, 0}, forward, hit,
                                  road, reach, mask, engine::QueryTriggerInteraction::Collide))
        return;
    leftObstacle.reset();
    rightObstacle.reset();
    ObstacleObject* obstacle = obstacleOn(hit.collider.get());
    if (!obstacle || obstacle->m_obstacletype == ObstacleType::NONE) return;
    frontObstacle = obstacle;
    const ObstacleType type = obstacle->m_obstacletype;
    const int slot = static_cast<int>(m->GetCurrentSlotPosition());
    engine::Vector3 exits{};
    const bool vertical = type != ObstacleType::MUST_AVOID;
    // Side lanes are searched only for obstacles that can't be passed in place; for the others
    // Decide ignores the exits, and the extra casts are saved.
    if (!vertical) {
        // Indexed by lane + 1. During the search -1 marks a lane whose way in is blocked, 1 a
        // usable lane and 0 no exit.
        float exitOf[3] = {0, 0, 0};
        const engine::Vector3 right = road * engine::Vector3::right();
        // Casts one lane width sideways from lane `from`. A hit means something stands beside the
        // boss, so moving into lane `marks` would run into it.
        auto side = [&](int from, bool toRight, int marks) {
            const engine::Vector3 centre{static_cast<float>(from) * lane, raised.y, raised.z};
            engine::RaycastHit sideHit;
            if (engine::Physics::boxCast(BossTrack::ToWorld(transform(), centre), {0, 1, castWidth},
                                         toRight ? right : right * -1.f, sideHit, road, lane, mask,
                                         engine::QueryTriggerInteraction::Collide))
                exitOf[marks + 1] = -1;
        };
        if (slot == 1) side(1, false, 0);
        if (slot == -1) side(-1, true, 0);
        if (slot == 0) {
            side(0, false, -1);
            side(0, true, 1);
        }
        // Reaches indentDistance further than the forward cast, so a side lane has to be clear a
        // little beyond the obstacle being avoided.
        const float scanReach =
            indentDistance + static_cast<float>(castDistance) + BossTrack::Delta(transform()).z;
        for (int l = -1; l <= 1; ++l) {
            if (l == slot) continue;
            float& exit = exitOf[l + 1];
            if (exit < 0) {
                // Turns the blocked mark into a plain 0, so that Decide's sum only meets 0 and 1.
                exit = 0;
                continue;
            }
            engine::RaycastHit laneHit;
            const engine::Vector3 from{static_cast<float>(l) * lane, raised.y, raised.z};
            if (!engine::Physics::boxCast(BossTrack::ToWorld(transform(), from), {castWidth, 1, 0}, forward,
                                          laneHit, road, scanReach, mask,
                                          engine::QueryTriggerInteraction::Collide)) {
                exit = 1;
                continue;
            }
            ObstacleObject* found = obstacleOn(laneHit.collider.get());
            // Something that is no obstacle: no decision this frame.
            if (!found) return;
            rightObstacle = found;
            const ObstacleType t = found->m_obstacletype;
            // A lane whose obstacle can be jumped or slid under is still an exit, because the boss
            // can deal with it once there.
            if (t == ObstacleType::JUMP_ONLY || t == ObstacleType::SLIDE_ONLY ||
                t == ObstacleType::JUMP_SLIDE)
                exit = 1;
        }
        exits = {exitOf[0], exitOf[1], exitOf[2]};
    }
    // In the centre lane, with an obstacle to avoid ahead, another on the left and nothing on the
    // right, the exits are 0, 0, 1 and the boss moves right.
    const LaneAction action = Decide(slot, type, exits, decisionEquivalence);
    apply(action, type);
}
