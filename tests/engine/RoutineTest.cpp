/*
 * Tests coroutine routines and named delayed calls on a Runtime stepped by hand, mostly in frames
 * of 0.1 s, so that waits end on predictable frames. The small routines at the top report through
 * pointers to the test's own variables. A test starts them on an Owner component, advances the
 * frames and checks how far they came. A routine runs up to its first wait inside startRoutine, so
 * its first effect is there before any step. The later tests cover the ways a routine ends:
 * stopped, its object destroyed or deactivated, or an exception thrown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

// Adds nothing to Component; routines and delayed calls just need a component to belong to.
struct Owner : Component {};

// Marks the time each step was reached, in frames.
Routine timeline(std::vector<uint64_t>* marks) {
    marks->push_back(Time::frameCount());
    co_await waitSeconds(0.5f);
    marks->push_back(Time::frameCount());
    co_await waitRealSeconds(0.3f);
    marks->push_back(Time::frameCount());
}

// The pointer is copied into the coroutine frame, but the bool it points to stays with the test,
// which reads it between frames.
Routine waitsScaled(bool* done, float seconds) {
    co_await waitSeconds(seconds);
    *done = true;
}

Routine waitsReal(bool* done, float seconds) {
    co_await waitRealSeconds(seconds);
    *done = true;
}

Routine waitsForFlag(const bool* flag, int* resumedAt) {
    // A local of the coroutine, so the predicate lives in the frame for as long as the wait lasts.
    auto raised = [flag] { return *flag; };
    co_await waitUntil(raised);
    *resumedAt = static_cast<int>(Time::frameCount());
}

Routine loopsForever(int* ticks) {
    for (;;) {
        // Counts before waiting, so starting gives one tick and each frame after that one more: n
        // frames give n + 1.
        ++*ticks;
        co_await nextFrame();
    }
}

// A local whose destructor shows the frame was torn down exactly once.
struct Guard {
    int* destroyed;
    explicit Guard(int* d) : destroyed(d) {}
    ~Guard() { ++*destroyed; }
};

// The loop has no way out, so g is destroyed only when the suspended frame itself is destroyed.
Routine holdsGuard(int* destroyed, int* resumed) {
    Guard g(destroyed);
    for (;;) {
        co_await waitSeconds(0.1f);
        ++*resumed;
    }
}

Routine destroysOwner(GameObject* owner, int* after) {
    co_await nextFrame();
    // Destruction takes effect later in the frame, so the line after it still runs. The next wait
    // is the one that never returns.
    owner->destroy();
    ++*after;
    co_await nextFrame();
    ++*after; // never reached: the owner is gone by the end of the frame
}

Routine child(int* steps) {
    ++*steps;
    co_await waitSeconds(0.2f);
    ++*steps;
}

Routine parent(Component* owner, int* steps, bool* parentDone) {
    // The child runs to its first wait inside this call, so steps is already 1 when the parent
    // begins to wait.
    RoutineRef c = owner->startRoutine(child(steps));
    co_await waitFor(c);
    *parentDone = true;
}

// The wait comes first so that the exception is thrown during a frame and not inside startRoutine.
Routine throws() {
    co_await nextFrame();
    throw std::runtime_error("boom");
}

} // namespace

TEST(Routine, RunsAtOnceToFirstWaitAndResumesOnTheRightFrame) {
    Runtime rt;
    auto& owner = GameObject::create("o").addComponent<Owner>();
    std::vector<uint64_t> marks;
    // Stepping once before the start makes the first mark 1, which tells the current frame from a
    // counter still at zero.
    rt.step(0.1); // frame 1
    owner.startRoutine(timeline(&marks));
    ASSERT_EQ(marks, (std::vector<uint64_t>{1}));
    for (int i = 0; i < 10; ++i) rt.step(0.1);
    // 0.5 s of 0.1 s frames from frame 1 ends on frame 6; 0.3 s more on frame 9.
    EXPECT_EQ(marks, (std::vector<uint64_t>{1, 6, 9}));
}

TEST(Routine, ScaledWaitsStandStillAtTimeScaleZeroRealOnesGoOn) {
    Runtime rt;
    auto& owner = GameObject::create("o").addComponent<Owner>();
    bool scaled = false, real = false;
    owner.startRoutine(waitsScaled(&scaled, 0.5f));
    owner.startRoutine(waitsReal(&real, 0.5f));
    // Both routines are already waiting when time stops. Twenty frames then add 2 s of real time
    // and no scaled time, so only the real wait can end.
    Time::setTimeScale(0);
    for (int i = 0; i < 20; ++i) rt.step(0.1);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-4);
    // At half speed a 0.1 s frame adds 0.05 s: nine frames give 0.45 s, and the tenth reaches the
    // 0.5 s waited for. Nothing was counted while time stood still.
    Time::setTimeScale(0.5f);
    for (int i = 0; i < 9; ++i) rt.step(0.1);
    EXPECT_FALSE(scaled) << "0.45 s of scaled time";
    rt.step(0.1);
    EXPECT_TRUE(scaled);
}

TEST(Routine, WaitUntilChecksEachFrameAfterUpdate) {
    Runtime rt;
    auto& owner = GameObject::create("o").addComponent<Owner>();
    bool flag = false;
    int resumedAt = -1;
    owner.startRoutine(waitsForFlag(&flag, &resumedAt));
    rt.step(0.1);
    rt.step(0.1);
    // Raised between frames 2 and 3, so the check in frame 3 is the first that can see it.
    flag = true;
    rt.step(0.1);
    EXPECT_EQ(resumedAt, 3);
}

TEST(Routine, StopByNameAndByRef) {
    Runtime rt;
    auto& owner = GameObject::create("o").addComponent<Owner>();
    int a = 0, b = 0;
    owner.startRoutine("a", loopsForever(&a));
    RoutineRef rb = owner.startRoutine(loopsForever(&b));
    EXPECT_TRUE(owner.isRoutineRunning("a"));
    rt.step(0.1);
    // Each routine has ticked twice by now, once at the start and once in the frame. The two
    // frames after stopping must add nothing.
    owner.stopRoutine("a");
    owner.stopRoutine(rb);
    EXPECT_FALSE(owner.isRoutineRunning("a"));
    EXPECT_TRUE(rb.finished());
    rt.step(0.1);
    rt.step(0.1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
}

TEST(Routine, DestroyingTheOwnerDestroysTheFrameWithoutResuming) {
    Runtime rt;
    auto& go = GameObject::create("o");
    auto& owner = go.addComponent<Owner>();
    int destroyed = 0, resumed = 0;
    owner.startRoutine(holdsGuard(&destroyed, &resumed));
    rt.step(0.1);
    rt.step(0.1);
    // Remembered instead of a fixed number: what matters is that the count no longer grows, not
    // how often the routine woke before.
    int before = resumed;
    go.destroy();
    rt.step(0.1);
    EXPECT_EQ(destroyed, 1);
    for (int i = 0; i < 5; ++i) rt.step(0.1);
    EXPECT_EQ(resumed, before);
    EXPECT_EQ(rt.routines().runningCount(), 0u);
}

TEST(Routine, DeactivatingTheObjectStopsItsRoutinesButNotDelayedCalls) {
    Runtime rt;
    auto& go = GameObject::create("o");
    auto& owner = go.addComponent<Owner>();
    int ticks = 0, called = 0;
    owner.startRoutine(loopsForever(&ticks));
    owner.invoke("later", [&called] { ++called; }, 0.3f);
    // The routine has ticked once and stops here for good. The delayed call belongs to the same
    // component but still fires at 0.3 s, within the five frames.
    go.setActive(false);
    for (int i = 0; i < 5; ++i) rt.step(0.1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(owner.startRoutine(loopsForever(&ticks)).valid()) << "an inactive object starts nothing";
}

TEST(Routine, ARoutineMayDestroyItsOwnObject) {
    Runtime rt;
    auto& go = GameObject::create("o");
    auto& owner = go.addComponent<Owner>();
    int after = 0;
    owner.startRoutine(destroysOwner(&go, &after));
    for (int i = 0; i < 4; ++i) rt.step(0.1);
    // One, not two: the routine finished the stretch in which it destroyed its owner and was not
    // resumed after it.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(rt.objectCount(), 0u);
}

TEST(Routine, WaitingForAnotherRoutine) {
    Runtime rt;
    auto& owner = GameObject::create("o").addComponent<Owner>();
    int steps = 0;
    bool done = false;
    owner.startRoutine(parent(&owner, &steps, &done));
    EXPECT_EQ(steps, 1);
    rt.step(0.1);
    EXPECT_FALSE(done);
    // The child's 0.2 s are over after the second frame. The third leaves room for the parent to
    // wake a frame later, so the test does not depend on which of the two frames it is.
    rt.step(0.1);
    rt.step(0.1);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(done);
}

TEST(Routine, DelayedCallsByName) {
    Runtime rt;
    auto& owner = GameObject::create("o").addComponent<Owner>();
    int once = 0, repeated = 0, cancelled = 0;
    owner.invoke("once", [&] { ++once; }, 0.2f);
    // The first delay is 0.1 s, the interval after it 0.2 s. Ten frames cover 1 s, and a sixth
    // call would be due at 1.1 s.
    owner.invokeRepeating("tick", [&] { ++repeated; }, 0.1f, 0.2f);
    owner.invoke("never", [&] { ++cancelled; }, 0.2f);
    EXPECT_TRUE(owner.isInvoking("never"));
    owner.cancelInvoke("never");
    EXPECT_FALSE(owner.isInvoking("never"));
    for (int i = 0; i < 10; ++i) rt.step(0.1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 5); // 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(cancelled, 0);
    owner.cancelInvoke();
    EXPECT_FALSE(owner.isInvoking("tick"));
}

TEST(Routine, AnExceptionEndsOnlyThatRoutine) {
    Runtime rt;
    LogCapture log;
    auto& owner = GameObject::create("o").addComponent<Owner>();
    int ticks = 0;
    RoutineRef bad = owner.startRoutine(throws());
    owner.startRoutine(loopsForever(&ticks));
    rt.step(0.1);
    rt.step(0.1);
    EXPECT_TRUE(bad.finished());
    EXPECT_TRUE(log.contains("boom"));
    // One tick at the start and one in each of two frames: the other routine on the same component
    // missed none when the first one threw.
    EXPECT_EQ(ticks, 3);
}

TEST(Routine, AwaitersAreConstructedAndDestroyedInPairs) {
    // The counters are shared by the whole process and earlier tests have raised them, so only the
    // differences count.
    long constructedBefore = detail::AwaiterCanary::constructed.load();
    long destroyedBefore = detail::AwaiterCanary::destroyed.load();
    {
        // The inner block ends the Runtime before the counters are read again, so awaiters in
        // frames it still held are counted as destroyed.
        Runtime rt;
        auto& owner = GameObject::create("o").addComponent<Owner>();
        std::vector<uint64_t> marks;
        bool flag = true, done = false;
        int resumedAt = 0, steps = 0;
        owner.startRoutine(timeline(&marks));
        owner.startRoutine(waitsForFlag(&flag, &resumedAt));
        owner.startRoutine(parent(&owner, &steps, &done));
        // Enough for the longest routine, which waits 0.5 s and then 0.3 s.
        for (int i = 0; i < 12; ++i) rt.step(0.1);
    }
    long constructed = detail::AwaiterCanary::constructed.load() - constructedBefore;
    long destroyed = detail::AwaiterCanary::destroyed.load() - destroyedBefore;
    // Without this, a run that created no awaiters would pass as 0 equal to 0.
    EXPECT_GT(constructed, 0);
    EXPECT_EQ(constructed, destroyed);
}
