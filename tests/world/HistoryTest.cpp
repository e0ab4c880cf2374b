// The spawn history: its records, the distance totals, turns, the reset, and the saved form the
// start-up track carries.
#include <cmath>

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/Log.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectPersistence.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/SceneObject.h"

using L = ObjectLocation;

namespace {

// A history in a bare runtime, without a track. The number passed in is how many templates it
// keeps records for, so the indices given to platform() must stay below it.
struct Fixture {
    engine::Runtime rt;
    InfiniteObjectHistory* h = nullptr;
    explicit Fixture(int objects) {
        h = &engine::GameObject::create("History").addComponent<InfiniteObjectHistory>();
        h->init(objects);
    }
    // Lays a piece in the order the history expects. objectSpawned returns the piece that was on
    // top at that location, which is then hung under the new one, so a chain leads from its oldest
    // piece up to its newest. With nothing there before, the new piece is the chain's bottom. The
    // length is added last, so the spawn distance on record is the total before this piece.
    PlatformObject* platform(L where, int index, float length, float angle = 0) {
        auto& p = engine::GameObject::create("P").addComponent<PlatformObject>();
        InfiniteObject* previous = h->objectSpawned(index, 0, where, angle, ObjectType::Platform, &p);
        if (previous)
            previous->setInfiniteObjectParent(&p);
        else
            h->setBottomInfiniteObject(where, false, &p);
        h->addTotalDistance(length, where, false, 0);
        return &p;
    }
};

} // namespace

TEST(History, StartsEmptyAndRecordsWhatIsLaid) {
    Fixture f(6);
    InfiniteObjectHistory& h = *f.h;
    // Indices start at -1, meaning nothing laid yet, because 0 is a valid index; distances start
    // at 0.
    EXPECT_EQ(h.getFirstPlatformSection(), -1);
    EXPECT_EQ(h.getObjectTypeSpawnIndex(ObjectType::Platform), -1);
    EXPECT_EQ(h.getLastLocalIndex(ObjectType::Scene), -1);
    EXPECT_EQ(h.getTotalDistance(false), 0);

    f.platform(L::Center, 2, 20);
    // 20 + 10.0005 is 30.0005, or 30000.5 thousandths; the half is dropped and 30.0 remains.
    PlatformObject* second = f.platform(L::Center, 1, 10.0005f, 90);
    EXPECT_DOUBLE_EQ(h.getTotalDistance(false), 30.0) << "cut toward zero to whole thousandths";
    // Spawn indices count laid pieces from 0, apart from the template's number: template 2 came
    // first and has 0, template 1 came second and has 1.
    EXPECT_EQ(h.getObjectTypeSpawnIndex(ObjectType::Platform), 1);
    EXPECT_EQ(h.getObjectSpawnIndex(1), 1);
    EXPECT_EQ(h.getObjectSpawnIndex(2), 0);
    // Template 1 was laid when the total stood at 20; its own length is not part of its spawn
    // distance.
    EXPECT_FLOAT_EQ(h.getSpawnDistance(1), 20);
    EXPECT_EQ(h.getLastLocalIndex(ObjectType::Platform), 1);
    EXPECT_FLOAT_EQ(h.getObjectLocationAngle(L::Center), 90);
    EXPECT_EQ(h.getTopInfiniteObject(L::Center, false), second);
    EXPECT_EQ(h.getFirstPlatformIndex(), 2);

    // The queue's front goes once scenery comes within 0.1 of it, one entry per call.
    PlatformDistanceDataMap map;
    map.addIndex(30, 4, 1);
    map.addIndex(31, 5, 1);
    // The first entry lies at 30 and may go from 29.9 on, so 29.85 still leaves it. At 40 both
    // entries are due, yet one call takes just the first. The second, at 31, may go from 30.9 on,
    // so 30.95 empties the queue and the index falls back to -1.
    map.checkForRemoval(29.85);
    EXPECT_EQ(map.firstIndex(), 4);
    map.checkForRemoval(40);
    EXPECT_EQ(map.firstIndex(), 5) << "never two entries in one call";
    map.checkForRemoval(30.95);
    EXPECT_EQ(map.firstIndex(), -1);
}

TEST(History, TotalsSaturateInsteadOfOverflowing) {
    // The thousandths fit a 32-bit count; past it the total stays at the top (no undefined conversion).
    const double top = 2147483.647;
    EXPECT_DOUBLE_EQ(InfiniteObjectHistory::addThousandths(top - 1, 0.5), top - 0.5);
    EXPECT_DOUBLE_EQ(InfiniteObjectHistory::addThousandths(top, 1000), top);
    EXPECT_DOUBLE_EQ(InfiniteObjectHistory::addThousandths(1e30, 1e30), top);
    // The lower end lies one thousandth further out than -top, as a signed 32-bit range reaches
    // -2^31.
    EXPECT_DOUBLE_EQ(InfiniteObjectHistory::addThousandths(-top, -5), -2147483.648);
    // A sum that is not a number becomes 0, because no clamp by comparison would catch it.
    EXPECT_DOUBLE_EQ(InfiniteObjectHistory::addThousandths(0, std::nan("")), 0);
    Fixture f(1);
    // 1.5 million fits; the second call would make 3 million and stops at the top, and the third
    // leaves it there. The flag true selects the scenery total, false the platform total.
    for (int i = 0; i < 3; ++i) f.h->addTotalDistance(1.5e6f, L::Center, true, 0);
    EXPECT_DOUBLE_EQ(f.h->getTotalDistance(true), top);
}

TEST(History, TurnChains) {
    Fixture f(4);
    InfiniteObjectHistory& h = *f.h;
    // A turn chain of one piece empties when it goes.
    auto& lone = engine::GameObject::create("Lone").addComponent<PlatformObject>();
    // Top and bottom are set by hand to the same piece, the state of a chain of one. Removing it
    // has to clear both ends, or one would go on pointing at a piece that has left the chain.
    h.topTurnPlatformObjectSpawned = &lone;
    h.bottomTurnPlatformObjectSpawned = &lone;
    h.turnObjectRemoved(false);
    EXPECT_EQ(h.getTopTurnInfiniteObject(false), nullptr);
    EXPECT_EQ(h.getBottomTurnInfiniteObject(false), nullptr);

    // Turning right with nothing on the left: the old centre becomes the turn chain from its oldest.
    PlatformObject* c0 = f.platform(L::Center, 0, 10);
    PlatformObject* c1 = f.platform(L::Center, 3, 10);
    // Must come before the side is laid: it starts the sides from the centre's 20, so the right
    // side's 15 brings its total to 35, the figure the centre takes over in the turn.
    h.resetTurnCount();
    EXPECT_DOUBLE_EQ(h.totalSceneDistance[2], 20) << "the sides' scenery totals take the platform total";
    PlatformObject* r0 = f.platform(L::Right, 1, 15, 90);
    // The right side becomes the centre with its chain, angle, total and last index, and the right
    // is left empty. Template 3 was laid only on the old centre, as its second piece, so its spawn
    // index of 1 survives.
    h.turn(L::Right);
    EXPECT_EQ(h.getBottomTurnInfiniteObject(false), c0);
    EXPECT_EQ(h.getTopTurnInfiniteObject(false), c1);
    EXPECT_EQ(h.getTopInfiniteObject(L::Center, false), r0);
    EXPECT_EQ(h.getTopInfiniteObject(L::Right, false), nullptr);
    EXPECT_DOUBLE_EQ(h.getTotalDistance(false), 35);
    EXPECT_FLOAT_EQ(h.getObjectLocationAngle(L::Center), 90);
    EXPECT_EQ(h.getLastLocalIndex(ObjectType::Platform), 1);
    EXPECT_EQ(h.getObjectSpawnIndex(3), 1) << "kept where the side never laid the template";
}

TEST(History, SaveThenLoadGivesTheSameRecords) {
    Fixture f(5);
    InfiniteObjectHistory& h = *f.h;
    // Five pieces of different lengths, 12.5 to 16.5, with each template used once, so a record
    // that lands in the wrong slot shows up in the comparison.
    for (int i = 0; i < 5; ++i) f.platform(L::Center, i % 5, 12.5f + i);
    h.resetTurnCount();
    f.platform(L::Left, 3, 9, 270);
    f.platform(L::Right, 4, 7, 90);
    h.setPreviousSection(L::Right, true, 2);
    h.didSpawnSectionTranition(L::Right, true);

    auto& holder = engine::GameObject::create("Holder").addComponent<InfiniteObjectPersistence>();
    h.saveInfiniteObjectPersistence(holder);
    // The saved form is flat, one location after another: 3 locations of 5 templates make 15
    // entries, and 3 locations of 9 object types make 27.
    EXPECT_EQ(holder.objectSpawnIndex.size(), 15u);
    EXPECT_EQ(holder.objectTypeSpawnIndex.size(), 27u);

    // The copy lives in the same runtime, so the pieces compare as pointers: loading brings back
    // references to the same objects, not new ones.
    auto& copy = engine::GameObject::create("Copy").addComponent<InfiniteObjectHistory>();
    copy.init(5);
    ASSERT_TRUE(copy.loadInfiniteObjectPersistence(holder));
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(copy.objectSpawnIndex[l], h.objectSpawnIndex[l]) << l;
        EXPECT_EQ(copy.lastObjectSpawnDistance[l], h.lastObjectSpawnDistance[l]) << l;
        EXPECT_EQ(copy.objectTypeSpawnIndex[l], h.objectTypeSpawnIndex[l]) << l;
        EXPECT_EQ(copy.lastLocalIndex[l], h.lastLocalIndex[l]) << l;
        EXPECT_EQ(copy.latestObjectTypeSpawnDistance[l], h.latestObjectTypeSpawnDistance[l]) << l;
        EXPECT_EQ(copy.topPlatformObjectSpawned[l], h.topPlatformObjectSpawned[l]) << l;
        EXPECT_EQ(copy.bottomPlatformObjectSpawned[l], h.bottomPlatformObjectSpawned[l]) << l;
    }
    EXPECT_EQ(copy.totalDistance, h.totalDistance);
    EXPECT_EQ(copy.objectLocationAngle, h.objectLocationAngle);
    EXPECT_EQ(copy.getPreviousSection(L::Right, true), 2);
    EXPECT_TRUE(copy.hasSpawnedSectionTransition(L::Right, true));

    // Records written for another number of templates are refused, not misread.
    auto& other = engine::GameObject::create("Other").addComponent<InfiniteObjectHistory>();
    other.init(6);
    engine::LogCapture log;
    EXPECT_FALSE(other.loadInfiniteObjectPersistence(holder));
    EXPECT_TRUE(log.contains("written for 5 templates, not 6"));
    EXPECT_EQ(other.getTotalDistance(false), 0) << "the history is left as it was";
    // One angle short: the template count still fits, but a list of the wrong length is refused as
    // well.
    holder.objectLocationAngle.pop_back();
    EXPECT_FALSE(copy.loadInfiniteObjectPersistence(holder));
}

TEST(History, TheResetHangsEverythingUnderOneHolder) {
    Fixture f(3);
    InfiniteObjectHistory& h = *f.h;
    PlatformObject* a = f.platform(L::Center, 0, 10);
    PlatformObject* b = f.platform(L::Center, 1, 10);
    h.resetTurnCount();
    PlatformObject* side = f.platform(L::Left, 2, 10, 270);
    // The newest centre piece, b, becomes the holder. The first piece already hung under it
    // through the chain; the side's piece is added. The records then return to their starting
    // values, while the number of templates stays at 3.
    h.saveObjectsReset();
    EXPECT_EQ(h.getSavedInfiniteObjects(), b);
    EXPECT_EQ(a->getInfiniteObjectParent(), b);
    EXPECT_EQ(side->getInfiniteObjectParent(), b);
    EXPECT_EQ(h.getTopInfiniteObject(L::Center, false), nullptr);
    EXPECT_EQ(h.getTotalDistance(false), 0);
    EXPECT_EQ(h.getObjectSpawnIndex(0), -1);
    EXPECT_EQ(h.objectCount(), 3);
}
