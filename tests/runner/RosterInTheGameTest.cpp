// The roster in the main scene and beside its neighbours: the save data across a restart, the
// world's bags, and the older character line's progress turned into tokens.
#include <gtest/gtest.h>

#include "RosterTestSupport.h"
#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "savedata/SaveDataTestSupport.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/PowerUpObject.h"
#include "world/WorldTestSupport.h"

using namespace rostertest;
using engine::Prefs;

namespace {

class RosterInTheMainScene : public savedatatest::SaveDataTest {
protected:
    void LaunchShipped() { Launch(StartupScenes::MAIN, nullptr, std::string(RUNNER_SOURCE_DIR) + "/data"); }
    CharacterManager& roster() {
        CharacterManager* manager = CharacterManager::instance.get();
        if (!manager) ADD_FAILURE() << "no CharacterManager in the main scene";
        return *manager;
    }
};

} // namespace

TEST_F(RosterInTheMainScene, SelectionTokensAndUnlocksOutliveARestart) {
    LaunchShipped();
    EXPECT_EQ(roster().dataManager.get(), &dm()) << "the save data wakes first, on the same object";
    EXPECT_EQ(roster().CharacterInfo.CharacterInfoList.size(), 5u);
    EXPECT_EQ(roster().CurrentSelChar(), CharacterType::CHARACTER_1);
    EXPECT_EQ(roster().GetLinkedPowerup(roster().CurrentSelChar()), PowerUpTypes::CoinMagnet);
    EXPECT_EQ(roster().GetPowerupFrequency(roster().CurrentSelChar()), 1);

    const int needed = roster().GetCharacterData(CharacterType::CHARACTER_2)->ReqCharToken;
    roster().SetCharCollectedTokens(CharacterType::CHARACTER_2, needed);
    roster().SetCharCollectedTokens(CharacterType::CHARACTER_3, 7);
    roster().CurrentSelChar(CharacterType::CHARACTER_2);
    const int left = roster().GetCharacterUnlockAmount(CharacterType::CHARACTER_3);

    Launch(StartupScenes::MAIN, nullptr, std::string(RUNNER_SOURCE_DIR) + "/data");
    EXPECT_EQ(roster().CurrentSelChar(), CharacterType::CHARACTER_2);
    EXPECT_TRUE(roster().IsCharacterUnlocked(CharacterType::CHARACTER_2));
    EXPECT_FALSE(roster().IsCharacterUnlocked(CharacterType::CHARACTER_3));
    EXPECT_EQ(roster().GetCharacterData(CharacterType::CHARACTER_3)->CollectedTokens(), 7);
    EXPECT_EQ(roster().GetCharacterUnlockAmount(CharacterType::CHARACTER_3), left);
    EXPECT_EQ(roster().GetLinkedPowerup(roster().CurrentSelChar()), PowerUpTypes::DoubleCoin);
    EXPECT_EQ(roster().GetPowerupFrequency(roster().CurrentSelChar()), 2);
    EXPECT_FALSE(roster().IsAllCharacterUnlocked());

    for (int t = 3; t < 5; ++t) roster().SetCharacterUnlocked(static_cast<CharacterType>(t));
    EXPECT_FALSE(roster().IsAllCharacterUnlocked());
    roster().SetCharacterUnlocked(CharacterType::CHARACTER_3);
    EXPECT_TRUE(roster().IsAllCharacterUnlocked());

    // Killed before a commit point: the unlocks made since the last one are lost, nothing else.
    Kill();
    LaunchShipped();
    EXPECT_FALSE(roster().IsAllCharacterUnlocked());
    EXPECT_EQ(roster().CurrentSelChar(), CharacterType::CHARACTER_2);
}

TEST_F(RosterTest, TheWorldsBagsFollowTheSelectedCharacterAndTheLastUnlock) {
    Ship(fiveCharacters());
    Start();
    worldtest::install(worldtest::smallCatalogue());
    CharacterManager& roster = AddRoster();
    roster.CurrentSelChar(CharacterType::CHARACTER_4);
    InfiniteObjectManager& world = engine::GameObject::create("World").addComponent<InfiniteObjectManager>();
    rt->step(0.1);
    // Every power-up once, then the linked one as many times again as the character's frequency.
    EXPECT_EQ(world.powerUpsIndices.collection.size(), world.powerUps.size() + 3);
    ASSERT_EQ(world.collectibles.size(), 3u);
    EXPECT_EQ(world.collectibleIndices.collection.size(), 3u) << "the character token is still laid";

    for (int t = 1; t < 4; ++t) roster.SetCharacterUnlocked(static_cast<CharacterType>(t));
    EXPECT_EQ(world.collectibleIndices.collection.size(), 3u);
    roster.SetCharCollectedTokens(CharacterType::CHARACTER_5, 40);
    ASSERT_EQ(world.collectibleIndices.collection.size(), 2u) << "the last unlock takes the token out";
    for (int index : world.collectibleIndices.collection)
        EXPECT_NE(world.collectibles[static_cast<size_t>(index)]->powerUpType, PowerUpTypes::Cap);
}

TEST_F(RosterTest, TheOlderLinesAddOnsBecomeTokensOfTheRoster) {
    Ship(rosterFile({{0}, {1, 50, 2, 5000, 1}, {2, 35, 2, 5000, 1}, {3, 70, 2, 9000, 1}, {4, 8, 3, 100, 1}}));
    Start();
    // Warrior 7 + 6, mighty 4, the older hero 9 (not a variant); nothing for the supreme.
    Prefs::setString("CharacterAdonsCollectionList",
                     R"([{"m_Character":1,"m_adons":1,"count":7},{"m_Character":1,"m_adons":4,"count":6},)"
                     R"({"m_Character":2,"m_adons":2,"count":4},{"m_Character":0,"m_adons":3,"count":9}])");
    engine::GameObject& scene = engine::GameObject::create("DataManager");
    DataManager& data = scene.addComponent<DataManager>();
    CharacterManager& roster = scene.addComponent<CharacterManager>();
    rt->step(0.1);
    roster.RetainItemProgression();
    EXPECT_EQ(roster.GetCharacterData(CharacterType::CHARACTER_2)->CollectedTokens(), 19)
        << "50 / 35 x 13, up";
    EXPECT_EQ(roster.GetCharacterData(CharacterType::CHARACTER_3)->CollectedTokens(), 4);
    EXPECT_EQ(roster.GetCharacterData(CharacterType::CHARACTER_4)->CollectedTokens(), 0);
    EXPECT_EQ(Prefs::getInt("CHARACTER_4_TOKEN_CNT", -1), 0);
    EXPECT_EQ(data.CharacterAdonsCollectionList.size(), 4u);
    EXPECT_TRUE(data.ItemDataPreserved());

    // A damaged saved list counts nothing and stays as it was.
    Prefs::setString("CharacterAdonsCollectionList", R"([{"m_Character":1,"m_adons":1,"count":"7"}])");
    engine::LogCapture log;
    roster.RetainItemProgression();
    EXPECT_EQ(roster.GetCharacterData(CharacterType::CHARACTER_2)->CollectedTokens(), 19);
    EXPECT_TRUE(log.contains("is not the list it should be")) << log.text();
    EXPECT_EQ(Prefs::getString("CharacterAdonsCollectionList"),
              R"([{"m_Character":1,"m_adons":1,"count":"7"}])");

    // Characters owned in the older line are unlocked; its heroine leaves the roster unless owned.
    data.purchaseCharacter(2);
    roster.RetainOldCharacterData();
    EXPECT_TRUE(roster.IsCharacterUnlocked(CharacterType::CHARACTER_3));
    EXPECT_FALSE(roster.IsCharacterUnlocked(CharacterType::CHARACTER_4));
    EXPECT_EQ(roster.GetCharacterData(CharacterType::CHARACTER_5), nullptr);
    EXPECT_EQ(roster.CharacterInfo.CharacterInfoList.size(), 4u);

    Start();
    engine::GameObject& again = engine::GameObject::create("DataManager");
    again.addComponent<DataManager>().purchaseCharacter(4);
    CharacterManager& kept = again.addComponent<CharacterManager>();
    kept.RetainOldCharacterData();
    EXPECT_TRUE(kept.IsCharacterUnlocked(CharacterType::CHARACTER_5));
    EXPECT_EQ(kept.CharacterInfo.CharacterInfoList.size(), 5u);
}
