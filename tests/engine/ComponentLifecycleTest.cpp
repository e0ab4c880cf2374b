/*
 * Pins down when and in what order components hear from the runtime. Recorders and two routines
 * append to one journal, a test steps the runtime or changes objects, and the journal is compared
 * with the expected sequence. Waking happens at add or on first activation, start waits for the
 * next frame, and destruction waits for the frame's end. Tests often clear the journal to leave
 * just the part they are about.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// Lower values go first, so at -100 this precedes a plain Recorder even when created later.
struct Early : Recorder {
    static constexpr int executionOrder = -100;
    using Recorder::Recorder;
};

// Writes before its first wait, so starting it leaves an entry at once; after that it resumes
// between update and lateUpdate.
Routine noteEachFrame(std::vector<std::string>* journal) {
    for (;;) {
        journal->push_back("routine");
        co_await nextFrame();
    }
}

// Waits before it writes, so starting it records nothing until the frame's end.
Routine noteAtEndOfFrame(std::vector<std::string>* journal) {
    for (;;) {
        co_await waitForEndOfFrame();
        journal->push_back("endOfFrame");
    }
}

struct Host : Component {
    std::vector<std::string>* journal;
    explicit Host(std::vector<std::string>* j) : journal(j) {}
    // Both routines begin within the first frame. The order test clears that frame and reads the
    // second, where each has settled into one entry per frame.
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
    // No frame has run yet: both calls happen inside addComponent.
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
    // Hides the child through its parent alone: the child's own flag stays true while
    // activeInHierarchy turns false. The recorder is added after this, so even its awake is held
    // back.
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

TEST(ComponentLifecycle, AComponentThatWaitedOnAHiddenObjectStartsInOrderWithItsFrame) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& hidden = GameObject::create("hidden");
    hidden.setActive(false);
    hidden.addComponent<Recorder>(&j, "waited");
    for (int i = 0; i < 3; ++i) rt.step(0.1);
    EXPECT_TRUE(j.empty());
    GameObject::create("later").addComponent<Recorder>(&j, "later");
    GameObject::create("early").addComponent<Early>(&j, "early");
    hidden.setActive(true);
    // Drops the wake entries of all three. In the step below, start, update and lateUpdate each
    // run through all components before the next phase begins.
    j.clear();
    rt.step(0.1);
    EXPECT_EQ(j, (std::vector<std::string>{"early.start", "waited.start", "later.start", "early.update",
                                           "waited.update", "later.update", "early.lateUpdate",
                                           "waited.lateUpdate", "later.lateUpdate"}))
        << "execution order first, then creation order, however long one waited";
}

// Hides another object from its start: that one, due in the same frame, waits.
struct Hider : Recorder {
    // Puts this start ahead of the victim's, which runs at the default order, though the victim
    // was created first.
    static constexpr int executionOrder = -50;
    GameObject* other = nullptr;
    using Recorder::Recorder;
    void start() override {
        Recorder::start();
        other->setActive(false);
    }
};

TEST(ComponentLifecycle, AnObjectHiddenByAnEarlierStartWaitsForItsOwn) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& victim = GameObject::create("victim");
    victim.addComponent<Recorder>(&j, "victim");
    // addComponent returns after awake and onEnable, while start waits for the step, so setting
    // other here is early enough; start dereferences it.
    GameObject::create("hider").addComponent<Hider>(&j, "hider").other = &victim;
    rt.step(0.1);
    // The victim was due in this frame; being hidden postpones its start, and the later count of 1
    // shows it is neither lost nor run twice.
    EXPECT_EQ(std::count(j.begin(), j.end(), "victim.start"), 0);
    victim.setActive(true);
    rt.step(0.1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "victim.start"), 1);
}

TEST(ComponentLifecycle, MovingATreeBetweenShownParentsTellsItNothing) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& a = GameObject::create("a");
    auto& b = GameObject::create("b");
    auto& hiddenParent = GameObject::create("hidden");
    hiddenParent.setActive(false);
    auto& tree = GameObject::create("tree");
    auto& leaf = GameObject::create("leaf");
    auto& off = GameObject::create("off");
    // The tree holds leaf and off, off holds under, and the whole starts below a. off is inactive
    // itself, so under stays hidden wherever the tree goes.
    leaf.transform().setParent(&tree.transform());
    off.transform().setParent(&tree.transform());
    off.setActive(false);
    auto& under = GameObject::create("under");
    under.transform().setParent(&off.transform());
    tree.transform().setParent(&a.transform());
    leaf.addComponent<Recorder>(&j, "leaf");
    under.addComponent<Recorder>(&j, "under");
    rt.step(0.1);
    j.clear();

    tree.transform().setParent(&b.transform());
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_FALSE(under.activeInHierarchy()) << "still below a hidden object";

    // leaf alone hears of this move; under was already hidden and was never enabled.
    tree.transform().setParent(&hiddenParent.transform());
    EXPECT_EQ(j, (std::vector<std::string>{"leaf.onDisable"}));
    EXPECT_FALSE(leaf.activeInHierarchy());
    tree.transform().setParent(&a.transform());
    EXPECT_EQ(j.back(), "leaf.onEnable");
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_FALSE(under.activeInHierarchy());
    // Removes the last hidden ancestor of under, which moving the tree could not do.
    off.setActive(true);
    EXPECT_TRUE(under.activeInHierarchy());
}

TEST(ComponentLifecycle, DisabledComponentGetsNoCallbacksButStillAwakes) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& go = GameObject::create("a");
    {
        // The batch holds back waking until its scope ends, which leaves time to disable the
        // component; added outside a batch it would get onEnable at once.
        Runtime::WakeBatch batch(rt);
        go.addComponent<Recorder>(&j, "a").setEnabled(false);
    }
    EXPECT_EQ(j, (std::vector<std::string>{"a.awake"}));
    rt.step(0.1);
    rt.setApplicationFocus(false);
    EXPECT_EQ(j.size(), 1u);
    // The missed onEnable comes now and start follows with the next frame; awake is not repeated.
    go.getComponent<Recorder>()->setEnabled(true);
    rt.step(0.1);
    EXPECT_EQ(j, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.update", "a.lateUpdate"}));
}

TEST(ComponentLifecycle, ExecutionOrderDecidesWakeInABatchAndUpdateOrder) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    {
        // When the batch ends, early wakes first although it was created second. Each component
        // gets awake and onEnable as a pair, while start, update and lateUpdate go through both
        // components phase by phase.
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
    // Handles turn false once their target is gone, so they can be tested after the sweep, when
    // the references parent and child must no longer be used.
    Handle<GameObject> childHandle(child);
    Handle<Recorder> recorder(child.getComponent<Recorder>());
    rt.step(0.1);
    j.clear();

    // Marks the whole subtree: the child reports it at once, yet both stay alive until the step,
    // which delivers disable and destroy, parent first.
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

// Destroys its partner when it is destroyed itself.
struct Pair : Recorder {
    // A handle and not a pointer, because the partner may be gone before onDestroy runs; get then
    // gives null.
    Handle<GameObject> partner;
    using Recorder::Recorder;
    void onDestroy() override {
        Recorder::onDestroy();
        if (GameObject* p = partner.get()) p->destroy();
    }
};

TEST(ComponentLifecycle, DestroysAskedForWhileDestroyingGoInTheSameSweepEveryFrame) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    // first is destroyed before the step and gets no update, while second is still whole and
    // updates; its own destruction is requested during the sweep. Repeating the round shows that
    // one sweep leaves nothing behind that upsets the next.
    for (int round = 0; round < 3; ++round) {
        auto& first = GameObject::create("first");
        auto& second = GameObject::create("second");
        second.addComponent<Recorder>(&j, "second");
        first.addComponent<Pair>(&j, "first").partner = &second;
        rt.step(0.1);
        j.clear();
        first.destroy();
        rt.step(0.1);
        EXPECT_EQ(j, (std::vector<std::string>{"second.update", "second.lateUpdate", "first.onDisable",
                                               "first.onDestroy", "second.onDisable", "second.onDestroy"}));
        EXPECT_EQ(rt.objectCount(), 0u) << round;
    }
}

TEST(ComponentLifecycle, DestroyingOneComponentKeepsTheObject) {
    std::vector<std::string> j; // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& go = GameObject::create("a");
    auto& r = go.addComponent<Recorder>(&j, "a");
    Handle<Recorder> h(r);
    // Destroyed before its first frame, so no update comes, but onDestroy still does, and the
    // object can still be queried afterwards.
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
    // Clears the wake entries; the calls below arrive at once, without a step.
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
    // From here on the plain searches skip the object; passing true to findObjectOfType includes
    // inactive ones.
    a.setActive(false);
    EXPECT_EQ(GameObject::find("hero"), nullptr);
    EXPECT_EQ(rt.findObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(rt.findObjectOfType<Recorder>(true), nullptr);
}
