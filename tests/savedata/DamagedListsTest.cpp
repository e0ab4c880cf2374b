// Saved JSON lists that do not read back are logged, treated as missing and rebuilt; the main scene
// starts as usual.
#include <string>

#include <nlohmann/json.hpp>

#include "SaveDataTestSupport.h"

using engine::Prefs;
using savedatatest::SaveDataTest;
using AddOn = Add_On_Rewards::eAddOns;

// Puts broken or unusual JSON texts into the saved lists and checks how the next launch reads
// them. The damaged text has to be named in the log, kept under the key with ".damaged" added, and
// replaced by a list built from other data: the data asset for milestones, the next milestone
// index for cleared ones. An add-on list has no such source, so it reads empty until an add-on is
// saved. A damaged text must be committed before the relaunch, because the new launch reads the
// disk.
class DamagedLists : public SaveDataTest {
protected:
    // Writes the texts into the store of a finished launch, then launches again.
    void RelaunchWith(const std::string& key, const std::string& text) {
        Launch();
        Prefs::setString(key, text);
        dm().Commit();
        Launch();
    }
    engine::LogCapture log;
};

TEST_F(DamagedLists, TheMilestoneTableIsRebuiltFromTheDataAsset) {
    // Each text fails in its own way: broken syntax, no text, an object where a list belongs,
    // numbers where objects belong, a word for a number. The last one has matching brackets, so it
    // is its depth of 100000 that a reader has to survive.
    const std::string texts[] = {"{not json", "", "{\"milestone\":5}", "[1,2]", "[{\"milestone\":\"far\"}]",
                                 "[{\"milestone\":5,\"m_character\":9}]",
                                 // Nested far deeper than any list of ours.
                                 std::string(100000, '[') + std::string(100000, ']')};
    for (const std::string& text : texts) {
        // Without the clear, a message about the previous text would satisfy the check for this
        // one.
        log.clear();
        RelaunchWith("MileStoneData", text);
        const std::string shown = text.substr(0, 40);
        EXPECT_TRUE(log.contains("MileStoneData")) << shown;
        const auto rebuilt = nlohmann::json::parse(Prefs::getString("MileStoneData"));
        EXPECT_EQ(rebuilt.size(), dm().m_datahandler->m_Add_on_reward.size()) << shown;
        EXPECT_EQ(dm().m_mileStone_AdonsDataList.size(), rebuilt.size()) << shown;
        // Compared inside EXPECT_TRUE so that a failure does not print 200000 brackets.
        EXPECT_TRUE(Prefs::getString("MileStoneData.damaged") == text) << "the damaged text is kept aside";
        EXPECT_EQ(dm().getCharacterCost(0), -1) << "the start step ran";
    }
}

TEST_F(DamagedLists, ASavedMilestoneTableIsKeptAsItIs) {
    RelaunchWith("MileStoneData", "[{\"milestone\":30,\"IsClaimed\":true,\"m_character\":3,\"m_adons\":6}]");
    ASSERT_EQ(dm().m_mileStone_AdonsDataList.size(), 1u);
    const auto& m = dm().m_mileStone_AdonsDataList[0];
    EXPECT_EQ(m.milestone, 30);
    EXPECT_TRUE(m.IsClaimed);
    EXPECT_EQ(m.m_character, CharacterData::eCharacter::SOLVANI_MIGHTY);
    EXPECT_EQ(m.m_adons, AddOn::CHEST_PIECE);
    // A list that reads back leaves no copy aside, and its single row is not filled up from the
    // data asset.
    EXPECT_FALSE(Prefs::hasKey("MileStoneData.damaged"));
}

TEST_F(DamagedLists, TheClearedListIsRebuiltFromTheNextMilestone) {
    Launch();
    Prefs::setInt("LastMileStone", 3);
    // The text stops after a comma, so even its readable first row is not used. With 3 as the next
    // milestone, indexes 0, 1 and 2 are rebuilt as cleared.
    Prefs::setString("TotalMilestoneCleared", "[{\"milestoneindex\":0},");
    dm().Commit();
    Launch();
    EXPECT_TRUE(log.contains("TotalMilestoneCleared"));
    EXPECT_EQ(Prefs::getString("TotalMilestoneCleared"),
              "[{\"milestoneindex\":0},{\"milestoneindex\":1},{\"milestoneindex\":2}]");
    EXPECT_EQ(dm().m_TotalMileStoneClearedList.size(), 3u);
    EXPECT_EQ(dm().milestoneIndex, 3);
}

TEST_F(DamagedLists, ADamagedNextMilestoneRebuildsNoMoreThanTheTableHolds) {
    Launch();
    const size_t milestones = dm().m_datahandler->m_Add_on_reward.size();
    // Rebuilding one row for each index below this number would make two billion rows; the table
    // size has to be the limit.
    Prefs::setInt("LastMileStone", 2000000000);
    Prefs::deleteKey("TotalMilestoneCleared");
    dm().Commit();
    Launch();
    EXPECT_EQ(dm().m_TotalMileStoneClearedList.size(), milestones);
    dm().UpdateMilestone(1e9f);
    EXPECT_EQ(dm().m_TotalMileStoneClearedList.size(), milestones)
        << "past the last milestone nothing passes";
}

TEST_F(DamagedLists, ADamagedAddOnListReadsEmptyUntilTheNextAddOnRebuildsIt) {
    // One bad element spoils the whole list: the valid 1 in front of it is not kept either.
    RelaunchWith("SOLVANI_MIGHTYadons", "[1, \"crown\"]");
    DataManager& d = dm();
    EXPECT_TRUE(d.GetadonsCollection("SOLVANI_MIGHTYadons").empty());
    EXPECT_FALSE(d.HasCharacterAdons("SOLVANI_MIGHTY", AddOn::CROWN));
    EXPECT_EQ(d.GetExtraRewardInfo(LittleSolvaniManager::Character::SOLVANI_MIGHTY,
                                   PowerUpDataManager::eRewardType::SPEEDBOOST),
              0);
    EXPECT_TRUE(log.contains("SOLVANI_MIGHTYadons"));

    d.SaveCollectedAdons("SOLVANI_MIGHTY", AddOn::BOOTS);
    // BOOTS is stored as 4. The new list starts from nothing, so the 1 of the damaged text lives
    // on only in the copy kept aside.
    EXPECT_EQ(Prefs::getString("SOLVANI_MIGHTYadons"), "[4]");
    EXPECT_EQ(Prefs::getString("SOLVANI_MIGHTYadons.damaged"), "[1, \"crown\"]");
    EXPECT_TRUE(d.GetadonsCollection("SOLVANI_MIGHTYadons") == std::vector<AddOn>{AddOn::BOOTS});

    // A value out of the add-on range is as damaged as text that is not JSON.
    Prefs::setString("SOLVANI_SUPREMEadons", "[9]");
    EXPECT_TRUE(d.GetadonsCollection("SOLVANI_SUPREMEadons").empty());
}
