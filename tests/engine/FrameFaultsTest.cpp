/*
 * Makes callbacks throw on purpose, in posted actions, fixedUpdate, update, onDestroy and trigger
 * handlers, and checks that the runtime logs the message and carries on. Each failure is paired
 * with something countable, such as a healthy neighbour or a routine's ticks, that would show a
 * half-done frame. The last test covers extreme routine waits instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

struct Thrower : Component {
    bool inFixed = false, inUpdate = false, inDestroy = false;
    int updates = 0;
    void fixedUpdate() override {
        if (inFixed) throw std::runtime_error("fixed boom");
    }
    void update() override {
        ++updates;
        if (inUpdate) throw std::runtime_error("update boom");
    }
    void onDestroy() override {
        if (inDestroy) throw std::runtime_error("destroy boom");
    }
};

struct Counter : Component {
    int updates = 0;
    void update() override { ++updates; }
};

Routine forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await nextFrame();
    }
}

Routine waitThenMark(float seconds, bool* done) {
    co_await waitSeconds(seconds);
    *done = true;
}

struct TriggerThrower : Component {
    int enters = 0;
    void onTriggerEnter(Collider&) override {
        // Counted before the throw, so the count shows delivery and not completion.
        ++enters;
        throw std::runtime_error("trigger boom");
    }
};

} // namespace

// A failing callback is logged and absorbed: the frame goes on and nothing is left half done.
TEST(FrameFaults, ThrowingPostedActionIsLoggedAndNeverRunsAgain) {
    Runtime rt;
    LogCapture log;
    int runs = 0, throws = 0;
    // Posted first, so the second action running shows that the queue goes on past a failure; the
    // further steps show that the failed one is not put back.
    rt.postToMainThread([&] {
        ++throws;
        throw std::runtime_error("posted boom");
    });
    rt.postToMainThread([&] { ++runs; });
    EXPECT_NO_THROW(rt.step(0.1));
    EXPECT_NO_THROW(rt.step(0.1));
    EXPECT_NO_THROW(rt.step(0.1));
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.contains("posted boom"));
}

TEST(FrameFaults, ThrowingComponentCallbacksLeaveTheFrameWhole) {
    Runtime rt;
    LogCapture log;
    auto& go = rt.createObject("a");
    auto& t = go.addComponent<Thrower>();
    // Added after the thrower on the same object, so its update in the second frame has to survive
    // the throw before it.
    auto& other = go.addComponent<Counter>();
    rt.step(0.1);
    t.inFixed = true;
    t.inUpdate = true;
    EXPECT_NO_THROW(rt.step(0.1));
    EXPECT_EQ(other.updates, 2) << "later components still update";
    // deltaTime holds the fixed step during fixedUpdate and has to be put back even when that call
    // throws.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f) << "the fixed step must not stick";
    EXPECT_TRUE(log.contains("fixed boom"));
    EXPECT_TRUE(log.contains("update boom"));
}

TEST(FrameFaults, ThrowingOnDestroyStillEndsTheComponentsRoutines) {
    Runtime rt;
    LogCapture log;
    auto& go = rt.createObject("a");
    auto& t = go.addComponent<Thrower>();
    int ticks = 0;
    t.startRoutine(forever(&ticks));
    rt.step(0.1);
    // Switched on with the routine already ticking. The component's routines must end even though
    // its onDestroy fails, or forever would keep ticking for an owner that is gone.
    t.inDestroy = true;
    go.destroy();
    EXPECT_NO_THROW(rt.step(0.1));
    EXPECT_EQ(rt.objectCount(), 0u);
    EXPECT_EQ(rt.routines().runningCount(), 0u);
    int before = ticks;
    rt.step(0.1);
    rt.step(0.1);
    EXPECT_EQ(ticks, before);
    EXPECT_TRUE(log.contains("destroy boom"));
}

TEST(FrameFaults, ThrowingTriggerCallbackDoesNotStopTheContactPass) {
    Runtime rt;
    LogCapture log;
    auto& a = rt.createObject("a");
    // Both boxes stay where they were created and overlap; one trigger is enough for both sides to
    // get onTriggerEnter.
    a.addComponent<BoxCollider>().setIsTrigger(true);
    auto& ta = a.addComponent<TriggerThrower>();
    auto& b = rt.createObject("b");
    b.addComponent<BoxCollider>();
    auto& tb = b.addComponent<TriggerThrower>();
    EXPECT_NO_THROW(rt.step(0.1));
    EXPECT_EQ(ta.enters, 1);
    EXPECT_EQ(tb.enters, 1);
    EXPECT_TRUE(log.contains("trigger boom"));
    // Moving ten units away ends the overlap; the contact from the first step must be cleared
    // although both handlers threw.
    a.transform().setPosition({0, 0, 10});
    EXPECT_NO_THROW(rt.step(0.1));
    EXPECT_FALSE(rt.module<PhysicsWorld>().inContact(*a.getComponent<Collider>(), *b.getComponent<Collider>()));
}

// Waits far beyond any run (or forever) must not wrap round and end at once.
TEST(FrameFaults, HugeAndInfiniteWaitsNeverEnd) {
    Runtime rt;
    auto& go = rt.createObject("a");
    auto& c = go.addComponent<Counter>();
    bool inf = false, huge = false, normal = false;
    c.startRoutine(waitThenMark(std::numeric_limits<float>::infinity(), &inf));
    c.startRoutine(waitThenMark(1e30f, &huge));
    c.startRoutine(waitThenMark(0.5f, &normal));
    // Ten steps make 1 s, past the 0.5 s wait, which shows that waits do end when due.
    for (int i = 0; i < 10; ++i) rt.step(0.1);
    EXPECT_TRUE(normal);
    EXPECT_FALSE(inf);
    EXPECT_FALSE(huge);
}
