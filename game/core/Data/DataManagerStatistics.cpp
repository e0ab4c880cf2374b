// The counters that missions, achievements, the profile statistics and the result screen read, the
// daily word's values and the badges.
#include <string>

#include "core/Data/DataManager.h"
#include "core/Data/SaveDataPrefs.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

using engine::Prefs;
using namespace SaveDataPrefs;

namespace {

constexpr const char* PickedUpWordKey = "_ActiveDailyChallengePickedUpWord";
// The challenge day whose finished word has been counted, so storing the whole word again that day
// counts nothing.
constexpr const char* CountedDayKey = "DailyChallengeCountedDay";

} // namespace

// A plain pair over one whole-number entry, default 0.
#define DATA_MANAGER_INT_ENTRY(Getter, Setter, Key)                                                          \
    int DataManager::Getter() const {                                                                        \
        return Prefs::getInt(Key, 0);                                                                        \
    }                                                                                                        \
    void DataManager::Setter(int count) {                                                                    \
        Prefs::setInt(Key, count);                                                                           \
    }

// Each line makes a pair that goes straight to its Prefs entry with no field in between, so these
// counters do not depend on InitMissionsData. The setters take the new total, not an amount to
// add, and check no range. The key is the saved name: odd spellings such as "_misssion" must stay,
// since a changed key would read as 0 for a player with progress.
DATA_MANAGER_INT_ENTRY(GetLeftCoins, SetLeftCoins, "Coins_Left")
DATA_MANAGER_INT_ENTRY(GetRightCoins, SetRightCoins, "Coins_Right")
DATA_MANAGER_INT_ENTRY(GetCentreCoins, SetCentreCoins, "Coins_Centre")
DATA_MANAGER_INT_ENTRY(GetMagnetCoins, SetMagnetCoins, "Coins_Magnet")
DATA_MANAGER_INT_ENTRY(GetWingsCoins, SetWingsCoins, "Coins_Wings")
DATA_MANAGER_INT_ENTRY(GetJumpCount, SetJumpCount, "JumpCount")
DATA_MANAGER_INT_ENTRY(GetCentreJumpCount, SetCentreJumpCount, "CentreJumpCount")
DATA_MANAGER_INT_ENTRY(GetLeftJumpCount, SetLeftJumpCount, "LeftJumpCount")
DATA_MANAGER_INT_ENTRY(GetRightJumpCount, SetRightJumpCount, "RightJumpCount")
DATA_MANAGER_INT_ENTRY(GetSlideCount, SetSlideCount, "SlideCount")
DATA_MANAGER_INT_ENTRY(GetCentreSlideCount, SetCentreSlideCount, "CentreSlideCount")
DATA_MANAGER_INT_ENTRY(GetLeftSlideCount, SetLeftSlideCount, "LeftSlideCount")
DATA_MANAGER_INT_ENTRY(GetRightSlideCount, SetRightSlideCount, "RightSlideCount")
DATA_MANAGER_INT_ENTRY(GetNumOfSpeedPowerUpsCollectedForMission, SetNumOfSpeedPowerUpsCollectedForMission,
                       "numOfSpeedPowerUpsCollected_misssion")
DATA_MANAGER_INT_ENTRY(GetNumOfDoubleCoinPowerUpsCollectedForMission,
                       SetNumOfDoubleCoinPowerUpsCollectedForMission,
                       "numOfDoubleCoinPowerUpsCollected_misssion")
DATA_MANAGER_INT_ENTRY(GetNumOfMagnetPowerUpsCollectedForMission, SetNumOfMagnetPowerUpsCollectedForMission,
                       "numOfMagnetPowerUpsCollected_misssion")
DATA_MANAGER_INT_ENTRY(GetNumOfShieldPowerUpsCollectedForMission, SetNumOfShieldPowerUpCollectedForMission,
                       "numOfShieldPowerUpsCollected_misssion")
DATA_MANAGER_INT_ENTRY(GetLapcount, SetLapcount, "LapCount_")
DATA_MANAGER_INT_ENTRY(GetLapCountForMission, SetLapCountForMission, "LapCountForMission")
DATA_MANAGER_INT_ENTRY(getPlayCount, SetPlayCount, "PlayCount")
DATA_MANAGER_INT_ENTRY(GetMissionSetCount, SetMissionSetCount, "MissionSetCount")
DATA_MANAGER_INT_ENTRY(GetTimerMysteryBoxOpenCount, SetTimerMysteryBoxOpenCount, "TimerMysteryBoxOpenCount")
DATA_MANAGER_INT_ENTRY(GetBoughtMysteryBoxCount, SetBoughtMysteryBoxCount, "BoughtMysteryBoxCount")
DATA_MANAGER_INT_ENTRY(GetUsedHeadStartCount, SetUsedHeadStartCount, "UsedHeadStartCount")
DATA_MANAGER_INT_ENTRY(GetUsedMegaHeadStartCount, SetUsedMegaHeadStartCount, "UsedMegaHeadStartCount")
DATA_MANAGER_INT_ENTRY(GetBeatTotalFriendsCount, SetBeatTotalFriendsCount, "BeatTotalFriendsCount")
DATA_MANAGER_INT_ENTRY(m_unseenRewards, m_unseenRewards, "m_unseenRewards")
DATA_MANAGER_INT_ENTRY(GetActiveTimerId, SetActiveTimerId, "TimerId")
DATA_MANAGER_INT_ENTRY(GetContinuousDayForDailChallenge, SetContinuousDayForDailChallenge,
                       "ContinuousDayForDailChallenge")
DATA_MANAGER_INT_ENTRY(GetDailyLettersCount, SetDailyLettersCount, "DailyLettersCount")

#undef DATA_MANAGER_INT_ENTRY

// ---- statistics loaded at start -------------------------------------------------------------------

void DataManager::InitMissionsData() {
    // Fills the fields that the setters below keep in step with their entries. It has to run
    // before an operation that adds to a field or takes a difference from one, such as
    // UpdateOnlyDistance or SetNumOfSpeedPowerUpsCollected; otherwise the result would start from
    // an unloaded value and could replace the saved one. Each key must match the one its setter
    // writes.
    TaxiJumpCount = Prefs::getInt("taxiJumpCount", 0);
    SlidePipeCount = Prefs::getInt("pipeSlideCount", 0);
    SlidePotCount = Prefs::getInt("potSlideCount", 0);
    SpentCoins = Prefs::getInt("SpentCoins", 0);
    totalCoins = GetIntText("Coins", 0);
    TotalMissionCoins = Prefs::getInt("Coins_Mission", 0);
    PlayCountForMission = Prefs::getInt("PlayCount_Mission", 0);
    numOfMagnetPowerUpsCollected = Prefs::getInt("numOfMagnetPowerUpsCollected", 0);
    // GetIntText and SetIntText go together: these entries must not be moved to Prefs::getInt on
    // the reading side alone.
    numOfSpeedPowerUpsCollected = GetIntText("numOfSpeedPowerUpsCollected", 0);
    numOfDoublePowerUpsCollected = GetIntText("numOfDoublePowerUpsCollected", 0);
    numOfShieldPowerUpsCollected = GetIntText("numOfShieldPowerUpsCollected", 0);
    // Loaded by their get operations.
    megaHeadStartCount = 0;
    headStartCount = 0;
    scoreBoosterCount = 0;
    numOfMysteryBoxCollected = 0;
    numOfMegaCoinsCollected_ForMission = Prefs::getInt("numOfMegaCoinsCollected_ForMission", 0);
    signalAvoidedCount = Prefs::getInt("signalAvoidedCount", 0);
    manholeStrafeCount = Prefs::getInt("manholeStrafeCount", 0);
    jumpCarCount = Prefs::getInt("jumpCarCount", 0);
    TotalCollectedCoins = Prefs::getInt("CollectedCoinsForMission", 0);
    CumulativeDistanceMoved_LifeTime = Prefs::getFloat("CumulativeDistanceMoved_LifeTime", 0);
    TotalJetpackCollectedForMission.load();
    TotalSkippedMission.load();
    NextFriendsScore.load();
    JumpCount_OneRun.load();
    CumulativeDistanceMovedForMission_NoPowerUps =
        Prefs::getFloat("cumulativeDistanceForMission_NoPowerUps", 0);
    RunDistance_Pref = Prefs::getInt("OnlyDistance_covered", 0);
    fieldsLoaded_ = true;
}

// ---- obstacle-kind counters -----------------------------------------------------------------------

void DataManager::SetTaxiJumpCount(int count) {
    // The six obstacle counters write through: the field and its entry take the same value in one
    // call. The argument is the new total, so to count one more jump with 7 stored, pass 8. Lower
    // and negative values are stored as given.
    TaxiJumpCount = count;
    Prefs::setInt("taxiJumpCount", count);
}
void DataManager::SetSlidePipeCount(int count) {
    SlidePipeCount = count;
    Prefs::setInt("pipeSlideCount", count);
}
void DataManager::SetSlidePotCount(int count) {
    SlidePotCount = count;
    Prefs::setInt("potSlideCount", count);
}
void DataManager::SetSignalAvoidedCount(int count) {
    signalAvoidedCount = count;
    Prefs::setInt("signalAvoidedCount", count);
}
void DataManager::SetManholeStrafeCount(int count) {
    manholeStrafeCount = count;
    Prefs::setInt("manholeStrafeCount", count);
}
void DataManager::SetJumpCarCount(int count) {
    jumpCarCount = count;
    Prefs::setInt("jumpCarCount", count);
}

// ---- pick-up counters -----------------------------------------------------------------------------

void DataManager::SetNumOfSpeedPowerUpsCollected(int lifetimeCount) {
    // The mission counter moves by the change of the lifetime count, so callers report only the
    // lifetime total. With a lifetime of 12 and a mission count of 4, setting 15 adds 3 for a
    // mission count of 7. This must come before the field is overwritten, or the difference would
    // be 0. The cast widens the subtraction, so two distant int values cannot overflow it.
    SetNumOfSpeedPowerUpsCollectedForMission(
        Sum(GetNumOfSpeedPowerUpsCollectedForMission(),
            static_cast<long long>(lifetimeCount) - numOfSpeedPowerUpsCollected));
    numOfSpeedPowerUpsCollected = lifetimeCount;
    SetIntText("numOfSpeedPowerUpsCollected", lifetimeCount);
}

void DataManager::SetNumOfDoublePowerUpsCollected(int lifetimeCount) {
    SetNumOfDoubleCoinPowerUpsCollectedForMission(
        Sum(GetNumOfDoubleCoinPowerUpsCollectedForMission(),
            static_cast<long long>(lifetimeCount) - numOfDoublePowerUpsCollected));
    numOfDoublePowerUpsCollected = lifetimeCount;
    SetIntText("numOfDoublePowerUpsCollected", lifetimeCount);
}

void DataManager::SetNumOfShieldPowerUpCollected(int lifetimeCount) {
    // Stores the lifetime count alone; the shield counter for missions has its own setter and does
    // not move with this one.
    numOfShieldPowerUpsCollected = lifetimeCount;
    SetIntText("numOfShieldPowerUpsCollected", lifetimeCount);
}

int DataManager::GetNumOfMagnetPowerUpsCollected() {
    // Reading also writes: the field is copied over the entry before it is returned. The field
    // must therefore be loaded first, or the saved count would be replaced by whatever the field
    // holds.
    Prefs::setInt("numOfMagnetPowerUpsCollected", numOfMagnetPowerUpsCollected);
    return numOfMagnetPowerUpsCollected;
}

void DataManager::SetNumOfMagnetPowerUpsCollected(int lifetimeCount) {
    // Here the change is measured against the stored entry, not the field as for speed and double
    // coins. The entry is read before it is replaced: stored 20, new total 22, mission count up by
    // 2. The field is then set to agree with the entry, since GetNumOfMagnetPowerUpsCollected
    // writes the field back.
    const int stored = Prefs::getInt("numOfMagnetPowerUpsCollected", 0);
    SetNumOfMagnetPowerUpsCollectedForMission(
        Sum(GetNumOfMagnetPowerUpsCollectedForMission(), static_cast<long long>(lifetimeCount) - stored));
    Prefs::setInt("numOfMagnetPowerUpsCollected", lifetimeCount);
    numOfMagnetPowerUpsCollected = lifetimeCount;
}

void DataManager::SetNumOfMegaCoinsCollected_ForMission(int count) {
    numOfMegaCoinsCollected_ForMission = count;
    Prefs::setInt("numOfMegaCoinsCollected_ForMission", count);
    engine::Log::info(" SetNumOfMegaCoinsCollected_ForMission " + std::to_string(count));
}

int DataManager::GetTotalMegaNaanCollected() const {
    return Prefs::getInt("mega_naans_count", 0);
}
void DataManager::IncrementTotalMegaNaansCollected() {
    Prefs::setInt("mega_naans_count", Sum(GetTotalMegaNaanCollected(), 1));
}

int DataManager::GetNumOfMysteryBoxCollected() {
    // InitMissionsData leaves this field at 0, so this call is what brings the saved count into
    // it; after a start, read through here rather than from the field.
    return numOfMysteryBoxCollected = Prefs::getInt("numOfMysteryBoxCollected", 0);
}

void DataManager::SetNumOfMysteryBoxCollected(int count) {
    // Negative counts become 0 in the field and in the entry alike: -2 is stored as 0.
    numOfMysteryBoxCollected = count < 0 ? 0 : count;
    Prefs::setInt("numOfMysteryBoxCollected", numOfMysteryBoxCollected);
}

void DataManager::SetCollectedCoinsForMission(int count) {
    TotalCollectedCoins = count;
    Prefs::setInt("CollectedCoinsForMission", count);
}

// Adds to the field, not to the entry, so the field has to be loaded; SetCollectedCoinsForMission
// then writes the sum to both. With 40 loaded, an addition of 15 stores 55.
void DataManager::UpdateCollectedCoinsForMission(int addition) {
    SetCollectedCoinsForMission(Sum(TotalCollectedCoins, addition));
}

// ---- distances, time and laps ---------------------------------------------------------------------

int DataManager::GetTotalDistanceCovered() const {
    return Prefs::getInt("distance_covered", 0);
}
void DataManager::UpdateTotalDistanceCovered(int addition) {
    Prefs::setInt("distance_covered", Sum(GetTotalDistanceCovered(), addition));
}

// The four distance setters from here on take the full sum, not an addition, and keep field and
// entry equal.
void DataManager::SetCumulativeDistanceMoved_LifeTime(float distance) {
    CumulativeDistanceMoved_LifeTime = distance;
    Prefs::setFloat("CumulativeDistanceMoved_LifeTime", distance);
}

void DataManager::SetCumulativeDistanceMovedForMission(float distance) {
    cumulativeDistanceForMission = distance;
    // The key ends in a blank.
    Prefs::setFloat("cumulativeDistanceForMission ", distance);
}

void DataManager::SetCumulativeDistanceMovedForMission_NoCoins(float distance) {
    CumulativeDistanceMovedForMission_NoCoins = distance;
    Prefs::setFloat("cumulativeDistanceForMission_NoCoins", distance);
}

void DataManager::SetCumulativeDistanceMovedForMission_NoPowerUps(float distance) {
    CumulativeDistanceMovedForMission_NoPowerUps = distance;
    Prefs::setFloat("cumulativeDistanceForMission_NoPowerUps", distance);
}

// Adds in memory only. With 100 stored, additions of 30 and 20 make the field 150 while the entry
// stays 100 until UpdateRunDistance writes it. That write does not reset the field, so the next
// addition builds on it.
void DataManager::UpdateOnlyDistance(int addition) {
    RunDistance_Pref = Sum(RunDistance_Pref, addition);
}

void DataManager::UpdateRunDistance() {
    Prefs::setInt("OnlyDistance_covered", RunDistance_Pref);
}

int DataManager::GetLongestRun() const {
    return Prefs::getInt("longest_run", 0);
}
// Only a strictly longer run is stored; an equal one changes nothing. As a missing entry reads as
// 0, a first run of 0 is not written.
void DataManager::UpdateLongestRun(int newRun) {
    if (newRun > GetLongestRun()) Prefs::setInt("longest_run", newRun);
}

// ---- play and missions ----------------------------------------------------------------------------

void DataManager::SetPlayCountForMission(int count) {
    PlayCountForMission = count;
    Prefs::setInt("PlayCount_Mission", count);
}

int DataManager::GetTotalMissionsCompleted() const {
    return GetIntText("missions_completed", 0);
}
// Raises the total alone. The count that ResetCurrentMissionsCompleted clears is a separate entry,
// and neither increment calls the other, so a mission that should show in both needs both calls.
void DataManager::IncrementMissionsCompleted() {
    SetIntText("missions_completed", Sum(GetTotalMissionsCompleted(), 1));
}
int DataManager::GetCurrentMissionsCompleted() const {
    return GetIntText("missions_completed_new", 0);
}
void DataManager::IncrementCurrentMissionsCompleted(int count) {
    SetIntText("missions_completed_new", Sum(GetCurrentMissionsCompleted(), count));
}
void DataManager::ResetCurrentMissionsCompleted() {
    SetIntText("missions_completed_new", 0);
}

// ---- daily word and weekly challenge --------------------------------------------------------------

std::string DataManager::GetActiveDailyChallengeWord_En() const {
    return Prefs::getString("_ActiveDailyChallengeWord_En");
}
void DataManager::SetActiveDailyChallengeWord_En(std::string_view word) {
    Prefs::setString("_ActiveDailyChallengeWord_En", word);
}
std::string DataManager::GetActiveDailyChallengeWord_Ar() const {
    return Prefs::getString("_ActiveDailyChallengeWord_Ar");
}
void DataManager::SetActiveDailyChallengeWord_Ar(std::string_view word) {
    Prefs::setString("_ActiveDailyChallengeWord_Ar", word);
}
std::string DataManager::GetActiveDailyChallengePickedUpWord() const {
    return Prefs::getString(PickedUpWordKey);
}

// Saves the letters found so far and, when the word is complete, counts the day once. Complete
// means as many letters as the English word; which letters they are is not compared here. Word,
// date and timer id are read from storage, so they must be set for the new day before its letters.
// Without the empty test, storing no letters while no word is set would compare 0 with 0 and count
// as finished.
void DataManager::SetActiveDailyChallengePickedUpWord(std::string_view letters) {
    Prefs::setString(PickedUpWordKey, letters);
    // The English word's length decides, also for an Arabic challenge.
    if (letters.empty() || Utf16Length(letters) != Utf16Length(GetActiveDailyChallengeWord_En())) return;
    // Date and timer id together name the day: timer 7 on date D gives "D#7". A new timer id on
    // the same date therefore counts as a new challenge.
    const std::string day = GetActiveDailyChallengeDate() + "#" + std::to_string(GetActiveTimerId());
    if (Prefs::hasKey(CountedDayKey) && Prefs::getString(CountedDayKey) == day) return;
    // The day is marked before the two values change, so a repeated call with the full word stops
    // at the test above, and a day count of 3 goes to 4 a single time.
    Prefs::setString(CountedDayKey, day);
    Prefs::setInt("YesterDayFinished", 1);
    SetContinuousDayForDailChallenge(Sum(GetContinuousDayForDailChallenge(), 1));
}

std::string DataManager::GetDailyChallengeLanguage() const {
    return Prefs::getString("_ActiveDailyChallengeLang", "Ar");
}
void DataManager::SetDailyChallengeLanguage(std::string_view language) {
    Prefs::setString("_ActiveDailyChallengeLang", language);
}
std::string DataManager::GetActiveDailyChallengeDate() const {
    return Prefs::getString("_ActiveDailyChallengeDate");
}
void DataManager::SetActiveDailyChallengeDate(std::string_view date) {
    Prefs::setString("_ActiveDailyChallengeDate", date);
}
bool DataManager::GetIsDailyChallengeCompleted() const {
    return Prefs::getInt("IsDailyChallengeCompleted", 0) != 0;
}
void DataManager::SetIsDailyChallengeCompleted(bool completed) {
    Prefs::setInt("IsDailyChallengeCompleted", completed ? 1 : 0);
}

// Also refreshes TodayDayCount, which InitMissionsData does not load; until this or the setter has
// run, the field does not show the saved count.
int DataManager::GetTotalDaysForDailyChallenge() {
    return TodayDayCount = Prefs::getInt("TodayDayCount", 0);
}
void DataManager::SetTotalDaysForDailyChallenge(int days) {
    TodayDayCount = days;
    Prefs::setInt("TodayDayCount", days);
}

// The argument is ignored: one entry answers for whichever value is passed, and it stays accepted
// until 0 is stored. The setter takes an int, and each value but 0 reads as accepted.
bool DataManager::CheckIfWeeklyChallengeIsAccepted(int) const {
    return Prefs::getInt("_WeeklyChallenge", 0) != 0;
}
void DataManager::SetWeeklyChallengeAccepted(int accepted) {
    Prefs::setInt("_WeeklyChallenge", accepted);
}

// ---- badges ---------------------------------------------------------------------------------------

void DataManager::SetSilverBadge(bool held) {
    // The four badges are separate entries: giving one does not take another away, so a caller
    // that wants a single badge has to clear the others.
    SetFlagText("SilverBadge", held);
}
bool DataManager::GetSilverbadge() const {
    return GetFlagText("SilverBadge");
}
void DataManager::SetGoldBadge(bool held) {
    SetFlagText("GoldBadge", held);
}
bool DataManager::GetGoldbadge() const {
    return GetFlagText("GoldBadge");
}
void DataManager::SetBronzeBadge(bool held) {
    SetFlagText("BronzeBadge", held);
}
bool DataManager::GetBronzebadge() const {
    return GetFlagText("BronzeBadge");
}
void DataManager::SetPlatinumBadge(bool held) {
    SetFlagText("PlatinumBadge", held);
}
bool DataManager::GetPlatinumBadge() const {
    return GetFlagText("PlatinumBadge");
}
