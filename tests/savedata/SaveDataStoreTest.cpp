// The save data over an empty store, and every kind of entry across a restart of the game.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SaveDataTestSupport.h"
#include "core/Data/StaticData.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"

using engine::Prefs;
using savedatatest::SaveDataTest;

namespace {

enum class Kind { Int, IntText, Float, Text };

// One persisted value: how to set it, how to read it back, where and how it is stored.
struct Entry {
    const char* key;
    Kind kind;
    std::function<void(DataManager&, int)> set;
    std::function<int(DataManager&)> get;
};

std::vector<Entry> entries() {
    using D = DataManager;
    return {
        {"Coins", Kind::IntText, [](D& d, int v) { d.adjustTotalCoins(v); },
         [](D& d) { return d.GetTotalCoins(); }},
        {"SpentCoins", Kind::Int, [](D& d, int v) { d.SpentCoinOnShopping(v); },
         [](D& d) { return d.GetTotalSpentCoins(); }},
        {"reviveCount", Kind::IntText, [](D& d, int v) { d.UpdateReviveCount(v - 5); },
         [](D& d) { return d.GetReviveCount(); }},
        {"FeatherSync", Kind::Int, [](D& d, int v) { d.SetFeatherSync(v); },
         [](D& d) { return d.GetFeatherSync(); }},
        {"megaHeadStartCount", Kind::IntText, [](D& d, int v) { d.UpdateMegaHeadStartCount(v); },
         [](D& d) { return d.GetMegaHeadStartCount(); }},
        {"headStartCount", Kind::IntText, [](D& d, int v) { d.UpdateHeadStartCount(v); },
         [](D& d) { return d.GetHeadStartCount(); }},
        {"scoreBoosterCount", Kind::IntText, [](D& d, int v) { d.UpdateScoreBoosterCount(v); },
         [](D& d) { return d.GetScoreBoosterCount(); }},
        {"hoverBoardCount", Kind::IntText, [](D& d, int v) { d.UpdateHoverBoardCount(v); },
         [](D& d) { return d.GetHoverBoardCount(); }},
        {"ShielCount", Kind::IntText, [](D& d, int v) { d.UpdateShieldCount(v); },
         [](D& d) { return d.GetShieldCount(); }},
        {"SpeedBoost", Kind::IntText, [](D& d, int v) { d.UpdateSpeedBoostCount(v); },
         [](D& d) { return d.GetSpeedBoostCount(); }},
        {"Magnet", Kind::IntText, [](D& d, int v) { d.UpdateMagnetCount(v); },
         [](D& d) { return d.GetMagnetCount(); }},
        // Look-alike keys: the stock and the active flag differ only in case.
        {"CoinDoubler", Kind::IntText, [](D& d, int v) { d.UpdateCoinDoublerCount(v); },
         [](D& d) { return d.GetCoinDoublerCount(); }},
        {"coinDoubler", Kind::Int, [](D& d, int) { d.SetCoinDoublerActive(); },
         [](D& d) { return d.IsCoinDoublerActive() ? 1 : 0; }},
        {"megaHeadStartDistance", Kind::Int, [](D& d, int v) { d.SetMegaHeadStartPowerupDistance(v); },
         [](D& d) { return d.GetMegaHeadStartPowerupDistance(); }},
        {"headStartDistance", Kind::Int, [](D& d, int v) { d.SetHeadStartPowerupDistance(v); },
         [](D& d) { return d.GetHeadStartPowerupDistance(); }},
        {"hoverBoardDistance", Kind::Int, [](D& d, int v) { d.SetHoverBoardPowerupDistance(v); },
         [](D& d) { return d.GetHoverBoardPowerupDistance(); }},
        {"HighScore", Kind::IntText, [](D& d, int v) { d.setHighScore(v); },
         [](D& d) { return d.getHighScore(); }},
        {"UnsubmittedHighScore", Kind::IntText, [](D& d, int v) { d.SetUnsubmittedHighScore(v); },
         [](D& d) { return d.GetUnsubmittedHighScore(); }},
        {"_OnPauseScore_", Kind::IntText, [](D& d, int v) { d.SetScoreOnPause(v); },
         [](D& d) { return d.GetScoreOnPause(); }},
        {"_OnPauseCoins_", Kind::IntText, [](D& d, int v) { d.SetCoinsOnPause(v); },
         [](D& d) { return d.GetCoinsOnPause(); }},
        {"BeatYourOwnScoreCount", Kind::Int, [](D& d, int v) { d.SetBeatYourOwnScoreCount(v); },
         [](D& d) { return d.GetBeatYourOwnScoreCount(); }},
        {"mega_naans_in_one_run", Kind::Int,
         [](D& d, int v) {
             d.megaNaansinthisRun = v;
             d.UpdateMaxMegaNaansInOneRunCount();
         },
         [](D& d) { return d.GetMaxMegaNaansInOneRunCount(); }},
        {"Coins_Mission", Kind::Int, [](D& d, int v) { d.SetTotalCoinsForMission(v); },
         [](D& d) { return d.GetTotalCoinsForMission(); }},
        {"progressionLevel", Kind::Int, [](D& d, int v) { d.SetProgressionLevel(v); },
         [](D& d) { return d.GetProgressionLevel(); }},
        {"earnedStars", Kind::Int, [](D& d, int v) { d.UpdateStarCount(v); },
         [](D& d) { return d.GetStarCount(); }},
        {"upgrade_3", Kind::IntText, [](D& d, int v) { d.SetUpgradeLevel("3", v); },
         [](D& d) { return d.GetUpgradeLevel("3"); }},
        {"language", Kind::Int, [](D& d, int v) { d.setLanguage(v % 3); },
         [](D& d) { return d.getLanguage(); }},
        {"AdRemoval", Kind::Int, [](D& d, int) { d.SetAdRemoval(1); }, [](D& d) { return d.getAdRemoval(); }},
        {"RunNumber", Kind::Int, [](D& d, int v) { d.RunNumber(v); }, [](D& d) { return d.RunNumber(); }},
        {"Coins_Left", Kind::Int, [](D& d, int v) { d.SetLeftCoins(v); },
         [](D& d) { return d.GetLeftCoins(); }},
        {"JumpCount", Kind::Int, [](D& d, int v) { d.SetJumpCount(v); },
         [](D& d) { return d.GetJumpCount(); }},
        {"RightSlideCount", Kind::Int, [](D& d, int v) { d.SetRightSlideCount(v); },
         [](D& d) { return d.GetRightSlideCount(); }},
        {"JumpCount_OneRun", Kind::Int, [](D& d, int v) { d.SetJumpCount_OneRun(v); },
         [](D& d) { return d.GetJumpCount_OneRun(); }},
        {"taxiJumpCount", Kind::Int, [](D& d, int v) { d.SetTaxiJumpCount(v); },
         [](D& d) { return d.GetTaxiJumpCount(); }},
        {"pipeSlideCount", Kind::Int, [](D& d, int v) { d.SetSlidePipeCount(v); },
         [](D& d) { return d.GetSlidePipeCount(); }},
        {"potSlideCount", Kind::Int, [](D& d, int v) { d.SetSlidePotCount(v); },
         [](D& d) { return d.GetSlidePotCount(); }},
        {"signalAvoidedCount", Kind::Int, [](D& d, int v) { d.SetSignalAvoidedCount(v); },
         [](D& d) { return d.GetSignalAvoidedCount(); }},
        {"manholeStrafeCount", Kind::Int, [](D& d, int v) { d.SetManholeStrafeCount(v); },
         [](D& d) { return d.GetManholeStrafeCount(); }},
        {"jumpCarCount", Kind::Int, [](D& d, int v) { d.SetJumpCarCount(v); },
         [](D& d) { return d.GetJumpCarCount(); }},
        {"numOfSpeedPowerUpsCollected", Kind::IntText,
         [](D& d, int v) { d.SetNumOfSpeedPowerUpsCollected(v); },
         [](D& d) { return d.GetNumOfSpeedPowerUpsCollected(); }},
        {"numOfDoublePowerUpsCollected", Kind::IntText,
         [](D& d, int v) { d.SetNumOfDoublePowerUpsCollected(v); },
         [](D& d) { return d.GetNumOfDoublePowerUpsCollected(); }},
        {"numOfShieldPowerUpsCollected", Kind::IntText,
         [](D& d, int v) { d.SetNumOfShieldPowerUpCollected(v); },
         [](D& d) { return d.GetNumOfShieldPowerUpsCollected(); }},
        {"numOfMagnetPowerUpsCollected", Kind::Int, [](D& d, int v) { d.SetNumOfMagnetPowerUpsCollected(v); },
         [](D& d) { return d.GetNumOfMagnetPowerUpsCollected(); }},
        // Spelled with three s.
        {"numOfShieldPowerUpsCollected_misssion", Kind::Int,
         [](D& d, int v) { d.SetNumOfShieldPowerUpCollectedForMission(v); },
         [](D& d) { return d.GetNumOfShieldPowerUpsCollectedForMission(); }},
        {"numOfMegaCoinsCollected_ForMission", Kind::Int,
         [](D& d, int v) { d.SetNumOfMegaCoinsCollected_ForMission(v); },
         [](D& d) { return d.GetNumOfMegaCoinsCollected_ForMission(); }},
        {"numOfMysteryBoxCollected", Kind::Int, [](D& d, int v) { d.SetNumOfMysteryBoxCollected(v); },
         [](D& d) { return d.GetNumOfMysteryBoxCollected(); }},
        {"TotalJetpackCollectedForMission", Kind::Int,
         [](D& d, int v) { d.SetTotalJetpackCollectedForMission(v); },
         [](D& d) { return d.GetTotalJetpackCollectedForMission(); }},
        {"CollectedCoinsForMission", Kind::Int, [](D& d, int v) { d.SetCollectedCoinsForMission(v); },
         [](D& d) { return d.GetCollectedCoinsForMission(); }},
        {"distance_covered", Kind::Int, [](D& d, int v) { d.UpdateTotalDistanceCovered(v); },
         [](D& d) { return d.GetTotalDistanceCovered(); }},
        {"CumulativeDistanceMoved_LifeTime", Kind::Float,
         [](D& d, int v) { d.SetCumulativeDistanceMoved_LifeTime(v + 0.5f); },
         [](D& d) { return static_cast<int>(d.GetCumulativeDistanceMoved_LifeTime()); }},
        {"cumulativeDistanceForMission_NoPowerUps", Kind::Float,
         [](D& d, int v) { d.SetCumulativeDistanceMovedForMission_NoPowerUps(v + 0.5f); },
         [](D& d) { return static_cast<int>(d.GetCumulativeDistanceMovedForMission_NoPowerUps()); }},
        {"OnlyDistance_covered", Kind::Int,
         [](D& d, int v) {
             d.UpdateOnlyDistance(v);
             d.UpdateRunDistance();
         },
         [](D& d) { return d.GetRunOnlyDistance(); }},
        {"longest_run", Kind::Int, [](D& d, int v) { d.UpdateLongestRun(v); },
         [](D& d) { return d.GetLongestRun(); }},
        {"LapCount_", Kind::Int, [](D& d, int v) { d.SetLapcount(v); }, [](D& d) { return d.GetLapcount(); }},
        {"PlayCount", Kind::Int, [](D& d, int v) { d.SetPlayCount(v); },
         [](D& d) { return d.getPlayCount(); }},
        {"PlayCount_Mission", Kind::Int, [](D& d, int v) { d.SetPlayCountForMission(v); },
         [](D& d) { return d.getPlayCountForMission(); }},
        {"missions_completed", Kind::IntText, [](D& d, int) { d.IncrementMissionsCompleted(); },
         [](D& d) { return d.GetTotalMissionsCompleted(); }},
        {"missions_completed_new", Kind::IntText, [](D& d, int v) { d.IncrementCurrentMissionsCompleted(v); },
         [](D& d) { return d.GetCurrentMissionsCompleted(); }},
        {"MissionSetCount", Kind::Int, [](D& d, int v) { d.SetMissionSetCount(v); },
         [](D& d) { return d.GetMissionSetCount(); }},
        {"TotalSkippedMission", Kind::Int, [](D& d, int v) { d.SetTotalSkippedMission(v); },
         [](D& d) { return d.GetTotalSkippedMission(); }},
        {"BoughtMysteryBoxCount", Kind::Int, [](D& d, int v) { d.SetBoughtMysteryBoxCount(v); },
         [](D& d) { return d.GetBoughtMysteryBoxCount(); }},
        {"NextFriendsScore", Kind::Int, [](D& d, int v) { d.SetNextFriendsScore(v); },
         [](D& d) { return d.GetNextFriendsScore(); }},
        {"m_unseenRewards", Kind::Int, [](D& d, int v) { d.m_unseenRewards(v); },
         [](D& d) { return d.m_unseenRewards(); }},
        {"TimerId", Kind::Int, [](D& d, int v) { d.SetActiveTimerId(v); },
         [](D& d) { return d.GetActiveTimerId(); }},
        {"TodayDayCount", Kind::Int, [](D& d, int v) { d.SetTotalDaysForDailyChallenge(v); },
         [](D& d) { return d.GetTotalDaysForDailyChallenge(); }},
        {"_WeeklyChallenge", Kind::Int, [](D& d, int) { d.SetWeeklyChallengeAccepted(1); },
         [](D& d) { return d.CheckIfWeeklyChallengeIsAccepted(99) ? 1 : 0; }},
        {"RateusPanel", Kind::Text, [](D& d, int) { d.SetRatePanelStatus(true); },
         [](D& d) { return d.GetRatePanelStatus() ? 1 : 0; }},
        {"GoldBadge", Kind::Text, [](D& d, int) { d.SetGoldBadge(true); },
         [](D& d) { return d.GetGoldbadge() ? 1 : 0; }},
    };
}

// The value a row is given: distinct per row, except for the flags, which can only become 1.
int valueOf(const Entry& entry, size_t row) {
    const std::string key = entry.key;
    if (key == "coinDoubler" || key == "AdRemoval" || key == "_WeeklyChallenge" || key == "RateusPanel" ||
        key == "GoldBadge" || key == "missions_completed")
        return 1;
    if (key == "language") return 2;
    return 100 + static_cast<int>(row) * 7;
}

} // namespace

class SaveDataStore : public SaveDataTest {};

TEST_F(SaveDataStore, FirstStartWithAnEmptyStore) {
    Launch();
    DataManager& d = dm();
    EXPECT_EQ(d.GetTotalCoins(), 0);
    EXPECT_EQ(d.GetReviveCount(), 5);
    EXPECT_EQ(d.getSelectedCharacter(), 0);
    EXPECT_EQ(d.getCharacterCost(0), -1) << "the first character is always owned";
    EXPECT_EQ(d.getCharacterCost(1), 1);
    EXPECT_TRUE(d.getMusicState());
    EXPECT_TRUE(d.getSFXState());
    EXPECT_TRUE(d.getTutorialState());
    EXPECT_EQ(d.getLanguage(), 0);
    EXPECT_EQ(d.GetProgressionLevel(), 0);
    EXPECT_FALSE(d.StarterPackPurchased());
    EXPECT_EQ(d.getAdRemoval(), 0);
    for (int t = 0; t < DataManager::POWER_UP_LEVELS; ++t)
        EXPECT_EQ(d.getPowerUpLevel(static_cast<PowerUpTypes>(t)), 0) << t;
    EXPECT_EQ(d.speedUpgradeLevelForMission, 10);
    EXPECT_EQ(d.shieldUpgradeLevelForMission, 10);
    EXPECT_EQ(d.GetHeadStartPowerupDistance(), 750);
    EXPECT_EQ(d.GetMegaHeadStartPowerupDistance(), 1500);
    EXPECT_EQ(d.GetDailyChallengeLanguage(), "Ar");

    // The milestone lists are made from the data asset at the first wake.
    EXPECT_EQ(Prefs::getString("TotalMilestoneCleared"), "[]");
    const auto milestones = nlohmann::json::parse(Prefs::getString("MileStoneData"));
    ASSERT_EQ(milestones.size(), d.m_datahandler->m_Add_on_reward.size());
    ASSERT_FALSE(milestones.empty());
    for (const auto& m : milestones) EXPECT_FALSE(m["IsClaimed"].get<bool>());
    EXPECT_EQ(milestones[0]["milestone"], d.m_datahandler->m_Add_on_reward[0].m_Distance);
    EXPECT_EQ(d.milestoneIndex, 0);

    // The first character's ownership reached the disk with the first frame.
    EXPECT_EQ(OnDisk().getString("CharacterPurchased0"), "1");
    EXPECT_EQ(d.getPowerUpCost(PowerUpTypes::CoinMagnet),
              StaticData::instance->getPowerUpCost(PowerUpTypes::CoinMagnet, 0));
    EXPECT_GT(d.getCharacterCount(), 0);
}

TEST_F(SaveDataStore, EnableAllPowerUpsRaisesOnlyTheLevelsInMemory) {
    Launch("MainAllPowerUps", [](engine::Runtime& runtime) {
        runtime.registerScene("MainAllPowerUps", [](engine::Scene&) {
            MainScene::Build();
            engine::GameObject::find("GameManager")->getComponent<GameManager>()->enableAllPowerUps = true;
        });
    });
    EXPECT_EQ(dm().getPowerUpLevel(PowerUpTypes::DoubleCoin), 1);
    EXPECT_EQ(dm().getPowerUpLevel(PowerUpTypes::Cap), 1);
    EXPECT_FALSE(Prefs::hasKey("PowerUp0"));
}

TEST_F(SaveDataStore, EveryKindOfEntryComesBackAfterARestart) {
    const std::vector<Entry> table = entries();
    Launch();
    for (size_t i = 0; i < table.size(); ++i) table[i].set(dm(), valueOf(table[i], i));
    // Written as they came, in the kind of their row.
    for (size_t i = 0; i < table.size(); ++i) {
        const Entry& e = table[i];
        ASSERT_TRUE(Prefs::hasKey(e.key)) << e.key;
        switch (e.kind) {
        case Kind::IntText:
            EXPECT_EQ(Prefs::getString(e.key, "none"), std::to_string(valueOf(e, i))) << e.key;
            EXPECT_EQ(Prefs::getInt(e.key, -999), -999) << e.key << " must not be a whole-number entry";
            break;
        case Kind::Int:
            EXPECT_EQ(Prefs::getInt(e.key, -999), valueOf(e, i)) << e.key;
            EXPECT_EQ(Prefs::getString(e.key, "none"), "none") << e.key << " must not be a text entry";
            break;
        case Kind::Float:
            EXPECT_EQ(Prefs::getFloat(e.key, -1), valueOf(e, i) + 0.5f) << e.key;
            break;
        case Kind::Text:
            EXPECT_EQ(Prefs::getString(e.key), "1") << e.key;
            break;
        }
    }
    Launch();
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table[i].get(dm()), valueOf(table[i], i)) << table[i].key;
}

TEST_F(SaveDataStore, KeysThatDifferOnlyInCaseOrABlankStaySeparate) {
    Launch();
    DataManager& d = dm();
    d.UpdateCoinDoublerCount(3);
    EXPECT_FALSE(d.IsCoinDoublerActive());
    d.SetCoinDoublerActive();
    EXPECT_EQ(d.GetCoinDoublerCount(), 3);
    EXPECT_EQ(Prefs::getInt("coinDoubler"), 1);
    EXPECT_EQ(Prefs::getString("CoinDoubler"), "3");

    // The mission distance goes under a key with a trailing blank and is never read back.
    d.SetCumulativeDistanceMovedForMission(42.5f);
    EXPECT_EQ(Prefs::getFloat("cumulativeDistanceForMission "), 42.5f);
    EXPECT_FALSE(Prefs::hasKey("cumulativeDistanceForMission"));
    Launch();
    EXPECT_EQ(dm().GetCumulativeDistanceMovedForMission(), 0.0f);
}

TEST_F(SaveDataStore, AWholeNumberWrittenInTheOtherKindReadsAsTheDefault) {
    Launch();
    struct Case {
        const char* key;
        std::function<void()> write;
        std::function<int(DataManager&)> read;
        int fallback;
    };
    const Case cases[] = {
        {"Coins", [] { Prefs::setInt("Coins", 70); }, [](DataManager& d) { return d.GetTotalCoins(); }, 0},
        {"reviveCount", [] { Prefs::setString("reviveCount", "12abc"); },
         [](DataManager& d) { return d.GetReviveCount(); }, 5},
        {"HighScore", [] { Prefs::setString("HighScore", ""); },
         [](DataManager& d) { return d.getHighScore(); }, 0},
        {"PlayCount", [] { Prefs::setString("PlayCount", "9"); },
         [](DataManager& d) { return d.getPlayCount(); }, 0},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(c.read(dm()), c.fallback) << c.key;
    }
}

TEST_F(SaveDataStore, SettingsFollowTheirStoredRules) {
    Launch();
    DataManager& d = dm();
    d.setMusicState(false);
    EXPECT_FALSE(d.getMusicState());
    Prefs::deleteKey("music");
    EXPECT_TRUE(d.getMusicState()) << "a deleted entry turns music on again";
    d.setTutorialState(false);
    EXPECT_FALSE(d.getTutorialState());
    EXPECT_FALSE(d.GetFeedbackStatus());
    Prefs::setString("Feedback", "yes");
    EXPECT_TRUE(d.GetFeedbackStatus()) << "any text but \"0\" reads as set";
    d.SetFeedbackStatus(false);
    EXPECT_EQ(Prefs::getString("Feedback"), "0");
    d.ItemDataPreserved(true);
    EXPECT_EQ(Prefs::getInt("ItemDataPreserved"), 1);
    EXPECT_TRUE(d.ItemDataPreserved());
    EXPECT_TRUE(d.CheckIfWeeklyChallengeIsAccepted(0) == d.CheckIfWeeklyChallengeIsAccepted(12345));
}

TEST_F(SaveDataStore, CharactersAreSelectedOnlyWhenOwned) {
    Launch();
    DataManager& d = dm();
    d.setSelectedCharacter(2);
    EXPECT_EQ(d.getSelectedCharacter(), 0);
    d.purchaseCharacter(2);
    EXPECT_EQ(Prefs::getString("CharacterPurchased2"), "1");
    d.setSelectedCharacter(2);
    EXPECT_EQ(d.getSelectedCharacter(), 2);
    EXPECT_EQ(d.getCharacterTitle(99), "") << "an index outside the table reads nothing";
}

TEST_F(SaveDataStore, PowerUpLevelsAndTheirCosts) {
    Launch();
    DataManager& d = dm();
    const StaticData& tables = *StaticData::instance;
    const int top = tables.totalPowerUpLevels;
    ASSERT_GT(top, 0);
    for (int level = 0; level < tables.totalPowerUpLevels; ++level) {
        EXPECT_EQ(d.getPowerUpCost(PowerUpTypes::Invincibility),
                  tables.getPowerUpCost(PowerUpTypes::Invincibility, level));
        d.upgradePowerUp(PowerUpTypes::Invincibility);
    }
    EXPECT_EQ(d.getPowerUpLevel(PowerUpTypes::Invincibility), tables.totalPowerUpLevels);
    EXPECT_EQ(d.getPowerUpCost(PowerUpTypes::Invincibility), -1) << "top level";
    EXPECT_EQ(Prefs::getInt("PowerUp2"), tables.totalPowerUpLevels);
    EXPECT_EQ(d.getPowerUpLength(PowerUpTypes::Invincibility), 16.0f);
    EXPECT_EQ(d.getPowerUpLength(PowerUpTypes::JetPack), 16.0f);

    // A type outside the level table reads nothing and writes nothing.
    EXPECT_EQ(d.getPowerUpLevel(PowerUpTypes::None), 0);
    EXPECT_EQ(d.getPowerUpCost(PowerUpTypes::None), -1);
    EXPECT_EQ(d.getPowerUpTitle(PowerUpTypes::None), "");
    d.upgradePowerUp(PowerUpTypes::None);
    d.upgradePowerUp(static_cast<PowerUpTypes>(-1));
    EXPECT_FALSE(Prefs::hasKey("PowerUp16"));
    EXPECT_FALSE(Prefs::hasKey("PowerUp-1"));
    EXPECT_EQ(d.getPowerUpLevel(PowerUpTypes::DoubleCoin), 0);

    Launch();
    EXPECT_EQ(dm().getPowerUpLevel(PowerUpTypes::Invincibility), top);
}

TEST_F(SaveDataStore, TheSaveDataWakesBeforeTheRunFlowController) {
    // Created in the opposite order, they still wake in execution order.
    Launch("Reversed", [](engine::Runtime& runtime) {
        runtime.registerScene("Reversed", [](engine::Scene&) {
            engine::GameObject::create("GameManager").addComponent<GameManager>();
            engine::GameObject::create("DataManager").addComponent<DataManager>();
        });
    });
    std::vector<std::string> order;
    rt->forEachComponent([&order](engine::Component& c) {
        if (dynamic_cast<DataManager*>(&c)) order.push_back("DataManager");
        if (dynamic_cast<GameManager*>(&c)) order.push_back("GameManager");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"DataManager", "GameManager"}));
}
