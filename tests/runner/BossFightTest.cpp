// The boss: its distances, lane decisions, attack patterns, damage, finishing sequence and projectiles,
// on the shipped track and projectiles.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "runner/Boss/AIAnimationController.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Boss/AIMotor.h"
#include "runner/Boss/EnemyProjectile.h"
#include "runner/Boss/EnemyVFXManager.h"
#include "runner/HeroTestSupport.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "runner/Triggers/TrackTriggers.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/PortalObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

namespace {

// Builds one pattern in lane order left, middle, right. The duration is the gap in seconds before
// the pattern that follows it, not a delay before its own throw, as PatternTimingAndGaps measures.
RezudazaAttackPattern pattern(EnemyAttackTypes l, EnemyAttackTypes m, EnemyAttackTypes r, float duration) {
    RezudazaAttackPattern p;
    p.left = l;
    p.mid = m;
    p.right = r;
    p.duration = duration;
    return p;
}

// Every projectile the pools hold.
std::vector<EnemyProjectile*> projectiles() {
    std::vector<EnemyProjectile*> out;
    // Pools keep their objects while these are inactive, so the list holds waiting projectiles as
    // well as flying ones. Callers filter by activeInHierarchy.
    for (const auto& pool : InfiniteObjectManager::instance->objectsPool)
        for (const auto& object : pool)
            if (object.get())
                if (auto* p = object->gameObject().getComponent<EnemyProjectile>()) out.push_back(p);
    return out;
}

// Returns the first flying projectile of that type in pool order, or null if there is none. With
// two of the same type in flight it may not be the newest, so the tests that use it leave 30 s
// between patterns.
EnemyProjectile* thrown(EnemyAttackTypes type) {
    for (EnemyProjectile* p : projectiles())
        if (p->gameObject().activeInHierarchy() && p->projectileType == type) return p;
    return nullptr;
}

// Gives each test the shipped hero with a boss assembled by hand and a small attack graph in place
// of the level's own. When SetUp ends the run has started, the boss is running and has 5 health,
// and no fight is on yet; a test calls fight() to enter the battle state.
struct Boss : ::testing::Test {
    void SetUp() override {
        h = herotest::Hero::Shipped();
        engine::GameObject& object = engine::GameObject::create("Boss");
        object.transform().setPosition({0, -0.81f, 16.8f});
        motor = &object.addComponent<AIMotor>();
        object.addComponent<AIAnimationController>();
        effects = &object.addComponent<EnemyVFXManager>();
        // Plain objects stand in for the effects, so a test can tell that an effect was played by
        // looking at activeSelf.
        hit = &engine::GameObject::create("Hit");
        revive = &engine::GameObject::create("Revive");
        effects->hitEffect = hit;
        effects->reviveEffect = revive;
        brain = &object.addComponent<AIBrain>();
        h->game->enemy = brain;
        // The graph belongs to the shared level design, so the shipped nodes are cleared first and
        // each test starts from the same single node.
        graph().nodes.clear();
        graph().startNodeIndices = {0};
        RezudazaAttackNodeData node;
        node.name = "Three";
        node.patterns = {
            pattern(EnemyAttackTypes::SmallRed, EnemyAttackTypes::Green, EnemyAttackTypes::LargeRed, 2),
            pattern(EnemyAttackTypes::None, EnemyAttackTypes::Green, EnemyAttackTypes::None, 3),
            pattern(EnemyAttackTypes::Green, EnemyAttackTypes::None, EnemyAttackTypes::Green, 4)};
        // The node's only exit leads back to itself. After the third pattern the cursor therefore
        // returns to index 0 and the attacks go round without end.
        node.forwardExitNodes = {0};
        graph().nodes.push_back(node);
        graph().rezudazaHealth = 5;
        h->startRun();
        h->settle();
        // The damage tests count down from this five: four hits leave 1 and the fifth leaves 0. It
        // is set before ResetAI, so the reset already works with it.
        brain->health = 5;
        brain->ResetAI();
        brain->StartRun();
    }
    // Hands out a reference into the level design, not a copy, so a test may replace
    // nodes[0].patterns before fight() and the boss attacks with the new ones.
    static RezudazaCanvasData& graph() { return LevelDesignHelper::instance->levelDesign.rezudazaCanvasData; }

    // Starts a fight with the boss already on the battle point, as the entry portal and the motor do.
    void fight() {
        // BattleModeOn comes first, because the arrival is noticed only while the boss is on its
        // way to the fight. From z 16 one frame is enough: MotorReachTable shows a single
        // ReachMidway going from 16 to 24. A failing ASSERT leaves this helper only, and the
        // calling test goes on.
        brain->BattleModeOn();
        brain->transform().setPosition({0, -0.81f, 16});
        h->frames(1);
        ASSERT_EQ(brain->activeState(), AIStates::Battle);
    }
    // Frames until the attack cursor moves; the game time it moved at.
    float nextAttack(int maxFrames = 800) {
        // Both indices are compared, since an attack may move to another pattern or to another
        // node. A node with one pattern that exits to itself goes from 0 to 0 after its first
        // attack, and that move can't be seen here; tests that wait for a second attack need at
        // least two patterns.
        const int node = brain->activeNodeIndex, index = brain->internalIndex;
        // At 60 frames a second the default 800 frames are about 13.3 s, enough for the 6 s first
        // wait or the 4 s gap. Longer patterns need a larger limit.
        for (int i = 0; i < maxFrames; ++i) {
            h->frames(1);
            if (brain->activeNodeIndex != node || brain->internalIndex != index) return engine::Time::time();
        }
        // Times are positive, so -1 can't be mistaken for an attack; it makes the callers' time
        // comparisons fail.
        return -1;
    }
    int activeProjectiles(EnemyAttackTypes type) const {
        int n = 0;
        for (EnemyProjectile* p : projectiles())
            if (p->gameObject().activeInHierarchy() && p->projectileType == type) ++n;
        return n;
    }

    // The fixture owns the hero's world through h. The pointers below own nothing and are valid
    // only while the engine objects made in SetUp live.
    std::unique_ptr<herotest::Hero> h;
    AIMotor* motor = nullptr;
    EnemyVFXManager* effects = nullptr;
    AIBrain* brain = nullptr;
    engine::GameObject* hit = nullptr;
    engine::GameObject* revive = nullptr;
};

} // namespace

// Decide is static and works on plain values, so no fixture is needed. Slots are -1 left, 0 centre
// and 1 right, and the exits hold left, middle and right in x, y and z, with 1 for a free lane.
TEST(BossDecision, LaneTable) {
    using A = AIBrain::LaneAction;
    // On an outer lane the boss moves inward even when the exits are all 0. In the centre it needs
    // a free side, and with none it does nothing. An obstacle that allows both jump and slide is
    // answered with a slide.
    struct Row {
        int slot;
        ObstacleType type;
        engine::Vector3 exits;
        A action;
    } rows[] = {
        {1, ObstacleType::MUST_AVOID, {0, 0, 0}, A::MoveLeft},
        {1, ObstacleType::MUST_AVOID, {1, 1, 0}, A::MoveLeft},
        {-1, ObstacleType::MUST_AVOID, {0, 0, 0}, A::MoveRight},
        {0, ObstacleType::MUST_AVOID, {1, 0, 0}, A::MoveLeft},
        {0, ObstacleType::MUST_AVOID, {0, 0, 1}, A::MoveRight},
        {0, ObstacleType::MUST_AVOID, {0, 0, 0}, A::None},
        {0, ObstacleType::JUMP_ONLY, {0, 1, 0}, A::Jump},
        {1, ObstacleType::SLIDE_ONLY, {0, 1, 0}, A::Slide},
        {-1, ObstacleType::JUMP_SLIDE, {0, 1, 0}, A::Slide},
    };
    for (const Row& r : rows) {
        // Each row gets fresh counts, because Decide writes to them and a choice between two free
        // sides depends on what earlier calls left there.
        std::array<int, 3> counts{0, 0, 0};
        EXPECT_EQ(AIBrain::Decide(r.slot, r.type, r.exits, counts), r.action)
            << "slot " << r.slot << " type " << static_cast<int>(r.type);
    }
    // Centre lane, both sides free: left, then a lost frame, then left again.
    std::array<int, 3> counts{0, 0, 0};
    // The counts hold how often left (index 0) and right (index 2) were picked, and a tie goes
    // left. From {0,0,0} the first call picks left and gives {1,0,0}. The second raises the right
    // count to {1,0,1} but returns None. The third finds a tie again and goes left, giving
    // {2,0,1}.
    EXPECT_EQ(AIBrain::Decide(0, ObstacleType::MUST_AVOID, {1, 0, 1}, counts), A::MoveLeft);
    EXPECT_EQ(counts, (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(AIBrain::Decide(0, ObstacleType::MUST_AVOID, {1, 0, 1}, counts), A::None);
    EXPECT_EQ(counts, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(AIBrain::Decide(0, ObstacleType::MUST_AVOID, {1, 0, 1}, counts), A::MoveLeft);
    EXPECT_EQ(counts, (std::array<int, 3>{2, 0, 1}));
}

TEST(BossDecision, OnLaneWithinAHundredthOnBothSides) {
    // With a lane distance of 2.5, the accepted offsets are 0.0125 from the centre or an outer
    // lane, and the refused ones are 0.05 away. Half a lane, 1.25, lies between two lanes and
    // belongs to neither.
    const float lane = 2.5f;
    for (float x : {0.f, 0.005f * lane, -0.005f * lane, lane * (1 - 0.005f), -lane * (1 + 0.005f)})
        EXPECT_TRUE(AIBrain::OnLane(x, lane)) << x;
    for (float x : {0.02f * lane, -0.02f * lane, lane * (1 - 0.02f), 0.5f * lane})
        EXPECT_FALSE(AIBrain::OnLane(x, lane)) << x;
}

TEST_F(Boss, MotorReachTable) {
    // Running ahead from the reset point: 44 frames of 0.35 pass 32, and the boss stops on it.
    brain->activeState(AIStates::Inactive);
    brain->transform().setPosition({0, 0, 16.8f});
    int farHits = 0;
    motor->ReachedFar.Add([&] { ++farHits; });
    // The motor is called directly and no frames run, so each call is exactly one step. After 43
    // steps the boss is at 16.8 + 43 * 0.35 = 31.85, still short of 32; the 44th would give 32.2
    // and is held at 32.
    for (int i = 0; i < 43; ++i) motor->GetAway();
    EXPECT_LT(brain->transform().position().z, 32);
    EXPECT_EQ(farHits, 0);
    motor->GetAway();
    EXPECT_FLOAT_EQ(brain->transform().position().z, 32);
    motor->GetAway();
    EXPECT_EQ(farHits, 1) << "on the target it no longer moves or calls";

    int midway = 0;
    motor->ReachedMidWay.Add([&] { ++midway; });
    // Unlike the stepwise run to 32, the way from 16 to 24 is done in one call, and the event is
    // raised in that same call.
    brain->transform().setPosition({0, 0, 16});
    motor->ReachMidway();
    EXPECT_FLOAT_EQ(brain->transform().position().z, 24);
    EXPECT_EQ(midway, 1);

    int tutorialEnd = 0;
    motor->ReachedTutorialEnd.Add([&] { ++tutorialEnd; });
    // Starting 0.1 short of the target lets a single call reach it. The boss must end on 224
    // exactly, not beyond it by the rest of the step.
    brain->transform().setPosition({0, 0, 223.9f});
    motor->ReachTutorialEnd();
    EXPECT_FLOAT_EQ(brain->transform().position().z, 224);
    EXPECT_EQ(tutorialEnd, 1);
}

TEST_F(Boss, LaneChangesAndTheCentre) {
    // The slot changes at once while the boss's x follows over the next frames, so the slot is
    // checked straight after the call and the position only after half a second.
    motor->ChangeSlots(true);
    EXPECT_EQ(motor->GetCurrentSlotPosition(), AIMotor::SlotPosition::Right);
    motor->ChangeSlots(true);
    EXPECT_EQ(motor->GetCurrentSlotPosition(), AIMotor::SlotPosition::Right) << "kept within the lanes";
    h->frames(30);
    EXPECT_NEAR(brain->transform().position().x, h->generator->slotDistance, 1e-3);
    brain->GoToCenterLane();
    h->frames(30);
    EXPECT_NEAR(brain->transform().position().x, 0, 1e-3);
}

TEST_F(Boss, RunCloseLeavesAFightAlone) {
    // The first call shows that RunClose does work outside a fight; without it the second check
    // could pass for a method that never does anything.
    brain->RunClose();
    EXPECT_EQ(brain->activeState(), AIStates::RunClose);
    fight();
    brain->RunClose();
    EXPECT_EQ(brain->activeState(), AIStates::Battle);
}

// First pattern 6 s after the battle point, then gaps of each pattern's duration, round the node again.
TEST_F(Boss, PatternTimingAndGaps) {
    fight();
    // Taken after fight() has run its one frame, so the 6 s may have begun up to a frame earlier.
    // The two-frame tolerance covers that and the frame in which the attack falls.
    const float start = engine::Time::time();
    const float first = nextAttack();
    EXPECT_NEAR(first - start, 6, 2 * herotest::Frame);
    EXPECT_EQ(brain->activeNodeName, "Three");
    EXPECT_EQ(activeProjectiles(EnemyAttackTypes::SmallRed), 1);
    EXPECT_EQ(activeProjectiles(EnemyAttackTypes::LargeRed), 1);
    EXPECT_EQ(activeProjectiles(EnemyAttackTypes::Green), 1);
    float last = first;
    // The first attack used pattern 0, so its 2 s pass before pattern 1, then 3 s before pattern
    // 2, then 4 s before the node wraps to pattern 0.
    for (float gap : {2.f, 3.f, 4.f}) {
        const float at = nextAttack();
        EXPECT_NEAR(at - last, gap, 2 * herotest::Frame);
        last = at;
    }
    EXPECT_EQ(brain->internalIndex, 0) << "back at the node's first pattern";
}

// A second fight waits its own 6 s, whatever the first left on the timer.
TEST_F(Boss, SecondFightWaitsItsOwnFirstPattern) {
    fight();
    nextAttack();
    // One of the 2 s after the first pattern is used up here. A timer carried over into the next
    // fight would attack about a second in, far from the expected 6 s.
    h->frames(60);
    brain->activeState(AIStates::Stand);
    fight();
    const float start = engine::Time::time();
    EXPECT_NEAR(nextAttack() - start, 6, 2 * herotest::Frame);
}

TEST_F(Boss, PuppyThrowsNothing) {
    brain->enemyType = EnemyAIType::Puppy;
    fight();
    // The returned times are not used. Each call ends at a cursor move or after 800 frames, so in
    // either case the time of the first attack has passed before the projectiles are counted.
    for (int i = 0; i < 3; ++i) nextAttack();
    EXPECT_EQ(activeProjectiles(EnemyAttackTypes::SmallRed) + activeProjectiles(EnemyAttackTypes::Green), 0);
}

// Five hits end the fight: the hero is centred and held; a sixth only shows the hit.
TEST_F(Boss, DamageAndTheFinishingSequence) {
    fight();
    // The hero leaves the centre first, so that finding him there after the fifth hit proves the
    // sequence moved him.
    h->hero->changeSlots(SlotPosition::Right, false);
    for (int i = 0; i < 4; ++i) brain->TakeDamage();
    EXPECT_EQ(brain->currentHealth, 1);
    EXPECT_FALSE(h->game->bDisableControlsAfterCollision);
    brain->TakeDamage();
    EXPECT_EQ(brain->currentHealth, 0);
    EXPECT_TRUE(h->game->bDisableControlsAfterCollision);
    EXPECT_EQ(h->hero->currentSlotPosition, SlotPosition::Center);
    // The effect was already shown by the earlier hits. Turning it off by hand ties the check
    // below to the sixth hit alone.
    hit->setActive(false);
    brain->TakeDamage();
    EXPECT_EQ(brain->currentHealth, 0);
    EXPECT_TRUE(hit->activeSelf()) << "the hit still shows";
    // This holds the pattern index, not the node. Eight seconds are longer than the 6 s first wait
    // and the longest gap of 4 s, so an attack still pending would move it.
    const int node = brain->internalIndex;
    h->frames(60 * 8);
    EXPECT_EQ(brain->internalIndex, node) << "no more attacks";

    // The rest of the sequence in its order: the boss comes to rurarPoint to be struck, FlyAway
    // gives the controls back and ends in Dead, and from Dead the boss returns to Stand with full
    // health.
    brain->PrepareForHit();
    h->frames(600);
    EXPECT_FLOAT_EQ(brain->transform().position().z, motor->rurarPoint);
    brain->FlyAway();
    EXPECT_FALSE(h->game->bDisableControlsAfterCollision);
    // The frame limit turns a state that never ends into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 3000 && brain->activeState() == AIStates::FlyAway; ++i) h->frames(1);
    EXPECT_EQ(brain->activeState(), AIStates::Dead);
    EXPECT_FLOAT_EQ(brain->transform().localScale().x, 1);
    // Switched off while the boss is down, so that the effect can only be active again through the
    // revival.
    revive->setActive(false);
    for (int i = 0; i < 3000 && brain->activeState() == AIStates::Dead; ++i) h->frames(1);
    EXPECT_EQ(brain->activeState(), AIStates::Stand);
    EXPECT_TRUE(revive->activeSelf());
    EXPECT_EQ(brain->currentHealth, 5);
}

// A fight that starts while the boss is still down begins at full health.
TEST_F(Boss, FightStartsAtFullHealth) {
    fight();
    // The fight starts again right after the last hit, without waiting for the boss to fly away
    // and revive, so the refill has to come from BattleModeOn itself.
    for (int i = 0; i < 5; ++i) brain->TakeDamage();
    brain->BattleModeOn();
    EXPECT_EQ(brain->currentHealth, brain->health);
}

TEST_F(Boss, PauseFreezesTheBoss) {
    fight();
    h->game->_gamePaused = true;
    // Ten paused seconds outlast the 6 s first wait. The index stays at -1, its value before a
    // fight's first attack, and the timer holds no more than the moment before the pause.
    h->frames(60 * 10);
    EXPECT_EQ(brain->internalIndex, -1) << "no attack while paused";
    EXPECT_LT(brain->attackTimer, 0.1f);
    h->game->_gamePaused = false;
    // nextAttack returns -1 on a timeout, so a positive time means the attacks went on after the
    // pause.
    EXPECT_GT(nextAttack(), 0);
}

// A green projectile kicked back on its way reaches the boss and damages it; one that is missed
// leaves without harm.
TEST_F(Boss, GreenProjectilesKickedAndMissed) {
    // Two equal patterns let nextAttack see the second attack as a move from index 0 to 1. The 30
    // s between them keep the first projectile's flight clear of the second, so thrown() finds the
    // right one.
    const RezudazaAttackPattern one =
        pattern(EnemyAttackTypes::None, EnemyAttackTypes::Green, EnemyAttackTypes::None, 30);
    graph().nodes[0].patterns = {one, one};
    fight();
    nextAttack();
    EnemyProjectile* green = thrown(EnemyAttackTypes::Green);
    ASSERT_NE(green, nullptr);
    EXPECT_FLOAT_EQ(green->transform().position().z, 22);
    h->frames(30);
    // The argument is the z the projectile is sent back to, here the boss's own. The half second
    // before it lets the projectile travel some way first.
    green->Kick(brain->transform().position().z);
    for (int i = 0; i < 600 && green->gameObject().activeInHierarchy(); ++i) h->frames(1);
    EXPECT_FALSE(green->gameObject().activeInHierarchy());
    EXPECT_EQ(brain->currentHealth, 4) << "the shipped bound is reached by the return flight";

    // The hero keeps to the right lane; the next one comes down the centre.
    h->hero->changeSlots(SlotPosition::Right, false);
    // The second throw comes 30 s after the first, beyond the default limit of 800 frames, so 31 s
    // are allowed.
    nextAttack(60 * 31);
    EnemyProjectile* missed = thrown(EnemyAttackTypes::Green);
    ASSERT_NE(missed, nullptr);
    for (int i = 0; i < 60 * 20 && missed->gameObject().activeInHierarchy(); ++i) h->frames(1);
    EXPECT_FALSE(missed->gameObject().activeInHierarchy()) << "removed once past the hero";
    EXPECT_EQ(brain->currentHealth, 4);
}

TEST_F(Boss, KickSoundsOnceAndPauseFreezesProjectiles) {
    graph().nodes[0].patterns = {
        pattern(EnemyAttackTypes::None, EnemyAttackTypes::Green, EnemyAttackTypes::None, 30)};
    fight();
    nextAttack();
    EnemyProjectile* green = thrown(EnemyAttackTypes::Green);
    ASSERT_NE(green, nullptr);
    h->frames(10);
    // Only the flag is set here, not the pause event, and that alone must hold the projectile. The
    // comparisons below are exact because nothing may move, not even slightly.
    h->game->_gamePaused = true;
    const engine::Vector3 at = green->transform().position();
    const float scale = green->scaleTimer;
    h->frames(60);
    EXPECT_EQ(green->transform().position().z, at.z);
    EXPECT_EQ(green->scaleTimer, scale);
    h->game->_gamePaused = false;
    // The first frame after the kick sets the speed to reverseSpeed and the following one already
    // lowers it. If the kick were handled again in the second frame, the speed would be back at
    // its full value.
    green->Kick(24);
    h->frames(1);
    EXPECT_EQ(green->state, EnemyProjectile::EnemyProjectileStates::Revert);
    EXPECT_FLOAT_EQ(green->tempSpeed, green->reverseSpeed);
    h->frames(1);
    EXPECT_LT(green->tempSpeed, green->reverseSpeed) << "slowing, not set again by a second kick sound";
}

TEST_F(Boss, RedProjectileUnderInvincibilityDoesNothing) {
    graph().nodes[0].patterns = {
        pattern(EnemyAttackTypes::None, EnemyAttackTypes::SmallRed, EnemyAttackTypes::None, 30)};
    fight();
    nextAttack();
    h->powerUps->activatePowerUp(PowerUpTypes::Invincibility);
    const bool wasRunning = h->game->gameActive;
    // Ten seconds give the projectile time to come down the middle lane. A crash would change
    // gameActive and a stumble would set isStumbling, so both are checked.
    for (int i = 0; i < 60 * 10; ++i) h->frames(1);
    EXPECT_EQ(h->game->gameActive, wasRunning);
    EXPECT_FALSE(h->hero->isStumbling) << "no stumble or crash from a red one while invincible";
}

// The delayed revive effect waits 5 s of unpaused time, however long a pause in between.
TEST_F(Boss, DelayedReviveEffectWaitsOutAPause) {
    revive->setActive(false);
    // Only unpaused frames count. After 120 + 170 = 290 frames, or 4.83 s, the effect must still
    // be off; 20 more make 310, or 5.17 s, and it must be on. The 600 paused frames alone would
    // have been twice the wait.
    effects->PlayReviveEffect();
    h->frames(120);
    h->game->onPauseGame.Invoke(true);
    h->game->_gamePaused = true;
    h->frames(600);
    EXPECT_FALSE(revive->activeSelf());
    h->game->_gamePaused = false;
    h->game->onPauseGame.Invoke(false);
    h->frames(170);
    EXPECT_FALSE(revive->activeSelf());
    h->frames(20);
    EXPECT_TRUE(revive->activeSelf());
    EXPECT_FLOAT_EQ(effects->reviveEffectTimer, 0);
    // A spawn flash beyond the three lanes does nothing.
    effects->PlayProjectileSpawnEffect(3);
}

// A whole fight on the fixed-step runtime: the entry portal, patterns until five kicked-back green
// projectiles, the finishing attack (here started as the full special-attack bar starts it), the
// exit portal.
TEST_F(Boss, AWholeFightFromPortalToPortal) {
    // Makes a portal that is not part of the track, so it doesn't move by itself and has to be
    // brought to the hero by carry.
    auto portal = [&](StartNodeType type, float z) -> PortalObject& {
        engine::GameObject& object = engine::GameObject::create("Portal");
        object.transform().setPosition({0, 0, z});
        PortalObject& p = object.addComponent<PortalObject>();
        p.portalType = type;
        return p;
    };
    // The track carries the portal toward the hero.
    auto carry = [&](PortalObject& p, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Delta is the track's movement in one frame. It is read before the frame runs, so the
            // portal moves by the last step taken and then meets the hero in the new frame.
            p.transform().setPosition(p.transform().position() - h->generator->delta);
            h->frames(1);
        }
    };
    h->frames(200);
    ASSERT_EQ(brain->activeState(), AIStates::RunFar);
    PortalObject& entry = portal(StartNodeType::PortalEntry, 40);
    // Carrying one frame at a time stops at the frame in which the fight begins, so the state
    // checked below is the one the portal set.
    for (int i = 0; i < 3000 && !h->game->isBossFightActive; ++i) carry(entry, 1);
    ASSERT_TRUE(h->game->isBossFightActive);
    EXPECT_EQ(brain->activeState(), AIStates::RunMidway);
    // The test never calls Kick or TakeDamage. The health falls by the green projectiles the
    // running hero sends back, for which a minute is allowed.
    for (int i = 0; i < 60 * 60 && brain->currentHealth > 0; ++i) h->frames(1);
    ASSERT_EQ(brain->currentHealth, 0) << "the hero kicked five green ones back";
    EXPECT_TRUE(h->game->bDisableControlsAfterCollision);
    h->hero->StartAttack();
    // Five seconds between the start of the attack and its blow let both sides get into place.
    // ExecuteAttack then sends the boss through its flight and revival until it stands again.
    h->frames(300);
    h->hero->ExecuteAttack();
    for (int i = 0; i < 3000 && brain->activeState() != AIStates::Stand; ++i) h->frames(1);
    EXPECT_EQ(brain->activeState(), AIStates::Stand);
    EXPECT_EQ(brain->currentHealth, brain->health);
    PortalObject& exit = portal(StartNodeType::PortalExit, 30);
    for (int i = 0; i < 3000 && h->game->isBossFightActive; ++i) carry(exit, 1);
    EXPECT_FALSE(h->game->isBossFightActive);
    EXPECT_TRUE(h->game->gameActive) << "the run goes on";
}

// After a junction the road runs along another world axis: the boss keeps its distances and lanes
// along the hero's heading, and its throws come down that road.
TEST_F(Boss, AFightAfterTheRoadHasTurned) {
    engine::GameObject& road = engine::GameObject::create("BossTrack");
    brain->transform().setParent(&road.transform(), true);
    // Turning forward (0, 0, 1) by -90 degrees about the up axis gives (-1, 0, 0), the direction
    // set on the generator below. On this road ahead is -x and right is +z.
    const engine::Quaternion west = engine::Quaternion::angleAxis(-90, engine::Vector3::up());
    // The target and the current rotation are set together, so the hero already faces west and
    // doesn't turn during the measured frames.
    h->hero->targetRotation = west;
    h->hero->transform().setRotation(west);
    const engine::Vector3 at = h->hero->transform().position();
    h->hero->targetPosition = {at.x, 0, at.z};
    h->generator->setMoveDirection({-1, 0, 0});

    // The boss is not placed by hand as in fight(). It has to find the battle point itself, which
    // only works if the motor measures along the hero's heading.
    brain->BattleModeOn();
    for (int i = 0; i < 600 && brain->activeState() != AIStates::Battle; ++i) h->frames(1);
    ASSERT_EQ(brain->activeState(), AIStates::Battle) << "the battle point is reached on the new road";
    const engine::Vector3 hero = h->hero->transform().position();
    const engine::Vector3 boss = brain->transform().position();
    // The distance ahead shows up as a negative x difference, and z is now the sideways axis,
    // where the boss in the centre lane differs by nothing.
    EXPECT_NEAR(boss.x - hero.x, -motor->battlePoint, 0.01f);
    EXPECT_NEAR(boss.z - hero.z, 0, 0.01f);

    EnemyProjectile* p = brain->Spawn(EnemyAttackTypes::Green, 1, graph().nodes.at(0).patterns.at(0));
    ASSERT_NE(p, nullptr);
    const float slot = h->generator->slotDistance;
    EXPECT_NEAR(p->transform().position().z - hero.z, slot, 0.01f) << "the right lane of a road heading west";
    // Written as hero minus projectile so that the distance ahead is positive on a road toward -x.
    // The projectile starts projectileBattlePointOffset nearer to the hero than the battle point.
    const float before = hero.x - p->transform().position().x;
    EXPECT_NEAR(before, motor->battlePoint - brain->projectileBattlePointOffset, 0.01f);
    h->frames(90);
    const float after = h->hero->transform().position().x - p->transform().position().x;
    EXPECT_LT(after, before - 1) << "it flies toward the hero";
}

// The ground ray keeps the boss on the road: it stands on the platform under it, rises on a jump and
// comes down on the road again, never below it; airborne during a speed boost it falls twice as fast.
TEST_F(Boss, GroundRayJumpAndFall) {
    // In the Inactive state the brain doesn't run the boss anywhere, so only the motor's own
    // ground handling moves it. The frames let its ray find the road.
    brain->activeState(AIStates::Inactive);
    h->frames(5);
    ASSERT_TRUE(motor->platformObject) << "the platform under it is known";
    engine::RaycastHit road;
    // An independent ray from 5 above the boss gives the road's height. The boss stands at that
    // height plus the pivot offset, not at the hit point itself.
    ASSERT_TRUE(engine::Physics::raycast(brain->transform().position() + engine::Vector3{0, 5, 0},
                                         engine::Vector3::down(), road, engine::Infinity,
                                         motor->platformLayer));
    const float ground = brain->transform().position().y;
    EXPECT_NEAR(ground, road.point.y + motor->pivotOffset.y, 1e-3);

    motor->Jump();
    float top = ground;
    // Two seconds cover the whole jump. The height is checked in every frame, because a dip below
    // the road could be corrected again before the end and go unseen.
    for (int i = 0; i < 120; ++i) {
        h->frames(1);
        const float y = brain->transform().position().y;
        top = std::max(top, y);
        ASSERT_GE(y, ground - 1e-3f) << "frame " << i;
    }
    EXPECT_GT(top, ground + 0.5f);
    EXPECT_NEAR(brain->transform().position().y, ground, 1e-3);
    EXPECT_FALSE(motor->InAir());

    h->powerUps->activePowerUp = PowerUpTypes::SpeedIncrease;
    brain->transform().setPosition(brain->transform().position() + engine::Vector3{0, 10, 0});
    // The boss is lifted 10 into the air and falls for two frames first, so the measured frame is
    // one of plain falling.
    h->frames(2);
    const float before = brain->transform().position().y;
    h->frames(1);
    // Gravity is negative and acts as a falling speed here, so one frame's drop is twice its size
    // times the frame time. With -20 and 1/60 s that would be about 0.67.
    EXPECT_NEAR(before - brain->transform().position().y, -2 * motor->gravity * engine::Time::deltaTime(),
                1e-3);
}

// The pivot's sideways and forward parts are applied at the reset, not every frame, so the boss
// does not drift; a slide shapes the capsule and gives it back.
TEST_F(Boss, PivotOnceAndTheSlidingCapsule) {
    brain->activeState(AIStates::Inactive);
    motor->pivotOffset = {0, 0, 0.5f};
    // The offset must be set before the reset, which applies it. Added in every frame instead, 0.5
    // would carry the boss 30 forward over the 60 frames below.
    motor->ResetValues(false);
    const float z = brain->transform().localPosition().z;
    EXPECT_FLOAT_EQ(z, motor->startPosition.z + 0.5f);
    h->frames(60);
    EXPECT_FLOAT_EQ(brain->transform().localPosition().z, z) << "no drift";

    auto& capsule = brain->gameObject().addComponent<engine::CapsuleCollider>();
    motor->capsuleCollider = &capsule;
    motor->Slide();
    ASSERT_TRUE(motor->isSlideGoingOn());
    EXPECT_FLOAT_EQ(capsule.height(), 0.65f);
    EXPECT_FLOAT_EQ(capsule.center().y, AIMotor::COLLIDER_CENETR_DO_SLIDE.y);
    // One second outlasts the slide. Both the height and the centre have to return, otherwise the
    // capsule would float above the feet or sink into the road.
    h->frames(60);
    EXPECT_FALSE(motor->isSlideGoingOn());
    EXPECT_FLOAT_EQ(capsule.height(), 2);
    EXPECT_FLOAT_EQ(capsule.center().y, AIMotor::COLLIDER_CENETR_NORMAL.y);

    // A jumpHeight and gravity of 0 count as not set, so Init fills them from jumpForce and
    // jumpDownwardForce.
    motor->jumpHeight = 0;
    motor->jumpForce = 7;
    motor->gravity = 0;
    motor->jumpDownwardForce = -20;
    motor->Init();
    EXPECT_FLOAT_EQ(motor->jumpHeight, 7) << "the older names still count";
    EXPECT_FLOAT_EQ(motor->gravity, -20);
}

// A trampoline throws the boss up as it does the hero; a skate ramp leaves it alone.
TEST_F(Boss, BouncesOnATrampolineOnly) {
    brain->activeState(AIStates::Inactive);
    h->frames(3);
    brain->gameObject().setTag("AI");
    auto& capsule = brain->gameObject().addComponent<engine::CapsuleCollider>();
    // One pad serves both cases and its trigger is called by hand. The ramp has to come first:
    // after the trampoline isJumping is already set and would say nothing about the ramp.
    AutoJumpTrigger& pad = engine::GameObject::create("Pad").addComponent<AutoJumpTrigger>();
    pad.jumperType = AutoJumperType::SkateRamp;
    pad.onTriggerEnter(capsule);
    EXPECT_FALSE(motor->isJumping);
    pad.jumperType = AutoJumperType::Trampoline;
    pad.onTriggerEnter(capsule);
    EXPECT_TRUE(motor->isJumping);
}
