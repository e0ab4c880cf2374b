/*
 * Moves the player's values between the in-memory preference store and the run in progress.
 * start() pulls stored values into fields, the run adds to the accumulators, gameOver() banks them
 * and reset() clears them for the next run, so gameOver() has to come first. Purchases and the end
 * of a run raise a request flag, which update() or lateUpdate() turns into one disk write. An
 * entry has to be read and written through the same pair of helpers, either Prefs::getInt and
 * setInt or GetIntText and SetIntText.
 */
#include "core/Data/DataManager.h"

#include <cmath>
#include <limits>

#include "core/Data/DataManagerSettings.h"
#include "core/Data/LegacyPrefsMigration.h"
#include "core/Data/RequestSignature.h"
#include "core/Data/SaveDataPrefs.h"
#include "core/Data/StaticData.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "online/GPGSAchievement.h"
#include "online/GPGSManager.h"
#include "online/SocialManager.h"
#include "progression/AchievementManager.h"
#include "progression/MissionManager.h"
#include "progression/MissionObjectives.h"
#include "ui/GUIManager.h"

using engine::Prefs;
using namespace SaveDataPrefs;

namespace {

// start() grants this character on every launch, and it is also the default of
// getSelectedCharacter().
constexpr int FirstCharacter = 0;
// Slots of the Play Games ids of the two coin-spending achievements.
constexpr size_t SpendCoins25000Slot = 1;
// Both slots index GPGSAchievement::AchievementArray, so they have to follow any reordering of
// that array.
constexpr size_t SpendCoins50000Slot = 9;

// Guards every index into currentPowerupLevel. The cast to int comes before the comparison, so a
// negative type is rejected as well as one past the end: 0 to 15 pass, -1 and 16 do not.
bool isLevelled(PowerUpTypes type) {
    const int t = static_cast<int>(type);
    return t >= 0 && t < DataManager::POWER_UP_LEVELS;
}

// Type 3 gives "PowerUp3". The number is the enum value, so renumbering PowerUpTypes would attach
// saved levels to other power-ups.
std::string powerUpKey(int type) {
    return "PowerUp" + std::to_string(type);
}
// Character 2 gives "CharacterPurchased2". The index is part of the saved key, so existing
// characters have to keep their numbers.
std::string characterKey(int character) {
    return "CharacterPurchased" + std::to_string(character);
}

} // namespace

std::string DataManager::encryptionKey() {
    return DataManagerSettings::EncryptionKey();
}

// ---- life cycle -----------------------------------------------------------------------------------

void DataManager::awake() {
    // Registered first, so components that wake later can already reach the store through the
    // static handle.
    instance = this;
    LoadMilestoneLists();
    // Emptied after the lists are loaded, so the collection starts with no add-ons whatever the
    // loading left in it.
    m_characteradonscollected.clear();
}

// Collects the other managers, which must have registered themselves by now, then fills the fields
// from the store. Until this has run the power-up levels read 0 and the manager handles are empty.
void DataManager::start() {
    guiManager = GUIManager::instance;
    socialManager = SocialManager::instance;
    missionManager = MissionManager::instance;
    achievementManager = AchievementManager::instance;
    staticData = StaticData::instance;

    // Called for its side effect: it replaces the -1 marker with the stored level, which
    // addToScore() then uses without reading the store again.
    GetProgressionLevel();
    score = 0;
    Rundistance = 0;
    levelCurrency = 0;
    collisions = 0;
    levelCoins = 0;
    levelPremiumCoins = 0;
    // Fills earnedStars. UpdateStarCount() adds to that field and not to the stored entry, so
    // without this load the first star earned would overwrite the saved total.
    GetStarCount();

    const GameManager* game = GameManager::instance.get();
    for (int t = 0; t < POWER_UP_LEVELS; ++t) {
        int level = Prefs::getInt(powerUpKey(t), 0);
        // The raise to level 1 stays in memory and is not written here. A later upgradePowerUp()
        // does store it: a saved 0 shown as 1 becomes 2 in the store.
        if (level == 0 && game && game->enableAllPowerUps) level = 1;
        currentPowerupLevel[static_cast<size_t>(t)] = level;
    }

    AdRemoval.load(0);
    highLightedCharacter = 0;
    megaNaansinthisRun = 0;
    // Writes the ownership entry on every launch, so setSelectedCharacter(0) is accepted. It also
    // requests a commit, which the next update() or lateUpdate() carries out.
    purchaseCharacter(FirstCharacter);
    InitMissionsData();
    MissionObjectives::LoadUpgradeSnapshots(*this);
    if (GUIManager* gui = guiManager.get()) gui->setInGameCurrencyCount(levelCurrency);
    SecurePlayerprefToPlayerPref();
}

// Serves a leftover commit request before anything else, because the early return below would
// otherwise skip it in menus and while paused. Only active, unpaused play adds to timeSurvived and
// refreshes the coin label.
void DataManager::update() {
    CommitIfRequested();
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->gameActive || game->_gamePaused) return;
    timeSurvived += engine::Time::deltaTime();
    if (GUIManager* gui = guiManager.get())
        if (engine::ui::Label* coins = gui->inGameCoins.get()) coins->setText(std::to_string(levelCoins));
}

// The usual point for a requested commit: by the late step the changes made during this frame's
// updates are in the store, so they go out together.
void DataManager::lateUpdate() {
    CommitIfRequested();
}

void DataManager::onDestroy() {
    // Commits before the handle is cleared, so the field values are written while this object is
    // still registered.
    Commit();
    // Clears the handle only if it still points here. If another DataManager has registered since,
    // its registration survives.
    if (instance == this) instance.reset();
}

void DataManager::onApplicationPause(bool paused) {
    // Writes at once and does not wait for a frame step, since a paused application may never
    // reach another one.
    if (paused) Commit();
}

void DataManager::onApplicationFocus(bool focused) {
    if (!focused) Commit();
}

// ---- commit points --------------------------------------------------------------------------------

bool DataManager::Commit() {
    // The fields have to enter the store before Prefs::save() writes it out; in the other order
    // the disk would hold their previous values.
    Save();
    commitRequested_ = false;
    return Prefs::save();
}

void DataManager::CommitIfRequested() {
    if (commitRequested_) Commit();
}

void DataManager::Save() {
    // Before the start step has loaded them the fields hold nothing worth writing over the store.
    if (!fieldsLoaded_) return;
    // From here on each field-only value is copied to its own entry. A new SavedIntField has to be
    // added to this list to be covered by the commit points.
    JumpCount_OneRun.write();
    TotalJetpackCollectedForMission.write();
    TotalSkippedMission.write();
    NextFriendsScore.write();
    AdRemoval.write();
}

// ---- run accumulators -----------------------------------------------------------------------------

void DataManager::addToScore(float amount) {
    // The progression level acts as a factor of level + 1, so level 0 still scores. With scoreMult
    // 2, amount 1.5 and level 3 the score grows by 2 * 1.5 * 4 = 12.
    score += scoreMult * amount * static_cast<float>(GetProgressionLevel() + 1);
    // Distance takes scoreMult but not the level factor: the same call adds 2 * 1.5 = 3.
    Rundistance += scoreMult * amount;
    if (GUIManager* gui = guiManager.get()) gui->setInGameScore(RoundHalfToEven(score));
}

// Rounds only on the way out, so the fractions stay in the field. The mission multiplier is
// applied to the returned value alone and never accumulates in score.
int DataManager::getScore(bool withMultiplier) const {
    float value = score;
    if (withMultiplier) {
        const MissionManager* missions =
            missionManager ? missionManager.get() : MissionManager::instance.get();
        // Works before start() too, through the static handle picked above. With no mission
        // manager the factor is 1: a score of 120 stays 120, and with a multiplier of 3 it reads
        // 360.
        value *= missions ? missions->scoreMultiplier : 1.0f;
    }
    return RoundHalfToEven(value);
}

int DataManager::GetRunDistance() const {
    return RoundHalfToEven(Rundistance);
}

// Counts for this run only. The coins reach the saved balance when gameOver() banks levelCoins.
void DataManager::addToCoins(int amount) {
    levelCoins += amount;
    if (GUIManager* gui = guiManager.get()) gui->setInGameCoinCount(levelCoins);
}

void DataManager::addToCurrency(int amount) {
    levelCurrency += amount;
    if (GUIManager* gui = guiManager.get()) gui->setInGameCurrencyCount(levelCurrency);
    // Currency is banked on pick-up, unlike coins, so gameOver() must not add levelCurrency again.
    // The registered instance takes the change; this object stands in while none is registered.
    DataManager* store = instance ? instance.get() : this;
    store->UpdateReviveCount(amount);
}

// Prepares the next run. It throws away whatever has not been banked, including levelCoins and
// timeSurvived, so a finished run has to pass through gameOver() beforehand.
void DataManager::reset() {
    Rundistance = 0;
    levelCoins = 0;
    levelCurrency = 0;
    collisions = 0;
    numOfMilestonePowerUpCollected = 0;
    megaNaansinthisRun = 0;
    isHighScore = false;
    // A multiplier still in force when the run ended must not carry over into the next one.
    scoreMult = 1;
    score = 0;
    if (GUIManager* gui = guiManager.get()) {
        gui->setInGameScore(0);
        gui->setInGameCoinCount(levelCoins);
        gui->setInGameCurrencyCount(levelCurrency);
    }
    timeSurvived = 0;
    totalMovedDistanceForMission = 0;
    SetCumulativeDistanceMovedForMission(0);
    SetCumulativeDistanceMovedForMission_NoCoins(0);
    JumpCount_OneRun = 0;
}

// Banks a finished run. Call it once per run, since each call adds levelCoins and timeSurvived to
// the saved totals again.
void DataManager::gameOver() {
    // Records use the score without the mission multiplier.
    const int runScore = getScore(false);
    const int best = getHighScore();
    if (runScore > best) {
        // A first record beats nobody: with best 0 and a run of 500 only the high score is set. A
        // following run of 700 raises the count by one.
        if (best != 0) SetBeatYourOwnScoreCount(Sum(GetBeatYourOwnScoreCount(), 1));
        setHighScore(runScore);
        isHighScore = true;
    }
    // Compared with its own entry and not with the high score, so a run below the record can still
    // replace a lower unsubmitted value.
    if (runScore > GetUnsubmittedHighScore()) SetUnsubmittedHighScore(runScore);
    adjustTotalCoins(levelCoins);
    adjustMissionCoins(levelCoins);
    UpdateTotalTimePlayerSurvived();
    UpdateMaxMegaNaansInOneRunCount();
    // The end of the run's other bookkeeping happens in the same frame.
    RequestCommit();
}

// ---- balances -------------------------------------------------------------------------------------

int DataManager::GetTotalCoins() const {
    return GetIntText("Coins", 0);
}
// Reads the same entry as GetTotalCoins(), so the two agree at any moment.
int DataManager::GetTotalCoinsFromPref() const {
    return GetIntText("Coins", 0);
}
// Brings the totalCoins field back in line after something else has written the "Coins" entry.
void DataManager::ReAssignTotalCoins() {
    totalCoins = GetTotalCoins();
}

// Starts from the stored balance, not from the totalCoins field, so a stale field cannot undo
// another writer's change. Nothing is clamped at zero here, unlike in UpdateReviveCount().
void DataManager::adjustTotalCoins(int amount) {
    totalCoins = Sum(GetTotalCoins(), amount);
    // Only gains count as earned. From 100 coins, +50 gives a balance of 150 and adds 50 to
    // "totalearnedcoins"; -30 then gives 120 and leaves that entry alone.
    if (amount > 0) Prefs::setInt("totalearnedcoins", Sum(Prefs::getInt("totalearnedcoins", 0), amount));
    SetIntText("Coins", totalCoins);
    // Spending asks for a commit by itself. A gain does not, which is why gameOver() makes its own
    // request after banking.
    if (amount < 0) RequestCommit();
}

int DataManager::GetTotalSpentCoins() const {
    return Prefs::getInt("SpentCoins", 0);
}

// Takes the amount spent as a positive number and only keeps the statistic; the balance is lowered
// separately by adjustTotalCoins().
void DataManager::SpentCoinOnShopping(int amount) {
    SpentCoins = Sum(SpentCoins, amount);
    Prefs::setInt("SpentCoins", SpentCoins);
    RequestCommit();
    const AchievementManager* catalogue =
        achievementManager ? achievementManager.get() : AchievementManager::instance.get();
    if (!catalogue) return;
    // Read back after the write above, so this purchase already counts towards the goals.
    const int spent = GetTotalSpentCoins();
    for (const Achievement& achievement : catalogue->achievements) {
        size_t slot = 0;
        if (achievement.id == "Spend_Coins_25000")
            slot = SpendCoins25000Slot;
        else if (achievement.id == "Spend_Coins_50000")
            slot = SpendCoins50000Slot;
        else
            continue;
        // The threshold comes from the catalogue entry's goal, not from the number in its id. Once
        // reached, the unlock is sent again on each later purchase.
        if (spent < achievement.achievementGoal) continue;
        if (GPGSManager* games = GPGSManager::Instance())
            games->UnlockAchievement(GPGSAchievement::AchievementArray[slot]);
    }
}

// Derived from coins spent plus coins held, not from "totalearnedcoins": 300 spent and 200 held
// give 500.
int DataManager::GetTotalEarnedCoins() const {
    return Prefs::getInt("SpentCoins", 0) + GetIntText("Coins", 0);
}

int DataManager::GetReviveCount() {
    // A missing entry counts as 5, the starting stock. UpdateReviveCount() has to use the same
    // default, or the first change would drop that stock.
    reviveCount = GetIntText("reviveCount", 5);
    return reviveCount;
}

void DataManager::UpdateReviveCount(int addition) {
    int balance = Sum(GetIntText("reviveCount", 5), addition);
    // Spending is also tallied as a positive count: an addition of -2 raises FeatherSync by 2.
    // Widening to long long before the negation keeps the most negative int from overflowing.
    if (addition < 0) SetFeatherSync(Sum(GetFeatherSync(), -static_cast<long long>(addition)));
    // The balance stops at zero, while the tally above keeps the full requested amount: with 1
    // left and -3 asked, the balance is 0 and FeatherSync grows by 3.
    if (balance < 0) balance = 0;
    reviveCount = balance;
    SetIntText("reviveCount", balance);
    if (addition < 0) RequestCommit();
}

int DataManager::GetFeatherSync() const {
    return Prefs::getInt("FeatherSync", 0);
}
void DataManager::SetFeatherSync(int count) {
    Prefs::setInt("FeatherSync", count);
}

// ---- inventory ------------------------------------------------------------------------------------

int DataManager::GetMegaHeadStartCount() {
    // Assigns and returns in one step, so the public field is refreshed on each read. The next
    // three getters do the same.
    return megaHeadStartCount = GetIntText("megaHeadStartCount", 0);
}
int DataManager::GetHeadStartCount() {
    return headStartCount = GetIntText("headStartCount", 0);
}
int DataManager::GetScoreBoosterCount() {
    return scoreBoosterCount = GetIntText("scoreBoosterCount", 0);
}
int DataManager::GetHoverBoardCount() {
    return hoverBoardCount = GetIntText("hoverBoardCount", 0);
}
int DataManager::GetShieldCount() const {
    // The key is spelled "ShielCount" in the getter and the updater alike. Saved counts live under
    // that spelling, so correcting it would lose them.
    return GetIntText("ShielCount", 0);
}
int DataManager::GetSpeedBoostCount() const {
    return GetIntText("SpeedBoost", 0);
}
int DataManager::GetMagnetCount() const {
    return GetIntText("Magnet", 0);
}
int DataManager::GetCoinDoublerCount() const {
    return GetIntText("CoinDoubler", 0);
}

// Adds to the stored count, not the field, so a field that was never loaded does no harm. A
// negative addition uses items up; no lower bound is applied and no commit is requested.
void DataManager::UpdateMegaHeadStartCount(int addition) {
    megaHeadStartCount = Sum(GetIntText("megaHeadStartCount", 0), addition);
    SetIntText("megaHeadStartCount", megaHeadStartCount);
}
void DataManager::UpdateHeadStartCount(int addition) {
    headStartCount = Sum(GetIntText("headStartCount", 0), addition);
    SetIntText("headStartCount", headStartCount);
}
void DataManager::UpdateScoreBoosterCount(int addition) {
    scoreBoosterCount = Sum(GetIntText("scoreBoosterCount", 0), addition);
    SetIntText("scoreBoosterCount", scoreBoosterCount);
}
void DataManager::UpdateHoverBoardCount(int addition) {
    hoverBoardCount = Sum(GetIntText("hoverBoardCount", 0), addition);
    SetIntText("hoverBoardCount", hoverBoardCount);
}
void DataManager::UpdateShieldCount(int addition) {
    SetIntText("ShielCount", Sum(GetIntText("ShielCount", 0), addition));
}
void DataManager::UpdateSpeedBoostCount(int addition) {
    SetIntText("SpeedBoost", Sum(GetIntText("SpeedBoost", 0), addition));
}
void DataManager::UpdateMagnetCount(int addition) {
    SetIntText("Magnet", Sum(GetIntText("Magnet", 0), addition));
}
void DataManager::UpdateCoinDoublerCount(int addition) {
    SetIntText("CoinDoubler", Sum(GetIntText("CoinDoubler", 0), addition));
}

int DataManager::GetMegaHeadStartPowerupDistance() const {
    return Prefs::getInt("megaHeadStartDistance", 1500);
}
void DataManager::SetMegaHeadStartPowerupDistance(int distance) {
    Prefs::setInt("megaHeadStartDistance", distance);
}
int DataManager::GetHeadStartPowerupDistance() const {
    return Prefs::getInt("headStartDistance", 750);
}
void DataManager::SetHeadStartPowerupDistance(int distance) {
    Prefs::setInt("headStartDistance", distance);
}
int DataManager::GetHoverBoardPowerupDistance() const {
    return Prefs::getInt("hoverBoardDistance", 750);
}
void DataManager::SetHoverBoardPowerupDistance(int distance) {
    Prefs::setInt("hoverBoardDistance", distance);
}
void DataManager::SetCoinDoublerActive() {
    // This flag is "coinDoubler" with a small c, while the item count is "CoinDoubler". The two
    // entries differ only in case and must not be merged.
    Prefs::setInt("coinDoubler", 1);
}
bool DataManager::IsCoinDoublerActive() const {
    return Prefs::getInt("coinDoubler", 0) == 1;
}

// ---- scores and run records -----------------------------------------------------------------------

int DataManager::getHighScore() const {
    return GetIntText("HighScore", 0);
}
void DataManager::setHighScore(int value) {
    SetIntText("HighScore", value);
}
int DataManager::GetUnsubmittedHighScore() const {
    return GetIntText("UnsubmittedHighScore", 0);
}
void DataManager::SetUnsubmittedHighScore(int value) {
    SetIntText("UnsubmittedHighScore", value);
}
void DataManager::SetScoreOnPause(int value) {
    SetIntText("_OnPauseScore_", value);
}
int DataManager::GetScoreOnPause() const {
    return GetIntText("_OnPauseScore_", 0);
}
void DataManager::SetCoinsOnPause(int value) {
    SetIntText("_OnPauseCoins_", value);
}
int DataManager::GetCoinsOnPause() const {
    return GetIntText("_OnPauseCoins_", 0);
}
int DataManager::GetBeatYourOwnScoreCount() const {
    return Prefs::getInt("BeatYourOwnScoreCount", 0);
}
void DataManager::SetBeatYourOwnScoreCount(int count) {
    Prefs::setInt("BeatYourOwnScoreCount", count);
}
int DataManager::GetTotalTimePlayerSurvived() const {
    return Prefs::getInt("totalTimePlayerSurvived", 0);
}

// Each run is converted to a whole number before it is added, so fractions of separate runs do not
// build up. timeSurvived is left as it is, and a second call would add it again.
void DataManager::UpdateTotalTimePlayerSurvived() {
    Prefs::setInt("totalTimePlayerSurvived", Sum(GetTotalTimePlayerSurvived(), TruncateToInt(timeSurvived)));
}

int DataManager::GetMaxMegaNaansInOneRunCount() const {
    return Prefs::getInt("mega_naans_in_one_run", 0);
}

void DataManager::UpdateMaxMegaNaansInOneRunCount() {
    // Raises the record only, so an equal or weaker run causes no write.
    if (megaNaansinthisRun > GetMaxMegaNaansInOneRunCount())
        Prefs::setInt("mega_naans_in_one_run", megaNaansinthisRun);
}

// Keeps the largest amount seen and does not add up: after 120, a run of 90 leaves 120 and a run
// of 150 replaces it.
void DataManager::adjustMissionCoins(int amount) {
    if (TotalMissionCoins < amount) SetTotalCoinsForMission(amount);
}

void DataManager::SetTotalCoinsForMission(int count) {
    TotalMissionCoins = count;
    Prefs::setInt("Coins_Mission", count);
}

// ---- progression ----------------------------------------------------------------------------------

int DataManager::GetProgressionLevel() {
    // -1 means not read yet. After the first read the field is served, so a level written straight
    // to the store would go unnoticed.
    if (progressionLevel == -1) progressionLevel = Prefs::getInt("progressionLevel", 0);
    return progressionLevel;
}

// Loads the level first, so a call before the start step does not count up from "not loaded".
void DataManager::IncrementProgressionLevel() {
    SetProgressionLevel(Sum(GetProgressionLevel(), 1));
}

void DataManager::SetProgressionLevel(int level) {
    progressionLevel = level;
    Prefs::setInt("progressionLevel", level);
}

int DataManager::GetStarCount() {
    return earnedStars = Prefs::getInt("earnedStars", 0);
}

void DataManager::UpdateStarCount(int addition) {
    // Adds to the field, which GetStarCount() must have loaded; start() sees to that.
    earnedStars = Sum(earnedStars, addition);
    Prefs::setInt("earnedStars", earnedStars);
}

// ---- power-ups ------------------------------------------------------------------------------------

int DataManager::getPowerUpLevel(PowerUpTypes type) const {
    return isLevelled(type) ? currentPowerupLevel[static_cast<size_t>(type)] : 0;
}

// Raises the level without charging coins or checking the top level; getPowerUpCost() is what
// answers those questions.
void DataManager::upgradePowerUp(PowerUpTypes type) {
    if (!isLevelled(type)) {
        engine::Log::warning("DataManager: power-up type " + std::to_string(static_cast<int>(type)) +
                             " has no upgrade level; nothing upgraded");
        return;
    }
    const auto t = static_cast<size_t>(type);
    currentPowerupLevel[t] = Sum(currentPowerupLevel[t], 1);
    Prefs::setInt(powerUpKey(static_cast<int>(type)), currentPowerupLevel[t]);
    RequestCommit();
}

// -1 means nothing to buy: no such level slot, no tables, or already at the top. With
// totalPowerUpLevels 6, level 5 still gets a price and level 6 returns -1.
int DataManager::getPowerUpCost(PowerUpTypes type) const {
    const StaticData* tables = staticData.get();
    if (!isLevelled(type) || !tables) return -1;
    const int level = getPowerUpLevel(type);
    if (level >= tables->totalPowerUpLevels) return -1;
    return tables->getPowerUpCost(type, level);
}

float DataManager::getPowerUpLength(PowerUpTypes) const {
    return 16.0f;
}

std::string DataManager::getPowerUpTitle(PowerUpTypes type) const {
    return staticData ? staticData->getPowerUpTitle(type) : std::string();
}
std::string DataManager::getPowerUpDescription(PowerUpTypes type) const {
    return staticData ? staticData->getPowerUpDescription(type) : std::string();
}
std::string DataManager::getPowerUpPrefab(PowerUpTypes type) const {
    return staticData ? staticData->getPowerUpPrefab(type) : std::string();
}

void DataManager::SetUpgradeLevel(std::string_view itemId, int level) {
    // Item "abc" is kept as "upgrade_abc", apart from the "PowerUp" entries and from
    // currentPowerupLevel.
    SetIntText("upgrade_" + std::string(itemId), level);
}
int DataManager::GetUpgradeLevel(std::string_view itemId) const {
    return GetIntText("upgrade_" + std::string(itemId), 0);
}

// ---- characters -----------------------------------------------------------------------------------

void DataManager::purchaseCharacter(int character) {
    SetIntText(characterKey(character), 1);
    RequestCommit();
}

int DataManager::getCharacterCost(int character) const {
    // An ownership test in the form of a cost: -1 for an owned character, 1 for one still to be
    // bought. The 1 is not a price.
    return GetIntText(characterKey(character), 0) == 1 ? -1 : 1;
}

void DataManager::setSelectedCharacter(int character) {
    // A character that is not owned is ignored without a message, so the previous selection stays.
    if (getCharacterCost(character) == -1) Prefs::setInt("SelectedCharacter", character);
}

int DataManager::getSelectedCharacter() const {
    return Prefs::getInt("SelectedCharacter", 0);
}
int DataManager::getCharacterCount() const {
    return staticData ? staticData->characterCount : 0;
}
std::string DataManager::getCharacterTitle(int character) const {
    return staticData ? staticData->getCharacterTitle(character) : std::string();
}
std::string DataManager::getCharacterDescription(int character) const {
    return staticData ? staticData->getCharacterDescription(character) : std::string();
}
std::string DataManager::getCharacterPrefab(int character) const {
    return staticData ? staticData->getCharacterPrefab(character) : std::string();
}
std::string DataManager::getChaseObjectPrefab() const {
    return staticData ? staticData->getChaseObjectPrefab() : std::string();
}

// ---- settings and flags ---------------------------------------------------------------------------

bool DataManager::getMusicState() const {
    // With no saved entry music is on. The sound effects and the tutorial default to 1 in the same
    // way.
    return Prefs::getInt("music", 1) != 0;
}
void DataManager::setMusicState(bool on) {
    Prefs::setInt("music", on ? 1 : 0);
}
bool DataManager::getSFXState() const {
    return Prefs::getInt("sfx", 1) != 0;
}
void DataManager::setSFXState(bool on) {
    Prefs::setInt("sfx", on ? 1 : 0);
}
bool DataManager::getTutorialState() const {
    return Prefs::getInt("tutorial", 1) != 0;
}
void DataManager::setTutorialState(bool pending) {
    // 1 means the tutorial is still to come, so a new player without the entry gets it.
    Prefs::setInt("tutorial", pending ? 1 : 0);
}
int DataManager::getLanguage() const {
    return Prefs::getInt("language", 0);
}
void DataManager::setLanguage(int language) {
    Prefs::setInt("language", language);
}

void DataManager::SetAdRemoval(int value) {
    engine::Log::info("$$$ Setting AdRemoval");
    AdRemoval = value;
    // Only a purchase sets it.
    RequestCommit();
}

bool DataManager::StarterPackPurchased() {
    // Cached after the first read, with -1 as the not-read marker; the setter below refreshes both
    // the field and the entry.
    if (_staterPackPurchased == -1) _staterPackPurchased = Prefs::getInt("staterPackPurchased", 0);
    return _staterPackPurchased != 0;
}
void DataManager::StarterPackPurchased(bool value) {
    _staterPackPurchased = value ? 1 : 0;
    Prefs::setInt("staterPackPurchased", _staterPackPurchased);
    RequestCommit();
}

int DataManager::RunNumber() {
    // Same -1 marker as the starter pack. The setter requests no commit, so the number reaches the
    // disk with the next commit made for another reason.
    if (_runNumber == -1) _runNumber = Prefs::getInt("RunNumber", 0);
    return _runNumber;
}
void DataManager::RunNumber(int value) {
    _runNumber = value;
    Prefs::setInt("RunNumber", value);
}

bool DataManager::ProgressionDataPreserved() const {
    return Prefs::getInt("ProgressionDataPreserved", 0) != 0;
}
void DataManager::ProgressionDataPreserved(bool value) {
    Prefs::setInt("ProgressionDataPreserved", value ? 1 : 0);
}
bool DataManager::ItemDataPreserved() const {
    return Prefs::getInt("ItemDataPreserved", 0) != 0;
}
void DataManager::ItemDataPreserved(bool value) {
    Prefs::setInt("ItemDataPreserved", value ? 1 : 0);
}
bool DataManager::OnUpdateFirstLaunchPopUpShown() const {
    return Prefs::getInt("OnUpdateFirstLaunchPopUpShown", 0) != 0;
}
void DataManager::OnUpdateFirstLaunchPopUpShown(bool value) {
    Prefs::setInt("OnUpdateFirstLaunchPopUpShown", value ? 1 : 0);
}
bool DataManager::GetRatePanelStatus() const {
    // Goes through the flag helpers, unlike the 0 or 1 integers above, so this entry must not be
    // read with Prefs::getInt.
    return GetFlagText("RateusPanel");
}
void DataManager::SetRatePanelStatus(bool status) {
    SetFlagText("RateusPanel", status);
}
bool DataManager::GetFeedbackStatus() const {
    return GetFlagText("Feedback");
}
void DataManager::SetFeedbackStatus(bool status) {
    SetFlagText("Feedback", status);
}

// ---- legacy values --------------------------------------------------------------------------------

void DataManager::SecurePlayerprefToPlayerPref() {
    // The last step of start(), after the fields have been loaded.
    LegacyPrefsMigration::SecurePlayerprefToPlayerPref();
}

std::string DataManager::CreateSignature(std::string_view body) {
    return RequestSignature::CreateSignature(body);
}
