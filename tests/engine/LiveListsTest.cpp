// The frame calls only what is live, and in the order it always had: execution order, then creation
// order, whatever was hidden, shown, disabled, enabled or destroyed before or during the pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

struct Ticker : Component {
    std::vector<std::string>* journal;
    std::string tag;
    // Runs once, on the first update after it is set.
    std::function<void()> onUpdate;
    Ticker(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    void update() override {
        journal->push_back(tag);
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

struct EarlyTicker : Ticker {
    static constexpr int executionOrder = -100;
    using Ticker::Ticker;
};

using Journal = std::vector<std::string>;

Journal frame(Runtime& rt, Journal& journal) {
    journal.clear();
    rt.step(0.1);
    return journal;
}

} // namespace

TEST(LiveLists, UpdateOrderHoldsAcrossHideShowEnableAndDestroy) {
    Runtime rt;
    Journal journal;
    auto& a = GameObject::create("a");
    a.addComponent<Ticker>(&journal, "a");
    auto& b = GameObject::create("b");
    b.addComponent<EarlyTicker>(&journal, "b");
    auto& parent = GameObject::create("parent");
    auto& c = GameObject::create("c");
    c.transform().setParent(&parent.transform());
    c.addComponent<Ticker>(&journal, "c");
    auto& d = GameObject::create("d");
    auto& dTicker = d.addComponent<Ticker>(&journal, "d");
    auto& e = GameObject::create("e");
    e.addComponent<EarlyTicker>(&journal, "e");

    EXPECT_EQ(frame(rt, journal), (Journal{"b", "e", "a", "c", "d"}));

    a.setActive(false);
    dTicker.setEnabled(false);
    EXPECT_EQ(frame(rt, journal), (Journal{"b", "e", "c"}));

    // Shown and enabled again, each goes back to its place, not to the end.
    a.setActive(true);
    dTicker.setEnabled(true);
    parent.setActive(false);
    EXPECT_EQ(frame(rt, journal), (Journal{"b", "e", "a", "d"}));

    e.destroy();
    parent.setActive(true);
    EXPECT_EQ(frame(rt, journal), (Journal{"b", "a", "c", "d"}));

    // A new one starts and runs in its first frame, after the older ones of its order.
    auto& f = GameObject::create("f");
    f.addComponent<EarlyTicker>(&journal, "f");
    b.setActive(false);
    b.setActive(true);
    EXPECT_EQ(frame(rt, journal), (Journal{"b", "f", "a", "c", "d"}));

    // One that was never shown has never started: shown, it starts and joins in its place.
    auto& hidden = GameObject::create("hidden");
    hidden.setActive(false);
    hidden.addComponent<Ticker>(&journal, "g");
    EXPECT_EQ(frame(rt, journal), (Journal{"b", "f", "a", "c", "d"}));
    hidden.setActive(true);
    a.destroy();
    EXPECT_EQ(frame(rt, journal), (Journal{"b", "f", "c", "d", "g"}));
}

TEST(LiveLists, ChangesMadeDuringThePassReachOnlyWhatComesLater) {
    // Three tickers x, s, y in creation order; s acts during its update in the second frame.
    struct Case {
        const char* name;
        const char* hiddenBefore; // hidden after the first frame, before s acts
        std::function<void(GameObject& x, Ticker& s, GameObject& y)> act;
        Journal during, after;
    };
    const std::vector<Case> cases = {
        {"hide a later one",
         nullptr,
         [](GameObject&, Ticker&, GameObject& y) { y.setActive(false); },
         {"x", "s"},
         {"x", "s"}},
        {"hide an earlier one",
         nullptr,
         [](GameObject& x, Ticker&, GameObject&) { x.setActive(false); },
         {"x", "s", "y"},
         {"s", "y"}},
        {"show a later one",
         "y",
         [](GameObject&, Ticker&, GameObject& y) { y.setActive(true); },
         {"x", "s", "y"},
         {"x", "s", "y"}},
        {"show an earlier one",
         "x",
         [](GameObject& x, Ticker&, GameObject&) { x.setActive(true); },
         {"s", "y"},
         {"x", "s", "y"}},
        {"destroy a later one",
         nullptr,
         [](GameObject&, Ticker&, GameObject& y) { y.destroy(); },
         {"x", "s"},
         {"x", "s"}},
        {"disable itself",
         nullptr,
         [](GameObject&, Ticker& s, GameObject&) { s.setEnabled(false); },
         {"x", "s", "y"},
         {"x", "y"}},
        {"hide itself and the one before, show the one after",
         "y",
         [](GameObject& x, Ticker& s, GameObject& y) {
             x.setActive(false);
             s.gameObject().setActive(false);
             y.setActive(true);
         },
         {"x", "s", "y"},
         {"y"}},
        {"hide and show itself",
         nullptr,
         [](GameObject&, Ticker& s, GameObject&) {
             s.gameObject().setActive(false);
             s.gameObject().setActive(true);
         },
         {"x", "s", "y"},
         {"x", "s", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        Journal journal;
        auto& x = GameObject::create("x");
        x.addComponent<Ticker>(&journal, "x");
        auto& s = GameObject::create("s").addComponent<Ticker>(&journal, "s");
        auto& y = GameObject::create("y");
        y.addComponent<Ticker>(&journal, "y");
        ASSERT_EQ(frame(rt, journal), (Journal{"x", "s", "y"}));
        if (c.hiddenBefore) (std::string(c.hiddenBefore) == "x" ? x : y).setActive(false);
        s.onUpdate = [&] { c.act(x, s, y); };
        EXPECT_EQ(frame(rt, journal), c.during);
        EXPECT_EQ(frame(rt, journal), c.after);
    }
}

TEST(LiveLists, CastsAndContactsSeeOnlyLiveColliders) {
    Runtime rt;
    PhysicsWorld& world = rt.module<PhysicsWorld>();
    // Two boxes whose faces a ray along z meets at the same distance.
    auto& first = GameObject::create("first");
    first.transform().setPosition({0, 0, 5});
    first.addComponent<BoxCollider>();
    auto& second = GameObject::create("second");
    second.transform().setPosition({0, 0, 5});
    auto& secondBox = second.addComponent<BoxCollider>();
    // A pooled copy: built hidden under a hidden holder, awake only once shown.
    auto& pool = GameObject::create("pool");
    pool.setActive(false);
    auto& copy = GameObject::create("copy");
    copy.transform().setParent(&pool.transform());
    copy.transform().setPosition({0, 0, 2});
    copy.addComponent<SphereCollider>().setIsTrigger(true);
    EXPECT_EQ(world.liveColliderCount(), 2u);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform()->gameObject().name(), "first");
    // Hidden and shown again, the first no longer leads the live list; it still wins the tie.
    first.setActive(false);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform()->gameObject().name(), "second");
    first.setActive(true);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform()->gameObject().name(), "first");
    ASSERT_TRUE(Physics::boxCast({0, 0, 0}, {0.1f, 0.1f, 0.1f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform()->gameObject().name(), "first");

    pool.setActive(true);
    EXPECT_EQ(world.liveColliderCount(), 3u);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform()->gameObject().name(), "copy");
    rt.step(0.1);
    EXPECT_EQ(world.contactCount(), 0u) << "the copy touches nothing";

    // Gone from the casts the moment it is hidden, disabled or marked for destruction.
    pool.setActive(false);
    secondBox.setEnabled(false);
    first.destroy();
    EXPECT_EQ(world.liveColliderCount(), 0u);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    rt.step(0.1);
    EXPECT_EQ(world.colliderCount(), 2u);
    secondBox.setEnabled(true);
    pool.setActive(true);
    EXPECT_EQ(world.liveColliderCount(), 2u);
    // The copy's sphere reaches the second box's face once moved onto it.
    copy.transform().setPosition({0, 0, 4.5f});
    rt.step(0.1);
    EXPECT_TRUE(world.inContact(*copy.getComponent<Collider>(), secondBox));
}
