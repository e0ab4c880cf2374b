// The platform configurator's preview and the organiser's lists of templates.
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/InfiniteObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"
#include "world/LevelDesignSystem/Organiser.h"
#include "world/LevelDesignSystem/PlatformConfigurator.h"

using namespace worldtest;

namespace {

// Builds a stage with the shipped templates and a configurator wired to its five holders. The
// runtime is the first member, so it exists before the constructor creates any object and is
// destroyed after the other members.
struct Preview {
    engine::Runtime rt{shippedData()};
    InfiniteObjectManager* manager = nullptr;
    PlatformConfigurator* configurator = nullptr;
    // The order is fixed by the name list in the constructor: 0 obstacles, 1 coin groups, 2
    // spawnables, 3 scene, 4 platform. The tests pass these numbers to under().
    std::vector<engine::GameObject*> holders;

    Preview() {
        manager = &engine::GameObject::create("InfiniteObjectManager").addComponent<InfiniteObjectManager>();
        engine::GameObject::create("LevelDesignHelper").addComponent<LevelDesignHelper>();
        engine::GameObject& o = engine::GameObject::create("PlatformConfigurator");
        for (const char* name : {"Obstacles", "CoinGroups", "Spawnables", "Scene", "Platform"}) {
            holders.push_back(&engine::GameObject::create(name));
            holders.back()->transform().setParent(&o.transform(), false);
        }
        configurator = &o.addComponent<PlatformConfigurator>();
        configurator->obstaclesHolder = holders[0];
        configurator->coinGroupHolder = holders[1];
        configurator->spawnableHolder = holders[2];
        configurator->sceneHolder = holders[3];
        configurator->platformHolder = holders[4];
    }
    // Names come back in child order, so a comparison checks the order of spawning as well as what
    // was spawned.
    std::vector<std::string> under(size_t holder) const {
        std::vector<std::string> out;
        const engine::Transform& t = holders[holder]->transform();
        for (size_t i = 0; i < t.childCount(); ++i) out.push_back(t.getChild(i)->gameObject().name());
        return out;
    }
};

} // namespace

TEST(PlatformConfigurator, ShowsADesignUnderItsHoldersAndClearsThem) {
    Preview p;
    PlatformSOData& d = p.configurator->platformData;
    d.platformObject = 2;
    // An entry of -1 is an unset slot: it is logged and skipped. The number in the log message is
    // the place in this list, here 1, not a template index.
    d.obstacles = {0, -1, 4};
    // Positions pair with obstacles by place. Skipping slot 1 must not shift them, so the second
    // child shown is obstacle 4 at z -10.
    d.obstaclePositions = {{-2.5f, 0, 3}, {0, 0, 0}, {2.5f, 0, -10}};
    d.coinGroups = {-1, 3};
    d.coinGroupPositions = {{0, 0, 0}, {0, 0, 12}};
    // Spawnables have positions but no index list here; the preview stands a coin magnet at the
    // one given.
    d.spawnablePositions = {{0, 1.1f, 20}};
    p.configurator->sceneIndex = 5;
    engine::LogCapture log;
    p.configurator->SpawnToShow();
    EXPECT_TRUE(log.contains("Obstacle Index 1 is not Set"));
    EXPECT_TRUE(log.contains("CoinGroup Index 0 is not Set"));
    EXPECT_EQ(p.under(0), (std::vector<std::string>{"Barrier_Low(Clone)", "Train_Long(Clone)"}));
    EXPECT_EQ(p.holders[0]->transform().getChild(1)->localPosition(), (engine::Vector3{2.5f, 0, -10}));
    EXPECT_EQ(p.under(1), (std::vector<std::string>{"CoinGroupFull_Arc(Clone)"}));
    EXPECT_EQ(p.holders[1]->transform().getChild(0)->localPosition(), (engine::Vector3{0, 0, 12}));
    EXPECT_EQ(p.under(2), (std::vector<std::string>{"PowerUp_CoinMagnet(Clone)"}));
    EXPECT_EQ(p.under(3), (std::vector<std::string>{"Scene_Street_Long(Clone)"}));
    EXPECT_EQ(p.under(4), (std::vector<std::string>{"Road_Long(Clone)"}));

    // Showing adds to what is already there: 2 + 2 obstacles and 1 + 1 platforms. A caller wanting
    // a fresh view has to call ClearSpawn first.
    p.configurator->SpawnToShow();
    EXPECT_EQ(p.under(0).size(), 4u) << "shown twice without clearing in between";
    EXPECT_EQ(p.under(4).size(), 2u);

    // The holders stay where the configurator stands.
    p.holders[2]->transform().setLocalPosition({1, 2, 3});
    p.rt.step(1.0 / 60);
    EXPECT_EQ(p.holders[2]->transform().localPosition(), engine::Vector3::zero());

    // Taken before the clear, because afterwards the holder no longer lists it. No frame is
    // stepped before the last check, so the object must already be inactive when ClearSpawn
    // returns.
    engine::GameObject* shown = &p.holders[0]->transform().getChild(0)->gameObject();
    ASSERT_TRUE(shown);
    p.configurator->ClearSpawn();
    for (size_t h = 0; h < p.holders.size(); ++h) EXPECT_TRUE(p.under(h).empty()) << h;
    EXPECT_FALSE(shown->activeSelf()) << "gone from view at once";
}

TEST(Organiser, ListsTheTemplatesOfTheKindItIsSetTo) {
    Preview p;
    auto& level = *LevelDesignHelper::instance;
    auto& organiser = engine::GameObject::create("Organiser").addComponent<Organiser>();
    organiser.levelDesign = &level;
    // Last stands for no kind chosen yet.
    EXPECT_EQ(organiser.OrganiserType(), ObjectType::Last);

    // Setting a new kind fills three parallel lists: entry i of each describes template i of that
    // kind.
    organiser.OrganiserType(ObjectType::Obstacle);
    ASSERT_EQ(organiser.organiserList.size(), 16u);
    EXPECT_EQ(organiser.organiserList[2]->name(), "Barrier_Wall");
    EXPECT_EQ(organiser.indexList.front(), 0);
    EXPECT_EQ(organiser.indexList.back(), 15);
    ASSERT_EQ(organiser.cacheList.size(), 16u);
    EXPECT_EQ(organiser.cacheList[2].get(), p.manager->localIndexToInfiniteObject(2, ObjectType::Obstacle));

    // The shortened list is a marker: a rebuild would bring it back to 16 entries.
    organiser.organiserList.pop_back();
    organiser.OrganiserType(ObjectType::Obstacle);
    EXPECT_EQ(organiser.organiserList.size(), 15u) << "setting the kind it has changes nothing";

    organiser.OrganiserType(ObjectType::Platform);
    ASSERT_EQ(organiser.organiserList.size(), 10u);
    EXPECT_EQ(organiser.organiserList[0]->name(), "Road_Short");

    // A new order: each template's old and new place, and how often the level names it.
    std::vector<int> order(10);
    // A full reversal: the row at new place n holds the template from old place 9 - n. Row 0 is
    // therefore old template 9, and row 8 is old template 1.
    for (int i = 0; i < 10; ++i) order[i] = 9 - i;
    const auto plan = organiser.Plan(order);
    ASSERT_TRUE(plan);
    EXPECT_EQ((*plan)[0].name, "Road_Arena");
    EXPECT_EQ((*plan)[0].olderIndex, 9);
    EXPECT_EQ((*plan)[0].newerIndex, 0);
    int straight = 0;
    // Counts the designs that name platform 1, each match adding one, to give an independent
    // figure for the plan's count.
    for (const PlatformData& design : level.levelDesign.platformDatas) straight += design.platformObject == 1;
    EXPECT_EQ((*plan)[8].name, "Road_Straight");
    EXPECT_EQ((*plan)[8].count, straight);
    EXPECT_FALSE(organiser.Plan({0, 1, 2})) << "not every template";
    // The order now reads 0, 8, 7 and so on down to 0. The length is still right, but 0 appears
    // twice and 9 is missing, so a length check alone would not reject it.
    order[0] = 0;
    EXPECT_FALSE(organiser.Plan(order)) << "one template twice";

    const auto copy = Organiser::DeepCopy((*plan)[8]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "Road_Straight");
    EXPECT_EQ(copy->count, straight);
}
