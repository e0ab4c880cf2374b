// The template registry and its ring pools.
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "world/InfiniteGenerator/AppearanceRules.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/ObjectSpawnData.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/PowerUpObject.h"

using namespace worldtest;

namespace {

// A small registry with its pools, ready without stepping a frame. The catalogue is installed
// before the manager's init, and the history and generator are already on the same object by then.
// A test can pass its own catalogue to change the templates.
struct World {
    engine::Runtime rt;
    InfiniteObjectManager* manager = nullptr;
    InfiniteObjectGenerator* generator = nullptr;
    explicit World(const json& catalogue = smallCatalogue()) {
        install(catalogue);
        engine::GameObject& root = engine::GameObject::create("World");
        root.addComponent<InfiniteObjectHistory>();
        generator = &root.addComponent<InfiniteObjectGenerator>();
        // Only its list of collidables takes part: its start would lay a track.
        generator->setEnabled(false);
        manager = &root.addComponent<InfiniteObjectManager>();
        // Called by hand so that templates can be requested at once. The start step still runs on
        // the first rt.step and rebuilds the bags.
        manager->init();
    }
};

} // namespace

// Follows one pool through four requests. A request looks only at the copy under the cursor: if
// that one is free it is returned, otherwise a new copy is inserted there. Either way the cursor
// then moves on one place and wraps at the end.
TEST(Pools, ACopyIsMadeOnlyWhenTheOneUnderTheCursorIsInUse) {
    World w;
    InfiniteObjectManager& m = *w.manager;
    // Pools and cursors are keyed by the index across all kinds, while requests use the index
    // within a kind.
    const int index = m.localIndexToObjectIndex(1, ObjectType::Obstacle);

    InfiniteObject* first = m.objectFromPool(1, ObjectType::Obstacle);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name(), "Hurdle(Clone)");
    EXPECT_EQ(first->getLocalIndex(), 1);
    EXPECT_EQ(first->getObjectType(), ObjectType::Obstacle);
    EXPECT_EQ(first->transform().parent(), &m.obstacleParent->transform());
    EXPECT_EQ(m.objectsPool[index].size(), 1u);
    // With one copy in the pool, the cursor moves from 0 to 1 and wraps back to 0.
    EXPECT_EQ(m.objectPoolIndex[index], 0);

    InfiniteObject* second = m.objectFromPool(1, ObjectType::Obstacle);
    EXPECT_NE(second, first) << "the first copy is still in use";
    EXPECT_EQ(m.objectsPool[index].size(), 2u);
    // The pool is now second, first, and the cursor has moved to 1, where first stands.
    EXPECT_EQ(m.objectsPool[index][0].get(), second) << "inserted at the cursor";
    EXPECT_EQ(m.objectPoolIndex[index], 1);

    // Nothing here activates a copy, yet a new one counts as in use until it is deactivated.
    first->deactivate();
    const engine::Vector3 left{3, 0, 9};
    first->transform().setPosition(left);
    EXPECT_EQ(m.objectFromPool(1, ObjectType::Obstacle), first) << "a free copy comes back";
    EXPECT_EQ(first->transform().position(), left) << "as it was left: the caller places it";
    EXPECT_FALSE(first->isActive()) << "and activates it";
    // From 1 the cursor wraps to 0 in a pool of two. That is where second stands, still in use, so
    // the next request makes a third copy.
    EXPECT_EQ(m.objectPoolIndex[index], 0);
    EXPECT_NE(m.objectFromPool(1, ObjectType::Obstacle), first) << "the cursor moved on; second is in use";
    EXPECT_EQ(m.objectsPool[index].size(), 3u);

    // Four requests made three copies. A copy is listed when it is made, and reusing it does not
    // list it again.
    EXPECT_EQ(w.generator->collidableList.size(), 3u) << "every collidable copy is listed";
    EXPECT_EQ(m.objectFromPool(7, ObjectType::Obstacle), nullptr);
}

TEST(Pools, ARecycledPlatformIsReported) {
    World w;
    InfiniteObjectManager& m = *w.manager;
    InfiniteObject* road = m.objectFromPool(0, ObjectType::Platform);
    // The flag is static and outlives any one World, so a request that makes a new copy has to
    // clear it.
    EXPECT_FALSE(InfiniteObjectManager::m_PlatformFromPool);
    road->deactivate();
    EXPECT_EQ(m.objectFromPool(0, ObjectType::Platform), road);
    EXPECT_TRUE(InfiniteObjectManager::m_PlatformFromPool);
    // The flag describes the latest request only: asking for another kind resets it, so it must be
    // read straight after the platform request.
    m.objectFromPool(0, ObjectType::Obstacle);
    EXPECT_FALSE(InfiniteObjectManager::m_PlatformFromPool);
    EXPECT_TRUE(w.generator->collidableList.size() == 1u) << "platforms are not collidables";
}

// After two requests the pool is b, a with the cursor at 1. Removing a leaves one entry and a
// cursor past its end, so the cursor has to come back into range before the next request.
TEST(Pools, ADestroyedCopyLeavesItsPool) {
    World w;
    InfiniteObjectManager& m = *w.manager;
    const int index = m.localIndexToObjectIndex(0, ObjectType::Coin);
    InfiniteObject* a = m.objectFromPool(0, ObjectType::Coin);
    InfiniteObject* b = m.objectFromPool(0, ObjectType::Coin);
    a->deactivate();
    b->deactivate();
    ASSERT_EQ(m.objectsPool[index].size(), 2u);
    a->gameObject().destroy();
    // The destruction is carried through by stepping a frame, and the pool is checked only after
    // that.
    w.rt.step(1.0 / 60);
    ASSERT_EQ(m.objectsPool[index].size(), 1u);
    for (int i = 0; i < 3; ++i) {
        InfiniteObject* next = m.objectFromPool(0, ObjectType::Coin);
        ASSERT_TRUE(next);
        EXPECT_EQ(next, b) << "the destroyed copy is never handed out";
        next->deactivate();
    }
}

TEST(Pools, ObjectIndicesNumberTheKindsInTheirOwnOrder) {
    World w;
    const InfiniteObjectManager& m = *w.manager;
    // 2 platforms, 1 scenery piece, 5 obstacles, 2 coin groups, 1 power-up, 3 collectibles.
    EXPECT_EQ(m.getTotalObjectCount(), 14);
    // Each kind starts where the previous ones end: 2 + 1 + 5 gives 8 for coins, 2 more give 10
    // for power-ups, and 1 more gives 11 for collectibles.
    EXPECT_EQ(m.localIndexToObjectIndex(0, ObjectType::Coin), 8);
    EXPECT_EQ(m.localIndexToObjectIndex(0, ObjectType::PowerUp), 10) << "coins come before power-ups";
    EXPECT_EQ(m.localIndexToObjectIndex(2, ObjectType::Collectible), 13);
    // Last is not a kind with templates, so it yields -1 rather than the total.
    EXPECT_EQ(m.localIndexToObjectIndex(0, ObjectType::Last), -1);
    EXPECT_EQ(m.objectIndexToLocalIndex(13, ObjectType::Collectible), 2);
    EXPECT_EQ(m.objectIndexToObject(10)->gameObject().name(), "Magnet");
    // Valid indices run from 0 to 13, so 14 is the first one past the end.
    EXPECT_EQ(m.objectIndexToObject(14), nullptr);
    EXPECT_EQ(m.localIndexToInfiniteObject(1, ObjectType::Platform)->gameObject().name(), "Road_B");
}

TEST(Pools, MysteryBoxCopiesAreCounted) {
    World w;
    InfiniteObjectManager& m = *w.manager;
    // The cap needs two collected boxes as well; with no save data, none are collected.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.objectFromPool(1, ObjectType::Collectible)->gameObject().name(), "SafeBox(Clone)");
    // The counter goes up with each copy made, and it passes two freely while the collected half
    // of the condition is unmet.
    EXPECT_EQ(m.mysterybox_SpawnCount, 3);
    m.objectFromPool(0, ObjectType::Collectible);
    EXPECT_EQ(m.mysterybox_SpawnCount, 3) << "only mystery boxes count";
}

TEST(Pools, TwoCollectedAndTwoMadeMysteryBoxesGiveTheFirstCollectibleInstead) {
    World w;
    // The data manager appears after the manager's init, so the collected number has to be looked
    // up when a box is requested.
    DataManager& data = engine::GameObject::create("DataManager").addComponent<DataManager>();
    data.SetNumOfMysteryBoxCollected(2);
    InfiniteObjectManager& m = *w.manager;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(m.objectFromPool(1, ObjectType::Collectible)->gameObject().name(), "SafeBox(Clone)");
    InfiniteObject* third = m.objectFromPool(1, ObjectType::Collectible);
    ASSERT_TRUE(third);
    EXPECT_NE(third->gameObject().name(), "SafeBox(Clone)");
    // The request was for local index 1; the substitute is a real copy of template 0, and the box
    // counter stays at 2.
    EXPECT_EQ(third->getLocalIndex(), 0);
    EXPECT_EQ(m.mysterybox_SpawnCount, 2);
}

TEST(Pools, SizesComeFromTheTemplates) {
    json c = smallCatalogue();
    c["templates"]["Platform"].push_back(platform("Road_Up", 40, 1, 4));
    c["templates"]["Platform"].push_back(platform("Road_Sized", 40));
    // The override goes on the platform just added, and has to be set before World installs the
    // catalogue.
    c["templates"]["Platform"].back()["components"][0]["overrideSize"] = {9, 1, 12};
    World w(c);
    std::vector<engine::Vector3> platforms, scenes;
    float largest = 0;
    w.manager->getObjectSizes(platforms, scenes, largest);
    ASSERT_EQ(platforms.size(), 4u);
    EXPECT_NEAR(platforms[0].z, 20, 1e-4);
    EXPECT_EQ(platforms[0].y, 0) << "flat";
    EXPECT_NEAR(platforms[1].y, -3, 1e-4) << "a down slope has a negative rise";
    EXPECT_NEAR(platforms[2].y, 4, 1e-4);
    EXPECT_EQ(platforms[3], engine::Vector3(9, 1, 12)) << "an override is taken as authored";
    EXPECT_NEAR(scenes[0].z, 20, 1e-4);
    // Equals the length of the one scenery piece.
    EXPECT_NEAR(largest, 20, 1e-4);
}

TEST(Pools, PowerUpAndCollectibleBags) {
    json c = smallCatalogue();
    // The second argument gives the power-up's type, which need not match its place in the list:
    // Speed has 3 but stands at place 2.
    c["templates"]["PowerUp"] = json::array({pickup("Magnet", 1), pickup("Doubler", 0), pickup("Speed", 3),
                                             pickup("Shield", 2), pickup("JetPack", 11)});
    World w(c);
    InfiniteObjectManager& m = *w.manager;
    m.SetPowerupFrequency(PowerUpTypes::SpeedIncrease, 3);
    // The bag starts with one entry for each of the five templates, and the frequency adds three:
    // 5 + 3 = 8.
    ASSERT_EQ(m.powerUpsIndices.collection.size(), 8u);
    // The bag holds local indices, not types. Speed is at index 2 and appears 1 + 3 = 4 times.
    EXPECT_EQ(std::count(m.powerUpsIndices.collection.begin(), m.powerUpsIndices.collection.end(), 2), 4);
    m.RemoveCapFromCollectables();
    EXPECT_EQ(m.collectibleIndices.collection, (std::vector<int>{0, 1})) << "the character token is left out";
    // The start step builds both bags afresh, so the extra Speed entries and the removed token are
    // both undone. Changes meant to last have to be made after it.
    w.rt.step(1.0 / 60);
    EXPECT_EQ(m.powerUpsIndices.collection.size(), 5u) << "the start step builds the bags";
    EXPECT_EQ(m.collectibleIndices.collection.size(), 3u);
}

TEST(Pools, AMadeCopyOutsideItsKindIsRefusedAndCountsNothing) {
    World w;
    InfiniteObjectManager& m = *w.manager;
    engine::LogCapture log;
    // One power-up template: index 6 would be the mystery-box request, and names no template here.
    EXPECT_EQ(m.SpawnInfiniteObject(6, ObjectType::PowerUp), nullptr);
    // Power-ups start at object index 10, so local index 1 would land on 11, the first
    // collectible. The range has to be checked within the kind, since the combined index alone
    // looks valid.
    EXPECT_EQ(m.SpawnInfiniteObject(1, ObjectType::PowerUp), nullptr);
    EXPECT_EQ(m.mysterybox_SpawnCount, 0);
    for (const auto& pool : m.objectsPool) EXPECT_TRUE(pool.empty()) << "no other kind's pool gains a copy";
    EXPECT_TRUE(log.contains("no template 6 of kind PowerUp")) << log.text();

    // A valid request adds the copy to its own pool but leaves it inactive.
    InfiniteObject* magnet = m.SpawnInfiniteObject(0, ObjectType::PowerUp);
    ASSERT_TRUE(magnet);
    EXPECT_FALSE(magnet->isActive());
    EXPECT_EQ(m.objectsPool[m.localIndexToObjectIndex(0, ObjectType::PowerUp)].size(), 1u);
}

TEST(Pools, APowerUpRuleAsksAboutItsOwnersType) {
    json c = smallCatalogue();
    c["templates"]["PowerUp"] = json::array({pickup("Magnet", 1), pickup("Doubler", 0)});
    World w(c);
    DataManager& data = engine::GameObject::create("DataManager").addComponent<DataManager>();
    // The rules are read only after the start step has run.
    w.rt.step(1.0 / 60);
    auto rule = [&](int i) {
        return w.manager->powerUps[i]->gameObject().getComponent<PowerUpAppearanceRules>();
    };
    ASSERT_TRUE(rule(0) && rule(1));
    EXPECT_EQ(rule(0)->powerUpType, PowerUpTypes::CoinMagnet);
    EXPECT_EQ(rule(1)->powerUpType, PowerUpTypes::DoubleCoin);
    // The same spawn data serves all three questions, so only the purchase can change an answer.
    ObjectSpawnData anywhere;
    anywhere.slotPositions = 7;
    EXPECT_FALSE(rule(0)->canSpawnObject(0, anywhere)) << "a power-up never bought is not laid";
    // One upgrade lifts the magnet from never bought, which is enough for its rule to allow it.
    // The doubler has had none and stays refused.
    data.upgradePowerUp(PowerUpTypes::CoinMagnet);
    EXPECT_TRUE(rule(0)->canSpawnObject(0, anywhere));
    EXPECT_FALSE(rule(1)->canSpawnObject(0, anywhere)) << "the doubler's level is its own";
}
