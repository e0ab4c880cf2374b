// The hero's animation driver on the shipped state machine: run speed, variant bags, pulses (real
// time, re-armed, the death pulse held for its state), pause, and the clip player of characters
// built without a state machine.
#include <set>

#include "HeroTestSupport.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"

using herotest::Frame;
using herotest::Hero;

TEST(HeroAnimation, PlaybackFollowsTheRunSpeed) {
    auto h = Hero::Shipped();
    const struct {
        float speed;
        float playback;
    } table[] = {{13, 1.1f}, {20, 1.6f}, {25.6f, 2}, {40, 2}, {-2.4f, 0}, {-10, 0}, {0, 1.1f - 13.0f / 14}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.speed);
        h->animation->setRunSpeed(row.speed, 0.5f);
        EXPECT_NEAR(h->animator->speed(), row.playback, 1e-5f);
        // The parameter receives the speed as given, also where the playback is cut at either
        // limit.
        EXPECT_FLOAT_EQ(h->animator->getFloat("Speed"), row.speed);
    }
}

// Variants are drawn from a bag that is refilled once empty, so two jumps use both values in
// either order. A plain random draw could repeat one within a cycle.
TEST(HeroAnimation, JumpVariantsComeOncePerCycleAndASingleStuntIsAlwaysOne) {
    auto h = Hero::Shipped();
    for (int cycle = 0; cycle < 4; ++cycle) {
        // Started afresh for each cycle, so each pair of draws must be complete in itself.
        std::multiset<float> seen;
        for (int i = 0; i < 2; ++i) {
            h->animation->Jump();
            seen.insert(h->animator->getFloat("JumpVariation"));
        }
        EXPECT_EQ(seen, (std::multiset<float>{0, 1})) << "cycle " << cycle;
    }
    // With one variant there is nothing to alternate, and the parameter must stay 1 on repeated
    // calls.
    for (int i = 0; i < 3; ++i) {
        h->animation->PerformHighStunt();
        EXPECT_FLOAT_EQ(h->animator->getFloat("HighStunt"), 1);
        h->animation->PerformLowStunt();
        EXPECT_FLOAT_EQ(h->animator->getFloat("LowStunt"), 1);
    }
}

TEST(HeroAnimation, APulseRepeatedEveryFrameStaysOnAndEndsATenthOfASecondAfterTheLast) {
    auto h = Hero::Shipped();
    // The baseline allows for routines already running, so the limit below counts only the one the
    // pulse adds.
    const size_t routines = h->rt->routines().runningCount();
    // 30 frames are half a second, about five pulse lengths. The value would drop on the way if a
    // repeated call did not put the end off.
    for (int i = 0; i < 30; ++i) {
        h->animation->playOnce("OnGround");
        h->frames(1);
        ASSERT_TRUE(h->animator->getBool("OnGround")) << "frame " << i;
        EXPECT_LE(h->rt->routines().runningCount(), routines + 1) << "one routine, re-armed";
    }
    // One frame has already passed since the last call. Four more make 5 frames, about 0.083 s, so
    // the pulse is still on; two more make 7, about 0.117 s, which is past its tenth of a second.
    h->frames(4);
    EXPECT_TRUE(h->animator->getBool("OnGround"));
    h->frames(2);
    EXPECT_FALSE(h->animator->getBool("OnGround"));
    // A pulse after the routine ended starts a new one.
    h->animation->playOnce("OnGround");
    EXPECT_TRUE(h->animator->getBool("OnGround"));
    h->frames(7);
    EXPECT_FALSE(h->animator->getBool("OnGround"));
}

TEST(HeroAnimation, APulseEndsInRealTimeWhileTheGameIsPaused) {
    auto h = Hero::Shipped();
    h->animation->strafe(true);
    // With the time scale at 0 a wait in game time would never finish, yet 7 frames must still end
    // the pulse.
    engine::Time::setTimeScale(0);
    h->frames(7);
    EXPECT_FALSE(h->animator->getBool("RunRightStrafe"));
    engine::Time::setTimeScale(1);
}

// Unlike an ordinary pulse, this one ends on entry into its state and not after a tenth of a
// second. Dropped earlier, it would be gone before a frozen machine could take the transition.
TEST(HeroAnimation, TheDeathPulseHoldsUntilItsStateIsEntered) {
    auto h = Hero::Shipped();
    h->startRun();
    h->frames(10);
    // The event is raised directly, and the hero's animation answers it by setting the animator's
    // speed to 0.
    h->game->onPauseGame.Invoke(true);
    EXPECT_FLOAT_EQ(h->animator->speed(), 0);
    // As the run flow plays a death: the hero's late step holds.
    h->hero->bDeathAnimatPlaying = true;
    h->animation->PlayBackwardDeath();
    // The death also sets the flag that keeps the hero in the catch pose. It stays set after the
    // pulse has ended, until the move to idle clears it.
    EXPECT_TRUE(h->animator->getBool("HoldonCatch"));
    // Frozen, the machine cannot enter the state: the pulse waits for it.
    h->frames(60);
    EXPECT_TRUE(h->animator->getBool("BackwardDeath"));
    EXPECT_NE(h->animator->currentStateName(), "BackwardDeath");
    h->game->onPauseGame.Invoke(false);
    EXPECT_FLOAT_EQ(h->animator->speed(), 1) << "resumed at 1 until the next run speed";
    // Two frames leave room for the machine to enter the state and for the waiting pulse to notice
    // it and clear its parameter.
    h->frames(2);
    EXPECT_EQ(h->animator->currentStateName(), "BackwardDeath");
    EXPECT_FALSE(h->animator->getBool("BackwardDeath"));
    // Reset leaves the catch pose for idle.
    h->animation->MoveToIdleFromCatch();
    h->frames(1);
    EXPECT_FALSE(h->animator->getBool("HoldonCatch"));
    EXPECT_EQ(h->animator->currentStateName(), "Idle");
}

// With useMecanim off, the same calls drive the clip player by clip name instead of setting
// parameters of a state machine.
TEST(HeroAnimation, ACharacterWithoutAStateMachinePlaysNamedClips) {
    engine::Runtime rt;
    CharacterTemplates::DefineKinds();
    const auto t = engine::Template::fromJson(engine::TemplateJson::parse(R"({
        "name": "OldHero", "components": [
            {"kind": "Animation", "clips": [{"name": "Run", "length": 0.7}, {"name": "Idle", "length": 2},
                                            {"name": "RunSlide1", "length": 0.8}, {"name": "RunLeftStrafe", "length": 0.3},
                                            {"name": "BackwardDeath", "length": 1.4}]},
            {"kind": "PlayerAnimation", "useMecanim": false, "slowRunSpeed": 0.8, "fastRunSpeed": 1.6,
             "runTransitionTime": 0.1}]})"));
    engine::GameObject& object = engine::instantiate(t);
    auto* animation = object.getComponent<PlayerAnimation>();
    auto* clips = object.getComponent<engine::Animation>();
    // The template gives only names and lengths, so wrap modes and layers are set by the code:
    // running lies on layer 0, with strafe, death and idle above it on 1, 2 and 3.
    EXPECT_EQ(clips->state("Run")->wrapMode, engine::WrapMode::Loop);
    EXPECT_EQ(clips->state("Run")->layer, 0);
    EXPECT_EQ(clips->state("RunLeftStrafe")->layer, 1);
    EXPECT_EQ(clips->state("RunSlide1")->wrapMode, engine::WrapMode::ClampForever);
    EXPECT_EQ(clips->state("BackwardDeath")->layer, 2);
    EXPECT_EQ(clips->state("Idle")->layer, 3);

    animation->reset();
    EXPECT_TRUE(clips->isPlaying("Idle"));
    animation->run();
    // 0.2 s is longer than the 0.1 s transition, so Idle has faded out completely and only Run is
    // left playing.
    rt.step(0.2);
    EXPECT_TRUE(clips->isPlaying("Run"));
    EXPECT_FALSE(clips->isPlaying("Idle"));
    // Here the second argument decides: the clip's speed runs from slowRunSpeed to fastRunSpeed,
    // so 0.5 gives 0.8 + 0.5 * 0.8 = 1.2. Values above 1 are held at 1, so 3 still gives 1.6.
    for (const auto& [t, speed] : {std::pair{0.0f, 0.8f}, {0.5f, 1.2f}, {1.0f, 1.6f}, {3.0f, 1.6f}}) {
        animation->setRunSpeed(20, t);
        EXPECT_FLOAT_EQ(clips->state("Run")->speed, speed);
    }
    animation->onPauseGame(true);
    EXPECT_FLOAT_EQ(clips->state("Run")->speed, 0);
    // Resuming sets the speed to 1, not to the 1.6 it had before the pause; the next run speed
    // sets it again.
    animation->onPauseGame(false);
    EXPECT_FLOAT_EQ(clips->state("Run")->speed, 1);
}

TEST(HeroAnimation, AnAnimatorShownWithDelayStartsOnceItsFrameHasEnded) {
    engine::Runtime rt;
    CharacterTemplates::DefineKinds();
    const auto t = engine::Template::fromJson(engine::TemplateJson::parse(R"({
        "name": "Dummy", "active": false, "components": [
            {"kind": "Animator", "controller": {"states": [{"name": "Idle", "length": 1, "wrap": "Loop"}]}},
            {"kind": "EnableAnimatorWithDelay"}]})"));
    engine::GameObject& object = engine::instantiate(t);
    auto* animator = object.getComponent<engine::Animator>();
    // Turned off by hand before the object is shown, so that finding it on later can only be the
    // work of the delay component.
    animator->setEnabled(false);

    // Reads the animator's state late in the frame, while the step is still under way. The flag
    // starts true, so the test also fails if lateUpdate does not run.
    struct Probe : engine::Component {
        engine::Animator* animator = nullptr;
        bool enabledInFrame = true;
        void lateUpdate() override { enabledInFrame = animator->enabled(); }
    };
    auto& probe = engine::GameObject::create("Probe").addComponent<Probe>();
    probe.animator = animator;
    object.setActive(true);
    rt.step(0.1);
    EXPECT_FALSE(probe.enabledInFrame) << "not during the frame it was shown in";
    EXPECT_TRUE(animator->enabled());
    // Hiding the object turns the animator off at once, without a frame in between.
    object.setActive(false);
    EXPECT_FALSE(animator->enabled());
}
