// The run's accumulators, the counters with rules of their own, the milestones and the add-ons.
#include <limits>
#include <memory>
#include <string>

#include "SaveDataTestSupport.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIRoot.h"
#include "online/GPGSAchievement.h"
#include "progression/AchievementManager.h"
#include "progression/MissionManager.h"
#include "ui/GUIManager.h"

using engine::Prefs;
using savedatatest::SaveDataTest;
using AddOn = Add_On_Rewards::eAddOns;
using Character = LittleSolvaniManager::Character;
using Reward = PowerUpDataManager::eRewardType;

// GoogleTest builds a new fixture for each test, so each one begins with the game launched over
// its own empty save folder and no counts carried over from another test.
class Statistics : public SaveDataTest {
protected:
    Statistics() { Launch(); }
    std::string LabelText(const char* name) {
        // The in-run labels are on the interface, which hides them behind the menu.
        return engine::ui::UIRoot::find()->findObject(name)->getComponent<engine::ui::Label>()->text();
    }
};

TEST_F(Statistics, APickUpRaisesTheMissionCounterByTheIncrease) {
    // Setter and getter of a lifetime count and of its mission counter. The lambdas below capture
    // nothing, so they convert to these plain function pointers and take the store as an argument.
    // That matters because the store is replaced on each relaunch.
    struct Pair {
        const char* kind;
        void (*setLifetime)(DataManager&, int);
        int (*lifetime)(DataManager&);
        void (*setMission)(DataManager&, int);
        int (*mission)(DataManager&);
    };
    const Pair pairs[] = {
        {"speed", [](DataManager& d, int v) { d.SetNumOfSpeedPowerUpsCollected(v); },
         [](DataManager& d) { return d.GetNumOfSpeedPowerUpsCollected(); },
         [](DataManager& d, int v) { d.SetNumOfSpeedPowerUpsCollectedForMission(v); },
         [](DataManager& d) { return d.GetNumOfSpeedPowerUpsCollectedForMission(); }},
        {"coin doubler", [](DataManager& d, int v) { d.SetNumOfDoublePowerUpsCollected(v); },
         [](DataManager& d) { return d.GetNumOfDoublePowerUpsCollected(); },
         [](DataManager& d, int v) { d.SetNumOfDoubleCoinPowerUpsCollectedForMission(v); },
         [](DataManager& d) { return d.GetNumOfDoubleCoinPowerUpsCollectedForMission(); }},
        {"magnet", [](DataManager& d, int v) { d.SetNumOfMagnetPowerUpsCollected(v); },
         [](DataManager& d) { return d.GetNumOfMagnetPowerUpsCollected(); },
         [](DataManager& d, int v) { d.SetNumOfMagnetPowerUpsCollectedForMission(v); },
         [](DataManager& d) { return d.GetNumOfMagnetPowerUpsCollectedForMission(); }},
    };
    for (const Pair& p : pairs) {
        // Fetched again on each pass: the Launch() that ends a pass destroys the runtime, and a
        // reference kept from the pass before would dangle.
        DataManager& d = dm();
        p.setLifetime(d, 40);
        // Zeroed after the lifetime count is set to 40, because that rise feeds the mission
        // counter too. What is left to measure is 41 - 40 = 1.
        p.setMission(d, 0);
        p.setLifetime(d, 41);
        EXPECT_EQ(p.mission(d), 1) << p.kind;
        EXPECT_EQ(p.lifetime(d), 41) << p.kind;
        // The lifetime count survives a restart of the game.
        Launch();
        EXPECT_EQ(p.lifetime(dm()), 41) << p.kind;
    }

    // The shield's pick-up raises its mission counter itself.
    dm().SetNumOfShieldPowerUpCollectedForMission(0);
    dm().SetNumOfShieldPowerUpCollected(9);
    EXPECT_EQ(dm().GetNumOfShieldPowerUpsCollectedForMission(), 0);
}

TEST_F(Statistics, TheMagnetGetterWritesItsFieldBack) {
    // Writing the field directly goes round the setter, so the 7 found in the prefs below can have
    // come only from the getter.
    dm().numOfMagnetPowerUpsCollected = 7;
    EXPECT_EQ(dm().GetNumOfMagnetPowerUpsCollected(), 7);
    EXPECT_EQ(Prefs::getInt("numOfMagnetPowerUpsCollected"), 7);
}

TEST_F(Statistics, BalancesAndTheirLifetimeTallies) {
    DataManager& d = dm();
    // The balance starts at 0 and stays there, while the tally adds the size of both requests, 3 +
    // 4 = 7, though there was no token to take.
    d.UpdateReviveCount(-3);
    d.UpdateReviveCount(-4);
    EXPECT_EQ(d.GetReviveCount(), 0) << "never below 0";
    EXPECT_EQ(d.GetFeatherSync(), 7) << "every token asked for counts as spent";
    d.addToCurrency(2);
    EXPECT_EQ(d.GetReviveCount(), 2);
    EXPECT_EQ(LabelText("InGameCurrency"), "2");

    // The coin balance may go below zero: -10 and then +10 end at 0, where a clamp would have left
    // 10. The earned tally takes the gain alone and ends at 10.
    d.adjustTotalCoins(-10);
    EXPECT_EQ(Prefs::getInt("totalearnedcoins"), 0);
    d.adjustTotalCoins(10);
    EXPECT_EQ(Prefs::getInt("totalearnedcoins"), 10);
    EXPECT_EQ(d.GetTotalCoins(), 0);
    // GetTotalEarnedCoins answers 25, not 10 or 35, so it reads the shopping tally and not the
    // "totalearnedcoins" key checked above.
    d.SpentCoinOnShopping(25);
    EXPECT_EQ(d.GetTotalEarnedCoins(), 25);

    // The second, smaller amount leaves 300 in place: the calls neither add up to 500 nor
    // overwrite with 200.
    d.adjustMissionCoins(300);
    d.adjustMissionCoins(200);
    EXPECT_EQ(Prefs::getInt("Coins_Mission"), 300);

    d.SetNumOfMysteryBoxCollected(-2);
    EXPECT_EQ(d.GetNumOfMysteryBoxCollected(), 0);
    d.UpdateShieldCount(-1);
    EXPECT_EQ(d.GetShieldCount(), -1) << "stocks are not clamped";
}

TEST_F(Statistics, CountsAtTheEdgeOfTheirRangeStayThereInsteadOfWrapping) {
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();
    DataManager& d = dm();
    // An edited or damaged save that holds a balance near the edge.
    Prefs::setString("Coins", std::to_string(top - 5));
    // The sum would pass the top by 95. The balance was written as text, so this also needs the
    // store to read a number out of a string.
    d.adjustTotalCoins(100);
    EXPECT_EQ(d.GetTotalCoins(), top);
    Prefs::setInt("totalearnedcoins", top);
    d.adjustTotalCoins(1);
    EXPECT_EQ(Prefs::getInt("totalearnedcoins"), top);

    // The lowest int has no positive counterpart: its size is 2147483648, one more than the top.
    // Negating it as an int would overflow, so the tally has to stop at the top.
    d.UpdateReviveCount(bottom);
    EXPECT_EQ(d.GetReviveCount(), 0);
    EXPECT_EQ(d.GetFeatherSync(), top) << "every token asked for, as far as the count goes";

    Prefs::setString("headStartCount", std::to_string(bottom));
    d.UpdateHeadStartCount(-1);
    EXPECT_EQ(d.GetHeadStartCount(), bottom);

    // The rise from bottom to top is about twice what an int can hold, so the difference itself
    // must not be computed in int. The mission counter is set to the top in between, after the
    // first call may have changed it.
    d.SetNumOfSpeedPowerUpsCollected(bottom);
    d.SetNumOfSpeedPowerUpsCollectedForMission(top);
    d.SetNumOfSpeedPowerUpsCollected(top);
    EXPECT_EQ(d.GetNumOfSpeedPowerUpsCollectedForMission(), top);

    // The field's own increment has to stop at the top; on a plain int this would be undefined
    // behaviour.
    d.JumpCount_OneRun = top;
    ++d.JumpCount_OneRun;
    EXPECT_EQ(d.GetJumpCount_OneRun(), top);
    d.UpdateOnlyDistance(top);
    d.UpdateOnlyDistance(top);
    EXPECT_EQ(d.GetRunOnlyDistance(), top);
    // Saved before a relaunch so that the upgrade starts from a level loaded at the top. The
    // relaunch is an orderly one, whose teardown commits the prefs, and it ends the life of d,
    // hence dm() below.
    Prefs::setInt("PowerUp4", top);
    Launch();
    dm().upgradePowerUp(PowerUpTypes::HeadStart);
    EXPECT_EQ(dm().getPowerUpLevel(PowerUpTypes::HeadStart), top);
}

TEST_F(Statistics, ScoresRoundHalfToEvenAndTakeTheMissionMultiplier) {
    DataManager& d = dm();
    const struct {
        // The halves used here are exact in binary, so they are true ties: 12.5 goes down to 12
        // and 13.5 up to 14, both even. The last case lies far beyond int and gives the largest
        // int instead of an undefined conversion.
        float score;
        int rounded;
    } cases[] = {{12.5f, 12}, {13.5f, 14}, {2.5f, 2}, {-2.5f, -2}, {7.49f, 7}, {1e12f, 2147483647}};
    for (const auto& c : cases) {
        d.score = c.score;
        EXPECT_EQ(d.getScore(false), c.rounded) << c.score;
    }
    d.score = 10;
    MissionManager::instance->scoreMultiplier = 1.25f;
    EXPECT_EQ(d.getScore(true), 12) << "12.5 goes to 12";
    EXPECT_EQ(d.getScore(false), 10);
}

TEST_F(Statistics, AddToScoreCountsTheLevelAndShowsTheNearestInteger) {
    DataManager& d = dm();
    d.SetProgressionLevel(2);
    d.scoreMult = 2;
    // With level 2 and multiplier 2, the 1.25 added becomes 7.5 points, six times as much, but 2.5
    // of distance, twice as much. The label shows 7.5 as 8, while the distance getter gives 2 for
    // 2.5.
    d.addToScore(1.25f);
    EXPECT_FLOAT_EQ(d.score, 7.5f);
    EXPECT_FLOAT_EQ(d.Rundistance, 2.5f);
    EXPECT_EQ(LabelText("InGameScore"), "8");
    EXPECT_EQ(d.GetRunDistance(), 2);
}

TEST_F(Statistics, TheEndOfARunBanksItsBestScoresOnce) {
    DataManager& d = dm();
    d.score = 400;
    d.gameOver();
    EXPECT_EQ(d.getHighScore(), 400);
    EXPECT_TRUE(d.isHighScore);
    EXPECT_EQ(d.GetBeatYourOwnScoreCount(), 0) << "a first best beats nobody";
    EXPECT_EQ(d.GetUnsubmittedHighScore(), 400);

    d.reset();
    d.score = 400;
    d.gameOver();
    EXPECT_FALSE(d.isHighScore) << "an equal score is no new best";
    EXPECT_EQ(d.GetBeatYourOwnScoreCount(), 0);

    // Reset has to come before the run's values are set, since it clears the coins of the run. The
    // score is one above the best of 400, the smallest that counts as beating it.
    d.reset();
    d.score = 401;
    d.megaNaansinthisRun = 3;
    d.levelCoins = 20;
    d.gameOver();
    EXPECT_EQ(d.GetBeatYourOwnScoreCount(), 1);
    EXPECT_EQ(d.GetMaxMegaNaansInOneRunCount(), 3);
    EXPECT_EQ(d.GetTotalCoins(), 20);
    EXPECT_EQ(d.GetTotalCoinsForMission(), 20);
}

TEST_F(Statistics, ResetClearsTheRunButNotItsTokens) {
    DataManager& d = dm();
    d.addToCoins(5);
    // Despite its name the setter adds: 2 and then 3 make the 5 that outlives the reset.
    d.setLevelPremiumCoins(2);
    d.setLevelPremiumCoins(3);
    d.SetCumulativeDistanceMovedForMission(80);
    d.SetCumulativeDistanceMovedForMission_NoCoins(40);
    d.JumpCount_OneRun = 6;
    d.scoreMult = 2;
    d.reset();
    EXPECT_EQ(d.getLevelCoins(), 0);
    EXPECT_EQ(d.getLevelPremiumCoins(), 5);
    EXPECT_EQ(d.scoreMult, 1);
    // The space at the end belongs to the key; without it the read would go to a different entry.
    EXPECT_EQ(Prefs::getFloat("cumulativeDistanceForMission "), 0.0f);
    EXPECT_EQ(Prefs::getFloat("cumulativeDistanceForMission_NoCoins"), 0.0f);
    EXPECT_EQ(Prefs::getInt("JumpCount_OneRun"), 0);
    EXPECT_EQ(LabelText("InGameCoins"), "0");
}

TEST_F(Statistics, TimeAndCoinsFollowTheRunOnlyWhileItIsActive) {
    DataManager& d = dm();
    GameManager& game = *GameManager::instance;
    d.addToCoins(4);
    auto* pulse =
        engine::ui::UIRoot::find()->findObject("InGameCoins")->getComponent<engine::ui::TweenScale>();
    EXPECT_TRUE(pulse->enabled()) << "a change pulses the label";
    // Three frames pass with the game not yet active, and the survival clock must not move.
    Step(3);
    EXPECT_EQ(d.GetPlayerTimeSurvived(), 0.0f);

    game.gameActive = true;
    // Set on the field without addToCoins, so the label can show 9 only if the store refreshes it
    // while frames run. Five frames of 0.1 s give the 0.5 s, within a tolerance for float sums.
    d.levelCoins = 9;
    Step(5);
    EXPECT_NEAR(d.GetPlayerTimeSurvived(), 0.5f, 1e-4);
    EXPECT_EQ(LabelText("InGameCoins"), "9");

    // gameActive stays true here, so the pause alone must hold the clock at 0.5.
    game._gamePaused = true;
    Step(5);
    EXPECT_NEAR(d.GetPlayerTimeSurvived(), 0.5f, 1e-4);
}

TEST_F(Statistics, SpendingUnlocksTheCoinSpendingAchievements) {
    auto& catalogue = AchievementManager::instance->achievements;
    // The entries get their ids and goals here, so the test does not depend on the catalogue's
    // contents. Positions 3 and 7 differ from 1 and 9 in AchievementArray, so an unlock must be
    // matched by id and not by position.
    catalogue[3].id = "Spend_Coins_25000";
    catalogue[3].achievementGoal = 25000;
    catalogue[7].id = "Spend_Coins_50000";
    catalogue[7].achievementGoal = 50000;
    const std::string& first = GPGSAchievement::AchievementArray[1];
    const std::string& second = GPGSAchievement::AchievementArray[9];

    dm().SpentCoinOnShopping(24999);
    EXPECT_EQ(Prefs::getInt(first), 0);
    // Spending accumulates over calls: 24999 + 1 meets the goal of 25000 exactly, which is enough.
    dm().SpentCoinOnShopping(1);
    EXPECT_EQ(Prefs::getInt(first), 1);
    EXPECT_EQ(Prefs::getInt(second), 0);
}

TEST_F(Statistics, MilestonesArePassedInOrderAndOnlyOnce) {
    auto data = std::make_shared<DataHandler>();
    data->m_Add_on_reward = {{CharacterData::eCharacter::SOLVANI_WARRIOR, AddOn::CROWN, 100},
                             {CharacterData::eCharacter::SOLVANI_MIGHTY, AddOn::BOOTS, 250}};
    DataManager& d = dm();
    d.m_datahandler = data;

    d.UpdateMilestone(99.9f);
    EXPECT_EQ(d.milestoneIndex, 0);
    // Distances add up, and reaching the goal exactly is enough: 99.9 + 0.1 passes the milestone
    // at 100. The saved list records the index of the milestone passed, 0, while milestoneIndex
    // already points to the next.
    d.UpdateMilestone(0.1f);
    EXPECT_EQ(d.milestoneIndex, 1);
    EXPECT_EQ(Prefs::getString("TotalMilestoneCleared"), "[{\"milestoneindex\":0}]");
    d.UpdateMilestone(500);
    EXPECT_EQ(d.milestoneIndex, 2) << "one milestone per call";
    d.UpdateMilestone(500);
    EXPECT_EQ(d.milestoneIndex, 2) << "past the last one only the distance grows";
    EXPECT_EQ(d.GetMileStone(), 1100);
    EXPECT_EQ(Prefs::getInt("LastMileStone"), 2);
    d.UnlockMilestoneCheat();
    EXPECT_EQ(d.milestoneIndex, 2);

    // Index and cleared list must come back from the save, since the relaunched store is a new
    // object that never saw the catalogue set above.
    Launch();
    EXPECT_EQ(dm().milestoneIndex, 2);
    ASSERT_EQ(dm().m_TotalMileStoneClearedList.size(), 2u);
    EXPECT_EQ(dm().m_TotalMileStoneClearedList[1].milestoneindex, 1);
}

TEST_F(Statistics, AddOnsCompleteStagesAndStagesGiveExtras) {
    // The shipped catalogue: the warrior's first stage is crown, bracelet and boots.
    DataManager& d = dm();
    EXPECT_EQ(d.GetExtraRewardInfo(Character::SOLVANI_WARRIOR, Reward::SHIELD), 0);
    d.SaveCollectedAdons("SOLVANI_WARRIOR", AddOn::CROWN);
    d.SaveCollectedAdons("SOLVANI_WARRIOR", AddOn::CROWN);
    EXPECT_EQ(d.m_unseenRewards(), 1) << "an add-on already owned is nothing new";
    d.SaveCollectedAdons("SOLVANI_WARRIOR", AddOn::BOOTS);
    // The state key is not written until a stage is complete; two of three add-ons leave it
    // absent.
    EXPECT_FALSE(Prefs::hasKey("SOLVANI_WARRIORstate"));
    EXPECT_EQ(d.GetExtraRewardInfo(Character::SOLVANI_WARRIOR, Reward::SHIELD), 0)
        << "the first stage lacks one";

    d.SaveCollectedAdons("SOLVANI_WARRIOR", AddOn::BRACELET);
    EXPECT_EQ(Prefs::getString("SOLVANI_WARRIORstate"), "STAGE1");
    // The list keeps the order of collecting, crown, boots, bracelet, so a stage's completion must
    // not depend on the order of its add-ons.
    EXPECT_EQ(Prefs::getString("SOLVANI_WARRIORadons"), "[1,4,2]");
    EXPECT_TRUE(d.HasCharacterAdons("SOLVANI_WARRIOR", AddOn::BOOTS));
    EXPECT_FALSE(d.HasCharacterAdons("SOLVANI_MIGHTY", AddOn::BOOTS));
    EXPECT_EQ(d.GetExtraRewardInfo(Character::SOLVANI_WARRIOR, Reward::SHIELD), 2) << "extra seconds";
    EXPECT_EQ(d.GetExtraRewardInfo(Character::SOLVANI_WARRIOR, Reward::HEADSTART), 1) << "a count wins";
    EXPECT_EQ(d.GetExtraRewardInfo(Character::SOLVANI_WARRIOR, Reward::COIN_DOUBLER), 0);

    for (AddOn a : {AddOn::BOTTOM_PIECE, AddOn::BELTS, AddOn::CHEST_PIECE, AddOn::ANKLET})
        d.SaveCollectedAdons(Add_On_Rewards{CharacterData::eCharacter::SOLVANI_WARRIOR, a, 0});
    EXPECT_EQ(Prefs::getString("SOLVANI_WARRIORstate"), "STAGE1") << "the record form leaves the stage";
    // The anklet is already owned, yet saving it by name still works out the stage again and finds
    // the second one complete.
    d.SaveCollectedAdons("SOLVANI_WARRIOR", AddOn::ANKLET);
    EXPECT_EQ(Prefs::getString("SOLVANI_WARRIORstate"), "STAGE2");
    EXPECT_EQ(d.GetExtraRewardInfo(Character::SOLVANI_WARRIOR, Reward::SHIELD), 4);

    // Only the three variants carry extras.
    Prefs::setString("SOLVANIadons", "[1,2,3,4,5,6,7]");
    EXPECT_EQ(d.GetExtraRewardInfo(Character::SOLVANI, Reward::SHIELD), 0);
    EXPECT_EQ(d.GetExtraRewardInfo(Character::YELNA, Reward::SHIELD), 0);

    // The first list is what is owned and the second what is needed: needing nothing is met,
    // owning nothing is not enough for a crown.
    EXPECT_TRUE(DataManager::ContainsAllItems({AddOn::CROWN}, {}));
    EXPECT_FALSE(DataManager::ContainsAllItems({}, {AddOn::CROWN}));
}
