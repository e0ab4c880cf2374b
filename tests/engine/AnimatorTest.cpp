/*
 * Drives an animator by setting parameters and stepping a runtime, then checks the current state,
 * its normalized time and the events its clips send. Most tests share one hero whose controller
 * mixes triggers, a bool, an int and exit times. Clip events reach the components beside the
 * animator; one of them logs the events and changes the time scale, so an event can alter how soon
 * later ones arrive. The runtime is built before any object is created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"

using namespace engine;

namespace {

// The finishing attack: slow the world, hit, end; its clip calls operations by name.
struct AttackEvents : Component {
    std::vector<std::string>* log;
    explicit AttackEvents(std::vector<std::string>* l) : log(l) {}
    void onAnimationEvent(const AnimationEvent& e) override {
        if (e.functionName == "SlowDownWorld") {
            Time::setTimeScale(0.5f);
            log->push_back("SlowDownWorld@" + std::to_string(Time::time()));
        } else if (e.functionName == "ExecuteAttack") {
            log->push_back("ExecuteAttack@" + std::to_string(Time::time()));
        } else if (e.functionName == "PlayVFX") {
            log->push_back("PlayVFX(" + std::to_string(e.intParameter) + ")");
        } else if (e.functionName == "AttackEnd") {
            Time::setTimeScale(1);
            log->push_back("AttackEnd@" + std::to_string(Time::time()));
        }
    }
};

// A component that knows none of the operations ignores them.
struct Bystander : Component {
    int heard = 0;
    void onAnimationEvent(const AnimationEvent&) override { ++heard; }
};

// Builds a fresh controller on each call, so heroes share no graph. The tests expect Run, added
// first, to be the state before any parameter is set, and take their numbers from the clip lengths
// below.
std::shared_ptr<AnimatorController> heroController() {
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("Jump");
    c->addTrigger("RurarAttack");
    c->addBool("RunSlide1");
    c->addFloat("Speed", 1);
    c->addInt("BikeMode");
    c->addState("Run", AnimationClip("run", 1.0f, WrapMode::Loop));
    c->addState("Jump", AnimationClip("jump", 0.5f));
    c->addState("Slide", AnimationClip("slide", 1.0f, WrapMode::Loop));
    c->addState("Bike", AnimationClip("bike", 1.0f, WrapMode::Loop));
    AnimationClip attack("attack", 2.0f);
    // Event times are fractions of the clip, not seconds: 0.25 of a 2 s clip fires at 0.5 s.
    attack.addEvent("SlowDownWorld", 0.25f);
    AnimationEvent vfx;
    vfx.functionName = "PlayVFX";
    vfx.time = 0.5f;
    vfx.intParameter = 3;
    // PlayVFX shares its time of 0.5 with ExecuteAttack and is added first; the event test expects
    // them in that order, so swapping the two calls would break it.
    attack.addEvent(vfx);
    attack.addEvent("ExecuteAttack", 0.5f);
    attack.addEvent("AttackEnd", 1.0f);
    c->addState("Attack", attack);
    c->addTransition("Run", "Jump").when("Jump");
    c->addTransition("Jump", "Run").exitTime(1.0f);
    c->addTransition("Run", "Slide").when("RunSlide1");
    c->addTransition("Slide", "Run").whenNot("RunSlide1");
    c->addAnyStateTransition("Bike").whenEquals("BikeMode", 2);
    c->addTransition("Bike", "Run").whenNotEqual("BikeMode", 2);
    c->addAnyStateTransition("Attack").when("RurarAttack");
    c->addTransition("Attack", "Run").exitTime(1.0f);
    return c;
}

// Scene for one hero; it keeps references and frees nothing itself. Members initialise in
// declaration order, so object must stay ahead of animator and bystander, which are made from it.
// A Hero must stay where it was built, because AttackEvents holds the address of this log.
struct Hero {
    std::vector<std::string> log;
    GameObject& object;
    Animator& animator;
    Bystander& bystander;
    Hero()
        : object(GameObject::create("hero")), animator(object.addComponent<Animator>()),
          bystander(object.addComponent<Bystander>()) {
        object.addComponent<AttackEvents>(&log);
        animator.setController(heroController());
    }
};

} // namespace

TEST(Animator, ParametersSetResetAndReadBack) {
    Runtime rt;
    Hero h;
    EXPECT_FLOAT_EQ(h.animator.getFloat("Speed"), 1);
    h.animator.setFloat("Speed", 1.6f);
    h.animator.setInteger("BikeMode", 1);
    h.animator.setBool("RunSlide1", true);
    h.animator.setTrigger("Jump");
    EXPECT_FLOAT_EQ(h.animator.getFloat("Speed"), 1.6f);
    EXPECT_EQ(h.animator.getInteger("BikeMode"), 1);
    EXPECT_TRUE(h.animator.getBool("RunSlide1"));
    EXPECT_TRUE(h.animator.getTrigger("Jump"));
    h.animator.resetTrigger("Jump");
    EXPECT_FALSE(h.animator.getTrigger("Jump"));
    LogCapture capture;
    h.animator.setFloat("NoSuchParameter", 1);
    h.animator.setBool("Speed", true); // wrong type: nothing changes
    EXPECT_FLOAT_EQ(h.animator.getFloat("Speed"), 1.6f);
    EXPECT_EQ(capture.count("'NoSuchParameter' does not exist"), 1u);
    EXPECT_TRUE(capture.contains("'Speed' is a float, not a bool"));
}

TEST(Animator, TransitionsOnTriggersBoolsIntsAndExitTime) {
    Runtime rt;
    Hero h;
    rt.step(0.1);
    EXPECT_EQ(h.animator.currentStateName(), "Run");
    EXPECT_NEAR(h.animator.currentStateNormalizedTime(), 0.1f, 1e-5f);

    // The transition is taken before time advances, so the whole 0.1 s step counts in the new
    // state: 0.1 s of a 0.5 s clip gives 0.2.
    h.animator.setTrigger("Jump");
    rt.step(0.1);
    EXPECT_EQ(h.animator.currentStateName(), "Jump");
    EXPECT_FALSE(h.animator.getTrigger("Jump")) << "the transition consumes its trigger";
    EXPECT_NEAR(h.animator.currentStateNormalizedTime(), 0.2f, 1e-5f);
    // Jump lasts 0.5 s and goes back to Run at its end; the time past the end carries over.
    for (int i = 0; i < 5; ++i) rt.step(0.1);
    // Jump had 0.1 s behind it and gains 0.5 s, 0.6 s in all; the 0.1 s past its end is 0.1 of the
    // 1 s run clip.
    EXPECT_EQ(h.animator.currentStateName(), "Run");
    EXPECT_NEAR(h.animator.currentStateNormalizedTime(), 0.1f, 1e-4f);

    h.animator.setBool("RunSlide1", true);
    rt.step(0.1);
    EXPECT_EQ(h.animator.currentStateName(), "Slide");
    rt.step(0.1);
    EXPECT_EQ(h.animator.currentStateName(), "Slide") << "a bool stays set";
    h.animator.setBool("RunSlide1", false);
    rt.step(0.1);
    EXPECT_EQ(h.animator.currentStateName(), "Run");

    // From any state, and not again from itself while the condition holds.
    h.animator.setInteger("BikeMode", 2);
    rt.step(0.1);
    EXPECT_EQ(h.animator.currentStateName(), "Bike");
    // 0.1 s from the entering step plus 0.3 s; a second entry through the any-state transition
    // would restart the clip and leave 0.3.
    rt.step(0.3);
    EXPECT_NEAR(h.animator.currentStateNormalizedTime(), 0.4f, 1e-4f);
    h.animator.setInteger("BikeMode", 0);
    rt.step(0.1);
    EXPECT_EQ(h.animator.currentStateName(), "Run");
}

TEST(Animator, SpeedZeroOrTimeScaleZeroFreezesAndKeepsTriggersPending) {
    Runtime rt;
    Hero h;
    rt.step(0.1);
    h.animator.setSpeed(0);
    // Set once in this test; the jump at the end shows that five frames at speed 0 and one at time
    // scale 0 left it unconsumed.
    h.animator.setTrigger("Jump");
    for (int i = 0; i < 5; ++i) rt.step(0.1);
    EXPECT_EQ(h.animator.currentStateName(), "Run");
    EXPECT_NEAR(h.animator.currentStateNormalizedTime(), 0.1f, 1e-5f);
    h.animator.setSpeed(1);
    Time::setTimeScale(0);
    rt.step(0.1);
    EXPECT_EQ(h.animator.currentStateName(), "Run");
    Time::setTimeScale(1);
    rt.step(0.1);
    EXPECT_EQ(h.animator.currentStateName(), "Jump");
}

TEST(Animator, EventsFollowScaledTimeAndReachTheNamedOperation) {
    // Attack clip of 2 s: SlowDownWorld at 0.5 s, which halves time, so the rest (1.5 s of clip)
    // takes 3 s of real time: PlayVFX(3) and ExecuteAttack at clip 1 s (real 1.5 s), AttackEnd at
    // clip 2 s (real 3.5 s).
    Runtime rt;
    Hero h;
    rt.step(0.1); // Run, clip time 0.1
    h.animator.setTrigger("RurarAttack");
    std::vector<double> realAt;
    double real = 0;
    // Trails the log size, so each new entry is paired with the real time of the step that
    // produced it; two entries from one step get the same time.
    size_t seen = 0;
    for (int i = 0; i < 100 && h.log.size() < 4; ++i) {
        rt.step(0.05);
        real += 0.05;
        while (seen < h.log.size()) ++seen, realAt.push_back(real);
    }
    ASSERT_EQ(h.log.size(), 4u);
    EXPECT_EQ(h.log[0].rfind("SlowDownWorld@", 0), 0u);
    EXPECT_EQ(h.log[1], "PlayVFX(3)");
    EXPECT_EQ(h.log[2].rfind("ExecuteAttack@", 0), 0u);
    EXPECT_EQ(h.log[3].rfind("AttackEnd@", 0), 0u);
    // Events become visible when a step ends, so each may show up to one 0.05 s step off; 0.051
    // leaves a little for rounding.
    EXPECT_NEAR(realAt[0], 0.5, 0.051);
    EXPECT_NEAR(realAt[2], 1.5, 0.051);
    EXPECT_NEAR(realAt[3], 3.5, 0.051);
    // All four events arrive here too, although another component on the object acts on them.
    EXPECT_EQ(h.bystander.heard, 4);
    rt.step(0.05);
    EXPECT_EQ(h.animator.currentStateName(), "Run");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    // While frozen no event fires; they resume with time.
    h.log.clear();
    h.animator.setTrigger("RurarAttack");
    rt.step(0.05);
    ASSERT_EQ(h.animator.currentStateName(), "Attack");
    Time::setTimeScale(0);
    for (int i = 0; i < 40; ++i) rt.step(0.05);
    EXPECT_TRUE(h.log.empty());
    Time::setTimeScale(1);
    // The entering step gave 0.05 s and twelve more add at most 0.6 s: 0.65 s passes the event at
    // 0.5 s but not the pair at 1 s.
    for (int i = 0; i < 12; ++i) rt.step(0.05);
    EXPECT_EQ(h.log.size(), 1u); // SlowDownWorld
}

TEST(Animator, LoopingClipFiresItsEventsEveryCycleEvenInOneLongFrame) {
    Runtime rt;
    auto c = std::make_shared<AnimatorController>();
    AnimationClip loop("fly_loop", 0.5f, WrapMode::Loop);
    // 0.5 of a 0.5 s clip is 0.25 s, repeating every 0.5 s. A step longer than the clip has to
    // fire each crossing; comparing the wrapped start and end would miss them, as both are 0 after
    // 1.0 s.
    loop.addEvent("PlayVFX", 0.5f);
    c->addState("Fly", loop);
    std::vector<std::string> log;
    auto& o = GameObject::create("wings");
    auto& animator = o.addComponent<Animator>();
    o.addComponent<AttackEvents>(&log);
    animator.setController(c);
    rt.step(1.0); // two cycles: events at 0.25 s and 0.75 s
    EXPECT_EQ(log.size(), 2u);
    rt.step(0.2); // to 1.2 s: the next is at 1.25 s
    EXPECT_EQ(log.size(), 2u);
    rt.step(0.1);
    EXPECT_EQ(log.size(), 3u);
}

TEST(Animator, DeactivationRewindsButDisablingResumes) {
    Runtime rt;
    Hero h;
    h.animator.setBool("RunSlide1", true);
    rt.step(0.1);
    rt.step(0.3);
    ASSERT_EQ(h.animator.currentStateName(), "Slide");
    h.animator.setEnabled(false);
    rt.step(0.5);
    h.animator.setEnabled(true);
    EXPECT_EQ(h.animator.currentStateName(), "Slide");
    EXPECT_NEAR(h.animator.currentStateNormalizedTime(), 0.4f, 1e-5f);
    // Going inactive drops the parameters along with the state: RunSlide1 returns to false, or the
    // next step would lead straight back to Slide.
    h.object.setActive(false);
    h.object.setActive(true);
    EXPECT_EQ(h.animator.currentStateName(), "Run");
    EXPECT_FALSE(h.animator.getBool("RunSlide1"));
    EXPECT_FLOAT_EQ(h.animator.currentStateNormalizedTime(), 0);
}

TEST(Animator, AnEventThatDeactivatesItsObjectStopsTheRestOfTheClip) {
    struct Closer : Component {
        int heard = 0;
        void onAnimationEvent(const AnimationEvent& e) override {
            ++heard;
            if (e.functionName == "NarrativeEnded") gameObject().setActive(false);
        }
    };
    Runtime rt;
    auto c = std::make_shared<AnimatorController>();
    AnimationClip exitClip("exit", 1.0f);
    exitClip.addEvent("SwitchToPlayerController", 0.2f);
    exitClip.addEvent("NarrativeEnded", 0.5f);
    // Same time as NarrativeEnded but added later, so it is next in line when the object goes
    // inactive; heard stays at 2 though the 1 s step covers all three.
    exitClip.addEvent("NeverReached", 0.5f);
    c->addState("Exit", exitClip);
    auto& o = GameObject::create("narrative");
    auto& animator = o.addComponent<Animator>();
    auto& closer = o.addComponent<Closer>();
    animator.setController(c);
    rt.step(1.0);
    EXPECT_EQ(closer.heard, 2);
    EXPECT_FALSE(o.activeSelf());
}
