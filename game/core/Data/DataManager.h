/*
 * Declares the object the rest of the game asks for balances, inventory, records, settings and run
 * counters. Some values live only in the store and are read on each call, some are cached in
 * public fields, and the SavedIntFields hold theirs until Save() copies them across. Getters that
 * refresh a cached field are not const, which tells the two kinds apart in most places. Other
 * components reach it through the static instance, valid from awake() to onDestroy(), and should
 * not rely on loaded fields until start() has run.
 */
#pragma once
// The player's save data: one component of the main scene whose operations each own one entry of
// the engine's preference store, plus the accumulators of the run in progress, banked at its end.
//
// Every value is written to the in-memory store when its setter runs (fields that other parts change
// directly are SavedIntFields for that reason). The store reaches the disk only at the commit points:
// application pause and focus loss, the end of a run, right after something is bought (at the end
// of that frame, so the whole purchase goes in one write) and when the store is destroyed. Setters
// never commit: the hero changes several values every frame.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Data/DataHandler.h"
#include "core/Data/PowerUpDataManager.h"
#include "core/Data/SavedIntField.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/Add_On_Rewards.h"
#include "runner/CharacterData.h"
#include "runner/LittleSolvaniManager.h"
#include "runner/PowerUps/PowerUpTypes.h"

// Forward declarations are enough here because the managers appear only inside handles. Code that
// calls through a handle has to include the manager's own header.
class GUIManager;
class SocialManager;
class MissionManager;
class AchievementManager;
class StaticData;

// The engine drives it through the overridden steps: awake() registers it, start() loads the
// fields, update() and lateUpdate() serve commit requests, and onDestroy() writes a last time. The
// fields are public and carry no notification, so code that changes one directly bypasses the
// store unless the field is a SavedIntField.
class DataManager : public engine::Component {
public:
    // Wakes before GameManager and every other component of the main scene.
    static constexpr int executionOrder = -100;
    // The number of power-up types that have a level slot, not the highest level of one. That
    // limit is StaticData::totalPowerUpLevels.
    static constexpr int POWER_UP_LEVELS = 16;

    struct TotalMileStoneCleared {
        int milestoneindex = 0;
    };
    // One milestone with its add-on and claim state. A default entry is unclaimed and names
    // neither a character nor an add-on, as both enums start at NONE.
    struct MileStone_AdonsData {
        int milestone = 0;
        bool IsClaimed = false;
        CharacterData::eCharacter m_character = CharacterData::eCharacter::NONE;
        Add_On_Rewards::eAddOns m_adons = Add_On_Rewards::eAddOns::NONE;
    };
    // Inside this class the name hides the global MileStoneRewards that DataHandler holds in
    // m_MileStoneReward. The two are different types; write ::MileStoneRewards here to mean the
    // global one.
    struct MileStoneRewards {
        // With no default constructor an entry cannot exist without its character, add-on and
        // amount, so a vector of these cannot be grown by a plain resize.
        MileStoneRewards(LittleSolvaniManager::Character character, Add_On_Rewards::eAddOns addOn, int amount)
            : m_Character(character), m_adons(addOn), count(amount) {}
        LittleSolvaniManager::Character m_Character;
        Add_On_Rewards::eAddOns m_adons;
        int count;
    };

    // Set by awake() and cleared by onDestroy(), so it has to be checked before use during scene
    // changes.
    static inline engine::Handle<DataManager> instance;

    // Scales score and distance alike in addToScore(); reset() puts it back to 1.
    float scoreMult = 1;
    // Kept as a float so that small per-frame amounts are not lost. Use getScore() for the rounded
    // figure.
    float score = 0;
    // Distance of this run including scoreMult but without the progression factor that score gets,
    // so the two drift apart from level 1 on.
    float Rundistance = 0;
    // A copy of the last balance that adjustTotalCoins() or ReAssignTotalCoins() saw. The "Coins"
    // entry is the authority; decide on GetTotalCoins().
    int totalCoins = 0;
    // Running total that SpentCoinOnShopping() raises and writes to the entry of the same name.
    int SpentCoins = 0;
    // Coins of this run, not yet in the balance. gameOver() banks them, and a reset() before that
    // discards them.
    int levelCoins = 0;
    int levelPremiumCoins = 0;
    // Currency picked up in this run, kept for the display. The saved balance has already grown by
    // the same amount in addToCurrency().
    int levelCurrency = 0;
    int collisions = 0;
    // This field, reviveCount and the other item counts down to hoverBoardCount are copies
    // refreshed by their getters and updaters. Before the first such call they read 0 whatever the
    // store holds.
    int megaHeadStartCount = 0;
    int reviveCount = 0;
    int headStartCount = 0;
    int scoreBoosterCount = 0;
    int hoverBoardCount = 0;
    // Indexed by the integer value of PowerUpTypes and filled by start(). Check the type's range
    // before indexing, as getPowerUpLevel() does.
    std::array<int, POWER_UP_LEVELS> currentPowerupLevel{};
    // The manager handles are taken once in start() and are empty before it, so each use checks
    // for null. Methods that may run earlier fall back to the manager's static instance.
    engine::Handle<GUIManager> guiManager;
    engine::Handle<SocialManager> socialManager;
    engine::Handle<MissionManager> missionManager;
    engine::Handle<AchievementManager> achievementManager;
    engine::Handle<StaticData> staticData;
    float totalMovedDistanceForMission = 0;
    float cumulativeDistanceForMission = 0;
    // Grows only while the game is active and not paused. It is added to the lifetime total at the
    // end of the run.
    float timeSurvived = 0;
    int numOfMagnetPowerUpsCollected = 0;
    int numOfSpeedPowerUpsCollected = 0;
    int numOfDoublePowerUpsCollected = 0;
    int numOfMegaCoinsCollected_ForMission = 0;
    int numOfShieldPowerUpsCollected = 0;
    int signalAvoidedCount = 0;
    int manholeStrafeCount = 0;
    int jumpCarCount = 0;
    int highLightedCharacter = 0;
    // Count for this run; at its end it replaces the saved record only if it is larger.
    int megaNaansinthisRun = 0;
    // -1 until GetProgressionLevel() has read the entry, so read it through the getter and not
    // directly.
    int progressionLevel = -1;
    // UpdateStarCount() builds on this value, which makes the load in start() a precondition for
    // awarding stars.
    int earnedStars = 0;
    int doubleCoinUpgradeLevelForMission = 0;
    int speedUpgradeLevelForMission = 0;
    int magnetUpgradeLevelForMission = 0;
    int shieldUpgradeLevelForMission = 0;
    int TaxiJumpCount = 0;
    int SlidePipeCount = 0;
    int SlidePotCount = 0;
    int numOfMysteryBoxCollected = 0;
    // Loaded by start() with 0 as the default and assigned by SetAdRemoval(), which also requests
    // a commit.
    SavedIntField AdRemoval{"AdRemoval"};
    // Set in the scene.
    std::shared_ptr<DataHandler> m_datahandler;
    int numOfMilestonePowerUpCollected = 0;
    // The list StoreMileStoneData() writes. Changing an entry here does not save it; the store
    // call has to follow.
    std::vector<MileStone_AdonsData> m_mileStone_AdonsDataList;
    int milestoneIndex = 0;
    // A working list: StoreAdonsCollection() writes it under whichever key it is given, so it must
    // hold that key's add-ons at the time of the call. awake() empties it.
    std::vector<Add_On_Rewards::eAddOns> m_characteradonscollected;
    std::vector<TotalMileStoneCleared> m_TotalMileStoneClearedList;
    // -1 marks this field and the next as not read yet. RunNumber() and StarterPackPurchased()
    // fill them on first use, so read them through those methods.
    int _runNumber = -1;
    int _staterPackPurchased = -1;
    // What GetRunOnlyDistance() returns. It is separate from Rundistance, the live accumulator
    // behind GetRunDistance().
    int RunDistance_Pref = 0;
    // One of the five SavedIntFields that Save() writes at each commit, along with AdRemoval,
    // TotalSkippedMission, NextFriendsScore and JumpCount_OneRun.
    SavedIntField TotalJetpackCollectedForMission{"TotalJetpackCollectedForMission"};
    float CumulativeDistanceMovedForMission_NoPowerUps = 0;
    SavedIntField TotalSkippedMission{"TotalSkippedMission"};
    float CumulativeDistanceMovedForMission_NoCoins = 0;
    float CumulativeDistanceMoved_LifeTime = 0;
    int TotalCollectedCoins = 0;
    SavedIntField NextFriendsScore{"NextFriendsScore"};
    // Cleared by reset() through an assignment, so the saved value starts over with each run.
    SavedIntField JumpCount_OneRun{"JumpCount_OneRun"};
    // Holds the nested MileStoneRewards, not the global type, and is saved by
    // StoreAdonsCollectionList().
    std::vector<MileStoneRewards> CharacterAdonsCollectionList;
    int TodayDayCount = 0;
    // The largest amount passed to adjustMissionCoins(), not a sum. SetTotalCoinsForMission() can
    // still lower it.
    int TotalMissionCoins = 0;
    int PlayCountForMission = 0;
    // Set by gameOver() when the run beats the saved record and cleared by reset(), so it is
    // meaningful only between those two calls.
    bool isHighScore = false;

    // The password of the legacy protected values.
    static std::string encryptionKey();

    void awake() override;
    // Relies on the other managers having set their instance handles, which is why it does not
    // happen in awake().
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;

    // ---- commit points ----
    // Writes the field-only values and commits the whole store to disk now.
    bool Commit();
    // Commits at the end of this frame (or early in the next, for a request made after the late
    // step): one write for everything a purchase or the end of a run changes in that frame.
    void RequestCommit() { commitRequested_ = true; }
    // True from a request until the next Commit(), whether that comes from a frame step, a pause
    // or a direct call.
    bool IsCommitRequested() const { return commitRequested_; }
    // Writes the values that live in fields; the commit points call it too.
    void Save();

    // ---- run accumulators ----
    void addToScore(float amount);
    // Pass true for the figure including the mission multiplier. The saved records use false, so
    // the two must not be compared.
    int getScore(bool withMultiplier) const;
    int GetRunDistance() const;
    void obstacleCollision() { ++collisions; }
    int getCollisionCount() const { return collisions; }
    void addToCoins(int amount);
    int getLevelCoins() const { return levelCoins; }
    void addToCurrency(int amount);
    // Adds to the count although it is named like a setter: calls with 2 and then 3 leave 5.
    // Passing a new total would count coins twice.
    void setLevelPremiumCoins(int amount) { levelPremiumCoins += amount; }
    int getLevelPremiumCoins() const { return levelPremiumCoins; }
    // Call it only after UpdateTotalTimePlayerSurvived(), or the time of the run is missing from
    // the lifetime total.
    void ResetTimePlayerSurvived() { timeSurvived = 0; }
    float GetPlayerTimeSurvived() const { return timeSurvived; }
    void reset();
    void gameOver();

    // ---- balances ----
    int GetTotalCoins() const;
    // Same entry and same result as GetTotalCoins(); neither touches the totalCoins field.
    int GetTotalCoinsFromPref() const;
    void ReAssignTotalCoins();
    // Positive to earn, negative to spend. Only a negative amount requests a commit.
    void adjustTotalCoins(int amount);
    int GetTotalSpentCoins() const;
    void SpentCoinOnShopping(int amount);
    int GetTotalEarnedCoins() const;
    // Not const because it refreshes reviveCount. A player without the entry has 5.
    int GetReviveCount();
    void UpdateReviveCount(int addition);
    int GetFeatherSync() const;
    // Replaces the tally of spent currency outright; UpdateReviveCount() is what adds to it.
    void SetFeatherSync(int count);

    // ---- inventory ----
    int GetMegaHeadStartCount();
    int GetHeadStartCount();
    int GetScoreBoosterCount();
    int GetHoverBoardCount();
    // This and the next three counts have no field behind them and come straight from the store,
    // so they are const.
    int GetShieldCount() const;
    int GetSpeedBoostCount() const;
    int GetMagnetCount() const;
    int GetCoinDoublerCount() const;
    void UpdateMegaHeadStartCount(int addition);
    void UpdateHeadStartCount(int addition);
    void UpdateScoreBoosterCount(int addition);
    void UpdateHoverBoardCount(int addition);
    void UpdateShieldCount(int addition);
    void UpdateSpeedBoostCount(int addition);
    void UpdateMagnetCount(int addition);
    void UpdateCoinDoublerCount(int addition);
    // The distance is 1500 when nothing is saved; the head start and the hover board default to
    // 750 each.
    int GetMegaHeadStartPowerupDistance() const;
    void SetMegaHeadStartPowerupDistance(int distance);
    int GetHeadStartPowerupDistance() const;
    void SetHeadStartPowerupDistance(int distance);
    int GetHoverBoardPowerupDistance() const;
    void SetHoverBoardPowerupDistance(int distance);
    // Sets the flag to 1, and no method here clears it again. It is independent of the count kept
    // by UpdateCoinDoublerCount().
    void SetCoinDoublerActive();
    bool IsCoinDoublerActive() const;

    // ---- scores and run records ----
    int getHighScore() const;
    // Overwrites without comparing. gameOver() does the comparison, so any other caller has to
    // make sure the value is higher.
    void setHighScore(int value);
    int GetUnsubmittedHighScore() const;
    void SetUnsubmittedHighScore(int value);
    void SetScoreOnPause(int value);
    int GetScoreOnPause() const;
    void SetCoinsOnPause(int value);
    int GetCoinsOnPause() const;
    int GetBeatYourOwnScoreCount() const;
    void SetBeatYourOwnScoreCount(int count);
    int GetTotalTimePlayerSurvived() const;
    void UpdateTotalTimePlayerSurvived();
    int GetMaxMegaNaansInOneRunCount() const;
    void UpdateMaxMegaNaansInOneRunCount();
    void IncrementMegaNaansInThisRun() { ++megaNaansinthisRun; }
    int GetMegaNaansInThisRun() const { return megaNaansinthisRun; }
    // Raises TotalMissionCoins to the amount if it is below it, and otherwise writes nothing.
    void adjustMissionCoins(int amount);
    void SetTotalCoinsForMission(int count);
    int GetTotalCoinsForMission() const { return TotalMissionCoins; }

    // ---- progression ----
    int GetProgressionLevel();
    void IncrementProgressionLevel();
    void SetProgressionLevel(int level);
    int GetStarCount();
    // Takes a difference, not a new total.
    void UpdateStarCount(int addition);

    // ---- power-ups ----
    // Types outside the level table (None) read nothing and write nothing.
    int getPowerUpLevel(PowerUpTypes type) const;
    // Does not take payment. Ask getPowerUpCost() first and treat -1 as not for sale, not as a
    // price.
    void upgradePowerUp(PowerUpTypes type);
    int getPowerUpCost(PowerUpTypes type) const;
    // The same 16 for every type and level.
    float getPowerUpLength(PowerUpTypes type) const;
    // This and the two methods below return an empty string while StaticData is absent, so the
    // caller has to cope with an empty title, description or prefab name.
    std::string getPowerUpTitle(PowerUpTypes type) const;
    std::string getPowerUpDescription(PowerUpTypes type) const;
    std::string getPowerUpPrefab(PowerUpTypes type) const;
    void SetUpgradeLevel(std::string_view itemId, int level);
    int GetUpgradeLevel(std::string_view itemId) const;

    // ---- characters ----
    void purchaseCharacter(int character);
    // Returns -1 for owned and 1 for not owned. Compare with -1 and do not charge the result.
    int getCharacterCost(int character) const;
    void setSelectedCharacter(int character);
    int getSelectedCharacter() const;
    int GetHighLightedCharacter() const { return highLightedCharacter; }
    // Memory only and not checked for ownership; setSelectedCharacter() is the one that saves a
    // choice.
    void SetHighLightedCharacter(int character) { highLightedCharacter = character; }
    int getCharacterCount() const;
    std::string getCharacterTitle(int character) const;
    std::string getCharacterDescription(int character) const;
    std::string getCharacterPrefab(int character) const;
    std::string getChaseObjectPrefab() const;

    // ---- settings and flags ----
    bool getMusicState() const;
    void setMusicState(bool on);
    bool getSFXState() const;
    void setSFXState(bool on);
    bool getTutorialState() const;
    // Pass true while the tutorial still has to be played and false once it is done.
    void setTutorialState(bool pending);
    int getLanguage() const;
    void setLanguage(int language);
    void SetAdRemoval(int value);
    int getAdRemoval() const { return AdRemoval; }
    // An overloaded pair: without an argument it reads, with one it writes. The reading form is
    // not const because it fills the cache on first use.
    bool StarterPackPurchased();
    void StarterPackPurchased(bool value);
    int RunNumber();
    void RunNumber(int value);
    bool ProgressionDataPreserved() const;
    void ProgressionDataPreserved(bool value);
    bool ItemDataPreserved() const;
    void ItemDataPreserved(bool value);
    bool OnUpdateFirstLaunchPopUpShown() const;
    void OnUpdateFirstLaunchPopUpShown(bool value);
    bool GetRatePanelStatus() const;
    void SetRatePanelStatus(bool status);
    bool GetFeedbackStatus() const;
    void SetFeedbackStatus(bool status);

    // ---- legacy values ----
    void SecurePlayerprefToPlayerPref();
    static std::string CreateSignature(std::string_view body);

    // ---- statistics (coins and moves by lane) ----
    int GetLeftCoins() const;
    void SetLeftCoins(int count);
    int GetRightCoins() const;
    void SetRightCoins(int count);
    int GetCentreCoins() const;
    void SetCentreCoins(int count);
    int GetMagnetCoins() const;
    void SetMagnetCoins(int count);
    int GetWingsCoins() const;
    void SetWingsCoins(int count);
    int GetJumpCount() const;
    void SetJumpCount(int count);
    int GetCentreJumpCount() const;
    void SetCentreJumpCount(int count);
    int GetLeftJumpCount() const;
    void SetLeftJumpCount(int count);
    int GetRightJumpCount() const;
    void SetRightJumpCount(int count);
    int GetSlideCount() const;
    void SetSlideCount(int count);
    int GetCentreSlideCount() const;
    void SetCentreSlideCount(int count);
    int GetLeftSlideCount() const;
    void SetLeftSlideCount(int count);
    int GetRightSlideCount() const;
    void SetRightSlideCount(int count);
    int GetJumpCount_OneRun() const { return JumpCount_OneRun; }
    // Assigns a SavedIntField, so the new count is covered by Save() without a separate write
    // here.
    void SetJumpCount_OneRun(int count) { JumpCount_OneRun = count; }

    // ---- obstacle-kind counters ----
    int GetTaxiJumpCount() const { return TaxiJumpCount; }
    void SetTaxiJumpCount(int count);
    int GetSlidePipeCount() const { return SlidePipeCount; }
    void SetSlidePipeCount(int count);
    int GetSlidePotCount() const { return SlidePotCount; }
    void SetSlidePotCount(int count);
    int GetSignalAvoidedCount() const { return signalAvoidedCount; }
    void SetSignalAvoidedCount(int count);
    int GetManholeStrafeCount() const { return manholeStrafeCount; }
    void SetManholeStrafeCount(int count);
    int GetJumpCarCount() const { return jumpCarCount; }
    void SetJumpCarCount(int count);

    // ---- pick-up counters ----
    int GetNumOfSpeedPowerUpsCollected() const { return numOfSpeedPowerUpsCollected; }
    void SetNumOfSpeedPowerUpsCollected(int lifetimeCount);
    int GetNumOfDoublePowerUpsCollected() const { return numOfDoublePowerUpsCollected; }
    void SetNumOfDoublePowerUpsCollected(int lifetimeCount);
    int GetNumOfShieldPowerUpsCollected() const { return numOfShieldPowerUpsCollected; }
    void SetNumOfShieldPowerUpCollected(int lifetimeCount);
    int GetNumOfMagnetPowerUpsCollected();
    void SetNumOfMagnetPowerUpsCollected(int lifetimeCount);
    int GetNumOfSpeedPowerUpsCollectedForMission() const;
    void SetNumOfSpeedPowerUpsCollectedForMission(int count);
    int GetNumOfDoubleCoinPowerUpsCollectedForMission() const;
    void SetNumOfDoubleCoinPowerUpsCollectedForMission(int count);
    int GetNumOfMagnetPowerUpsCollectedForMission() const;
    void SetNumOfMagnetPowerUpsCollectedForMission(int count);
    int GetNumOfShieldPowerUpsCollectedForMission() const;
    void SetNumOfShieldPowerUpCollectedForMission(int count);
    int GetNumOfMegaCoinsCollected_ForMission() const { return numOfMegaCoinsCollected_ForMission; }
    void SetNumOfMegaCoinsCollected_ForMission(int count);
    int GetTotalMegaNaanCollected() const;
    void IncrementTotalMegaNaansCollected();
    int GetNumOfMysteryBoxCollected();
    void SetNumOfMysteryBoxCollected(int count);
    int GetTotalJetpackCollectedForMission() const { return TotalJetpackCollectedForMission; }
    void SetTotalJetpackCollectedForMission(int count) { TotalJetpackCollectedForMission = count; }
    // Returns TotalCollectedCoins, a different figure from the TotalMissionCoins behind
    // GetTotalCoinsForMission().
    int GetCollectedCoinsForMission() const { return TotalCollectedCoins; }
    void SetCollectedCoinsForMission(int count);
    void UpdateCollectedCoinsForMission(int addition);

    // ---- distances, time and laps ----
    int GetTotalDistanceCovered() const;
    void UpdateTotalDistanceCovered(int addition);
    float GetCumulativeDistanceMoved_LifeTime() const { return CumulativeDistanceMoved_LifeTime; }
    void SetCumulativeDistanceMoved_LifeTime(float distance);
    // Three mission distances sit side by side here. reset() sets this one and the no-coins one to
    // 0 through their setters.
    float GetCumulativeDistanceMovedForMission() const { return cumulativeDistanceForMission; }
    void SetCumulativeDistanceMovedForMission(float distance);
    float GetCumulativeDistanceMovedForMission_NoCoins() const {
        return CumulativeDistanceMovedForMission_NoCoins;
    }
    void SetCumulativeDistanceMovedForMission_NoCoins(float distance);
    float GetCumulativeDistanceMovedForMission_NoPowerUps() const {
        return CumulativeDistanceMovedForMission_NoPowerUps;
    }
    void SetCumulativeDistanceMovedForMission_NoPowerUps(float distance);
    float GetTotalDistMovedForMission() const { return totalMovedDistanceForMission; }
    // Changes the field alone and writes nothing to the store; reset() returns it to 0.
    void SetTotalDistanceMovedForMission(float distance) { totalMovedDistanceForMission = distance; }
    void UpdateOnlyDistance(int addition);
    void UpdateRunDistance();
    // Not the live distance of the run; that is GetRunDistance().
    int GetRunOnlyDistance() const { return RunDistance_Pref; }
    int GetLongestRun() const;
    void UpdateLongestRun(int newRun);
    int GetLapcount() const;
    void SetLapcount(int count);
    int GetLapCountForMission() const;
    void SetLapCountForMission(int count);

    // ---- play, missions, boxes and friends ----
    int getPlayCount() const;
    void SetPlayCount(int count);
    int getPlayCountForMission() const { return PlayCountForMission; }
    void SetPlayCountForMission(int count);
    int GetTotalMissionsCompleted() const;
    void IncrementMissionsCompleted();
    int GetCurrentMissionsCompleted() const;
    void IncrementCurrentMissionsCompleted(int count);
    void ResetCurrentMissionsCompleted();
    int GetMissionSetCount() const;
    void SetMissionSetCount(int count);
    int GetTotalSkippedMission() const { return TotalSkippedMission; }
    void SetTotalSkippedMission(int count) { TotalSkippedMission = count; }
    int GetTimerMysteryBoxOpenCount() const;
    void SetTimerMysteryBoxOpenCount(int count);
    int GetBoughtMysteryBoxCount() const;
    void SetBoughtMysteryBoxCount(int count);
    int GetUsedHeadStartCount() const;
    void SetUsedHeadStartCount(int count);
    int GetUsedMegaHeadStartCount() const;
    void SetUsedMegaHeadStartCount(int count);
    int GetBeatTotalFriendsCount() const;
    void SetBeatTotalFriendsCount(int count);
    int GetNextFriendsScore() const { return NextFriendsScore; }
    void SetNextFriendsScore(int value) { NextFriendsScore = value; }
    int m_unseenRewards() const;
    // Despite the m_ prefix these two are methods: the one without an argument reads the count,
    // this one sets it.
    void m_unseenRewards(int count);

    // ---- daily word and weekly challenge ----
    std::string GetActiveDailyChallengeWord_En() const;
    void SetActiveDailyChallengeWord_En(std::string_view word);
    std::string GetActiveDailyChallengeWord_Ar() const;
    void SetActiveDailyChallengeWord_Ar(std::string_view word);
    std::string GetActiveDailyChallengePickedUpWord() const;
    void SetActiveDailyChallengePickedUpWord(std::string_view letters);
    std::string GetDailyChallengeLanguage() const;
    void SetDailyChallengeLanguage(std::string_view language);
    std::string GetActiveDailyChallengeDate() const;
    void SetActiveDailyChallengeDate(std::string_view date);
    int GetActiveTimerId() const;
    void SetActiveTimerId(int id);
    bool GetIsDailyChallengeCompleted() const;
    void SetIsDailyChallengeCompleted(bool completed);
    int GetContinuousDayForDailChallenge() const;
    void SetContinuousDayForDailChallenge(int days);
    int GetTotalDaysForDailyChallenge();
    void SetTotalDaysForDailyChallenge(int days);
    int GetDailyLettersCount() const;
    void SetDailyLettersCount(int count);
    bool CheckIfWeeklyChallengeIsAccepted(int ignoredCount) const;
    void SetWeeklyChallengeAccepted(int accepted);

    // ---- badges ----
    void SetSilverBadge(bool held);
    bool GetSilverbadge() const;
    void SetGoldBadge(bool held);
    bool GetGoldbadge() const;
    void SetBronzeBadge(bool held);
    bool GetBronzebadge() const;
    void SetPlatinumBadge(bool held);
    bool GetPlatinumBadge() const;

    // ---- milestones and add-ons ----
    int GetMileStone() const;
    void UpdateMilestone(float distance);
    void UnlockMilestoneCheat();
    // Returned by value, so changing the result does not change what is saved; write a collection
    // back through StoreAdonsCollection().
    std::vector<Add_On_Rewards::eAddOns> GetadonsCollection(std::string_view key) const;
    void SaveCollectedAdons(const Add_On_Rewards& reward);
    void SaveCollectedAdons(std::string_view characterName, Add_On_Rewards::eAddOns addOn);
    bool HasCharacterAdons(std::string_view characterName, Add_On_Rewards::eAddOns addOn) const;
    // Static and given both lists, so it needs no loaded save data and can be called without an
    // instance.
    static bool ContainsAllItems(const std::vector<Add_On_Rewards::eAddOns>& a,
                                 const std::vector<Add_On_Rewards::eAddOns>& b);
    int GetExtraRewardInfo(LittleSolvaniManager::Character character,
                           PowerUpDataManager::eRewardType kind) const;
    // Writes m_characteradonscollected under the key; a damaged saved text is kept aside first.
    void StoreAdonsCollection(std::string_view key);
    // The saved "CharacterAdonsCollectionList": empty when missing or empty, nothing (logged) when
    // it does not read back.
    static std::optional<std::vector<MileStoneRewards>> SavedAdonsCollectionList();
    // Writes CharacterAdonsCollectionList, keeping a damaged saved text aside first.
    void StoreAdonsCollectionList();
    // Writes m_mileStone_AdonsDataList as "MileStoneData".
    void StoreMileStoneData();
    void UpdateWords() {}

    // Loads the statistics fields from the store.
    void InitMissionsData();

private:
    // Run by awake(), ahead of start(), so it cannot count on the manager handles or any field
    // that start() fills.
    void LoadMilestoneLists();
    void PassMilestone();
    // Called at the start of update() and in lateUpdate(). Without a pending request it does
    // nothing, so idle frames cost no disk write.
    void CommitIfRequested();
    // Null until the scene has assigned m_datahandler, so check the result before reading the
    // tables.
    const DataHandler* handler() const { return m_datahandler.get(); }

    // A flag and not a counter: a purchase that lowers the balance, raises the spent total and
    // unlocks a character makes three requests but one write.
    bool commitRequested_ = false;
    // Set once the start step has loaded the field-only values.
    bool fieldsLoaded_ = false;
};
