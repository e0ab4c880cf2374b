#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"

using namespace engine;

namespace {

// Records every callback it receives, tagged with its name, into a shared journal.
struct Recorder : Component {
    std::vector<std::string>* journal;
    std::string tag;
    Recorder(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    void note(const char* what) { journal->push_back(tag + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
    void onApplicationFocus(bool f) override { note(f ? "focus" : "blur"); }
};

struct Early : Recorder {
    static constexpr int executionOrder = -100;
    using Recorder::Recorder;
};

Routine noteEachFrame(std::vector<std::string>* journal) {
    for (;;) {
        journal->push_back("routine");
        co_await nextFrame();
    }
}

Routine noteAtEndOfFrame(std::vector<std::string>* journal) {
    for (;;) {
        co_await waitForEndOfFrame();
        journal->push_back("endOfFrame");
    }
}

struct Host : Component {
    std::vector<std::string>* journal;
    explicit Host(std::vector<std::string>* j) : journal(j) {}
    void start() override {
        startRoutine(noteEachFrame(journal));
        startRoutine(noteAtEndOfFrame(journal));
    }
};

} // namespace

TEST(ComponentLifecycle, AwakeAndEnableAtAddStartBeforeFirstUpdate) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& go = GameObject::create("a");
    go.addComponent<Recorder>(&j, "a");
    EXPECT_EQ(j, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    rt.step(0.1);
    rt.step(0.1);
    EXPECT_EQ(j, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.update", "a.lateUpdate",
                                           "a.update", "a.lateUpdate"}));
}

TEST(ComponentLifecycle, FrameOrderIsUpdateRoutinesLateUpdateEndOfFrame) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& go = GameObject::create("a");
    go.addComponent<Recorder>(&j, "a");
    go.addComponent<Host>(&j);
    rt.step(0.1); // start; routines run at once to their first wait
    j.clear();
    rt.step(0.1);
    EXPECT_EQ(j, (std::vector<std::string>{"a.update", "routine", "a.lateUpdate", "endOfFrame"}));
}

TEST(ComponentLifecycle, InactiveObjectWakesWhenFirstActivated) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& parent = GameObject::create("p");
    auto& child = GameObject::create("c");
    child.transform().setParent(&parent.transform());
    parent.setActive(false);
    child.addComponent<Recorder>(&j, "c");
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    rt.step(0.1);
    EXPECT_TRUE(j.empty()) << "nothing is delivered to an inactive object";
    parent.setActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c.awake", "c.onEnable"}));
    rt.step(0.1);
    parent.setActive(false);
    EXPECT_EQ(j.back(), "c.onDisable");
    j.clear();
    rt.step(0.1);
    rt.setApplicationPause(true);
    EXPECT_TRUE(j.empty());
}

TEST(ComponentLifecycle, DisabledComponentGetsNoCallbacksButStillAwakes) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& go = GameObject::create("a");
    {
        Runtime::WakeBatch batch(rt);
        go.addComponent<Recorder>(&j, "a").setEnabled(false);
    }
    EXPECT_EQ(j, (std::vector<std::string>{"a.awake"}));
    rt.step(0.1);
    rt.setApplicationFocus(false);
    EXPECT_EQ(j.size(), 1u);
    go.getComponent<Recorder>()->setEnabled(true);
    rt.step(0.1);
    EXPECT_EQ(j, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.update", "a.lateUpdate"}));
}

TEST(ComponentLifecycle, ExecutionOrderDecidesWakeInABatchAndUpdateOrder) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    {
        Runtime::WakeBatch batch(rt);
        GameObject::create("late").addComponent<Recorder>(&j, "late");
        GameObject::create("early").addComponent<Early>(&j, "early");
    }
    rt.step(0.1);
    EXPECT_EQ(j, (std::vector<std::string>{"early.awake", "early.onEnable", "late.awake", "late.onEnable",
                                           "early.start", "late.start", "early.update", "late.update",
                                           "early.lateUpdate", "late.lateUpdate"}));
}

TEST(ComponentLifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& parent = GameObject::create("p");
    auto& child = GameObject::create("c");
    child.transform().setParent(&parent.transform());
    parent.addComponent<Recorder>(&j, "p");
    child.addComponent<Recorder>(&j, "c");
    Handle<GameObject> childHandle(child);
    Handle<Recorder> recorder(child.getComponent<Recorder>());
    rt.step(0.1);
    j.clear();

    parent.destroy();
    EXPECT_TRUE(childHandle) << "still there until the frame ends";
    EXPECT_TRUE(child.isBeingDestroyed());
    rt.step(0.1);
    EXPECT_EQ(j, (std::vector<std::string>{"p.onDisable", "p.onDestroy", "c.onDisable", "c.onDestroy"}))
        << "a destroyed object gets no more frame callbacks";
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(rt.objectCount(), 0u);
}

TEST(ComponentLifecycle, DestroyingOneComponentKeepsTheObject) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& go = GameObject::create("a");
    auto& r = go.addComponent<Recorder>(&j, "a");
    Handle<Recorder> h(r);
    r.destroy();
    rt.step(0.1);
    EXPECT_FALSE(h);
    EXPECT_EQ(go.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(j.back(), "a.onDestroy");
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.update"), 0);
}

TEST(ComponentLifecycle, PauseAndFocusReachActiveComponents) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    GameObject::create("a").addComponent<Recorder>(&j, "a");
    j.clear();
    rt.setApplicationPause(true);
    rt.setApplicationFocus(false);
    rt.setApplicationFocus(true);
    rt.setApplicationPause(false);
    EXPECT_EQ(j, (std::vector<std::string>{"a.pause", "a.blur", "a.focus", "a.resume"}));
}

TEST(ComponentLifecycle, RuntimeTeardownDeliversOnDestroy) {
    std::vector<std::string> j;
    {
        Runtime rt;
        GameObject::create("a").addComponent<Recorder>(&j, "a");
        rt.step(0.1);
    }
    EXPECT_EQ(j.back(), "a.onDestroy");
}

TEST(ComponentLifecycle, FindByNameTagAndType) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& a = GameObject::create("hero");
    a.setTag("Player");
    a.addComponent<Recorder>(&j, "a");
    EXPECT_EQ(GameObject::find("hero"), &a);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(rt.findObjectOfType<Recorder>(), a.getComponent<Recorder>());
    a.setActive(false);
    EXPECT_EQ(GameObject::find("hero"), nullptr);
    EXPECT_EQ(rt.findObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(rt.findObjectOfType<Recorder>(true), nullptr);
}
