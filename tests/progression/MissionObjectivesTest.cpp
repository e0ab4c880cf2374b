// The objective table behind the mission manager's objective operations: every kind in it once, the
// counting families over their counters and timings, the families with rules of their own, the finish
// windows, the level scaling, the counters several kinds share, the spend baselines, the upgrade
// snapshots across a restart, and the completions a description refresh makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "progression/MissionKinds.h"
#include "progression/MissionManager.h"
#include "progression/MissionObjectives.h"
#include "runner/HeroTestSupport.h"
#include "store/UpgradeData.h"
#include "support/DataFolder.h"
#include "support/ShippedData.h"
#include "world/InfiniteObjects/PowerUpObject.h"

using engine::GameObject;

namespace {

// The save data, the run flow controller, the upgrade table and the mission manager, with no run
// playing: tests set the run flag themselves and call the test pass between frames.
struct Objectives : ::testing::Test {
    // Owns the runtime that the objects behind the three pointers below are created in. Once it is
    // reset those pointers must not be used until boot has set them again, which matters to the
    // test that restarts.
    std::unique_ptr<engine::Runtime> rt;
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    MissionManager* missions = nullptr;

    // Runs before each test on the fixture, so a test begins with a freshly booted set of
    // components and its slots empty.
    void SetUp() override { boot(testsupport::shippedSettings()); }

    // Builds a runtime from the settings given and points the fixture at its components. It can be
    // called again within a test to play a restart, as long as the old runtime has been reset
    // first.
    void boot(engine::RuntimeSettings settings) {
        // The assignment constructs the new runtime before it destroys the one held, so a caller
        // that needs the old one gone first has to call rt.reset() itself.
        rt = std::make_unique<engine::Runtime>(settings);
        data = &GameObject::create("DataManager").addComponent<DataManager>();
        game = &GameObject::create("GameManager").addComponent<GameManager>();
        GameObject::create("UpgradeData").addComponent<UpgradeData>();
        missions = &GameObject::create("MissionManager").addComponent<MissionManager>();
        // One frame runs before the flag and the slots are touched, so the state the tests rely on
        // is set after anything the components do in that frame.
        rt->step(1.0 / 30);
        game->gameActive = false;
        // Whatever missions that frame left in the slots are dropped, so a pass sees only the
        // missions a test puts in and a slot left alone stays empty.
        for (auto& slot : *missions->activeMissions) slot.reset();
    }

    // A new mission in its slot, activated as a new set does.
    Mission& activate(size_t slot, const std::string& id, int goal) {
        // The slot holds the mission through a shared pointer. The returned reference lasts only
        // while something still owns the mission, so it must not be used once another mission has
        // been put into the same slot.
        auto mission = std::make_shared<Mission>();
        mission->id = id;
        mission->missionGoal = goal;
        // The # stands for the amount left: a goal of 3 with a count of 2 is described as "1 to
        // go".
        mission->missionConcatDes = "# to go";
        (*missions->activeMissions)[slot] = mission;
        // A set status entry keeps a slot from being tested, so one left by an earlier mission in
        // this slot would stop the new one from ever completing.
        missions->MissionIngameStatus[slot] = false;
        missions->ActivateMission(*mission);
        return *mission;
    }
    // Dereferences the slot without a check, so it may be called only for a slot that holds a
    // mission.
    Mission& slot(size_t i) { return *(*missions->activeMissions)[i]; }

    // What a completion leaves for the next pass: the in-run status of completed missions set, and no
    // set finished, so each test keeps its own missions.
    void settle() {
        // Clears the tally of completions in the current set. Without it a test that completes
        // several missions could finish the set and have its missions replaced.
        data->ResetCurrentMissionsCompleted();
        // Empty slots are skipped, and a completed mission has its status entry set so that the
        // next pass leaves it alone. The entries of uncompleted missions are not touched, so an
        // entry that a test sets itself stays set.
        for (size_t i = 0; i < MissionManager::ACTIVE_MISSIONS; ++i)
            if (const auto& m = (*missions->activeMissions)[i]; m && m->IsCompleted())
                missions->MissionIngameStatus[i] = true;
    }
    // One test pass with the run flag at the given value. The flag goes back to false afterwards,
    // so progress and descriptions read after a pass are those outside a run, which makes a
    // difference to the missions that add run coins only during one.
    void pass(bool duringRun) {
        settle();
        game->gameActive = duringRun;
        missions->checkForCompletedMissions();
        game->gameActive = false;
    }
    // Unlike pass, this leaves the run flag as it is, so a test can set the flag and look at the
    // description a player would see in the middle of a run.
    void refresh() {
        settle();
        missions->UpdateDescription();
    }
    // Asks the manager, which works the number out from the counters. It can differ from the
    // mission's CurrentProgress, which is written by a pass and, for some kinds, not at all.
    int progress(int slot) { return missions->GetActiveMissionCurrentProgess(slot); }
    int goal(int slot) { return missions->GetActiveMissionGoal(slot); }
    // The amount the refreshed description shows.
    std::string described(size_t i) {
        // Reading a description is not free of effects: the refresh covers the other slots as well
        // and can complete a mission that has nothing left.
        refresh();
        return slot(i).completeMissionDescription;
    }
};

// DuringRun families are tested only while the run flag is set; AnyPass families are tested with
// the flag set or clear.
enum class When { DuringRun, AnyPass };

// A counting family: what raises its counter (as the feeders do) and what reads it back.
struct Counting {
    const char* id;
    // Raises the counter by the amount given rather than setting it, so successive calls in a test
    // add up.
    std::function<void(DataManager&, int)> add;
    std::function<int(DataManager&)> read;
    When when;
    // True when a pass copies an unfinished count into CurrentProgress. When false that field
    // stays 0 below the goal, though the progress the manager reports still follows the counter.
    bool records;
};

// Expands to two lambdas with a comma between them, so one use fills both the add and the read
// field of a Counting. Getter and setter are passed separately because their names do not always
// match.
#define COUNTER(getter, setter)                                                                              \
    [](DataManager& d, int n) { d.setter(d.getter() + n); }, [](DataManager& d) { return d.getter(); }

// One row for each counting id. Ids on the same counter appear in separate rows because their
// timing or recording may differ, as with Jump_10_Bulls and Jump_Taxi_5. Rows without the macro
// have no plain integer pair: feathers rise through a negative revive update, and times and
// distances are floats read back as whole numbers.
std::vector<Counting> countingFamilies() {
    // Short names that keep the table rows narrow.
    const When run = When::DuringRun, any = When::AnyPass;
    return {
        {"Jump_20", COUNTER(GetJumpCount, SetJumpCount), run, true},
        {"Jump_25_Left", COUNTER(GetLeftJumpCount, SetLeftJumpCount), run, true},
        {"Jump_40_Middle", COUNTER(GetCentreJumpCount, SetCentreJumpCount), run, true},
        {"Jump_30_Right", COUNTER(GetRightJumpCount, SetRightJumpCount), run, true},
        {"Jump_35_OneRun", COUNTER(GetJumpCount_OneRun, SetJumpCount_OneRun), run, true},
        {"Jump_10_Bulls", COUNTER(GetTaxiJumpCount, SetTaxiJumpCount), any, true},
        {"Jump_Taxi_5", COUNTER(GetTaxiJumpCount, SetTaxiJumpCount), any, false},
        {"Jump_Car_6", COUNTER(GetJumpCarCount, SetJumpCarCount), any, false},
        {"Slide_20", COUNTER(GetSlideCount, SetSlideCount), run, true},
        {"Slide_25_Left", COUNTER(GetLeftSlideCount, SetLeftSlideCount), run, true},
        {"Slide_35_Middle", COUNTER(GetCentreSlideCount, SetCentreSlideCount), run, true},
        {"Slide_30_Right", COUNTER(GetRightSlideCount, SetRightSlideCount), run, true},
        {"Slide_10_woods", COUNTER(GetSlidePipeCount, SetSlidePipeCount), any, true},
        {"Slide_Pipe_5_Duplicate", COUNTER(GetSlidePipeCount, SetSlidePipeCount), any, false},
        {"Slide_Pipe_8", COUNTER(GetSlidePipeCount, SetSlidePipeCount), any, false},
        {"Strafe_Signal_5", COUNTER(GetSignalAvoidedCount, SetSignalAvoidedCount), any, false},
        {"Strafe_Manhole_10", COUNTER(GetSlidePotCount, SetSlidePotCount), any, false},
        {"Collect_100C_Left", COUNTER(GetLeftCoins, SetLeftCoins), any, true},
        {"Collect_150C_Middle", COUNTER(GetCentreCoins, SetCentreCoins), any, true},
        {"Collect_300C_Right", COUNTER(GetRightCoins, SetRightCoins), any, true},
        {"Collect_300C_Coins", COUNTER(GetCollectedCoinsForMission, SetCollectedCoinsForMission), run, true},
        {"Collect_Magnet_1",
         COUNTER(GetNumOfMagnetPowerUpsCollectedForMission, SetNumOfMagnetPowerUpsCollectedForMission), any,
         false},
        {"Collect_Shield_2",
         COUNTER(GetNumOfShieldPowerUpsCollectedForMission, SetNumOfShieldPowerUpCollectedForMission), any,
         false},
        {"Collect_Speed_3",
         COUNTER(GetNumOfSpeedPowerUpsCollectedForMission, SetNumOfSpeedPowerUpsCollectedForMission), any,
         false},
        {"Collect_Double_1",
         COUNTER(GetNumOfDoubleCoinPowerUpsCollectedForMission,
                 SetNumOfDoubleCoinPowerUpsCollectedForMission),
         any, false},
        {"Collect_MegaCoin_2",
         COUNTER(GetNumOfMegaCoinsCollected_ForMission, SetNumOfMegaCoinsCollected_ForMission), any, false},
        {"Pick_6_Magnet",
         COUNTER(GetNumOfMagnetPowerUpsCollectedForMission, SetNumOfMagnetPowerUpsCollectedForMission), any,
         true},
        {"Pick_3_Shield",
         COUNTER(GetNumOfShieldPowerUpsCollectedForMission, SetNumOfShieldPowerUpCollectedForMission), any,
         true},
        {"Pick_5_SpeedB",
         COUNTER(GetNumOfSpeedPowerUpsCollectedForMission, SetNumOfSpeedPowerUpsCollectedForMission), any,
         true},
        {"Pick_4_DCB",
         COUNTER(GetNumOfDoubleCoinPowerUpsCollectedForMission,
                 SetNumOfDoubleCoinPowerUpsCollectedForMission),
         any, true},
        {"Pick_12_Mcoin",
         COUNTER(GetNumOfMegaCoinsCollected_ForMission, SetNumOfMegaCoinsCollected_ForMission), any, true},
        {"Pick_6_Wings", COUNTER(GetTotalJetpackCollectedForMission, SetTotalJetpackCollectedForMission), any,
         true},
        {"Pick_100C_Wings", COUNTER(GetWingsCoins, SetWingsCoins), any, true},
        {"PickCoins_50_Magnet", COUNTER(GetMagnetCoins, SetMagnetCoins), any, true},
        {"Pick_6_Letters", COUNTER(GetDailyLettersCount, SetDailyLettersCount), any, true},
        {"Play_3_games", COUNTER(getPlayCountForMission, SetPlayCountForMission), any, true},
        {"Play_Game_5_Duplicate", COUNTER(getPlayCountForMission, SetPlayCountForMission), any, false},
        {"Complete_2_Challenge", COUNTER(GetContinuousDayForDailChallenge, SetContinuousDayForDailChallenge),
         any, true},
        {"Complete_3_ChallengeRow",
         COUNTER(GetContinuousDayForDailChallenge, SetContinuousDayForDailChallenge), run, true},
        {"Complete_3_Laps", COUNTER(GetLapCountForMission, SetLapCountForMission), any, true},
        {"Buy_3_Mystery", COUNTER(GetBoughtMysteryBoxCount, SetBoughtMysteryBoxCount), any, true},
        {"Unlock_2_Mystery", COUNTER(GetTimerMysteryBoxOpenCount, SetTimerMysteryBoxOpenCount), any, true},
        {"Use_2_Headstart", COUNTER(GetUsedHeadStartCount, SetUsedHeadStartCount), any, true},
        {"Use_2_Mega", COUNTER(GetUsedMegaHeadStartCount, SetUsedMegaHeadStartCount), any, true},
        {"Use_3_Feathers", [](DataManager& d, int n) { d.UpdateReviveCount(-n); },
         [](DataManager& d) { return d.GetFeatherSync(); }, any, true},
        {"Skip_1_Mission4", COUNTER(GetTotalSkippedMission, SetTotalSkippedMission), any, true},
        {"Survive_30_SingleRun", [](DataManager& d, int n) { d.timeSurvived += static_cast<float>(n); },
         [](DataManager& d) { return static_cast<int>(d.timeSurvived); }, any, true},
        {"Run_Time_100", [](DataManager& d, int n) { d.timeSurvived += static_cast<float>(n); },
         [](DataManager& d) { return static_cast<int>(d.timeSurvived); }, any, false},
        {"Run_Space_1000",
         [](DataManager& d, int n) {
             // The distance is kept as a float, so the whole amount is converted before it is
             // added. The amounts used are small integers, which a float holds exactly, so reading
             // back as an int loses nothing.
             d.SetCumulativeDistanceMovedForMission(d.GetCumulativeDistanceMovedForMission() +
                                                    static_cast<float>(n));
         },
         [](DataManager& d) { return static_cast<int>(d.GetCumulativeDistanceMovedForMission()); }, run,
         false},
        {"Run_2000",
         [](DataManager& d, int n) {
             // Uses the lifetime distance, a separate counter from the one that Run_Space_1000
             // reads.
             d.SetCumulativeDistanceMoved_LifeTime(d.GetCumulativeDistanceMoved_LifeTime() +
                                                   static_cast<float>(n));
         },
         [](DataManager& d) { return static_cast<int>(d.GetCumulativeDistanceMoved_LifeTime()); }, run, true},
    };
}

#undef COUNTER

} // namespace

// The size and the set are both compared because neither is enough alone: a repeated id that took
// the place of a missing one would keep the size right but leave the set short.
TEST(ObjectiveTable, NamesEveryKindOnceAndMatchesIdsWhole) {
    const std::vector<std::string_view> ids = MissionObjectives::Ids();
    const std::set<std::string_view> inTable(ids.begin(), ids.end());
    const std::span<const std::string_view> kinds = MissionKinds::All();
    EXPECT_EQ(ids.size(), MissionKinds::COUNT);
    EXPECT_EQ(inTable, std::set<std::string_view>(kinds.begin(), kinds.end()));
    // Near misses of real ids: cut short, with a character added, in another case, with another
    // number, with a leading space, a bare prefix and nothing at all. A lookup by prefix or
    // without regard to case would find some of them.
    for (const char* id :
         {"Jump_2", "Jump_20_", "jump_20", "Jump_21", " Jump_20", "Upgrade_", "Run_3000", ""})
        EXPECT_EQ(MissionObjectives::Find(id), nullptr) << '"' << id << '"';
}

// Activation zeroes the counter; the test records it (or not), waits for the family's timing, then
// completes at the goal and zeroes the counter again; the screens show the counter over the goal.
TEST_F(Objectives, CountingFamiliesFollowTheirCounterAtTheirTiming) {
    // The goal given at activation counts, not the number in the id, so Jump_20 completes here at
    // 3 and every family can be run with the same small amounts.
    constexpr int Goal = 3;
    for (const Counting& c : countingFamilies()) {
        SCOPED_TRACE(c.id);
        // Puts 7 on the counter beforehand, more than the goal. If activation did not zero it, the
        // mission would count as done from the start.
        c.add(*data, 7);
        Mission& m = activate(0, c.id, Goal);
        EXPECT_EQ(c.read(*data), 0) << "activation zeroes the counter";
        EXPECT_FALSE(m.IsCompleted());

        // One short of the goal: 2 of 3. Both kinds of pass follow, so whichever timing the family
        // has, it has been tested and must still be open.
        c.add(*data, Goal - 1);
        pass(true);
        pass(false);
        EXPECT_FALSE(m.IsCompleted());
        // Families that record show 2 here and the others 0, while the progress on the next line
        // is 2 for both.
        EXPECT_EQ(m.CurrentProgress, c.records ? Goal - 1 : 0);
        EXPECT_EQ(progress(0), Goal - 1);
        EXPECT_EQ(goal(0), Goal);
        EXPECT_EQ(described(0), "1 to go");

        // Brings the count to exactly 3, so reaching the goal is enough and going past it is not
        // needed.
        c.add(*data, 1);
        if (c.when == When::DuringRun) {
            pass(false);
            EXPECT_FALSE(m.IsCompleted()) << "not tested outside a run";
            // The pass outside a run must also leave the count at 3; had it been zeroed, the pass
            // during a run would find nothing to complete on.
            EXPECT_EQ(c.read(*data), Goal);
        }
        // AnyPass families get a pass outside a run here, which shows that they do not need one.
        pass(c.when == When::DuringRun);
        EXPECT_TRUE(m.IsCompleted());
        EXPECT_EQ(c.read(*data), 0) << "the completion zeroes the counter";
        // Takes the completed mark off again, so slot 0 does not hold a completed mission when the
        // next family is activated.
        m.MarkCompleteStatus(false);
    }
}

TEST_F(Objectives, IdsOutsideTheTableAndSetStatusEntriesAreNotTested) {
    // A count of 50 is far above both goals of 5, so only the unknown id and the set status entry
    // can be what keeps the two missions open.
    data->SetJumpCount(50);
    Mission& unknown = activate(0, "Jump_21", 5);
    EXPECT_EQ(data->GetJumpCount(), 50) << "an unknown id resets nothing";
    Mission& flagged = activate(1, "Jump_20", 5);
    // Set again because activating Jump_20 has just zeroed the jump count.
    data->SetJumpCount(50);
    // Has to come after activate, which clears the entry.
    missions->MissionIngameStatus[1] = true;
    // A stored progress that the manager must not report: for an id outside the table it answers
    // 0, yet the goal still comes from the mission.
    unknown.CurrentProgress = 4;
    pass(true);
    EXPECT_FALSE(unknown.IsCompleted());
    EXPECT_FALSE(flagged.IsCompleted());
    EXPECT_EQ(progress(0), 0);
    EXPECT_EQ(goal(0), 5);
    EXPECT_EQ(data->GetJumpCount(), 50);
    EXPECT_EQ(progress(2), 0) << "an empty slot";
    EXPECT_EQ(goal(2), 0);
}

// Pipe slides feed both families; a completion of one zeroes the other's count too. An activation
// zeroes the shared counter for the mission already active as well.
TEST_F(Objectives, SharedCountersAreZeroedForEveryMissionOnThem) {
    // Slot order decides the outcome. The pass goes from slot 0 upwards, so the pipe mission
    // completes and zeroes the count before the woods mission is looked at.
    Mission& pipe = activate(0, "Slide_Pipe_10", 10);
    Mission& woods = activate(1, "Slide_20_woods", 20);
    // Meets the pipe goal of 10 but only half of the woods goal of 20.
    data->SetSlidePipeCount(10);
    pass(false);
    EXPECT_TRUE(pipe.IsCompleted());
    EXPECT_FALSE(woods.IsCompleted());
    EXPECT_EQ(woods.CurrentProgress, 0) << "the pipe mission, first in the pass, zeroed the count";
    EXPECT_EQ(data->GetSlidePipeCount(), 0);
    // If the first 10 slides were still counted, 19 more would make 29 and complete the woods
    // mission. Starting again from 0 it is one short.
    data->SetSlidePipeCount(19);
    pass(false);
    EXPECT_FALSE(woods.IsCompleted()) << "the woods mission starts again from 0";
    data->SetSlidePipeCount(20);
    pass(false);
    EXPECT_TRUE(woods.IsCompleted());

    // Replaces the completed pipe mission. This pair shares the pot slide count instead, and here
    // it is the second activation that wipes the 6 slides of the first mission.
    Mission& pots = activate(0, "Slide_10_pots", 10);
    data->SetSlidePotCount(6);
    activate(1, "Strafe_Manhole_10", 10);
    EXPECT_EQ(data->GetSlidePotCount(), 0);
    // One short of both goals, so neither mission completes and zeroes the count. The pots mission
    // records the 9.
    data->SetSlidePotCount(9);
    pass(false);
    EXPECT_EQ(pots.CurrentProgress, 9);
    EXPECT_FALSE(pots.IsCompleted());
}

// The pot missions count pot slides but show pipe slides, so a refresh completes them on pipes.
TEST_F(Objectives, PotSlidesShowThePipeSlidesAndARefreshCompletesThemOnPipes) {
    Mission& pots = activate(0, "Slide_15_pots", 15);
    // Different amounts on the two counters show which one is read: progress gives 4 and the
    // description 15 - 4 = 11, while the pass below records the 2 pot slides.
    data->SetSlidePipeCount(4);
    data->SetSlidePotCount(2);
    EXPECT_EQ(progress(0), 4);
    EXPECT_EQ(described(0), "11 to go");
    pass(false);
    EXPECT_EQ(pots.CurrentProgress, 2);
    // With 15 pipe slides nothing is left to show, and the refresh completes the mission although
    // only 2 pot slides were made.
    data->SetSlidePipeCount(15);
    EXPECT_EQ(described(0), "0 to go");
    EXPECT_TRUE(pots.IsCompleted());
}

// Run coins: the single-run missions read them in any pass and zero nothing; the total mission adds
// the banked mission coins and is tested during a run only.
TEST_F(Objectives, RunCoinFamilies) {
    // Three missions read the same run coins. Single records its progress, the one-shot mission
    // does not, and the total mission also adds mission coins that were banked earlier.
    Mission& single = activate(0, "Collect_300C_Single", 300);
    Mission& oneShot = activate(1, "OneShot_Coins_500_Duplicate", 500);
    // Set before the total mission is activated, to show that its activation discards mission
    // coins already banked.
    data->SetTotalCoinsForMission(400);
    Mission& total = activate(2, "Collect_Coins_500", 500);
    EXPECT_EQ(data->GetTotalCoinsForMission(), 0) << "the total mission starts from 0 mission coins";

    // One coin short of the single-run goal of 300.
    data->addToCoins(299);
    // Banked coins set after activation, so they count: 299 + 150 = 449 towards the total of 500
    // during a run, and 150 outside one.
    data->SetTotalCoinsForMission(150);
    pass(false);
    EXPECT_EQ(single.CurrentProgress, 299);
    EXPECT_EQ(oneShot.CurrentProgress, 0);
    EXPECT_FALSE(total.IsCompleted()) << "449 and outside a run";
    EXPECT_EQ(progress(0), 299);
    EXPECT_EQ(progress(1), 299);
    EXPECT_EQ(progress(2), 150) << "run coins count only during a run";
    EXPECT_EQ(described(0), "1 to go");
    EXPECT_EQ(described(2), "350 to go");
    // The flag is set by hand because pass would put it back to false before progress and
    // description could be read. 500 - 449 leaves 51.
    game->gameActive = true;
    EXPECT_EQ(progress(2), 449);
    EXPECT_EQ(described(2), "51 to go");
    game->gameActive = false;

    // Run coins become 350. That completes the single-run mission, and with the 150 banked it
    // makes exactly 500 for the total mission, which still has to wait for a pass during a run.
    data->addToCoins(51);
    pass(false);
    EXPECT_TRUE(single.IsCompleted());
    EXPECT_EQ(data->getLevelCoins(), 350) << "nothing zeroed";
    EXPECT_FALSE(total.IsCompleted());
    // The total mission completes on 350 + 150 and zeroes only the banked coins. The 350 run coins
    // stay, which the one-shot mission builds on next.
    pass(true);
    EXPECT_TRUE(total.IsCompleted());
    EXPECT_EQ(data->GetTotalCoinsForMission(), 0);
    EXPECT_FALSE(oneShot.IsCompleted());
    // 350 + 150 gives 500 run coins, enough for the one-shot mission without any banked coins.
    data->addToCoins(150);
    pass(true);
    EXPECT_TRUE(oneShot.IsCompleted());
}

// Exactly: tested only after a run, on run coins minus mission coins equal to the goal.
TEST_F(Objectives, ExactlyCompletesOnlyAfterARunOnTheExactAmount) {
    // A mission with a goal of 300, the coins on both counters, the kind of pass to make, and
    // whether that pass should complete it.
    struct Case {
        int runCoins;
        int missionCoins;
        bool duringRun;
        bool completes;
    };
    // In order: the exact amount, one coin too many, the exact amount while the run still goes on,
    // and 350 - 50, which is 300 again.
    for (const Case& c : std::vector<Case>{
             {300, 0, false, true}, {301, 0, false, false}, {300, 0, true, false}, {350, 50, false, true}}) {
        SCOPED_TRACE(std::to_string(c.runCoins) + "/" + std::to_string(c.missionCoins) +
                     (c.duringRun ? " during a run" : " after a run"));
        // Run coins are added to, not set, so those of the previous case have to be cleared first.
        data->reset();
        Mission& m = activate(0, "Exactly_300_Coins", 300);
        data->addToCoins(c.runCoins);
        data->SetTotalCoinsForMission(c.missionCoins);
        pass(c.duringRun);
        EXPECT_EQ(m.IsCompleted(), c.completes);
        // A pass after a run records the difference even when it does not complete the mission, so
        // the second case leaves 301. A pass during a run records nothing.
        EXPECT_EQ(m.CurrentProgress, c.duringRun ? 0 : c.runCoins - c.missionCoins);
        EXPECT_EQ(data->GetTotalCoinsForMission(), c.completes ? 0 : c.missionCoins);
        m.MarkCompleteStatus(false);
    }
    data->reset();
    activate(0, "Exactly_300_Coins", 300);
    // Below the goal the description counts down as usual: 300 - 120 = 180.
    data->addToCoins(120);
    EXPECT_EQ(progress(0), 120);
    EXPECT_EQ(described(0), "180 to go");
    // Makes 320 run coins, past the goal. Progress stops at 300, and the refresh must not complete
    // the mission because the amount is no longer exact.
    data->addToCoins(200);
    EXPECT_EQ(progress(0), 300) << "at most the goal";
    EXPECT_EQ(described(0), "300 to go") << "past the goal the whole goal is left";
    EXPECT_FALSE(slot(0).IsCompleted());
}

TEST_F(Objectives, ScoreFamilies) {
    // Starts without a high score, the case in which the two own-score missions behave
    // differently: the first reports 0 and falls back to its own goal of 1, while the second
    // already reports the run score.
    data->setHighScore(0);
    Mission& first = activate(0, "Beat_1_OwnScore", 1);
    Mission& second = activate(1, "Beat_2_OwnScore", 2);
    Mission& friendly = activate(2, "Beat_1_FriendScore", 1);
    // A run score of 40. The description read below refreshes all three slots, and with a high
    // score of 0 the second mission has 0 - 40 = -40 left, which counts as done.
    data->addToScore(40);
    EXPECT_EQ(progress(0), 0) << "no high score yet";
    EXPECT_EQ(progress(1), 40);
    EXPECT_EQ(goal(0), 1);
    EXPECT_EQ(progress(2), -1) << "no friend's score known";
    EXPECT_EQ(described(2), "") << "the plain text";
    refresh();
    EXPECT_FALSE(first.IsCompleted()) << "not refreshed while the high score is below 1";
    EXPECT_TRUE(second.IsCompleted()) << "0 minus the run score completes on a refresh";
    pass(false);
    EXPECT_FALSE(friendly.IsCompleted());

    // Once a friend's score is known it becomes the goal, and the run score of 40 replaces the -1
    // as progress.
    data->SetNextFriendsScore(60);
    EXPECT_EQ(goal(2), 60);
    EXPECT_EQ(progress(2), 40);
    pass(false);
    EXPECT_FALSE(friendly.IsCompleted());
    // Raises the run score to 60. Equalling the friend's score is enough to complete the mission.
    data->addToScore(20);
    pass(false);
    EXPECT_TRUE(friendly.IsCompleted());

    // With a high score set, the first mission shows that score as its goal and the run score as
    // its progress, so 500 - 60 = 440 is left.
    data->setHighScore(500);
    EXPECT_EQ(goal(0), 500);
    EXPECT_EQ(progress(0), 60);
    EXPECT_EQ(described(0), "440 to go");
    // The run score is still only 60 of 500, so what completes the mission is this count reaching
    // its goal of 1. The completion then zeroes the count.
    data->SetBeatYourOwnScoreCount(1);
    pass(false);
    EXPECT_FALSE(first.IsCompleted()) << "tested during a run only";
    pass(true);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(data->GetBeatYourOwnScoreCount(), 0);
}

// Stay shows the time survived, at most the goal; a refresh never completes it.
TEST_F(Objectives, StaySameShowsTheTimeSurvivedAndOnlyItsTestCompletesIt) {
    // Time left over from before, which activation has to clear.
    data->timeSurvived = 5;
    Mission& m = activate(0, "Stay_20_Same", 20);
    EXPECT_EQ(data->timeSurvived, 0);
    // Fractions of a second are cut off, not rounded, so 12.9 shows as 12. The description does
    // not count down and keeps the whole goal of 20.
    data->timeSurvived = 12.9f;
    EXPECT_EQ(progress(0), 12);
    EXPECT_EQ(goal(0), 20);
    EXPECT_EQ(described(0), "20 to go");
    // Past the goal, the progress shown stops at 20, while the pass records the full 31 in
    // CurrentProgress. The refresh in between must leave the mission open.
    data->timeSurvived = 31;
    EXPECT_EQ(progress(0), 20) << "at most the goal";
    refresh();
    EXPECT_FALSE(m.IsCompleted());
    pass(false);
    EXPECT_TRUE(m.IsCompleted());
    EXPECT_EQ(m.CurrentProgress, 31);
    EXPECT_EQ(data->timeSurvived, 0);
}

// The distance families shown and left over times (level + 1); the one-run kinds test the counter
// over (level + 1), the lifetime kinds the plain distance.
TEST_F(Objectives, DistanceFamiliesScaleWithTheLevel) {
    // The run function sets one particular distance counter. The value completesAt is what that
    // counter must hold for a pass to complete the mission, and shownAtGoal is the progress
    // reported when it holds the plain goal.
    struct Case {
        const char* id;
        int goal;
        int level;
        std::function<void(DataManager&, float)> run;
        float completesAt;
        int shownAtGoal;
    };
    // The next four lambdas each overwrite one distance counter rather than adding to it, so a
    // case can place its counter exactly.
    const auto cumulative = [](DataManager& d, float m) { d.SetCumulativeDistanceMovedForMission(m); };
    const auto noCoins = [](DataManager& d, float m) { d.SetCumulativeDistanceMovedForMission_NoCoins(m); };
    const auto noPowerUps = [](DataManager& d, float m) {
        d.SetCumulativeDistanceMovedForMission_NoPowerUps(m);
    };
    const auto lifetime = [](DataManager& d, float m) { d.SetCumulativeDistanceMoved_LifeTime(m); };
    // At level 2 the scale is 3, so Run_2000_OneRun shows 2000 x 3 = 6000 at its plain goal but
    // completes only when the counter is 6000, as 6000 / 3 = 2000. Run_5000 at level 1 shows 10000
    // and completes at a plain 5000.
    for (const Case& c : std::vector<Case>{
             {"Run_2000_OneRun", 2000, 2, cumulative, 6000, 6000},
             {"Run_500_NoCoins", 500, 0, noCoins, 500, 500},
             {"Run_3000_NoPowerups", 3000, 1, noPowerUps, 6000, 6000},
             {"Run_5000", 5000, 1, lifetime, 5000, 10000},
         }) {
        SCOPED_TRACE(c.id);
        // Set first, because the goal and the progress read below are multiplied by the level in
        // force.
        data->SetProgressionLevel(c.level);
        const int scale = c.level + 1;
        c.run(*data, 77);
        Mission& m = activate(0, c.id, c.goal);
        EXPECT_EQ(goal(0), c.goal * scale);
        c.run(*data, static_cast<float>(c.goal));
        EXPECT_EQ(progress(0), c.shownAtGoal);
        // Just below the threshold: for the first case 5999.5 / 3 is about 1999.8, still under
        // 2000. No family may complete by rounding up.
        c.run(*data, c.completesAt - 0.5f);
        pass(false);
        EXPECT_FALSE(m.IsCompleted()) << "tested during a run only";
        pass(true);
        EXPECT_FALSE(m.IsCompleted());
        c.run(*data, c.completesAt);
        pass(true);
        EXPECT_TRUE(m.IsCompleted());
        m.MarkCompleteStatus(false);
    }
    data->SetProgressionLevel(2);
    Mission& m = activate(0, "Run_2000_OneRun", 2000);
    // The distance is cut to a whole number before it is scaled. Scaling 0.1 first would leave
    // less than 1 instead of 3.
    data->SetCumulativeDistanceMovedForMission(1999.9f);
    EXPECT_EQ(described(0), "3 to go") << "(2000 - 1999) x 3";
    // The refresh compares the unscaled distance with the goal, so it completes the mission at
    // 2000, where a pass at this level would still wait for 6000.
    data->SetCumulativeDistanceMovedForMission(2000);
    EXPECT_EQ(described(0), "0 to go");
    EXPECT_TRUE(m.IsCompleted()) << "a refresh completes it once the distance reaches the goal itself";

    data->SetProgressionLevel(1);
    activate(0, "Run_5000", 5000);
    // 1000.25 has an exact float value, so doubling gives a true half, 2000.5, and 10000 - 2000.5
    // gives another, 7999.5. Halves go to the even neighbour, so the two shown values still add up
    // to the goal of 10000.
    data->SetCumulativeDistanceMoved_LifeTime(1000.25f);
    EXPECT_EQ(progress(0), 2000) << "2000.5 to even";
    EXPECT_EQ(described(0), "8000 to go") << "7999.5 to even";
}

TEST_F(Objectives, ActivationResetsTheDistancesItsFamilyNames) {
    struct Case {
        const char* id;
        // One flag for each distance counter, true when activating the id is expected to zero it.
        // The flag named run stands for the total distance moved for missions.
        bool run, cumulative, lifetime, noCoins, noPowerUps;
    };
    for (const Case& c : std::vector<Case>{{"Run_Space_2500", true, true, false, false, false},
                                           {"Run_3000_OneRun", true, true, false, false, false},
                                           {"Run_8000", true, true, true, false, false},
                                           {"Run_9000_Character", true, true, true, false, false},
                                           {"Run_1500_NoCoins", false, false, false, true, false},
                                           {"Run_5000_NoPowerups", false, false, false, false, true}}) {
        SCOPED_TRACE(c.id);
        // All five counters get the same nonzero value, so a counter that activation should leave
        // alone is checked as strictly as one it should zero.
        data->SetTotalDistanceMovedForMission(9);
        data->SetCumulativeDistanceMovedForMission(9);
        data->SetCumulativeDistanceMoved_LifeTime(9);
        data->SetCumulativeDistanceMovedForMission_NoCoins(9);
        data->SetCumulativeDistanceMovedForMission_NoPowerUps(9);
        activate(0, c.id, 100);
        EXPECT_EQ(data->GetTotalDistMovedForMission(), c.run ? 0 : 9);
        EXPECT_EQ(data->GetCumulativeDistanceMovedForMission(), c.cumulative ? 0 : 9);
        EXPECT_EQ(data->GetCumulativeDistanceMoved_LifeTime(), c.lifetime ? 0 : 9);
        EXPECT_EQ(data->GetCumulativeDistanceMovedForMission_NoCoins(), c.noCoins ? 0 : 9);
        EXPECT_EQ(data->GetCumulativeDistanceMovedForMission_NoPowerUps(), c.noPowerUps ? 0 : 9);
    }
}

// The last run's distance, strictly inside the window, after the run.
TEST_F(Objectives, FinishWindowsAreExclusiveAndTestedAfterARun) {
    // The distance is that of the whole run, and duringRun chooses the pass. The same id appears
    // in several cases to try both sides of a window.
    struct Case {
        const char* id;
        float distance;
        bool duringRun;
        bool completes;
    };
    // For Finish_1000_Game the window runs from 1000 to 1300 and both ends are outside it: 1300
    // and 1000 fail, 1299.5 and 1000.5 succeed. At 1100 it is the running run alone that prevents
    // the completion. The other ids are tried at points inside or outside their own windows.
    for (const Case& c : std::vector<Case>{
             {"Finish_1000_Game", 1300, false, false},
             {"Finish_1000_Game", 1299.5f, false, true},
             {"Finish_1000_Game", 1000, false, false},
             {"Finish_1000_Game", 1000.5f, false, true},
             {"Finish_1000_Game", 1100, true, false},
             {"Finish_500_Game", 799, false, true},
             {"Finish_1500_Game", 1700, false, true},
             {"Finish_2000_Game", 2301, false, false},
             {"Finish_2500_Game", 3299, false, true},
             {"Finish_game_1", 501, false, true},
             {"Finish_game_2", 1250, false, true},
             {"Finish_game_2", 1150, false, false},
             {"Finish_game_3", 1950, false, true},
             {"Finish_game_3", 2000, false, false},
         }) {
        SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.distance));
        Mission& m = activate(0, c.id, 1);
        // Has to follow the activation, so that the distance tested is the one of this case.
        data->SetTotalDistanceMovedForMission(c.distance);
        pass(c.duringRun);
        EXPECT_EQ(m.IsCompleted(), c.completes);
        // These missions have no partial progress to show, so 0 is reported whether or not the run
        // ended in the window.
        EXPECT_EQ(progress(0), 0);
        m.MarkCompleteStatus(false);
    }
    Mission& m = activate(0, "Finish_1000_Game", 1);
    m.completeMissionDescription = "kept";
    EXPECT_EQ(described(0), "kept") << "never refreshed";
    // Set after the refresh and without another pass, since the window check is called directly
    // below. With 1100 inside 1000 to 1300, only this entry can stop the completion.
    missions->MissionIngameStatus[0] = true;
    data->SetTotalDistanceMovedForMission(1100);
    missions->FinishGameInBetween(0, 1000, 1300);
    EXPECT_FALSE(m.IsCompleted()) << "a set status entry";
}

TEST_F(Objectives, CharacterRunsCountOnlyWithTheirCharacterDuringARun) {
    // The character is bought before it is selected. The assertion ends the test if the selection
    // did not take, since the results below would then say nothing about characters.
    data->purchaseCharacter(2);
    data->setSelectedCharacter(2);
    ASSERT_EQ(data->getSelectedCharacter(), 2);
    // Both missions read the same lifetime distance; they differ in the character they ask for.
    // Only the first one asks for the character selected here.
    Mission& mighty = activate(0, "Run_9000_Character", 9000);
    Mission& first = activate(1, "Run_3000_Character", 3000);
    // Just short of 9000 and cut to 8999 when recorded. It is well past the 3000 of the other
    // mission, so only the wrong character keeps that one at 0.
    data->SetCumulativeDistanceMoved_LifeTime(8999.9f);
    pass(true);
    EXPECT_EQ(mighty.CurrentProgress, 8999);
    EXPECT_EQ(first.CurrentProgress, 0) << "another character";
    data->SetCumulativeDistanceMoved_LifeTime(9000);
    pass(false);
    EXPECT_FALSE(mighty.IsCompleted()) << "outside a run";
    pass(true);
    EXPECT_TRUE(mighty.IsCompleted());
    EXPECT_EQ(data->GetCumulativeDistanceMoved_LifeTime(), 0);
    EXPECT_FALSE(first.IsCompleted());
}

TEST_F(Objectives, DestroyBoxIsNeverTestedNorRefreshed) {
    Mission& m = activate(0, "Destroy_Box_10", 10);
    // A marker text, so that a refresh writing anything at all into the description would show.
    m.completeMissionDescription = "kept";
    pass(true);
    pass(false);
    EXPECT_FALSE(m.IsCompleted());
    EXPECT_EQ(described(0), "kept");
    EXPECT_EQ(progress(0), 0);
    EXPECT_EQ(goal(0), 10);
}

// Each spend mission counts from the total it found at activation; the lifetime total never falls.
TEST_F(Objectives, SpendMissionsCountFromTheirOwnBaseline) {
    // Spending from before the mission. It becomes the baseline of the first mission, so progress
    // starts at 1200 - 1200 = 0.
    data->SpentCoinOnShopping(1200);
    Mission& first = activate(0, "Spend_500_Coins", 500);
    EXPECT_EQ(data->GetTotalSpentCoins(), 1200) << "activation leaves the lifetime total";
    EXPECT_EQ(progress(0), 0);
    // The total is now 1500. The first mission stands at 300, and the second, activated next,
    // takes 1500 as its own baseline.
    data->SpentCoinOnShopping(300);
    Mission& second = activate(1, "Spend_Coins_1000", 1000);
    // The total of 1699 puts the first mission at 499 and the second at 199, from the same coins.
    data->SpentCoinOnShopping(199);
    pass(false);
    EXPECT_EQ(first.CurrentProgress, 499);
    EXPECT_EQ(second.CurrentProgress, 0) << "not recorded";
    EXPECT_EQ(progress(1), 199);
    EXPECT_EQ(described(0), "1 to go");
    // At 1700 the first mission reaches its 500. Its completion leaves the total alone, because
    // lowering it would take progress away from the second mission, which now stands at 200.
    data->SpentCoinOnShopping(1);
    pass(false);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_EQ(data->GetTotalSpentCoins(), 1700);
    EXPECT_EQ(progress(1), 200) << "the other mission keeps its baseline";
    // 2500 - 1500 = 1000 completes the second mission. Its baseline then becomes 2500, so its
    // progress reads 0 again.
    data->SpentCoinOnShopping(800);
    pass(false);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(data->GetTotalSpentCoins(), 2500);
    EXPECT_EQ(progress(1), 0) << "the baseline moved to the total";
}

TEST_F(Objectives, AnUpgradeMissionWaitsForItsOwnItemAboveItsSnapshot) {
    auto& items = UpgradeData::instance->upgradeDataItem;
    // Levels are stored under the item's id, while the tests name items by their index in the
    // table, so the index is looked up first.
    const auto setLevel = [&](int item, int level) { data->SetUpgradeLevel(items[item].id, level); };
    // The shield already has level 2 at activation. That level is the snapshot, and the mission
    // asks for a level above it rather than for any level above 0.
    setLevel(MissionObjectives::ShieldItem, 2);
    Mission& shield = activate(0, "Upgrade_Shield", 1);
    EXPECT_EQ(data->shieldUpgradeLevelForMission, 2);
    // A higher level than the shield snapshot, but on another item, so a test that compared the
    // wrong item would complete here.
    setLevel(MissionObjectives::CoinMagnetItem, 4);
    pass(true);
    EXPECT_FALSE(shield.IsCompleted()) << "another item's level";
    EXPECT_EQ(progress(0), 0);
    shield.completeMissionDescription = "kept";
    EXPECT_EQ(described(0), "kept") << "never refreshed";
    // Level 3 against the snapshot of 2: one level more is enough.
    setLevel(MissionObjectives::ShieldItem, 3);
    pass(false);
    EXPECT_TRUE(shield.IsCompleted());

    setLevel(MissionObjectives::CoinDoublerItem, 1);
    setLevel(MissionObjectives::SpeedItem, 5);
    // Takes all four snapshots at once, with a different level on each item (magnet 4, doubler 1,
    // shield 3, speed 5), so a mixed-up pair would be noticed.
    missions->TakeUpgradeSnapshots();
    EXPECT_EQ(data->magnetUpgradeLevelForMission, 4);
    EXPECT_EQ(data->doubleCoinUpgradeLevelForMission, 1);
    EXPECT_EQ(data->shieldUpgradeLevelForMission, 3);
    EXPECT_EQ(data->speedUpgradeLevelForMission, 5);
    // The default of -1 is no level used here, so a key that was not written cannot pass for the
    // saved 1.
    EXPECT_EQ(engine::Prefs::getInt("doubleCoinUpgradeLevelForMission", -1), 1) << "saved when taken";
}

// A restored mission is not activated again: its snapshot and baseline must come back from the save.
TEST_F(Objectives, SnapshotsAndBaselinesSurviveARestart) {
    // One folder is shared by every boot in this test, so what one runtime saves is what the next
    // one loads.
    testsupport::DataFolder save("save");
    const auto settings = [&] {
        engine::RuntimeSettings s = testsupport::shippedSettings();
        s.saveFolder = save.root.string();
        return s;
    };
    // Reads the data pointer and the upgrade table anew on each call, so the lambda keeps working
    // after a restart has replaced both.
    const auto setLevel = [&](int item, int level) {
        data->SetUpgradeLevel(UpgradeData::instance->upgradeDataItem[item].id, level);
    };
    // Ends the runtime made by SetUp before one that uses the save folder starts.
    rt.reset();
    boot(settings());
    setLevel(MissionObjectives::CoinMagnetItem, 1);
    setLevel(MissionObjectives::ShieldItem, 3);
    activate(0, "Upgrade_Magnet", 1);
    // Spending 900 before the activation gives a baseline other than 0, so a lost baseline would
    // show after the restart.
    data->SpentCoinOnShopping(900);
    activate(1, "Spend_1000_Coins", 1000);
    data->SpentCoinOnShopping(400);
    rt.reset();

    boot(settings());
    // Puts a mission back as a restart would, without ActivateMission. Activating it would take a
    // new snapshot and a new baseline and hide a failure to load the saved ones.
    const auto restore = [&](size_t slot, const char* id, int goal) -> Mission& {
        auto mission = std::make_shared<Mission>();
        mission->id = id;
        mission->missionGoal = goal;
        (*missions->activeMissions)[slot] = mission;
        return *mission;
    };
    Mission& magnet = restore(0, "Upgrade_Magnet", 1);
    Mission& spend = restore(1, "Spend_1000_Coins", 1000);
    // The magnet snapshot is the saved level of 1, and the spend progress is 1300 - 900 = 400.
    // With a baseline of 0 it would be 1300, already past the goal.
    EXPECT_EQ(data->magnetUpgradeLevelForMission, 1);
    EXPECT_EQ(progress(1), 400);
    pass(false);
    EXPECT_FALSE(magnet.IsCompleted());
    // Level 2 is above the restored snapshot of 1, and 600 more coins make 1900 - 900 = 1000, so
    // both missions complete on values from before the restart.
    setLevel(MissionObjectives::CoinMagnetItem, 2);
    data->SpentCoinOnShopping(600);
    pass(false);
    EXPECT_TRUE(magnet.IsCompleted());
    EXPECT_TRUE(spend.IsCompleted());

    // An older save holds no snapshot: the levels at start stand in for it.
    engine::Prefs::deleteKey("shieldUpgradeLevelForMission");
    rt.reset();
    boot(settings());
    // The saved shield level of 3 becomes the snapshot. If it were 0 instead, the restored mission
    // would complete in the first pass without any upgrade.
    EXPECT_EQ(data->shieldUpgradeLevelForMission, 3);
    Mission& shield = restore(0, "Upgrade_Shield", 1);
    pass(false);
    EXPECT_FALSE(shield.IsCompleted());
    setLevel(MissionObjectives::ShieldItem, 4);
    pass(false);
    EXPECT_TRUE(shield.IsCompleted());
}

// The shipped hero on the shipped track feeds the counters; the missions follow them as they run.
TEST(ObjectivesInARun, TheRunnersOwnFeatsCompleteTheirMissions) {
    // This test uses the hero's own set of objects instead of the fixture, and adds the mission
    // manager to it.
    auto h = herotest::Hero::Shipped();
    auto& missions = GameObject::create("MissionManager").addComponent<MissionManager>();
    h->game->playerController = h->hero;
    h->startRun();
    h->settle();
    // Does what the fixture's activate does, except for the description text, which is not read
    // here. Activation zeroes the counters, so it has to come before the feats that are meant to
    // count.
    auto activate = [&](size_t slot, const char* id, int goal) -> Mission& {
        auto mission = std::make_shared<Mission>();
        mission->id = id;
        mission->missionGoal = goal;
        (*missions.activeMissions)[slot] = mission;
        missions.MissionIngameStatus[slot] = false;
        missions.ActivateMission(*mission);
        return *mission;
    };
    // Advances one frame at a time and makes a test pass after each one. The tally of completed
    // missions is cleared before the pass, so completing all three does not finish the set and
    // swap them out.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            h->frames(1);
            h->data->ResetCurrentMissionsCompleted();
            missions.checkForCompletedMissions();
        }
    };
    // Goals much smaller than the ids suggest, so that a short run can reach them.
    Mission& leftJumps = activate(0, "Jump_25_Left", 2);
    Mission& survive = activate(1, "Survive_30_SingleRun", 2);
    Mission& space = activate(2, "Run_Space_1000", 30);

    // Moves the hero to the left lane. The 30 frames give the move time to finish, so the jump is
    // counted as a left one.
    h->hero->changeSlots(false);
    frames(30);
    h->hero->jump(false);
    frames(1);
    EXPECT_EQ(leftJumps.CurrentProgress, 1);
    EXPECT_EQ(h->data->GetLeftJumpCount(), 1);
    EXPECT_FALSE(survive.IsCompleted());
    // Long enough for the time and distance missions, and for the hero to land and be able to jump
    // again.
    frames(150);
    EXPECT_TRUE(survive.IsCompleted()) << "two seconds survived in 181 frames of a 60 Hz run";
    EXPECT_TRUE(space.IsCompleted()) << "the run's own distance";
    EXPECT_FALSE(leftJumps.IsCompleted());
    // The second left jump meets the goal of 2, and the completion puts the count back from 2 to
    // 0.
    h->hero->jump(false);
    frames(1);
    EXPECT_TRUE(leftJumps.IsCompleted());
    EXPECT_EQ(h->data->GetLeftJumpCount(), 0);

    // The hero is still in the left lane, so the three coins below count for the left coins and
    // for the coins collected alike. They complete the goal of 3 and leave the other mission at 3
    // of 5.
    Mission& leftCoins = activate(0, "Collect_100C_Left", 3);
    Mission& collected = activate(1, "Collect_300C_Coins", 5);
    for (int i = 0; i < 3; ++i) h->game->coinCollected(1);
    frames(1);
    EXPECT_TRUE(leftCoins.IsCompleted());
    EXPECT_EQ(collected.CurrentProgress, 3);

    // All three missions are activated before the slide and the pickup, since activating them
    // later would zero what those had counted.
    Mission& rightSlides = activate(0, "Slide_30_Right", 1);
    Mission& magnets = activate(1, "Pick_6_Magnet", 1);
    Mission& magnetCoins = activate(2, "PickCoins_50_Magnet", 2);
    // Two moves to the right, from the left lane through the middle one. The 60 frames let them
    // finish before the slide.
    h->hero->changeSlots(true);
    h->hero->changeSlots(true);
    frames(60);
    h->hero->slide();
    frames(1);
    EXPECT_TRUE(rightSlides.IsCompleted());
    auto& pickUp = GameObject::create("Magnet").addComponent<PowerUpObject>();
    pickUp.powerUpType = PowerUpTypes::CoinMagnet;
    // The new pickup gets a frame before it is touched, so it is running when the trigger reaches
    // it.
    frames(1);
    // Calls the trigger directly with the hero's own collider, so the test does not depend on the
    // hero running into the pickup.
    pickUp.onTriggerEnter(*h->hero->gameObject().getComponent<engine::CapsuleCollider>());
    // Stops the test here if the magnet did not start, because the two coins below count as magnet
    // coins only while it is active.
    ASSERT_TRUE(h->powerUps->isPowerUpActive(PowerUpTypes::CoinMagnet));
    h->game->coinCollected(1);
    h->game->coinCollected(1);
    frames(1);
    EXPECT_TRUE(magnets.IsCompleted());
    EXPECT_TRUE(magnetCoins.IsCompleted()) << "coins taken while the magnet pulls";
}
