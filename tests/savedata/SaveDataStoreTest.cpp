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

// Runs the save data against an empty store and checks that each persisted value keeps its key,
// its default and its stored kind across a restart. Two tables drive the main test: one for
// numbers and flags, one for texts. It reads all defaults, sets all values, looks at the raw Prefs
// entries and reads the values again after a relaunch. The remaining tests take up single rules:
// look-alike keys, entries of the wrong kind, ownership, power-up levels and the wake order. Keys
// and kinds are the format of existing saves, so a change in either loses what players have
// stored.
enum class Kind { Int, IntText, Float, Text };

// One persisted value: its key exactly as stored, its kind, what it reads on an empty store, the
// value the round trip gives it, and how the save data sets and reads it. A float row stores
// value + 0.5 and reads back its whole part.
struct Entry {
    const char* key;
    // Decides which Prefs getter has to find the value. IntText is a whole number saved as text,
    // which getInt does not see.
    Kind kind;
    // What the getter returns after a first launch. For most rows this is the default of a missing
    // entry, for a few the value that the launch itself has written.
    int fallback;
    // What get has to return after set, and again after the restart. It differs from the fallback
    // wherever the first launch leaves room for it.
    int value;
    // Brings the entry from its fallback to the value. Setters that add receive the difference,
    // and those that only count up by one ignore the number.
    std::function<void(DataManager&, int)> set;
    // Reduces everything to an int so that one loop can compare all rows: flags become 0 or 1 and
    // floats lose their fraction.
    std::function<int(DataManager&)> get;
};

// Builds the rows in the order in which they are set. All rows are set before any is checked, so a
// setter that also touches another entry has to come before that entry's own row; the lifetime
// pick-up counters, which raise the mission ones, are the case to watch. A new row belongs after
// everything that could change its value.
std::vector<Entry> entries() {
    using D = DataManager;
    // Setters that add are given what is missing: revives start at 5, so 17 needs 17 - 5 = 12.
    // Flags that start at 1 are set to 0, so that a lost entry shows. From the lane coins on, the
    // counters mostly get a number of their own (101, 102, 103 and so on), so two values that
    // shared a key would overwrite each other and be noticed. The two rows with equal fallback and
    // value are flags that the launch has already set.
    return {
        // ---- balances
        {"Coins", Kind::IntText, 0, 1200, [](D& d, int v) { d.adjustTotalCoins(v); },
         [](D& d) { return d.GetTotalCoins(); }},
        {"SpentCoins", Kind::Int, 0, 340, [](D& d, int v) { d.SpentCoinOnShopping(v); },
         [](D& d) { return d.GetTotalSpentCoins(); }},
        {"reviveCount", Kind::IntText, 5, 17, [](D& d, int v) { d.UpdateReviveCount(v - 5); },
         [](D& d) { return d.GetReviveCount(); }},
        {"FeatherSync", Kind::Int, 0, 23, [](D& d, int v) { d.SetFeatherSync(v); },
         [](D& d) { return d.GetFeatherSync(); }},
        // ---- inventory
        {"megaHeadStartCount", Kind::IntText, 0, 2, [](D& d, int v) { d.UpdateMegaHeadStartCount(v); },
         [](D& d) { return d.GetMegaHeadStartCount(); }},
        {"headStartCount", Kind::IntText, 0, 3, [](D& d, int v) { d.UpdateHeadStartCount(v); },
         [](D& d) { return d.GetHeadStartCount(); }},
        {"scoreBoosterCount", Kind::IntText, 0, 4, [](D& d, int v) { d.UpdateScoreBoosterCount(v); },
         [](D& d) { return d.GetScoreBoosterCount(); }},
        {"hoverBoardCount", Kind::IntText, 0, 5, [](D& d, int v) { d.UpdateHoverBoardCount(v); },
         [](D& d) { return d.GetHoverBoardCount(); }},
        {"ShielCount", Kind::IntText, 0, 6, [](D& d, int v) { d.UpdateShieldCount(v); },
         [](D& d) { return d.GetShieldCount(); }},
        {"SpeedBoost", Kind::IntText, 0, 7, [](D& d, int v) { d.UpdateSpeedBoostCount(v); },
         [](D& d) { return d.GetSpeedBoostCount(); }},
        {"Magnet", Kind::IntText, 0, 8, [](D& d, int v) { d.UpdateMagnetCount(v); },
         [](D& d) { return d.GetMagnetCount(); }},
        // Look-alike keys: the stock and the active flag differ only in case.
        {"CoinDoubler", Kind::IntText, 0, 9, [](D& d, int v) { d.UpdateCoinDoublerCount(v); },
         [](D& d) { return d.GetCoinDoublerCount(); }},
        {"coinDoubler", Kind::Int, 0, 1, [](D& d, int) { d.SetCoinDoublerActive(); },
         [](D& d) { return d.IsCoinDoublerActive() ? 1 : 0; }},
        {"megaHeadStartDistance", Kind::Int, 1500, 1800,
         [](D& d, int v) { d.SetMegaHeadStartPowerupDistance(v); },
         [](D& d) { return d.GetMegaHeadStartPowerupDistance(); }},
        {"headStartDistance", Kind::Int, 750, 900, [](D& d, int v) { d.SetHeadStartPowerupDistance(v); },
         [](D& d) { return d.GetHeadStartPowerupDistance(); }},
        {"hoverBoardDistance", Kind::Int, 750, 950, [](D& d, int v) { d.SetHoverBoardPowerupDistance(v); },
         [](D& d) { return d.GetHoverBoardPowerupDistance(); }},
        // ---- scores and run records
        {"HighScore", Kind::IntText, 0, 5150, [](D& d, int v) { d.setHighScore(v); },
         [](D& d) { return d.getHighScore(); }},
        {"UnsubmittedHighScore", Kind::IntText, 0, 5100, [](D& d, int v) { d.SetUnsubmittedHighScore(v); },
         [](D& d) { return d.GetUnsubmittedHighScore(); }},
        {"_OnPauseScore_", Kind::IntText, 0, 310, [](D& d, int v) { d.SetScoreOnPause(v); },
         [](D& d) { return d.GetScoreOnPause(); }},
        {"_OnPauseCoins_", Kind::IntText, 0, 31, [](D& d, int v) { d.SetCoinsOnPause(v); },
         [](D& d) { return d.GetCoinsOnPause(); }},
        {"BeatYourOwnScoreCount", Kind::Int, 0, 12, [](D& d, int v) { d.SetBeatYourOwnScoreCount(v); },
         [](D& d) { return d.GetBeatYourOwnScoreCount(); }},
        {"totalTimePlayerSurvived", Kind::Int, 0, 37,
         [](D& d, int v) {
             // Adds 0.9 to show that the fraction is cut off: 37.9 seconds have to be stored as 37
             // and not rounded to 38.
             d.timeSurvived = static_cast<float>(v) + 0.9f;
             d.UpdateTotalTimePlayerSurvived();
         },
         [](D& d) { return d.GetTotalTimePlayerSurvived(); }},
        {"mega_naans_in_one_run", Kind::Int, 0, 4,
         [](D& d, int v) {
             // The update takes no argument and works from this field, so the field has to be
             // filled first. With 0 as the record so far, 4 becomes the new one.
             d.megaNaansinthisRun = v;
             d.UpdateMaxMegaNaansInOneRunCount();
         },
         [](D& d) { return d.GetMaxMegaNaansInOneRunCount(); }},
        {"Coins_Mission", Kind::Int, 0, 410, [](D& d, int v) { d.SetTotalCoinsForMission(v); },
         [](D& d) { return d.GetTotalCoinsForMission(); }},
        // ---- progression
        {"progressionLevel", Kind::Int, 0, 6, [](D& d, int v) { d.SetProgressionLevel(v); },
         [](D& d) { return d.GetProgressionLevel(); }},
        {"earnedStars", Kind::Int, 0, 14, [](D& d, int v) { d.UpdateStarCount(v); },
         [](D& d) { return d.GetStarCount(); }},
        // ---- power-ups and characters
        {"PowerUp5", Kind::Int, 0, 1, [](D& d, int) { d.upgradePowerUp(PowerUpTypes::MegaHeadStart); },
         [](D& d) { return d.getPowerUpLevel(PowerUpTypes::MegaHeadStart); }},
        {"upgrade_3", Kind::IntText, 0, 4, [](D& d, int v) { d.SetUpgradeLevel("3", v); },
         [](D& d) { return d.GetUpgradeLevel("3"); }},
        {"CharacterPurchased3", Kind::IntText, 0, 1, [](D& d, int) { d.purchaseCharacter(3); },
         [](D& d) { return d.getCharacterCost(3) == -1 ? 1 : 0; }},
        {"SelectedCharacter", Kind::Int, 0, 2,
         [](D& d, int v) {
             // Selecting a character that is not owned changes nothing, so the purchase has to
             // come first.
             d.purchaseCharacter(v);
             d.setSelectedCharacter(v);
         },
         [](D& d) { return d.getSelectedCharacter(); }},
        // ---- settings and flags
        {"music", Kind::Int, 1, 0, [](D& d, int v) { d.setMusicState(v != 0); },
         [](D& d) { return d.getMusicState() ? 1 : 0; }},
        {"sfx", Kind::Int, 1, 0, [](D& d, int v) { d.setSFXState(v != 0); },
         [](D& d) { return d.getSFXState() ? 1 : 0; }},
        {"tutorial", Kind::Int, 1, 0, [](D& d, int v) { d.setTutorialState(v != 0); },
         [](D& d) { return d.getTutorialState() ? 1 : 0; }},
        {"language", Kind::Int, 0, 2, [](D& d, int v) { d.setLanguage(v); },
         [](D& d) { return d.getLanguage(); }},
        {"AdRemoval", Kind::Int, 0, 1, [](D& d, int v) { d.SetAdRemoval(v); },
         [](D& d) { return d.getAdRemoval(); }},
        {"staterPackPurchased", Kind::Int, 0, 1, [](D& d, int v) { d.StarterPackPurchased(v != 0); },
         [](D& d) { return d.StarterPackPurchased() ? 1 : 0; }},
        {"RunNumber", Kind::Int, 0, 88, [](D& d, int v) { d.RunNumber(v); },
         [](D& d) { return d.RunNumber(); }},
        // The missions' first start migrates the old progression once.
        {"ProgressionDataPreserved", Kind::Int, 1, 1, [](D& d, int v) { d.ProgressionDataPreserved(v != 0); },
         [](D& d) { return d.ProgressionDataPreserved() ? 1 : 0; }},
        {"ItemDataPreserved", Kind::Int, 0, 1, [](D& d, int v) { d.ItemDataPreserved(v != 0); },
         [](D& d) { return d.ItemDataPreserved() ? 1 : 0; }},
        // Every launch marks it once the update popup is settled (at once for a new player).
        {"OnUpdateFirstLaunchPopUpShown", Kind::Int, 1, 1,
         [](D& d, int v) { d.OnUpdateFirstLaunchPopUpShown(v != 0); },
         [](D& d) { return d.OnUpdateFirstLaunchPopUpShown() ? 1 : 0; }},
        {"RateusPanel", Kind::Text, 0, 1, [](D& d, int v) { d.SetRatePanelStatus(v != 0); },
         [](D& d) { return d.GetRatePanelStatus() ? 1 : 0; }},
        {"Feedback", Kind::Text, 0, 1, [](D& d, int v) { d.SetFeedbackStatus(v != 0); },
         [](D& d) { return d.GetFeedbackStatus() ? 1 : 0; }},
        // ---- coins and moves by lane
        {"Coins_Left", Kind::Int, 0, 101, [](D& d, int v) { d.SetLeftCoins(v); },
         [](D& d) { return d.GetLeftCoins(); }},
        {"Coins_Right", Kind::Int, 0, 102, [](D& d, int v) { d.SetRightCoins(v); },
         [](D& d) { return d.GetRightCoins(); }},
        {"Coins_Centre", Kind::Int, 0, 103, [](D& d, int v) { d.SetCentreCoins(v); },
         [](D& d) { return d.GetCentreCoins(); }},
        {"Coins_Magnet", Kind::Int, 0, 104, [](D& d, int v) { d.SetMagnetCoins(v); },
         [](D& d) { return d.GetMagnetCoins(); }},
        {"Coins_Wings", Kind::Int, 0, 105, [](D& d, int v) { d.SetWingsCoins(v); },
         [](D& d) { return d.GetWingsCoins(); }},
        {"JumpCount", Kind::Int, 0, 106, [](D& d, int v) { d.SetJumpCount(v); },
         [](D& d) { return d.GetJumpCount(); }},
        {"CentreJumpCount", Kind::Int, 0, 107, [](D& d, int v) { d.SetCentreJumpCount(v); },
         [](D& d) { return d.GetCentreJumpCount(); }},
        {"LeftJumpCount", Kind::Int, 0, 108, [](D& d, int v) { d.SetLeftJumpCount(v); },
         [](D& d) { return d.GetLeftJumpCount(); }},
        {"RightJumpCount", Kind::Int, 0, 109, [](D& d, int v) { d.SetRightJumpCount(v); },
         [](D& d) { return d.GetRightJumpCount(); }},
        {"SlideCount", Kind::Int, 0, 110, [](D& d, int v) { d.SetSlideCount(v); },
         [](D& d) { return d.GetSlideCount(); }},
        {"CentreSlideCount", Kind::Int, 0, 111, [](D& d, int v) { d.SetCentreSlideCount(v); },
         [](D& d) { return d.GetCentreSlideCount(); }},
        {"LeftSlideCount", Kind::Int, 0, 112, [](D& d, int v) { d.SetLeftSlideCount(v); },
         [](D& d) { return d.GetLeftSlideCount(); }},
        {"RightSlideCount", Kind::Int, 0, 113, [](D& d, int v) { d.SetRightSlideCount(v); },
         [](D& d) { return d.GetRightSlideCount(); }},
        {"JumpCount_OneRun", Kind::Int, 0, 114, [](D& d, int v) { d.SetJumpCount_OneRun(v); },
         [](D& d) { return d.GetJumpCount_OneRun(); }},
        // ---- obstacle-kind counters
        {"taxiJumpCount", Kind::Int, 0, 115, [](D& d, int v) { d.SetTaxiJumpCount(v); },
         [](D& d) { return d.GetTaxiJumpCount(); }},
        {"pipeSlideCount", Kind::Int, 0, 116, [](D& d, int v) { d.SetSlidePipeCount(v); },
         [](D& d) { return d.GetSlidePipeCount(); }},
        {"potSlideCount", Kind::Int, 0, 117, [](D& d, int v) { d.SetSlidePotCount(v); },
         [](D& d) { return d.GetSlidePotCount(); }},
        {"signalAvoidedCount", Kind::Int, 0, 118, [](D& d, int v) { d.SetSignalAvoidedCount(v); },
         [](D& d) { return d.GetSignalAvoidedCount(); }},
        {"manholeStrafeCount", Kind::Int, 0, 119, [](D& d, int v) { d.SetManholeStrafeCount(v); },
         [](D& d) { return d.GetManholeStrafeCount(); }},
        {"jumpCarCount", Kind::Int, 0, 120, [](D& d, int v) { d.SetJumpCarCount(v); },
         [](D& d) { return d.GetJumpCarCount(); }},
        // ---- pick-up counters
        {"numOfSpeedPowerUpsCollected", Kind::IntText, 0, 121,
         [](D& d, int v) { d.SetNumOfSpeedPowerUpsCollected(v); },
         [](D& d) { return d.GetNumOfSpeedPowerUpsCollected(); }},
        {"numOfDoublePowerUpsCollected", Kind::IntText, 0, 122,
         [](D& d, int v) { d.SetNumOfDoublePowerUpsCollected(v); },
         [](D& d) { return d.GetNumOfDoublePowerUpsCollected(); }},
        {"numOfShieldPowerUpsCollected", Kind::IntText, 0, 123,
         [](D& d, int v) { d.SetNumOfShieldPowerUpCollected(v); },
         [](D& d) { return d.GetNumOfShieldPowerUpsCollected(); }},
        {"numOfMagnetPowerUpsCollected", Kind::Int, 0, 124,
         [](D& d, int v) { d.SetNumOfMagnetPowerUpsCollected(v); },
         [](D& d) { return d.GetNumOfMagnetPowerUpsCollected(); }},
        // Spelled with three s; the lifetime rows above raise them, so these are set after them.
        {"numOfSpeedPowerUpsCollected_misssion", Kind::Int, 0, 125,
         [](D& d, int v) { d.SetNumOfSpeedPowerUpsCollectedForMission(v); },
         [](D& d) { return d.GetNumOfSpeedPowerUpsCollectedForMission(); }},
        {"numOfDoubleCoinPowerUpsCollected_misssion", Kind::Int, 0, 126,
         [](D& d, int v) { d.SetNumOfDoubleCoinPowerUpsCollectedForMission(v); },
         [](D& d) { return d.GetNumOfDoubleCoinPowerUpsCollectedForMission(); }},
        {"numOfMagnetPowerUpsCollected_misssion", Kind::Int, 0, 127,
         [](D& d, int v) { d.SetNumOfMagnetPowerUpsCollectedForMission(v); },
         [](D& d) { return d.GetNumOfMagnetPowerUpsCollectedForMission(); }},
        {"numOfShieldPowerUpsCollected_misssion", Kind::Int, 0, 128,
         [](D& d, int v) { d.SetNumOfShieldPowerUpCollectedForMission(v); },
         [](D& d) { return d.GetNumOfShieldPowerUpsCollectedForMission(); }},
        {"numOfMegaCoinsCollected_ForMission", Kind::Int, 0, 129,
         [](D& d, int v) { d.SetNumOfMegaCoinsCollected_ForMission(v); },
         [](D& d) { return d.GetNumOfMegaCoinsCollected_ForMission(); }},
        {"mega_naans_count", Kind::Int, 0, 1, [](D& d, int) { d.IncrementTotalMegaNaansCollected(); },
         [](D& d) { return d.GetTotalMegaNaanCollected(); }},
        {"numOfMysteryBoxCollected", Kind::Int, 0, 130, [](D& d, int v) { d.SetNumOfMysteryBoxCollected(v); },
         [](D& d) { return d.GetNumOfMysteryBoxCollected(); }},
        {"TotalJetpackCollectedForMission", Kind::Int, 0, 131,
         [](D& d, int v) { d.SetTotalJetpackCollectedForMission(v); },
         [](D& d) { return d.GetTotalJetpackCollectedForMission(); }},
        {"CollectedCoinsForMission", Kind::Int, 0, 132, [](D& d, int v) { d.SetCollectedCoinsForMission(v); },
         [](D& d) { return d.GetCollectedCoinsForMission(); }},
        // ---- distances, time and laps
        {"distance_covered", Kind::Int, 0, 133, [](D& d, int v) { d.UpdateTotalDistanceCovered(v); },
         [](D& d) { return d.GetTotalDistanceCovered(); }},
        {"CumulativeDistanceMoved_LifeTime", Kind::Float, 0, 134,
         [](D& d, int v) { d.SetCumulativeDistanceMoved_LifeTime(static_cast<float>(v) + 0.5f); },
         [](D& d) { return static_cast<int>(d.GetCumulativeDistanceMoved_LifeTime()); }},
        {"cumulativeDistanceForMission_NoPowerUps", Kind::Float, 0, 135,
         [](D& d, int v) { d.SetCumulativeDistanceMovedForMission_NoPowerUps(static_cast<float>(v) + 0.5f); },
         [](D& d) { return static_cast<int>(d.GetCumulativeDistanceMovedForMission_NoPowerUps()); }},
        {"OnlyDistance_covered", Kind::Int, 0, 136,
         [](D& d, int v) {
             // UpdateRunDistance takes no argument, so the distance has to be handed over before
             // it is called.
             d.UpdateOnlyDistance(v);
             d.UpdateRunDistance();
         },
         [](D& d) { return d.GetRunOnlyDistance(); }},
        {"longest_run", Kind::Int, 0, 137, [](D& d, int v) { d.UpdateLongestRun(v); },
         [](D& d) { return d.GetLongestRun(); }},
        {"LapCount_", Kind::Int, 0, 138, [](D& d, int v) { d.SetLapcount(v); },
         [](D& d) { return d.GetLapcount(); }},
        {"LapCountForMission", Kind::Int, 0, 139, [](D& d, int v) { d.SetLapCountForMission(v); },
         [](D& d) { return d.GetLapCountForMission(); }},
        // ---- play, missions, boxes and friends
        {"PlayCount", Kind::Int, 0, 140, [](D& d, int v) { d.SetPlayCount(v); },
         [](D& d) { return d.getPlayCount(); }},
        {"PlayCount_Mission", Kind::Int, 0, 141, [](D& d, int v) { d.SetPlayCountForMission(v); },
         [](D& d) { return d.getPlayCountForMission(); }},
        {"missions_completed", Kind::IntText, 0, 1, [](D& d, int) { d.IncrementMissionsCompleted(); },
         [](D& d) { return d.GetTotalMissionsCompleted(); }},
        {"missions_completed_new", Kind::IntText, 0, 2,
         [](D& d, int v) { d.IncrementCurrentMissionsCompleted(v); },
         [](D& d) { return d.GetCurrentMissionsCompleted(); }},
        // The missions' first start draws the first set.
        {"MissionSetCount", Kind::Int, 1, 142, [](D& d, int v) { d.SetMissionSetCount(v); },
         [](D& d) { return d.GetMissionSetCount(); }},
        {"TotalSkippedMission", Kind::Int, 0, 143, [](D& d, int v) { d.SetTotalSkippedMission(v); },
         [](D& d) { return d.GetTotalSkippedMission(); }},
        {"TimerMysteryBoxOpenCount", Kind::Int, 0, 144, [](D& d, int v) { d.SetTimerMysteryBoxOpenCount(v); },
         [](D& d) { return d.GetTimerMysteryBoxOpenCount(); }},
        {"BoughtMysteryBoxCount", Kind::Int, 0, 145, [](D& d, int v) { d.SetBoughtMysteryBoxCount(v); },
         [](D& d) { return d.GetBoughtMysteryBoxCount(); }},
        {"UsedHeadStartCount", Kind::Int, 0, 146, [](D& d, int v) { d.SetUsedHeadStartCount(v); },
         [](D& d) { return d.GetUsedHeadStartCount(); }},
        {"UsedMegaHeadStartCount", Kind::Int, 0, 147, [](D& d, int v) { d.SetUsedMegaHeadStartCount(v); },
         [](D& d) { return d.GetUsedMegaHeadStartCount(); }},
        {"BeatTotalFriendsCount", Kind::Int, 0, 148, [](D& d, int v) { d.SetBeatTotalFriendsCount(v); },
         [](D& d) { return d.GetBeatTotalFriendsCount(); }},
        {"NextFriendsScore", Kind::Int, 0, 149, [](D& d, int v) { d.SetNextFriendsScore(v); },
         [](D& d) { return d.GetNextFriendsScore(); }},
        {"m_unseenRewards", Kind::Int, 0, 150, [](D& d, int v) { d.m_unseenRewards(v); },
         [](D& d) { return d.m_unseenRewards(); }},
        // ---- daily word and weekly challenge
        {"TimerId", Kind::Int, 0, 151, [](D& d, int v) { d.SetActiveTimerId(v); },
         [](D& d) { return d.GetActiveTimerId(); }},
        {"IsDailyChallengeCompleted", Kind::Int, 0, 1,
         [](D& d, int v) { d.SetIsDailyChallengeCompleted(v != 0); },
         [](D& d) { return d.GetIsDailyChallengeCompleted() ? 1 : 0; }},
        {"ContinuousDayForDailChallenge", Kind::Int, 0, 152,
         [](D& d, int v) { d.SetContinuousDayForDailChallenge(v); },
         [](D& d) { return d.GetContinuousDayForDailChallenge(); }},
        {"TodayDayCount", Kind::Int, 0, 153, [](D& d, int v) { d.SetTotalDaysForDailyChallenge(v); },
         [](D& d) { return d.GetTotalDaysForDailyChallenge(); }},
        {"DailyLettersCount", Kind::Int, 0, 154, [](D& d, int v) { d.SetDailyLettersCount(v); },
         [](D& d) { return d.GetDailyLettersCount(); }},
        {"_WeeklyChallenge", Kind::Int, 0, 1, [](D& d, int v) { d.SetWeeklyChallengeAccepted(v); },
         [](D& d) { return d.CheckIfWeeklyChallengeIsAccepted(99) ? 1 : 0; }},
        // ---- badges
        {"SilverBadge", Kind::Text, 0, 1, [](D& d, int v) { d.SetSilverBadge(v != 0); },
         [](D& d) { return d.GetSilverbadge() ? 1 : 0; }},
        {"GoldBadge", Kind::Text, 0, 1, [](D& d, int v) { d.SetGoldBadge(v != 0); },
         [](D& d) { return d.GetGoldbadge() ? 1 : 0; }},
        {"BronzeBadge", Kind::Text, 0, 1, [](D& d, int v) { d.SetBronzeBadge(v != 0); },
         [](D& d) { return d.GetBronzebadge() ? 1 : 0; }},
        {"PlatinumBadge", Kind::Text, 0, 1, [](D& d, int v) { d.SetPlatinumBadge(v != 0); },
         [](D& d) { return d.GetPlatinumBadge() ? 1 : 0; }},
        // ---- milestones
        {"MileStone", Kind::Float, 0, 12,
         [](D& d, int v) { d.UpdateMilestone(static_cast<float>(v) + 0.5f); },
         [](D& d) { return d.GetMileStone(); }},
        {"LastMileStone", Kind::Int, 0, 1, [](D& d, int) { d.UnlockMilestoneCheat(); },
         [](D& d) { return d.milestoneIndex; }},
    };
}

// The text entries of the daily word, with what they read when missing.
struct TextEntry {
    const char* key;
    // What the getter returns when the entry is missing. Only the challenge language has one that
    // is not empty.
    const char* fallback;
    const char* value;
    // A pointer to a member function, so it is called on an object as (dm().*t.set)(value).
    void (DataManager::*set)(std::string_view);
    // The getter is const and returns its own string, so comparing it does not depend on the store
    // staying unchanged.
    std::string (DataManager::*get)() const;
};

// These are set after all number rows, and the picked-up word can count a finished day. "RUN" is
// only the start of "RUNNER", so no day is counted and the 152 days of the number table stay as
// they are; a whole word here could make it 153. The Arabic word consists of multi-byte characters
// and has to come back byte for byte.
const TextEntry textEntries[] = {
    {"_ActiveDailyChallengeWord_En", "", "RUNNER", &DataManager::SetActiveDailyChallengeWord_En,
     &DataManager::GetActiveDailyChallengeWord_En},
    {"_ActiveDailyChallengeWord_Ar", "", "\xd8\xb9\xd8\xaf\xd8\xa7\xd8\xa1",
     &DataManager::SetActiveDailyChallengeWord_Ar, &DataManager::GetActiveDailyChallengeWord_Ar},
    {"_ActiveDailyChallengePickedUpWord", "", "RUN", &DataManager::SetActiveDailyChallengePickedUpWord,
     &DataManager::GetActiveDailyChallengePickedUpWord},
    {"_ActiveDailyChallengeLang", "Ar", "En", &DataManager::SetDailyChallengeLanguage,
     &DataManager::GetDailyChallengeLanguage},
    {"_ActiveDailyChallengeDate", "", "2026-05-04", &DataManager::SetActiveDailyChallengeDate,
     &DataManager::GetActiveDailyChallengeDate},
};

} // namespace

// Adds nothing to the base and does not launch by itself, because some tests start a scene of
// their own and the others call Launch first.
class SaveDataStore : public SaveDataTest {};

TEST_F(SaveDataStore, FirstStartWithAnEmptyStore) {
    Launch();
    DataManager& d = dm();
    EXPECT_EQ(d.GetTotalCoins(), 0);
    EXPECT_EQ(d.GetReviveCount(), 5);
    EXPECT_EQ(d.getSelectedCharacter(), 0);
    EXPECT_EQ(d.getCharacterCost(0), -1) << "the first character is always owned";
    // A price of 1 means for sale and -1 means owned, so the two results next to each other show
    // that only the first character is given away.
    EXPECT_EQ(d.getCharacterCost(1), 1);
    EXPECT_TRUE(d.getMusicState());
    EXPECT_TRUE(d.getSFXState());
    EXPECT_TRUE(d.getTutorialState());
    EXPECT_EQ(d.getLanguage(), 0);
    EXPECT_EQ(d.GetProgressionLevel(), 0);
    EXPECT_FALSE(d.StarterPackPurchased());
    EXPECT_EQ(d.getAdRemoval(), 0);
    // Covers each type that has a level entry. The cast is needed because the levels are counted
    // by number while the getter takes the type.
    for (int t = 0; t < DataManager::POWER_UP_LEVELS; ++t)
        EXPECT_EQ(d.getPowerUpLevel(static_cast<PowerUpTypes>(t)), 0) << t;
    // No snapshot saved yet: the upgrade levels at start.
    EXPECT_EQ(d.speedUpgradeLevelForMission, 0);
    EXPECT_EQ(d.shieldUpgradeLevelForMission, 0);
    EXPECT_EQ(d.GetHeadStartPowerupDistance(), 750);
    EXPECT_EQ(d.GetMegaHeadStartPowerupDistance(), 1500);
    EXPECT_EQ(d.GetDailyChallengeLanguage(), "Ar");

    // The milestone lists are made from the data asset at the first wake.
    EXPECT_EQ(Prefs::getString("TotalMilestoneCleared"), "[]");
    const auto milestones = nlohmann::json::parse(Prefs::getString("MileStoneData"));
    // Stops the test on a wrong size, because the checks below read the first row of both lists.
    ASSERT_EQ(milestones.size(), d.m_datahandler->m_Add_on_reward.size());
    ASSERT_FALSE(milestones.empty());
    // The rewards of a new player are all still open; a claimed row here would withhold one.
    for (const auto& m : milestones) EXPECT_FALSE(m["IsClaimed"].get<bool>());
    EXPECT_EQ(milestones[0]["milestone"], d.m_datahandler->m_Add_on_reward[0].m_Distance);
    EXPECT_EQ(d.milestoneIndex, 0);

    // The first character's ownership reached the disk with the first frame.
    EXPECT_EQ(OnDisk().getString("CharacterPurchased0"), "1");
    // At level 0 the save data passes on the first price of the static table. Comparing with the
    // table and not with a number keeps the test valid when prices change.
    EXPECT_EQ(d.getPowerUpCost(PowerUpTypes::CoinMagnet),
              StaticData::instance->getPowerUpCost(PowerUpTypes::CoinMagnet, 0));
    EXPECT_GT(d.getCharacterCount(), 0);
}

TEST_F(SaveDataStore, EnableAllPowerUpsRaisesOnlyTheLevelsInMemory) {
    // The second argument runs on the new runtime before the scene is loaded, which is the moment
    // to register a scene of one's own under the name given first.
    Launch("MainAllPowerUps", [](engine::Runtime& runtime) {
        runtime.registerScene("MainAllPowerUps", [](engine::Scene&) {
            MainScene::Build();
            // The switch is set right after the scene is built. It has to be on before the
            // components start, because the levels are raised at start.
            engine::GameObject::find("GameManager")->getComponent<GameManager>()->enableAllPowerUps = true;
        });
    });
    // Both types were at 0 on this empty save, so each is raised by exactly one level.
    EXPECT_EQ(dm().getPowerUpLevel(PowerUpTypes::DoubleCoin), 1);
    EXPECT_EQ(dm().getPowerUpLevel(PowerUpTypes::Cap), 1);
    // DoubleCoin is type 0, so this would be its key. Its absence shows that the raised level is
    // not saved and ends with the session.
    EXPECT_FALSE(Prefs::hasKey("PowerUp0"));
}

TEST_F(SaveDataStore, EveryEntryReadsItsDefaultThenComesBackAfterARestartInItsKind) {
    // Built once and used for all passes, so defaults, stored entries and restarted values are
    // compared with the same rows.
    const std::vector<Entry> table = entries();
    Launch();
    // All defaults are read before the first set, since some setters change more than their own
    // entry.
    for (const Entry& e : table) EXPECT_EQ(e.get(dm()), e.fallback) << e.key << " on an empty store";
    for (const TextEntry& t : textEntries) EXPECT_EQ((dm().*t.get)(), t.fallback) << t.key;

    // Everything is set in one go, so the checks below also show that no later setter has spoiled
    // an earlier value.
    for (const Entry& e : table) e.set(dm(), e.value);
    for (const TextEntry& t : textEntries) (dm().*t.set)(t.value);
    // Written at once, under the exact key and in the kind of its row.
    for (const Entry& e : table) {
        // Stops at a missing key; the getters below would return their fallbacks and hide the
        // reason behind a wrong value.
        ASSERT_TRUE(Prefs::hasKey(e.key)) << e.key;
        switch (e.kind) {
        case Kind::IntText:
            // "none" can never be the text of a number, so a missing or differently stored entry
            // cannot pass by accident.
            EXPECT_EQ(Prefs::getString(e.key, "none"), std::to_string(e.value)) << e.key;
            // The number getter has to miss a text entry and give back its fallback. -999 is no
            // value of the table, so finding it means that nothing was read.
            EXPECT_EQ(Prefs::getInt(e.key, -999), -999) << e.key << " must not be a whole-number entry";
            break;
        case Kind::Int:
            EXPECT_EQ(Prefs::getInt(e.key, -999), e.value) << e.key;
            // The same test the other way round: a whole-number entry must be invisible to the
            // text getter.
            EXPECT_EQ(Prefs::getString(e.key, "none"), "none") << e.key << " must not be a text entry";
            break;
        case Kind::Float:
            // Exact comparison is fine here, because a small whole number plus 0.5 has an exact
            // float form; 134.5 is stored and read without rounding.
            EXPECT_EQ(Prefs::getFloat(e.key, -1), static_cast<float>(e.value) + 0.5f) << e.key;
            break;
        case Kind::Text:
            // These flags are texts of one character. False is written as "0" and not left empty,
            // since other text would read as set.
            EXPECT_EQ(Prefs::getString(e.key), e.value ? "1" : "0") << e.key;
            break;
        }
    }
    // Compares the text under its raw key, so a setter that changed the bytes on the way would
    // show here even if its getter undid the change.
    for (const TextEntry& t : textEntries) EXPECT_EQ(Prefs::getString(t.key, "none"), t.value) << t.key;

    // From here on the values come from the save and no longer from the objects that set them.
    Launch();
    for (const Entry& e : table) {
        // The store's power-up document writes the head-start distances again at every launch.
        const bool fromStore =
            e.key == std::string("headStartDistance") || e.key == std::string("megaHeadStartDistance");
        // The two distances written by the store come back as 750 and 1500, although 900 and 1800
        // were set above. The hover board distance is not among them and keeps its 950.
        EXPECT_EQ(e.get(dm()), fromStore ? e.fallback : e.value) << e.key;
    }
    // The picked-up word also survives the launch unchanged, so a restart in the middle of a day
    // does not cost the letters found so far.
    for (const TextEntry& t : textEntries) EXPECT_EQ((dm().*t.get)(), t.value) << t.key;
}

TEST_F(SaveDataStore, KeysThatDifferOnlyInCaseOrABlankStaySeparate) {
    Launch();
    DataManager& d = dm();
    d.UpdateCoinDoublerCount(3);
    // Owning three doublers does not switch one on. If the two keys were treated as one, the stock
    // just written would show up here.
    EXPECT_FALSE(d.IsCoinDoublerActive());
    d.SetCoinDoublerActive();
    // And the other way round: switching the doubler on neither uses up stock nor overwrites it.
    EXPECT_EQ(d.GetCoinDoublerCount(), 3);
    // The two entries differ in kind as well as in case: the flag is a whole number and the stock
    // is text.
    EXPECT_EQ(Prefs::getInt("coinDoubler"), 1);
    EXPECT_EQ(Prefs::getString("CoinDoubler"), "3");

    // The mission distance goes under a key with a trailing blank and is never read back.
    d.SetCumulativeDistanceMovedForMission(42.5f);
    // The blank belongs to the key. Trimming it would start a new entry and leave the old one
    // behind in existing saves.
    EXPECT_EQ(Prefs::getFloat("cumulativeDistanceForMission "), 42.5f);
    EXPECT_FALSE(Prefs::hasKey("cumulativeDistanceForMission"));
    Launch();
    // The entry is written but not loaded, so the distance starts at 0 again with each launch,
    // while the other distances in the table come back.
    EXPECT_EQ(dm().GetCumulativeDistanceMovedForMission(), 0.0f);
}

TEST_F(SaveDataStore, AWholeNumberWrittenInTheOtherKindReadsAsTheDefault) {
    Launch();
    struct Case {
        const char* key;
        // Writes straight into Prefs, past the setters, since those would always use the right
        // kind.
        std::function<void()> write;
        std::function<int(DataManager&)> read;
        int fallback;
    };
    // Each entry is broken in its own way: a number where text belongs, text with a tail, empty
    // text, and text where a number belongs. "12abc" must not be read as 12; the whole text has to
    // be a number, or the default of 5 counts. The default belongs to the entry, so revives fall
    // back to 5 and the others to 0.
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
        // There is no relaunch after the write, so the getter has to cope with the wrong entry in
        // the running game as well.
        c.write();
        EXPECT_EQ(c.read(dm()), c.fallback) << c.key;
    }
}

TEST_F(SaveDataStore, SettingsFollowTheirStoredRules) {
    Launch();
    DataManager& d = dm();
    d.setMusicState(false);
    EXPECT_FALSE(d.getMusicState());
    // The getter looks at the stored entry on each call, so the deletion takes effect without a
    // restart. A missing entry counts as on, which is also why a new player hears music.
    Prefs::deleteKey("music");
    EXPECT_TRUE(d.getMusicState()) << "a deleted entry turns music on again";
    d.setTutorialState(false);
    EXPECT_FALSE(d.getTutorialState());
    EXPECT_FALSE(d.GetFeedbackStatus());
    // Written past the setter to show the reading rule: the text is compared with "0" and not
    // turned into a number.
    Prefs::setString("Feedback", "yes");
    EXPECT_TRUE(d.GetFeedbackStatus()) << "any text but \"0\" reads as set";
    d.SetFeedbackStatus(false);
    // Clearing the flag writes "0" instead of deleting the entry, so the key stays in the save.
    EXPECT_EQ(Prefs::getString("Feedback"), "0");
    // The same name with an argument sets the flag and without one reads it.
    d.ItemDataPreserved(true);
    EXPECT_EQ(Prefs::getInt("ItemDataPreserved"), 1);
    EXPECT_TRUE(d.ItemDataPreserved());
    // The argument plays no part in the answer; the entry is a single flag and does not remember
    // which week was accepted.
    EXPECT_TRUE(d.CheckIfWeeklyChallengeIsAccepted(0) == d.CheckIfWeeklyChallengeIsAccepted(12345));
}

TEST_F(SaveDataStore, CharactersAreSelectedOnlyWhenOwned) {
    Launch();
    DataManager& d = dm();
    // Character 2 exists but is not owned yet. The call is ignored without an error and the former
    // choice stays.
    d.setSelectedCharacter(2);
    EXPECT_EQ(d.getSelectedCharacter(), 0);
    d.purchaseCharacter(2);
    // The purchase is stored under the character's own number, one text entry per character, and
    // does not select it.
    EXPECT_EQ(Prefs::getString("CharacterPurchased2"), "1");
    // The same call as before the purchase, so ownership is the only thing that can make the
    // difference.
    d.setSelectedCharacter(2);
    EXPECT_EQ(d.getSelectedCharacter(), 2);
    EXPECT_EQ(d.getCharacterTitle(99), "") << "an index outside the table reads nothing";
}

TEST_F(SaveDataStore, PowerUpLevelsAndTheirCosts) {
    Launch();
    DataManager& d = dm();
    // Refers to the tables of the running launch. It must not be used after the relaunch at the
    // end of this test, which builds new ones.
    const StaticData& tables = *StaticData::instance;
    // Copied as a plain number because it is still needed after the relaunch, when the reference
    // above no longer counts.
    const int top = tables.totalPowerUpLevels;
    // With no levels the loop below would not run at all and the price checks would pass unseen.
    ASSERT_GT(top, 0);
    // The price is read before each upgrade. With five steps, levels 0 to 4 each have a price for
    // the next level, and the fifth upgrade arrives at level 5, where no price is left.
    for (int level = 0; level < tables.totalPowerUpLevels; ++level) {
        EXPECT_EQ(d.getPowerUpCost(PowerUpTypes::Invincibility),
                  tables.getPowerUpCost(PowerUpTypes::Invincibility, level));
        // Raises the level by one without looking at the coins: the balance is 0 here, so charging
        // the price is up to the caller.
        d.upgradePowerUp(PowerUpTypes::Invincibility);
    }
    EXPECT_EQ(d.getPowerUpLevel(PowerUpTypes::Invincibility), tables.totalPowerUpLevels);
    EXPECT_EQ(d.getPowerUpCost(PowerUpTypes::Invincibility), -1) << "top level";
    // The key ends in the type's number, and Invincibility is 2. Reordering the types would give
    // players the levels of another power-up.
    EXPECT_EQ(Prefs::getInt("PowerUp2"), tables.totalPowerUpLevels);
    // Invincibility is at its top level here and JetPack still at level 0, yet both have to read
    // 16.
    EXPECT_EQ(d.getPowerUpLength(PowerUpTypes::Invincibility), 16.0f);
    EXPECT_EQ(d.getPowerUpLength(PowerUpTypes::JetPack), 16.0f);

    // A type outside the level table reads nothing and writes nothing.
    EXPECT_EQ(d.getPowerUpLevel(PowerUpTypes::None), 0);
    EXPECT_EQ(d.getPowerUpCost(PowerUpTypes::None), -1);
    EXPECT_EQ(d.getPowerUpTitle(PowerUpTypes::None), "");
    d.upgradePowerUp(PowerUpTypes::None);
    // A negative number needs its own check: a test against the upper end alone would let it
    // through and write in front of the table.
    d.upgradePowerUp(static_cast<PowerUpTypes>(-1));
    // The keys the two calls above would have made. An entry created here would stay in the save
    // for good.
    EXPECT_FALSE(Prefs::hasKey("PowerUp16"));
    EXPECT_FALSE(Prefs::hasKey("PowerUp-1"));
    // Type 0 is the nearest neighbour of -1, so its level shows whether the bad index has touched
    // the table.
    EXPECT_EQ(d.getPowerUpLevel(PowerUpTypes::DoubleCoin), 0);

    Launch();
    // All five upgrades have been stored, not just the first, and the level is read from the save
    // and not worked out again.
    EXPECT_EQ(dm().getPowerUpLevel(PowerUpTypes::Invincibility), top);
}

TEST_F(SaveDataStore, TheSaveDataWakesBeforeTheRunFlowController) {
    // Created in the opposite order, they still wake in execution order.
    Launch("Reversed", [](engine::Runtime& runtime) {
        // A scene of just the two objects, with GameManager created first. If creation order
        // decided, GameManager would also come first in the list below.
        runtime.registerScene("Reversed", [](engine::Scene&) {
            engine::GameObject::create("GameManager").addComponent<GameManager>();
            engine::GameObject::create("DataManager").addComponent<DataManager>();
        });
    });
    std::vector<std::string> order;
    // Visits the components of the runtime in their order and keeps the two of interest, so others
    // that may exist do not disturb the result.
    rt->forEachComponent([&order](engine::Component& c) {
        if (dynamic_cast<DataManager*>(&c)) order.push_back("DataManager");
        if (dynamic_cast<GameManager*>(&c)) order.push_back("GameManager");
    });
    // The whole list is compared, so a second copy of either component fails the test as well as a
    // wrong order. The save data has to come first because the run flow reads it when it wakes.
    EXPECT_EQ(order, (std::vector<std::string>{"DataManager", "GameManager"}));
}
