// The boss's effects and animation: the effect managers (delayed revive effect across a pause, flashes,
// restarts, what a pause freezes), the box effect on the shipped reward box, the animation controller's
// triggers and the shipped state machines that answer them, and the opponents' manager.
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "runner/Boss/AIAnimationController.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Boss/AIManager.h"
#include "runner/Boss/BossAnimators.h"
#include "runner/Boss/BossScene.h"
#include "runner/Boss/EnemyVFXManager.h"
#include "runner/Boss/RezudazaVFXManager.h"
#include "runner/Boss/SafeBoxVFXController.h"
#include "runner/HeroTestSupport.h"
#include "world/InfiniteGenerator/WorldTemplates.h"

namespace {

// Each call makes a new object that carries just this particle system, so callers can hide or stop
// one system without touching the others. The defaults give a looping system of one second; the
// restart test passes loop = false because it depends on the system running out.
engine::ParticleSystem& systemOn(const char* name, bool loop = true, float duration = 1) {
    engine::ParticleSystem& s = engine::GameObject::create(name).addComponent<engine::ParticleSystem>();
    s.loop = loop;
    s.duration = duration;
    return s;
}

// SetUp builds a fresh shipped hero for each test, so pause state, timers and objects never carry
// over from one test to the next. A derived fixture that overrides SetUp has to call this one
// first, since the helpers here go through h.
struct BossEffects : ::testing::Test {
    void SetUp() override { h = herotest::Hero::Shipped(); }
    // Takes the game's own pause path, so whatever pauseGame tells the effect managers and
    // animators happens too. flagOnly below writes just the field and skips all of that.
    void pause(bool paused) { h->game->pauseGame(paused, false, false); }

    // Only the paused flag, with the world's time running (going home from the pause menu starts the
    // time before the run is left).
    void flagOnly(bool paused) { h->game->_gamePaused = paused; }

    // Frames from PlayReviveEffect until the revive object shows, with a pause of pauseFrames frames
    // starting pauseAt frames in (none when pauseFrames is 0), by the pause menu's way unless told.
    template <class Manager>
    int framesUntilRevive(int pauseAt, int pauseFrames,
                          void (BossEffects::*pauser)(bool) = &BossEffects::pause) {
        // Both objects are made here for this one measurement. The revive object starts hidden,
        // because the loop below takes its becoming active as the signal that the delay has run
        // out.
        engine::GameObject& object = engine::GameObject::create("Effects");
        Manager& effects = object.addComponent<Manager>();
        engine::GameObject& revive = engine::GameObject::create("Revive");
        revive.setActive(false);
        effects.reviveEffect = &revive;
        h->frames(1);
        effects.PlayReviveEffect();
        int frames = 0;
        // The bound of 3600 frames is there so that an effect that never shows ends in a failed
        // expectation and not in an endless loop. The longest case needs about 900 frames: 300 of
        // delay and 600 of pause.
        for (; frames < 60 * 60 && !revive.activeSelf(); ++frames) {
            // The switch is made before the frame runs, so exactly pauseFrames frames pass while
            // paused. With 120 and 600, frames 0 to 119 count, frames 120 to 719 are held and the
            // resume comes before frame 720. That exactness is what lets the callers compare with
            // plain + 600 without a tolerance.
            if (pauseFrames > 0 && frames == pauseAt) (this->*pauser)(true);
            if (pauseFrames > 0 && frames == pauseAt + pauseFrames) (this->*pauser)(false);
            h->frames(1);
        }
        // Shown too early, the pause would still hold for the next case.
        if (pauseFrames > 0 && frames <= pauseAt + pauseFrames) (this->*pauser)(false);
        EXPECT_TRUE(revive.activeSelf());
        EXPECT_EQ(effects.reviveEffectTimer, 0) << "cleared by the effect itself";
        // One test calls this seven times in the same runtime. Both objects are removed and a
        // frame is run, so that the next call starts with only its own manager and revive object.
        object.destroy();
        revive.destroy();
        h->frames(1);
        return frames;
    }

    std::unique_ptr<herotest::Hero> h;
};

// The delayed revive effect counts unpaused time only: a pause of 10 s in the middle of it shows the
// effect 10 s later, in both effect managers, and a pause right after it starts does the same; the
// paused flag alone holds it too.
TEST_F(BossEffects, APauseDelaysTheReviveEffectByItsLength) {
    // This unpaused run is the baseline. Only it is held against the nominal 300 frames, with one
    // frame of leeway for where the count starts and ends; the other cases compare with the
    // measured value, so that leeway cancels out.
    const int plain = framesUntilRevive<EnemyVFXManager>(0, 0);
    EXPECT_NEAR(plain, 5 * 60, 1) << "5 s of play";
    EXPECT_EQ(framesUntilRevive<EnemyVFXManager>(120, 600), plain + 600);
    // Pausing after a single frame catches a count that has barely begun, where a manager that
    // started over or lost its routine on resume would give a different total.
    EXPECT_EQ(framesUntilRevive<EnemyVFXManager>(1, 600), plain + 600);
    EXPECT_EQ(framesUntilRevive<RezudazaVFXManager>(0, 0), plain);
    EXPECT_EQ(framesUntilRevive<RezudazaVFXManager>(120, 600), plain + 600);
    // With the flag alone no pause or resume notice goes out through pauseGame, so the count
    // itself has to look at the flag while it runs.
    EXPECT_EQ(framesUntilRevive<EnemyVFXManager>(120, 600, &BossEffects::flagOnly), plain + 600);
    EXPECT_EQ(framesUntilRevive<RezudazaVFXManager>(120, 600, &BossEffects::flagOnly), plain + 600);
}

TEST_F(BossEffects, AResetOrANewStartOfTheReviveEffect) {
    engine::GameObject& object = engine::GameObject::create("Effects");
    EnemyVFXManager& effects = object.addComponent<EnemyVFXManager>();
    engine::GameObject& revive = engine::GameObject::create("Revive");
    // Here the revive object is left active, unlike in the helper above, so the check after the
    // reset holds only if playing or resetting has hidden it.
    effects.reviveEffect = &revive;
    h->frames(1);
    effects.PlayReviveEffect();
    h->frames(120);
    effects.ResetParticles();
    EXPECT_FALSE(revive.activeSelf());
    EXPECT_EQ(effects.reviveEffectTimer, 0);
    // Six seconds is longer than the whole five second delay, so a count that survived the reset
    // would have shown the object by now.
    h->frames(60 * 6);
    EXPECT_FALSE(revive.activeSelf()) << "a reset cancels the pending effect";

    // Played again while it counts, it goes on from the time already counted: one timer for both runs.
    effects.PlayReviveEffect();
    h->frames(120);
    effects.PlayReviveEffect();
    // 120 and 170 frames make 290, just short of the 300 needed, and the 15 that follow make 305.
    // A second play that began again from zero would have only 185 by then, and two routines both
    // adding to the timer would have passed 300 well before this point.
    h->frames(170);
    EXPECT_FALSE(revive.activeSelf());
    h->frames(15);
    EXPECT_TRUE(revive.activeSelf());
}

// Hiding the boss ends the count's routine but keeps the time counted; the next resume goes on from it.
TEST_F(BossEffects, AResumeTakesUpACountThatWasCutShort) {
    engine::GameObject& object = engine::GameObject::create("Effects");
    EnemyVFXManager& effects = object.addComponent<EnemyVFXManager>();
    engine::GameObject& revive = engine::GameObject::create("Revive");
    revive.setActive(false);
    effects.reviveEffect = &revive;
    h->frames(1);
    effects.PlayReviveEffect();
    h->frames(120);
    // Deactivating the object ends its running coroutine, and activating it again does not bring
    // that back. The timer is a plain field and keeps its two seconds, give or take the three
    // frames the tolerance allows.
    object.setActive(false);
    object.setActive(true);
    const float counted = effects.reviveEffectTimer;
    EXPECT_NEAR(counted, 2, 0.05f);
    // Another 300 frames would finish the count if anything were still adding to it. The exact
    // comparison afterwards shows that the timer has not moved at all.
    h->frames(60 * 5);
    EXPECT_FALSE(revive.activeSelf());
    EXPECT_EQ(effects.reviveEffectTimer, counted);
    // The pause is here only for the resume that ends it, which is what starts the count again.
    // The 60 paused frames add nothing: 120 counted earlier plus 170 is 290 and still hidden, and
    // 15 more pass 300.
    pause(true);
    h->frames(60);
    pause(false);
    h->frames(170);
    EXPECT_FALSE(revive.activeSelf());
    h->frames(15);
    EXPECT_TRUE(revive.activeSelf()) << "5 s in all";
}

TEST_F(BossEffects, SpawnFlashByLane) {
    EnemyVFXManager& effects = engine::GameObject::create("Effects").addComponent<EnemyVFXManager>();
    std::vector<engine::GameObject*> flashes;
    for (const char* name : {"Left", "Centre", "Right"}) {
        flashes.push_back(&engine::GameObject::create(name));
        flashes.back()->setActive(false);
        // The position in this list is the index that PlayProjectileSpawnEffect takes, so the
        // order Left, Centre, Right fixes which flash each case expects.
        effects.projectileSpawnEffects.push_back(flashes.back());
    }
    // A shown value of -1 matches no i from 0 to 2, so such a case demands that all three stay
    // hidden. The cases take in the first index past the end, a negative one and one far outside,
    // which must be ignored and not read from the list.
    const struct {
        int index;
        int shown; // -1: none
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {-1, -1}, {100, -1}};
    for (const auto& c : cases) {
        // Without hiding them again, a flash from the previous case would still be showing and
        // would be taken for the result of this one.
        for (engine::GameObject* f : flashes) f->setActive(false);
        effects.PlayProjectileSpawnEffect(c.index);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(flashes[static_cast<size_t>(i)]->activeSelf(), i == c.shown) << "index " << c.index;
    }
}

// Playing an effect that is still showing starts it over; stopping it hides it.
TEST_F(BossEffects, HitAndLevitationRestart) {
    // Both managers sit on one object and point at the same hit and levitation objects, so the
    // same checks can be run through either and one can stop what the other started.
    engine::GameObject& object = engine::GameObject::create("Effects");
    EnemyVFXManager& effects = object.addComponent<EnemyVFXManager>();
    RezudazaVFXManager& own = object.addComponent<RezudazaVFXManager>();
    engine::ParticleSystem& hit = systemOn("Hit", false, 1);
    engine::ParticleSystem& levitation = systemOn("Levitation", true, 2);
    // Starting hidden means that playing has to activate the object as well as start its system.
    hit.gameObject().setActive(false);
    levitation.gameObject().setActive(false);
    effects.hitEffect = own.hitEffect = &hit.gameObject();
    effects.leviationEffect = own.leviationEffect = &levitation.gameObject();

    const std::vector<std::pair<const char*, std::function<void(bool)>>> hits = {
        {"EnemyVFXManager", [&](bool play) { effects.PlayHitEffect(play); }},
        {"RezudazaVFXManager", [&](bool play) { own.PlayHitEffect(play); }}};
    for (const auto& [who, play] : hits) {
        play(true);
        // At 60 frames a second 42 frames are 0.7 s, which is past the 0.6 checked and still
        // inside the one second run. After the restart another 42 make 1.4 s since the first play:
        // without starting over, this non-looping system would have ended, so isPlaying then
        // proves the restart.
        h->frames(42);
        ASSERT_TRUE(hit.isPlaying()) << who;
        EXPECT_GT(hit.time(), 0.6f) << who;
        play(true);
        EXPECT_TRUE(hit.gameObject().activeSelf()) << who;
        EXPECT_EQ(hit.time(), 0) << who << ": started over";
        h->frames(42);
        EXPECT_TRUE(hit.isPlaying()) << who << ": runs its whole length again from the restart";
        play(false);
        EXPECT_FALSE(hit.gameObject().activeSelf()) << who;
    }
    // Started through one manager and stopped through the other: stopping depends on the object
    // the field points at and not on which manager played it.
    effects.PlayLeviationEffect(true);
    EXPECT_TRUE(levitation.isPlaying());
    own.PlayLeviationEffect(false);
    EXPECT_FALSE(levitation.gameObject().activeSelf());
}

// A pause freezes the systems that are playing and the attachments' animators; resuming plays again
// only what the pause froze, and what was stopped meanwhile stays stopped. The smaller manager has
// particle systems only.
TEST_F(BossEffects, APauseFreezesSystemsAndAttachments) {
    engine::GameObject& object = engine::GameObject::create("Effects");
    EnemyVFXManager& effects = object.addComponent<EnemyVFXManager>();
    engine::ParticleSystem& playing = systemOn("Playing");
    engine::ParticleSystem& idle = systemOn("Idle");
    engine::ParticleSystem& stoppedMeanwhile = systemOn("StoppedMeanwhile");
    // The three systems stand for the three histories a resume must tell apart: playing when the
    // pause came, already stopped before it, and stopped while it lasted.
    idle.stop();
    effects.particleSystems = {&playing, &idle, &stoppedMeanwhile};
    engine::GameObject& attachment = engine::GameObject::create("Attachment");
    engine::Animator& animator = attachment.addComponent<engine::Animator>();
    animator.setController(BossAnimators::Current()->fightAttachment);
    effects.additionalAnimators.push_back(&animator);

    engine::GameObject& otherObject = engine::GameObject::create("Own");
    RezudazaVFXManager& own = otherObject.addComponent<RezudazaVFXManager>();
    engine::ParticleSystem& ownSystem = systemOn("OwnSystem");
    own.particleSystems = {&ownSystem};
    // This animator sits beside the smaller manager but is in no list. Its speed has to stay 1
    // through the pause, which shows that this manager does not go looking for animators on its
    // object.
    engine::Animator& notOwn = otherObject.addComponent<engine::Animator>();
    h->frames(1);

    pause(true);
    EXPECT_TRUE(playing.isPaused());
    EXPECT_TRUE(idle.isStopped());
    EXPECT_TRUE(ownSystem.isPaused());
    EXPECT_EQ(animator.speed(), 0);
    EXPECT_EQ(notOwn.speed(), 1);
    const float at = playing.time();
    h->frames(30);
    EXPECT_EQ(playing.time(), at);
    // The trigger is set while the animator's speed is 0, so it stays pending and the state does
    // not change. It must not be lost either: one frame after the resume the machine is expected
    // in FlyAway.
    effects.PlayAttachmentsFlyAway();
    h->frames(5);
    EXPECT_TRUE(animator.isInState("Attached")) << "frozen: the trigger waits";
    // Stopping it during the pause tests the resume: playing every listed system again would
    // wrongly revive this one.
    stoppedMeanwhile.stop();

    pause(false);
    EXPECT_TRUE(playing.isPlaying());
    EXPECT_TRUE(ownSystem.isPlaying());
    EXPECT_TRUE(idle.isStopped());
    EXPECT_TRUE(stoppedMeanwhile.isStopped());
    EXPECT_EQ(animator.speed(), 1);
    h->frames(1);
    EXPECT_TRUE(animator.isInState("FlyAway"));
}

TEST_F(BossEffects, ResetTurnsEverythingOff) {
    engine::GameObject& object = engine::GameObject::create("Effects");
    EnemyVFXManager& effects = object.addComponent<EnemyVFXManager>();
    RezudazaVFXManager& own = object.addComponent<RezudazaVFXManager>();
    std::vector<engine::GameObject*> shown;
    for (const char* name : {"Hit", "Levitation", "Revive", "Flash"})
        shown.push_back(&engine::GameObject::create(name));
    // Both managers share the three objects and the system, but the flash belongs to the larger
    // manager alone, since only that one is given a list of spawn effects.
    effects.hitEffect = own.hitEffect = shown[0];
    effects.leviationEffect = own.leviationEffect = shown[1];
    effects.reviveEffect = own.reviveEffect = shown[2];
    effects.projectileSpawnEffects = {shown[3]};
    engine::ParticleSystem& system = systemOn("System");
    effects.particleSystems = own.particleSystems = {&system};

    // The smaller reset has to run first, while the objects are still showing; after the larger
    // one they would be hidden and there would be nothing left to prove. The system is played
    // again in between so that the second stop can be seen too.
    own.ResetParticles();
    EXPECT_TRUE(system.isStopped());
    for (engine::GameObject* o : shown)
        EXPECT_TRUE(o->activeSelf()) << "the smaller reset leaves the objects";
    system.play();
    effects.ResetParticles();
    EXPECT_TRUE(system.isStopped());
    for (engine::GameObject* o : shown) EXPECT_FALSE(o->activeSelf()) << o->name();
}

// The shipped reward box carries its stars and rays, switched together.
TEST_F(BossEffects, TheRewardBoxSwitchesItsStarsAndRays) {
    const auto catalogue = WorldTemplates::Current();
    const engine::Template* box = nullptr;
    // box points at an entry in the catalogue's own list and owns nothing. It stays null if no
    // collectible has that name, which is why it is asserted before it is dereferenced.
    for (const engine::Template& t : catalogue->templates[static_cast<size_t>(ObjectType::Collectible)])
        if (t.name() == "Collectible_SafeBox") box = &t;
    ASSERT_NE(box, nullptr);
    engine::GameObject& copy = engine::instantiate(*box);
    SafeBoxVFXController* vfx = copy.getComponent<SafeBoxVFXController>();
    ASSERT_NE(vfx, nullptr);
    ASSERT_NE(vfx->stars.get(), nullptr);
    ASSERT_NE(vfx->rays.get(), nullptr);
    // Two fields pointing at the same system would pass all the checks below while half of the
    // effect was missing.
    EXPECT_NE(vfx->stars.get(), vfx->rays.get());
    engine::ParticleSystem* const systems[] = {vfx->stars.get(), vfx->rays.get()};
    h->frames(1);

    vfx->EnableVFX(false);
    for (engine::ParticleSystem* s : systems) {
        EXPECT_FALSE(s->gameObject().activeSelf());
        EXPECT_TRUE(s->isStopped());
    }
    vfx->EnableVFX(true);
    for (engine::ParticleSystem* s : systems) {
        EXPECT_TRUE(s->gameObject().activeSelf());
        EXPECT_TRUE(s->isPlaying());
    }
    // Playing them does not depend on their own start-up setting.
    for (engine::ParticleSystem* s : systems) {
        // With playOnAwake left on, activating the object could start the system by itself and
        // hide a missing play call. With it off and the object hidden, EnableVFX has to do both
        // steps.
        s->playOnAwake = false;
        s->gameObject().setActive(false);
    }
    vfx->EnableVFX(true);
    for (engine::ParticleSystem* s : systems) EXPECT_TRUE(s->isPlaying());
}

TEST(SafeBoxVFX, WithoutItsSystemsItDoesNothing) {
    // Objects can only be created inside a runtime. This test needs no hero or game, so it makes a
    // bare one and does not use the fixture.
    engine::Runtime rt(herotest::Hero::shippedData(1));
    SafeBoxVFXController& vfx = engine::GameObject::create("Box").addComponent<SafeBoxVFXController>();
    // Neither field is set yet, so both calls must get by with two null references. After that
    // only rays is set: a missing partner must not keep the one that is there from being stopped.
    vfx.EnableVFX(true);
    vfx.EnableVFX(false);
    engine::ParticleSystem& rays = systemOn("Rays");
    vfx.rays = &rays;
    vfx.EnableVFX(false);
    EXPECT_TRUE(rays.isStopped());
}

// ---- animation ------------------------------------------------------------------------------------

struct BossAnimation : BossEffects {
    // The base SetUp comes first because creating the boss object needs the runtime that the hero
    // brings. A frame is run at the end, so tests begin with a machine that has already been
    // stepped and stands in Run.
    void SetUp() override {
        BossEffects::SetUp();
        engine::GameObject& object = engine::GameObject::create("Boss");
        animator = &object.addComponent<engine::Animator>();
        animator->setController(BossAnimators::Current()->boss);
        controller = &object.addComponent<AIAnimationController>();
        h->frames(1);
    }
    // Both pointers refer to components owned by the boss object and are set anew for each test.
    engine::Animator* animator = nullptr;
    AIAnimationController* controller = nullptr;
};

// One row ties a controller call to the trigger it sets and to the state that trigger leads to.
// The two names agree except for BattleMode, which leads to Battle, so a test must not use one for
// the other.
struct Fired {
    const char* operation;
    std::function<void(AIAnimationController&)> call;
    const char* trigger;
    const char* state; // the state the shipped machine reaches
};

const std::vector<Fired>& firedTable() {
    // Built once on first use and shared by the tests that walk it. Jump() has no row because it
    // picks its trigger by chance; the two jumps are fired by name instead.
    static const std::vector<Fired> table = {
        {"Strafe(true)", [](AIAnimationController& c) { c.Strafe(true); }, "RightStrafe", "RightStrafe"},
        {"Strafe(false)", [](AIAnimationController& c) { c.Strafe(false); }, "LeftStrafe", "LeftStrafe"},
        {"TriggerBossFightInstance", [](AIAnimationController& c) { c.TriggerBossFightInstance(); },
         "BossFightInstance", "BossFightInstance"},
        {"TriggerBattleMode", [](AIAnimationController& c) { c.TriggerBattleMode(); }, "BattleMode",
         "Battle"},
        {"TriggerFlyAway", [](AIAnimationController& c) { c.TriggerFlyAway(); }, "FlyAway", "FlyAway"},
        {"TriggerRevive", [](AIAnimationController& c) { c.TriggerRevive(); }, "Revive", "Revive"},
        {"TriggerRun", [](AIAnimationController& c) { c.TriggerRun(); }, "Run", "Run"},
        {"TriggerDeadState", [](AIAnimationController& c) { c.TriggerDeadState(); }, "Dead", "Dead"},
        {"TriggerTaunt", [](AIAnimationController& c) { c.TriggerTaunt(); }, "TurnToCamera", "TurnToCamera"},
        {"TriggerTurnFront", [](AIAnimationController& c) { c.TriggerTurnFront(); }, "TurnBack", "TurnBack"},
        {"TriggerAttackAllLanes", [](AIAnimationController& c) { c.TriggerAttackAllLanes(); }, "Attack1",
         "Attack1"},
        {"TriggerHitReaction", [](AIAnimationController& c) { c.TriggerHitReaction(); }, "Damaged",
         "Damaged"},
        {"TriggerSlide", [](AIAnimationController& c) { c.TriggerSlide(); }, "Slide", "Slide"},
        {"Trigger(Jump1)", [](AIAnimationController& c) { c.Trigger("Jump1"); }, "Jump1", "Jump1"},
        {"Trigger(Jump2)", [](AIAnimationController& c) { c.Trigger("Jump2"); }, "Jump2", "Jump2"},
    };
    return table;
}

TEST_F(BossAnimation, EachOperationFiresItsTrigger) {
    std::set<std::string> fired;
    for (const Fired& f : firedTable()) {
        // All triggers are cleared first, so whatever is set afterwards comes from this call
        // alone. No frame runs before the check, because the machine would use the trigger up and
        // getTrigger would then be false.
        for (const std::string& t : AIAnimationController::FiredTriggers()) animator->resetTrigger(t);
        f.call(*controller);
        for (const std::string& t : AIAnimationController::FiredTriggers())
            EXPECT_EQ(animator->getTrigger(t), t == f.trigger) << f.operation << " / " << t;
        fired.insert(f.trigger);
    }
    const auto& listed = AIAnimationController::FiredTriggers();
    // Comparing whole sets works in both directions: a row may not fire a trigger that
    // FiredTriggers leaves out, and a trigger added to that list fails here until some row fires
    // it.
    EXPECT_EQ(fired, std::set<std::string>(listed.begin(), listed.end()));
}

// "Jump2" for a draw of 0..50, "Jump1" for 51..99: the draw is the runtime's next whole number below 100.
TEST_F(BossAnimation, JumpPicksOneOfTwo) {
    int seenAt50 = 0, seenAt51 = 0, jump1 = 0, jump2 = 0;
    // Seeds are tried until the two draws on either side of the boundary, 50 and 51, have both
    // turned up and each jump has been seen five times. The limit stops the search, and the
    // expectations after the loop then report a boundary that was never met.
    for (uint64_t seed = 1; seed < 3000 && (seenAt50 == 0 || seenAt51 == 0 || jump1 < 5 || jump2 < 5);
         ++seed) {
        engine::Random::initState(seed);
        const int draw = engine::Random::range(0, 100);
        // Seeding again with the same value rewinds the generator, so Jump() gets the very number
        // that was just read. This holds only while Jump() makes this draw before any other.
        engine::Random::initState(seed);
        animator->resetTrigger("Jump1");
        animator->resetTrigger("Jump2");
        controller->Jump();
        // 50 belongs to Jump2, so 51 of the 100 possible draws give Jump2 and 49 give Jump1.
        // Writing < in place of <= would fail on the seed that draws 50.
        const bool second = draw <= 50;
        EXPECT_EQ(animator->getTrigger("Jump2"), second) << "draw " << draw;
        EXPECT_EQ(animator->getTrigger("Jump1"), !second) << "draw " << draw;
        seenAt50 += draw == 50;
        seenAt51 += draw == 51;
        (second ? jump2 : jump1) += 1;
    }
    EXPECT_GT(seenAt50, 0);
    EXPECT_GT(seenAt51, 0);
}

TEST_F(BossAnimation, ThePauseEventStopsTheMachine) {
    pause(true);
    EXPECT_EQ(animator->speed(), 0);
    // Set while the speed is 0, the trigger has to survive ten frames without moving the machine
    // out of Run, and then be answered by the first frame after the resume.
    controller->TriggerDeadState();
    h->frames(10);
    EXPECT_TRUE(animator->isInState("Run"));
    pause(false);
    EXPECT_EQ(animator->speed(), 1);
    h->frames(1);
    EXPECT_TRUE(animator->isInState("Dead"));
}

// The shipped machine reaches each trigger's state at once, from each of its states, and leaves no
// trigger waiting behind.
TEST_F(BossAnimation, TheShippedMachineAnswersEveryTriggerFromEveryState) {
    const auto& states = BossAnimators::Current()->boss->states();
    // An empty list of states would let the loops below pass without checking anything.
    ASSERT_FALSE(states.empty());
    for (const engine::AnimatorState& from : states)
        for (const Fired& f : firedTable()) {
            // Each pairing begins by forcing the machine into the state under test, whatever the
            // previous one reached. When that state is already the expected one, isInState would
            // hold even if nothing had happened; the check that no trigger is left waiting shows
            // that the transition was really taken.
            animator->play(from.name);
            f.call(*controller);
            h->frames(1);
            EXPECT_TRUE(animator->isInState(f.state))
                << f.operation << " from " << from.name << " reached " << animator->currentStateName();
            for (const std::string& t : AIAnimationController::FiredTriggers())
                EXPECT_FALSE(animator->getTrigger(t)) << t << " left waiting";
        }
}

// The one-shot states play out into the state the boss goes on in.
TEST_F(BossAnimation, OneShotStatesReturn) {
    // FlyAway and Dead name themselves as the state afterwards: they are where the machine stays
    // until something else is triggered.
    const struct {
        const char* trigger;
        const char* after;
    } cases[] = {{"LeftStrafe", "Run"},  {"Jump1", "Run"},      {"Slide", "Run"},
                 {"Attack1", "Battle"},  {"Damaged", "Battle"}, {"TurnToCamera", "Taunt"},
                 {"TurnBack", "Run"},    {"Revive", "Run"},     {"BossFightInstance", "Run"},
                 {"FlyAway", "FlyAway"}, {"Dead", "Dead"}};
    for (const auto& c : cases) {
        // Every case starts from Run, since the one before may have ended in Battle, Taunt or a
        // state that does not leave by itself. The 180 frames, or 3 s, have to cover the whole
        // one-shot clip and the step out of it.
        animator->play("Run");
        controller->Trigger(c.trigger);
        h->frames(60 * 3);
        EXPECT_TRUE(animator->isInState(c.after))
            << c.trigger << " ended in " << animator->currentStateName();
    }
}

TEST(BossAnimators, RefusesMachinesThatLeaveATriggerUnanswered) {
    engine::Runtime rt(herotest::Hero::shippedData(1));
    const auto shipped = engine::Resources::loadText(BossAnimators::FileName);
    ASSERT_TRUE(shipped);
    // The unedited text must be accepted first; otherwise the refusals below could come from the
    // file itself and not from the edits.
    ASSERT_TRUE(BossAnimators::FromText(*shipped, "shipped"));

    // Parses the shipped text afresh on every call, so each fault is tried alone and edits never
    // pile up. It returns true when the edited text is still accepted, which is the failure case
    // here.
    auto edited = [&](const std::function<void(nlohmann::ordered_json&)>& edit) {
        auto j = nlohmann::ordered_json::parse(*shipped);
        edit(j["controllers"]);
        return BossAnimators::FromText(j.dump(), "edited").has_value();
    };
    // The return type is spelled out because a lambda would otherwise return a copy, and the edits
    // would never reach the document that is checked.
    auto transitions = [](nlohmann::ordered_json& c, const char* machine) -> nlohmann::ordered_json& {
        return c[machine]["transitions"];
    };
    const std::vector<std::pair<const char*, std::function<void(nlohmann::ordered_json&)>>> faults = {
        {"no fight attachment machine", [](auto& c) { c.erase("FightAttachment"); }},
        {"a trigger missing",
         [](auto& c) {
             auto& p = c["Boss"]["parameters"];
             for (auto it = p.begin(); it != p.end(); ++it)
                 if ((*it)["name"] == "Damaged") {
                     // Erasing makes the iterator invalid, so the loop has to be left at once.
                     p.erase(it);
                     break;
                 }
         }},
        {"a trigger that is a bool",
         [](auto& c) {
             for (auto& p : c["Boss"]["parameters"])
                 if (p["name"] == "Slide") p["type"] = "Bool";
         }},
        {"the answer only after its clip",
         [&](auto& c) {
             // An exit time of 1.0 holds the transition back until the current clip has played
             // through, whereas the machine is required to answer a trigger within a frame.
             for (auto& t : transitions(c, "Boss"))
                 if (t["to"] == "Attack1") t["exitTime"] = 1.0;
         }},
        {"no restart of the state it leads to",
         [&](auto& c) {
             // Without this, a boss hit again while still in Damaged would not start the reaction
             // over and the second trigger would be left pending.
             for (auto& t : transitions(c, "Boss"))
                 if (t["to"] == "Damaged") t["canTransitionToSelf"] = false;
         }},
        {"the attachments' answer removed",
         [&](auto& c) { transitions(c, "FightAttachment") = nlohmann::ordered_json::array(); }},
        {"an unknown machine", [](auto& c) { c["Other"] = c["FightAttachment"]; }},
    };
    for (const auto& [what, edit] : faults) EXPECT_FALSE(edited(edit)) << what;
    // Text that is not even valid JSON must come back as an empty result; an exception would
    // escape and fail the test.
    EXPECT_FALSE(BossAnimators::FromText("{", "broken"));
}

// ---- the boss in the scene, and the opponents' manager ----------------------------------------------

TEST_F(BossEffects, TheSceneBossPlaysTheShippedMachines) {
    AIBrain& brain = BossScene::Build();
    h->frames(1);
    engine::Animator* animator = brain.gameObject().getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // This compares the controller objects themselves and not their contents, so the scene's boss
    // has to use the loaded machine and not one built alike.
    EXPECT_EQ(animator->controller(), BossAnimators::Current()->boss);
    EXPECT_TRUE(animator->isInState("Run"));
    EnemyVFXManager* effects = brain.gameObject().getComponent<EnemyVFXManager>();
    ASSERT_NE(effects, nullptr);
    // Asserted and not just expected, because the next line reads element 0.
    ASSERT_EQ(effects->additionalAnimators.size(), 1u);
    EXPECT_EQ(effects->additionalAnimators[0]->controller(), BossAnimators::Current()->fightAttachment);
    // One flash for each of the lane indices 0 to 2 that PlayProjectileSpawnEffect accepts.
    EXPECT_EQ(effects->projectileSpawnEffects.size(), 3u);
    EXPECT_FALSE(effects->particleSystems.empty());
    EXPECT_NE(brain.gameObject().getComponentInChildren<RezudazaVFXManager>(true), nullptr);
    AIAnimationController* c = brain.gameObject().getComponent<AIAnimationController>();
    ASSERT_NE(c, nullptr);
    c->TriggerBattleMode();
    h->frames(1);
    EXPECT_TRUE(animator->isInState("Battle"));
}

TEST_F(BossEffects, TheManagerWakesItsActiveOpponent) {
    AIBrain& first = BossScene::Build();
    AIBrain& second = BossScene::Build();
    h->frames(1);
    first.gameObject().setActive(false);
    second.gameObject().setActive(false);
    AIManager* manager = nullptr;
    {
        // The batch holds back waking until its scope closes, so the list of opponents and the
        // choice of the second are both in place before the manager wakes. The checks therefore
        // have to stand after the closing brace.
        engine::Runtime::WakeBatch batch(*h->rt);
        manager = &engine::GameObject::create("AIManager").addComponent<AIManager>();
        manager->opponents = {&first, &second};
        manager->ActiveOpponent(1);
    }
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_TRUE(second.gameObject().activeSelf()) << "woken with the manager";
    EXPECT_EQ(manager->GetActiveAI(), &second);
    // lastOpponent holds the index that was active before the latest switch. Traced through the
    // test: 0 to 1 leaves 0, 1 back to 0 leaves 1, and 0 to 2 leaves 0.
    EXPECT_EQ(manager->lastOpponent, 0);

    manager->ActiveOpponent(0);
    EXPECT_EQ(manager->lastOpponent, 1);
    EXPECT_EQ(manager->GetActiveAI(), &first);
    // Index 2 lies just past the two opponents. The switch is still recorded, and GetActiveAI
    // answers with null, so callers have to be ready for that.
    manager->ActiveOpponent(2);
    EXPECT_EQ(manager->lastOpponent, 0);
    EXPECT_EQ(manager->GetActiveAI(), nullptr) << "no opponent at 2";
}

} // namespace
