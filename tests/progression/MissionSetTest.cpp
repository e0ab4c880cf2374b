// The mission sets over the shipped catalogue: the first start, completions, the end of a set, a
// restart from the save, the one-time migration and what a damaged save falls back to.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "progression/LevelUpManager.h"
#include "progression/MissionManager.h"
#include "support/ShippedData.h"

namespace {

using engine::Prefs;

// Runs the managers over a save folder on disk, which outlives the runtime, so a test can end one
// session and begin another on the same save. The data and missions pointers refer to components
// of the current runtime: they are good from one launch until the runtime is reset, and each
// launch sets them again.
class MissionSets : public ::testing::Test {
protected:
    std::filesystem::path folder;
    std::unique_ptr<engine::Runtime> rt;
    DataManager* data = nullptr;
    MissionManager* missions = nullptr;

    void SetUp() override {
        // The process id and the test name give each test its own folder, so tests running side by
        // side do not share a save. Anything left there by an earlier run is removed first, which
        // makes the first launch a fresh install.
        folder = std::filesystem::temp_directory_path() /
                 ("missionsets_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // This flag is static and so outlives the runtime. It is cleared before and after each
        // test to keep one test's finished set from showing in the next.
        MissionManager::LoadMissionCompletePanel = false;
    }
    void TearDown() override {
        // The runtime goes first, because its save folder is what the next line deletes.
        rt.reset();
        std::filesystem::remove_all(folder);
        MissionManager::LoadMissionCompletePanel = false;
    }

    // A runtime over the save folder; `before` writes into the save ahead of the first frame.
    template <class Before> void launch(Before before) {
        engine::RuntimeSettings settings;
        settings.saveFolder = folder.string();
        rt = std::make_unique<engine::Runtime>(testsupport::shippedSettings(settings));
        // The save can be written only once the runtime exists, and it has to be written before
        // the managers are created and the first frame runs, because they take their state from
        // it.
        before();
        data = &engine::GameObject::create("DataManager").addComponent<DataManager>();
        missions = &engine::GameObject::create("MissionManager").addComponent<MissionManager>();
        // The cap is set before the first frame. With 51 the last level at which missions are
        // tested is 49.
        missions->maxLevel = 51;
        engine::GameObject::create("LevelUpManager").addComponent<LevelUpManager>();
        // One frame is enough for the managers to load the save and choose the active set, so
        // tests can look at the result directly after launch.
        rt->step(1.0 / 60);
    }
    void launch() {
        launch([] {});
    }
    void restart() {
        // The old runtime must be gone before the new one is built. Assigning the new one over it
        // in launch would construct the second while the first still existed.
        rt.reset();
        launch();
    }

    // Goes through the manager's pointer at each call. When a set ends, the manager points to
    // another array, so a reference taken before that still names the finished set.
    MissionManager::MissionSet& active() { return *missions->activeMissions; }
    // The catalogue's mission of that set and difficulty.
    std::shared_ptr<Mission> catalogued(int set, MissionDifficulty difficulty) const {
        for (const auto& m : missions->missions)
            if (m && m->missionType == set && m->difficulty == difficulty) return m;
        // Null means that the catalogue holds no mission of that set and difficulty, as for set
        // 99.
        return nullptr;
    }
    void expectSet(int set) {
        // The slot number is also the difficulty: 0 is Easy, 1 Standard and 2 Hard. Reordering the
        // enumeration would break this cast.
        for (size_t i = 0; i < 3; ++i) {
            // A failed assertion here leaves this helper and not the test that called it.
            ASSERT_NE(active()[i], nullptr) << "slot " << i;
            EXPECT_EQ(active()[i]->id, catalogued(set, static_cast<MissionDifficulty>(i))->id)
                << "slot " << i;
            EXPECT_EQ(active()[i]->missionType, set);
        }
    }
    std::vector<std::string> savedIds(const char* key) const {
        std::vector<std::string> ids;
        // Expects the key to hold a JSON array of mission objects. Text that is not JSON makes
        // parse throw, which fails the test.
        const nlohmann::json doc = nlohmann::json::parse(Prefs::getString(key));
        for (const auto& m : doc) ids.push_back(m["id"].get<std::string>());
        return ids;
    }
    std::vector<std::string> activeIds() {
        std::vector<std::string> ids;
        // An empty slot becomes an empty text, so the position in the list remains the slot
        // number.
        for (const auto& m : active()) ids.push_back(m ? m->id : "");
        return ids;
    }
};

// Follows one player through two sets and two restarts. The steps build on each other: the first
// restart needs the two completions and the saved coins, and the second needs the set that the
// third completion ends.
TEST_F(MissionSets, AFreshInstallThroughASetItsRestartAndTheNextSet) {
    launch();
    ASSERT_NE(catalogued(1, MissionDifficulty::Easy), nullptr) << "the shipped catalogue is read";
    EXPECT_EQ(data->GetMissionSetCount(), 1);
    expectSet(1);
    for (const auto& m : active()) EXPECT_TRUE(m->GetMissionStatus()) << m->id << " is started";
    ASSERT_EQ(missions->MissionProgressionList.size(), 1u);
    // Compares pointers: the newest entry of the list is the active array itself and not a copy,
    // so progress made in the active set is also progress in the list.
    EXPECT_EQ(missions->MissionProgressionList.back(), missions->activeMissions);
    EXPECT_EQ(savedIds(MissionManager::ActiveMissionsKey), activeIds());
    EXPECT_FALSE(missions->IsLevelUp());

    engine::LogCapture logs;
    const std::string first = active()[0]->id;
    // Slots 0 and 2 are completed and slot 1 is left open. Two of three do not end the set, and
    // the gap in the middle shows that the status array goes by slot and not by the order of
    // completion.
    missions->MissionComplete(*active()[0]);
    missions->MissionComplete(*active()[2]);
    EXPECT_TRUE(logs.contains("completed " + first + " (set 1), 1 of 3"));
    EXPECT_TRUE(missions->IsMissionCompleted);
    EXPECT_TRUE(missions->bAnyMissionCompletedInThisRun);
    EXPECT_EQ(missions->MissionIngameStatus, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(data->GetCurrentMissionsCompleted(), 2);
    EXPECT_FALSE(MissionManager::LoadMissionCompletePanel);
    expectSet(1);
    EXPECT_EQ(missions->MissionProgressionList.size(), 1u);

    // A restart in the middle of a set keeps it, with what was done of it.
    ASSERT_EQ(active()[1]->id.find("_Middle") != std::string::npos, true) << "the set's middle-lane coins";
    data->SetCentreCoins(4);
    // Carries the counter of 4 into the mission's progress and writes the set to the save. The
    // restart below reads it back from there.
    missions->UpdateData();
    restart();
    expectSet(1);
    EXPECT_EQ(active()[1]->CurrentProgress, 4);
    EXPECT_EQ(missions->MissionIngameStatus, (std::array<bool, 3>{true, false, true}));

    // Holds on to the array that is about to finish. The manager's pointer moves on with the next
    // completion, and this copy of it is what the first list entry is compared with.
    const std::shared_ptr<MissionManager::MissionSet> finished = missions->activeMissions;
    // The third completion ends the set: the panel is requested, the set number goes from 1 to 2,
    // the next three missions become active and the status of the slots starts again from false.
    missions->MissionComplete(*active()[1]);
    EXPECT_TRUE(logs.contains("set 1 finished; set 2 is active"));
    EXPECT_TRUE(MissionManager::LoadMissionCompletePanel);
    EXPECT_TRUE(missions->IsLevelUp());
    EXPECT_EQ(data->GetMissionSetCount(), 2);
    expectSet(2);
    EXPECT_EQ(missions->MissionIngameStatus, (std::array<bool, 3>{false, false, false}));
    ASSERT_EQ(missions->MissionProgressionList.size(), 2u);
    EXPECT_EQ(missions->MissionProgressionList.front(), finished) << "the finished set stays first";
    EXPECT_EQ(missions->MissionProgressionList.back(), missions->activeMissions);
    // The total runs on across sets, so the three completions of set 1 still count after the
    // change to set 2.
    EXPECT_EQ(data->GetTotalMissionsCompleted(), 3);

    // After a set's end the restart restores both sets, the newest being the active array itself.
    const std::vector<std::string> setTwo = activeIds();
    restart();
    EXPECT_EQ(activeIds(), setTwo);
    ASSERT_EQ(missions->MissionProgressionList.size(), 2u);
    EXPECT_EQ(missions->MissionProgressionList.back(), missions->activeMissions);
    // The finished set comes back from the list in the save. Its missions read as completed
    // because their flags are stored by id, apart from the set itself.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*missions->MissionProgressionList.front())[i]->missionType, 1);
        EXPECT_TRUE((*missions->MissionProgressionList.front())[i]->IsCompleted());
    }
    // The level-up earned by finishing set 1 is still waiting after the restart, since nothing has
    // used it up.
    EXPECT_TRUE(missions->IsLevelUp());
}

TEST_F(MissionSets, TheSavedMissionsCarryEveryMemberWithTheDifficultyAsANumber) {
    launch();
    active()[2]->CurrentProgress = 3;
    missions->UpdateData();
    // The ordered kind of JSON keeps the members as they were written, where the plain kind would
    // sort them by name. The comparison of names below depends on that order.
    const nlohmann::ordered_json saved =
        nlohmann::ordered_json::parse(Prefs::getString(MissionManager::ActiveMissionsKey));
    ASSERT_EQ(saved.size(), 3u);
    std::vector<std::string> members;
    for (const auto& [name, value] : saved[2].items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"id", "missionName", "missionGoal", "missionDescription",
                                                 "MissionDes_NonConcatinate", "numOfStars", "difficulty",
                                                 "missionConcatDes", "completeMissionDescription",
                                                 "missionType", "skipCost", "iconBaseImage", "iconImage",
                                                 "CurrentProgress", "Progress"}));
    EXPECT_EQ(saved[2]["difficulty"], 2);
    // Worked out here from the goal in the shipped catalogue, so the test does not depend on one
    // particular goal.
    const float progress = 3.0f / static_cast<float>(active()[2]->missionGoal);
    EXPECT_FLOAT_EQ(saved[2]["Progress"].get<float>(), progress);

    // Progress is worked out again, never read: a save saying otherwise changes nothing.
    nlohmann::ordered_json edited = saved;
    edited[2]["Progress"] = 0.99;
    // ReadSet takes a text and returns a new set, or nothing when the text does not read. The
    // manager's active missions are not involved, so the edited copy can be checked on its own.
    const std::optional<MissionManager::MissionSet> read = MissionManager::ReadSet(edited.dump());
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[2]->CurrentProgress, 3);
    EXPECT_FLOAT_EQ((*read)[2]->Progress(), progress);
    EXPECT_EQ((*read)[2]->difficulty, MissionDifficulty::Hard);
}

// The text of the damaged key, what becomes of the two keys, and which set plays.
TEST_F(MissionSets, ADamagedSaveKeepsWhatStillReadsAndSetsTheRestAside) {
    // Plays through set 1 first, so the two keys hold real texts: set 2 as the active one, and a
    // list with the finished set and set 2. The cases then damage or drop one of them at a time.
    launch();
    missions->MissionComplete(*active()[0]);
    missions->MissionComplete(*active()[1]);
    missions->MissionComplete(*active()[2]);
    const std::vector<std::string> setTwo = activeIds();
    // Both texts are copied while this runtime is open, because each case below starts from an
    // emptied folder.
    const std::string activeText = Prefs::getString(MissionManager::ActiveMissionsKey);
    const std::string listText = Prefs::getString(MissionManager::ProgressionListKey);
    rt.reset();

    const std::string notJson = "[{\"id\":";
    // This is proper JSON with three missions, but one goal is a word. The set is refused as a
    // whole: the two missions that would read are not kept on their own.
    const std::string wrongKind =
        "[{\"id\":\"Jump_20\",\"missionGoal\":\"twenty\"},{\"id\":\"Slide_20\"},{\"id\":\"Run_2000\"}]";
    struct Case {
        const char* name;
        // No value means that the key is absent from the save, which is treated differently from a
        // text that does not read: there is nothing to set aside.
        std::optional<std::string> active, list;
        std::vector<std::string> expectedIds;
        size_t listSize;
        bool activeAside, listAside;
    };
    // Each key can stand in for the other. Without readable active missions the newest set of the
    // list plays and the list keeps its 2 entries. Without a usable list a new one begins with the
    // active set, so its size is 1. An empty list does read, so it is not set aside, although the
    // outcome is otherwise the same.
    const std::vector<Case> cases = {
        {"active missions unreadable: the newest set plays", notJson, listText, setTwo, 2, true, false},
        {"a set with a member of the wrong kind", wrongKind, listText, setTwo, 2, true, false},
        {"no set history: it starts with the active set", activeText, std::nullopt, setTwo, 1, false, false},
        {"set history unreadable", activeText, notJson, setTwo, 1, false, true},
        {"set history an empty list", activeText, std::string("[]"), setTwo, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, so a .damaged key from the case before cannot be
        // taken for one of this case.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::LogCapture logs;
        launch([&] {
            // Marks the one-time migration as done. Otherwise it would run at this launch and drop
            // the active missions before they were read.
            Prefs::setInt("ProgressionDataPreserved", 1);
            Prefs::setInt("MissionSetCount", 2);
            if (c.active) Prefs::setString(MissionManager::ActiveMissionsKey, *c.active);
            if (c.list) Prefs::setString(MissionManager::ProgressionListKey, *c.list);
        });
        EXPECT_EQ(activeIds(), c.expectedIds);
        EXPECT_EQ(missions->MissionProgressionList.size(), c.listSize);
        EXPECT_EQ(missions->MissionProgressionList.back(), missions->activeMissions);
        EXPECT_EQ(Prefs::hasKey(std::string(MissionManager::ActiveMissionsKey) + ".damaged"), c.activeAside);
        EXPECT_EQ(Prefs::hasKey(std::string(MissionManager::ProgressionListKey) + ".damaged"), c.listAside);
        // The text set aside is the damaged one, letter for letter, so nothing of the player's
        // save is lost when the key is written anew.
        if (c.activeAside) {
            EXPECT_EQ(Prefs::getString(std::string(MissionManager::ActiveMissionsKey) + ".damaged"),
                      *c.active);
        }
        // What plays now is what the save says.
        EXPECT_EQ(savedIds(MissionManager::ActiveMissionsKey), c.expectedIds);
        EXPECT_EQ(nlohmann::json::parse(Prefs::getString(MissionManager::ProgressionListKey)).size(),
                  c.listSize);
        // Closes this save before the next round deletes its folder.
        rt.reset();
    }
}

TEST_F(MissionSets, WithNeitherKeyReadableTheFirstStartPathRuns) {
    // Both texts are proper JSON of the wrong shape: an object where a set should be, and a list
    // whose one set holds numbers instead of missions. With neither to fall back on, the game
    // starts at set 1 and both texts are set aside.
    launch([] {
        Prefs::setInt("ProgressionDataPreserved", 1);
        Prefs::setString(MissionManager::ActiveMissionsKey, "{}");
        Prefs::setString(MissionManager::ProgressionListKey, "[[1,2,3]]");
    });
    expectSet(1);
    EXPECT_EQ(missions->MissionProgressionList.size(), 1u);
    EXPECT_EQ(Prefs::getString(std::string(MissionManager::ActiveMissionsKey) + ".damaged"), "{}");
    EXPECT_EQ(Prefs::getString(std::string(MissionManager::ProgressionListKey) + ".damaged"), "[[1,2,3]]");
}

TEST_F(MissionSets, TheOneTimeMigrationCountsTheSetsBelowTheLevelAsPlayed) {
    // The key that marks the migration as done is absent, so it runs. With level 2 the missions of
    // sets 1 and 2 count as completed and set 3 becomes the active one. The old completion count
    // of 2 is cleared, since it belonged to the set that was dropped.
    launch([] {
        Prefs::setInt("progressionLevel", 2);
        Prefs::setString(MissionManager::ActiveMissionsKey, "stale");
        Prefs::setString("missions_completed_new", "2");
    });
    EXPECT_TRUE(data->ProgressionDataPreserved());
    EXPECT_EQ(data->GetCurrentMissionsCompleted(), 0);
    EXPECT_FALSE(Prefs::hasKey(std::string(MissionManager::ActiveMissionsKey) + ".damaged"))
        << "the old active missions are dropped, not read";
    for (const auto& m : missions->missions) {
        EXPECT_EQ(m->IsCompleted(), m->missionType < 3) << m->id;
        EXPECT_EQ(m->GetMissionStatus(), m->missionType == 3)
            << m->id << ": only the set now active is started";
    }
    EXPECT_EQ(data->GetMissionSetCount(), 3);
    expectSet(3);
}

TEST_F(MissionSets, ChoosingFallsBackToCompletedMissionsThenToTheFirstEntry) {
    launch();
    // Set 4 is not active after a fresh start, so its missions carry neither flag and the test can
    // raise them one by one.
    const std::shared_ptr<Mission> hard = catalogued(4, MissionDifficulty::Hard);
    EXPECT_EQ(missions->GetMission(MissionDifficulty::Hard, 4), hard);
    hard->MarkCompleteStatus(true);
    EXPECT_EQ(missions->GetMission(MissionDifficulty::Hard, 4), hard) << "completed but never started";
    hard->SetMissionStart(true);
    // Completed and started together rule the mission out. With no other Hard mission in set 4,
    // the first catalogue entry is returned and not null. The same goes for a set that does not
    // exist.
    EXPECT_EQ(missions->GetMission(MissionDifficulty::Hard, 4), missions->missions[0]);
    EXPECT_EQ(missions->GetMission(MissionDifficulty::Hard, 99), missions->missions[0]);

    // The third argument is added to the set number: 1 + 2 asks for set 3.
    EXPECT_EQ(missions->GetMission(MissionDifficulty::Easy, 1, 2), catalogued(3, MissionDifficulty::Easy));
    EXPECT_EQ(missions->GetRemainingMission(), missions->missions[0]);

    for (const auto& m : missions->missions)
        if (m->difficulty == MissionDifficulty::Standard) m->MarkCompleteStatus(true);
    // Finishing the missions does not raise the flag by itself. It goes up when
    // GetRemainingMission is asked for that difficulty and finds none open, and the call then
    // returns the last one of that difficulty, from set 50. The flag for Easy is not touched.
    EXPECT_FALSE(missions->StandardMissionComplete);
    EXPECT_EQ(missions->GetRemainingMission(MissionDifficulty::Standard),
              catalogued(50, MissionDifficulty::Standard));
    EXPECT_TRUE(missions->StandardMissionComplete);
    EXPECT_FALSE(missions->EasyMissionComplete);
    for (const auto& m : missions->missions) m->MarkCompleteStatus(true);
    EXPECT_EQ(missions->GetRemainingMission(), missions->missions.back());
}

TEST_F(MissionSets, TheLevelCapStopsTheTestsTwoLevelsBelowIt) {
    launch();
    // With the cap at 51 the tests go on while the level is below 50, so 49 still passes and 50
    // does not.
    const struct {
        int level;
        bool tested;
    } cases[] = {{0, true}, {48, true}, {49, true}, {50, false}, {51, false}};
    for (const auto& c : cases) {
        data->SetProgressionLevel(c.level);
        EXPECT_EQ(missions->CanTestMissions(), c.tested) << "level " << c.level;
    }
}

TEST_F(MissionSets, TheEndOfARunCountsAPlay) {
    // The lifetime count starts at 7 and the count for missions at nothing, so the two results
    // show that one call adds 1 to each separately.
    launch([] { Prefs::setInt("PlayCount", 7); });
    missions->gameOver();
    EXPECT_EQ(data->getPlayCount(), 8);
    EXPECT_EQ(data->getPlayCountForMission(), 1);
    // Level 50 is where mission testing stops. The play has to be counted outside that condition.
    data->SetProgressionLevel(50);
    missions->gameOver();
    EXPECT_EQ(data->getPlayCount(), 9) << "counted past the level cap too";
}

TEST_F(MissionSets, AnExactlyMissionPastItsGoalStartsTheNextRunFromNothing) {
    launch();
    auto exactly = std::make_shared<Mission>();
    exactly->id = "Exactly_300_Coins";
    exactly->missionGoal = 300;
    // Only passing the goal while unfinished resets: 301 goes to 0 and takes the shared coin
    // counter with it. Exactly 300 is not past the goal and stays, as does 120. In the last case
    // 301 stays too, because the mission was completed after the last refresh.
    const struct {
        int progress;
        bool completedSinceRefresh;
        int expectedProgress, expectedCoins;
    } cases[] = {{301, false, 0, 0}, {300, false, 300, 90}, {120, false, 120, 90}, {301, true, 301, 90}};
    for (const auto& c : cases) {
        active()[1] = exactly;
        exactly->MarkCompleteStatus(false);
        // Copies the completed flags into the manager's own record of the slots. It has to come
        // after the flag is cleared and before it may be raised again, or the last case would not
        // differ from the record.
        missions->LoadMissionStatus();
        if (c.completedSinceRefresh) exactly->MarkCompleteStatus(true);
        exactly->CurrentProgress = c.progress;
        // Put back to 90 in each round, since the first case zeroes it and the later ones must
        // show that it was left alone.
        data->SetTotalCoinsForMission(90);
        missions->ResetExactlyGoals();
        EXPECT_EQ(exactly->CurrentProgress, c.expectedProgress) << c.progress;
        EXPECT_EQ(data->GetTotalCoinsForMission(), c.expectedCoins) << c.progress;
    }
}

TEST_F(MissionSets, ResettingTheCatalogueZeroesThePerSetCountersButNotTheCoinsSpent) {
    launch();
    // Both flags are raised on every mission, including those outside the active set, so the check
    // after the reset covers the whole catalogue.
    for (const auto& m : missions->missions) {
        m->MarkCompleteStatus(true);
        m->SetMissionStart(true);
    }
    missions->EasyMissionComplete = missions->StandardMissionComplete = missions->HardMissionComplete = true;
    data->SetTaxiJumpCount(4);
    data->SetTotalCoinsForMission(40);
    data->SetSlidePipeCount(3);
    data->SetPlayCountForMission(6);
    data->SetNumOfMagnetPowerUpsCollectedForMission(2);
    // Coins spent and the jump count are the two values meant to survive this first reset. The
    // other counters set here must all fall to 0.
    data->SpentCoinOnShopping(700);
    data->SetJumpCount(12);
    missions->ResetMissions();
    for (const auto& m : missions->missions) {
        EXPECT_FALSE(m->IsCompleted());
        EXPECT_FALSE(m->GetMissionStatus());
    }
    EXPECT_FALSE(missions->EasyMissionComplete || missions->StandardMissionComplete ||
                 missions->HardMissionComplete);
    EXPECT_EQ(data->GetTaxiJumpCount(), 0);
    EXPECT_EQ(data->GetTotalCoinsForMission(), 0);
    EXPECT_EQ(data->GetSlidePipeCount(), 0);
    EXPECT_EQ(data->getPlayCountForMission(), 0);
    EXPECT_EQ(data->GetNumOfMagnetPowerUpsCollectedForMission(), 0);
    EXPECT_EQ(data->GetTotalSpentCoins(), 700);
    EXPECT_EQ(data->GetJumpCount(), 12) << "no one-run jump mission is active";

    // A one-run jump mission in an active slot makes the same reset clear the jump count, so the
    // 12 that survived the first call is gone after the second.
    auto oneRun = std::make_shared<Mission>();
    oneRun->id = "Jump_35_OneRun";
    active()[0] = oneRun;
    missions->ResetMissions();
    EXPECT_EQ(data->GetJumpCount(), 0);
}

TEST_F(MissionSets, ARefreshWithNothingLeftToDoCompletesTheMission) {
    launch();
    const struct {
        const char* concat;
        int remaining;
        // Completion is tied to an amount that can be shown: the text needs exactly one #. With
        // none or two, an amount of 0 completes nothing.
        bool completes;
    } cases[] = {{"# to go", 0, true},
                 {"# to go", -4, true},
                 {"# to go", 1, false},
                 {"no mark", 0, false},
                 {"# and # to go", 0, false}};
    int counted = 0;
    for (const auto& c : cases) {
        Mission& slot = *active()[1];
        // The flag is cleared first, because the case before may have completed this same slot and
        // a completed mission would not count again.
        slot.MarkCompleteStatus(false);
        slot.missionConcatDes = c.concat;
        slot.UpdateConcatDes(c.remaining);
        EXPECT_EQ(slot.IsCompleted(), c.completes) << c.concat << " " << c.remaining;
        // The expected count goes 1, 2 and then stays at 2. Clearing the flag of a mission does
        // not take back what was already counted.
        counted += c.completes ? 1 : 0;
        EXPECT_EQ(data->GetCurrentMissionsCompleted(), counted) << "counted once, by the manager";
        if (c.completes) {
            // A second refresh at 0 finds the flag already raised, so the manager must not count
            // it again.
            slot.UpdateConcatDes(0);
            EXPECT_EQ(data->GetCurrentMissionsCompleted(), counted) << "a completed mission counts once";
        }
    }
}

} // namespace
