// The world object base classes: placement, chaining, the two ways of showing and hiding, and the
// collidables a platform takes back with it.
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/render/Renderer.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"
#include "world/InfiniteObjects/PlatformObject.h"

using namespace worldtest;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Compares each component with a tolerance, because a turn through a quaternion leaves rounding
// errors. Results that involve no turn are compared exactly with EXPECT_EQ instead.
void near(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

} // namespace

// Follows one offset through both forms of orient. The authored (1, 0.5, 0) turned 90 degrees
// about y becomes (0, 0.5, -1), so at P the piece stands at (10, 2.5, 19).
TEST(WorldObjects, PlacementTurnsTheAuthoredOffsetByTheHeading) {
    engine::Runtime rt;
    auto& o = engine::GameObject::create("Piece");
    o.transform().setPosition({1, 0.5f, 0});
    auto& piece = o.addComponent<CollidableObject>();
    // init records the current position as the authored offset, so it has to run after setPosition
    // and before the first orient moves the piece.
    piece.init();
    EXPECT_EQ(piece.getStartPosition(), Vector3(1, 0.5f, 0));
    const Vector3 P{10, 2, 20};
    piece.orient(P, Quaternion::euler(0, 90, 0));
    near(o.transform().position(), P + Vector3(0, 0.5f, -1));
    EXPECT_NEAR(o.transform().eulerAngles().y, 90, 1e-3);
    // The second placement starts from the recorded offset, not from where the first one left the
    // piece. It gives (11, 2.5, 20); an offset that built up from call to call would drift each
    // time a piece is reused.
    piece.orient(P, Quaternion::identity());
    near(o.transform().position(), P + Vector3(1, 0.5f, 0));

    // The platform form parents first and lands on the same world point.
    auto& roadObject = engine::GameObject::create("Road");
    // The road stands away from the origin, so a position wrongly taken as local to the road would
    // come out 50 further along z.
    roadObject.transform().setPosition({0, 0, 50});
    auto& road = roadObject.addComponent<PlatformObject>();
    piece.orient(road, P, Quaternion::euler(0, 90, 0));
    near(o.transform().position(), P + Vector3(0, 0.5f, -1));
    EXPECT_EQ(o.transform().parent(), &roadObject.transform());
    EXPECT_EQ(piece.platformParent.get(), &road);

    EXPECT_TRUE(piece.canSpawnInSection(7)) << "no sections: every section";
    // init runs again after the list changes, before the section questions are asked.
    piece.sections = {1, 3};
    piece.init();
    EXPECT_TRUE(piece.canSpawnInSection(3));
    EXPECT_FALSE(piece.canSpawnInSection(2));
}

// Orienting a collidable onto a platform enters it in onPlatformDeactivation, and the platform's
// own deactivation works through that list and empties it.
TEST(WorldObjects, APlatformTakesItsCollidablesBackWithIt) {
    engine::Runtime rt;
    auto& holder = engine::GameObject::create("Holder");
    auto& road = engine::GameObject::create("Road").addComponent<PlatformObject>();
    road.setParent(&holder.transform());
    std::vector<CollidableObject*> items;
    for (int i = 0; i < 3; ++i) {
        auto& c = engine::GameObject::create("Item").addComponent<CollidableObject>();
        c.setParent(&holder.transform());
        c.orient(road, {0, 0, static_cast<float>(i)}, Quaternion::identity());
        c.activate();
        items.push_back(&c);
    }
    ASSERT_EQ(road.onPlatformDeactivation.size(), 3u);
    // collidableDeactivation takes the item's entry off the list as well as returning it to the
    // holder. The plain deactivate in the next test leaves the entry in place.
    items[1]->collidableDeactivation();
    EXPECT_EQ(road.onPlatformDeactivation.size(), 2u) << "a collidable returned first leaves the list";
    EXPECT_EQ(items[1]->transform().parent(), &holder.transform());
    // Switched on again by hand so that a leftover entry would show: the road's deactivation would
    // turn the item off and the check after the loop would fail.
    items[1]->gameObject().setActive(true);

    road.deactivate();
    EXPECT_TRUE(road.onPlatformDeactivation.empty());
    for (CollidableObject* c : {items[0], items[2]}) {
        EXPECT_FALSE(c->isActive());
        EXPECT_EQ(c->transform().parent(), &holder.transform()) << "back under its pool holder";
        EXPECT_FALSE(c->platformParent);
    }
    EXPECT_TRUE(items[1]->isActive()) << "the one returned before is not returned twice";
    EXPECT_FALSE(road.isActive());
    EXPECT_EQ(road.transform().parent(), &holder.transform());
}

// Covers an entry that outlives its placement: the item is returned with its entry still in the
// old platform's list, then placed on another platform before the old one goes.
TEST(WorldObjects, ACollidableReturnedPlainlyAndPlacedAgainBelongsToItsNewPlatform) {
    engine::Runtime rt;
    auto& holder = engine::GameObject::create("Holder");
    auto& behind = engine::GameObject::create("Behind").addComponent<PlatformObject>();
    auto& ahead = engine::GameObject::create("Ahead").addComponent<PlatformObject>();
    auto& item = engine::GameObject::create("Coin").addComponent<CollidableObject>();
    item.setParent(&holder.transform());
    item.orient(behind, {}, Quaternion::identity());
    item.activate();
    // Cleared on the way, as a track trigger does: the plain return keeps the platform's list.
    item.deactivate();
    EXPECT_EQ(behind.onPlatformDeactivation.size(), 1u);

    // Placing the item on the new platform must also remove the old entry. Otherwise deactivating
    // the platform behind would hide an item already in use ahead.
    item.orient(ahead, {0, 0, 5}, Quaternion::identity());
    item.activate();
    EXPECT_TRUE(behind.onPlatformDeactivation.empty());
    ASSERT_EQ(ahead.onPlatformDeactivation.size(), 1u);
    behind.deactivate();
    EXPECT_TRUE(item.isActive()) << "the platform it left does not take it off the one it is on";
    EXPECT_EQ(item.platformParent.get(), &ahead);
    ahead.deactivate();
    EXPECT_FALSE(item.isActive());
}

TEST(WorldObjects, ShowingAndHiding) {
    engine::Runtime rt;
    // A null root has to be accepted. There is nothing to check afterwards, so getting past the
    // call is the test.
    InfiniteRunnerStarterPackUtility::ActiveRecursively(nullptr, true);

    auto& root = engine::GameObject::create("Root");
    auto& child = engine::GameObject::create("Child");
    child.transform().setParent(&root.transform());
    // The child is switched off on its own first, so the next call has to reach it and not only
    // the root.
    child.setActive(false);
    InfiniteRunnerStarterPackUtility::ActiveRecursively(&root.transform(), true);
    EXPECT_TRUE(root.activeSelf());
    EXPECT_TRUE(child.activeSelf());
    child.setActive(false);
    InfiniteRunnerStarterPackUtility::ActiveRecursively(&root.transform(), false);
    EXPECT_FALSE(root.activeSelf()) << "the root takes the state asked for";

    // With optimizeDeactivation only renderers, colliders and the component switch.
    auto& o = engine::GameObject::create("Light");
    auto& r = o.addComponent<engine::MeshRenderer>();
    auto& piece = o.addComponent<CollidableObject>();
    // The flag is set and the renderer added before awake and the first deactivate run.
    piece.optimizeDeactivation = true;
    piece.awake();
    piece.deactivate();
    EXPECT_TRUE(o.activeSelf());
    EXPECT_FALSE(r.enabled());
    EXPECT_FALSE(piece.enabled());
    // In this mode isActive cannot be read from the game object, which stays active throughout.
    EXPECT_FALSE(piece.isActive());
    piece.activate();
    EXPECT_TRUE(r.enabled());
    EXPECT_TRUE(piece.isActive());
}

TEST(WorldObjects, ChainsLanesAndCurvePoints) {
    engine::Runtime rt;
    auto& older = engine::GameObject::create("Older").addComponent<PlatformObject>();
    auto& newer = engine::GameObject::create("Newer").addComponent<PlatformObject>();
    newer.transform().setPosition({0, 0, 10});
    // Chaining keeps the older platform's world position. It stays at z 0 under a parent at z 10,
    // so moving the parent by -1 leaves it at -1; a kept local position would give 9.
    older.setInfiniteObjectParent(&newer);
    EXPECT_EQ(older.getInfiniteObjectParent(), &newer);
    EXPECT_EQ(older.transform().parent(), &newer.transform());
    newer.transform().translate({0, 0, -1}, engine::Space::World);
    EXPECT_NEAR(older.transform().position().z, -1, 1e-5) << "moving the newest moves the chain";

    auto& lanes = engine::GameObject::create("Lanes").addComponent<CollidableObject>();
    lanes.canSpawnInCenterSlot = false;
    lanes.init();
    // Lanes -1, 0 and 1 are bits 0, 1 and 2 of the mask. Without the centre that leaves 1 + 4 = 5,
    // and slotPositionsPow holds the bit numbers 0 and 2.
    EXPECT_EQ(lanes.getSlotPositionsMask(), 5);
    EXPECT_EQ(lanes.slotPositions, (std::vector<int>{-1, 1}));
    EXPECT_EQ(lanes.slotPositionsPow, (std::vector<int>{0, 2}));
    EXPECT_FALSE(lanes.CanSpawnInSlot(eSlotPos::CENTRE));
    EXPECT_FALSE(lanes.CanSpawnInSlot(eSlotPos::NONE));
    EXPECT_EQ(lanes.getSpawnSlot({2, 0, 0}, 0), Vector3(2, 0, 0));
    EXPECT_EQ(lanes.getSpawnSlot({2, 0, 0}, 4), Vector3(2, 0, 0)) << "only the right lane is shared";
    EXPECT_EQ(lanes.getSpawnSlot({2, 0, 0}, 2), Vector3(2, 0, 0)) << "no shared lane: unchanged";

    const Vector3 p0{0, 0, 0}, p1{2, 4, 0}, p2{4, 0, 8};
    EXPECT_EQ(InfiniteRunnerStarterPackUtility::CalculateBezierPoint(p0, p1, p2, 0), p0);
    EXPECT_EQ(InfiniteRunnerStarterPackUtility::CalculateBezierPoint(p0, p1, p2, 1), p2);
    // Halfway along, the weights are 1/4, 1/2 and 1/4, which gives (2, 2, 2) for these points. At
    // the ends a single point has all the weight, so those checks can be exact.
    near(InfiniteRunnerStarterPackUtility::CalculateBezierPoint(p0, p1, p2, 0.5f), (p0 + p1 * 2 + p2) / 4);
}

TEST(WorldObjects, AStartUpPieceIsDestroyedNotPooled) {
    engine::Runtime rt;
    auto& piece = engine::GameObject::create("Start").addComponent<PlatformObject>();
    piece.enableDestroyOnDeactivation();
    piece.deactivate();
    // One frame is run before the look-up, so that a destruction put off until the end of the
    // frame has also happened.
    rt.step(1.0 / 60);
    EXPECT_EQ(engine::GameObject::find("Start"), nullptr);
}
