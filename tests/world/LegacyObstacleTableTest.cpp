// The older obstacle table "GD_LevelDesign": how its entries meet platform names, and the shipped
// table saying what the shipped level lays on each platform template.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/Resources.h"
#include "services/Utils/VXJsonHelper.h"
#include "world/LevelDesignSystem/LevelDesign.h"
#include "world/LevelDesignSystem/ObstaclesXMLReader.h"

using namespace worldtest;

// An entry applies to a platform when the entry's name occurs somewhere in the platform's name.
// "Road_" is found in Road_Short and Road_Long, whereas "Road_Long" is found only in the second,
// so that platform collects from both entries.
TEST(LegacyObstacleTable, EntriesApplyToEveryPlatformNameThatHoldsTheirs) {
    DataFolder data;
    data.write(std::string(ObstaclesXMLReader::ResourceName) + ".xml", R"(<LevelDesign>
      <Platform><PlatformName>Road_</PlatformName>
        <Obstacles><Obstacle><ObstacleName>Cones</ObstacleName><HeightLevel>1</HeightLevel></Obstacle></Obstacles>
      </Platform>
      <Platform><PlatformName></PlatformName>
        <Coins><Coin><CoinName>Line5</CoinName><HeightLevel>3</HeightLevel></Coin>
               <Coin><CoinName></CoinName><HeightLevel>2</HeightLevel></Coin></Coins>
      </Platform>
      <Platform><PlatformName>Road_Long</PlatformName>
        <Obstacles><Obstacle><ObstacleName>Train</ObstacleName><HeightLevel>2</HeightLevel></Obstacle></Obstacles>
        <MegaCoins><MegaCoin><MegaCoinName>Mega</MegaCoinName><HeightLevel>3</HeightLevel></MegaCoin></MegaCoins>
      </Platform>
      <Platform><Obstacles><Obstacle><ObstacleName>Lost</ObstacleName></Obstacle></Obstacles></Platform>
    </LevelDesign>)");
    // The runtime is created on the data folder after the table has been written there, and
    // ReadXML then loads it by its resource name.
    engine::Runtime rt(data.settings());
    ObstaclesXMLReader reader;
    reader.ReadXML();
    // ReadXML has to come first, as it fills the list of entries that each of these calls
    // searches. The names passed in are the plain template names.
    for (const char* name : {"Road_Short", "Road_Long", "Bridge"}) reader.ReadObjectsForPlatform(name);
    // An item is the object's name, a # and its height level: Cones at level 1 becomes Cones#1.
    EXPECT_EQ(reader.GetObstaclesList("Road_Short(Clone)"), (std::vector<std::string>{"Cones#1"}));
    EXPECT_EQ(reader.GetObstaclesList("Road_Long(Clone)"), (std::vector<std::string>{"Cones#1", "Train#2"}))
        << "a shared part of a name adds to both, in document order";
    EXPECT_TRUE(reader.GetObstaclesList("Bridge(Clone)").empty())
        << "a platform without a name matches nothing";
    for (const char* copy : {"Road_Short(Clone)", "Road_Long(Clone)", "Bridge(Clone)"})
        EXPECT_EQ(reader.dictCoins.at(copy), (std::vector<std::string>{"Line5#3"}))
            << "an empty name matches all";
    EXPECT_EQ(reader.dictMegaCoins.at("Road_Long(Clone)"), (std::vector<std::string>{"Mega#3"}));
    // Asking for a name that has no list gives an empty list, while at() on the coin maps would
    // throw.
    EXPECT_TRUE(reader.GetObstaclesList("Road_Long").empty()) << "lists are kept under the copies' names";
}

// Builds the same sets twice, once from the level document and once from the older table, and
// compares them per platform template. Both sides use the catalogue's names, so a renamed template
// shows up here too.
TEST(LegacyObstacleTable, TheShippedTableListsWhatTheShippedLevelLaysOnEachPlatform) {
    engine::Runtime rt(shippedData());
    const auto catalogue = WorldTemplates::Current();
    // Keeps the catalogue's order, because the level document refers to templates by their
    // position in it.
    const auto names = [&](ObjectType kind) {
        std::vector<std::string> out;
        for (const engine::Template& t : catalogue->templates[static_cast<int>(kind)])
            out.push_back(t.name());
        return out;
    };
    const std::vector<std::string> platforms = names(ObjectType::Platform),
                                   obstacles = names(ObjectType::Obstacle), coins = names(ObjectType::Coin);
    const auto text = engine::Resources::loadText(std::string(ShippedFolder) + "LevelDesign.txt");
    ASSERT_TRUE(text);
    const auto level = VXJsonHelper::DeserializeExactNames<LevelDesign>(*text);
    ASSERT_TRUE(level);

    // What the level lays on each template, as name#level sets without the levels.
    std::vector<std::set<std::string>> laidObstacles(platforms.size()), laidCoins(platforms.size());
    for (const PlatformData& design : level->platformDatas) {
        // A negative number marks a design that lays no platform, so there is no template to
        // credit and no valid index into the sets.
        if (design.platformObject < 0) continue;
        // An entry is either an obstacle's number or a group's. If a group has that groupIndex,
        // its members take the entry's place: with a group 7 of obstacles 0 and 1, the entry 7
        // counts as those two. Coins have no groups and are looked up directly.
        for (int entry : design.obstacles) {
            std::vector<int> members{entry};
            for (const ObstacleGroupData& g : level->obstacleGroupData)
                if (g.groupIndex == entry) members = g.obstacles;
            for (int m : members) laidObstacles[design.platformObject].insert(obstacles.at(m));
        }
        for (int c : design.coinGroups) laidCoins[design.platformObject].insert(coins.at(c));
    }

    ObstaclesXMLReader reader;
    reader.ReadXML();
    // Stops here if no entries were read; the comparisons below would otherwise report each
    // platform instead of the one cause.
    ASSERT_FALSE(reader.platformNodeList.empty()) << "the shipped table reads";
    // Cuts an item at its last #, so Cones#1 and Cones#2 both become Cones. The level document's
    // sets hold no heights, so the levels are only checked for being there.
    const auto withoutLevels = [](const std::vector<std::string>& items) {
        std::set<std::string> out;
        for (const std::string& item : items) {
            const size_t hash = item.rfind('#');
            EXPECT_NE(hash, std::string::npos) << item;
            EXPECT_NE(item.substr(hash + 1), "") << item << " has a height level";
            out.insert(item.substr(0, hash));
        }
        return out;
    };
    for (size_t i = 0; i < platforms.size(); ++i) {
        reader.ReadObjectsForPlatform(platforms[i]);
        const std::string copy = platforms[i] + "(Clone)";
        // Equality works both ways: an item missing from the table fails, and so does one the
        // level does not lay. For coins, at() also requires that each platform has a list, even an
        // empty one.
        EXPECT_EQ(withoutLevels(reader.GetObstaclesList(copy)), laidObstacles[i]) << platforms[i];
        EXPECT_EQ(withoutLevels(reader.dictCoins.at(copy)), laidCoins[i]) << platforms[i];
    }
}
