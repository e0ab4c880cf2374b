/*
 * Looks up the star cost and coin bonus for the player's present progression level in a table
 * whose reading starts on awake.
 */
#include "progression/LevelUpManager.h"

#include "core/Data/DataManager.h"
#include "progression/MissionXMLReader.h"

void LevelUpManager::awake() {
    instance = this;
    MissionXMLReader::ReadLevelUpXML();
}

// The result points into gameLevels, so it must not be held across a change to that vector. Null
// covers absent save data too.
const LevelUp* LevelUpManager::current() const {
    DataManager* data = DataManager::instance.get();
    if (!data) return nullptr;
    const int level = data->GetProgressionLevel();
    if (level < 0 || level >= static_cast<int>(gameLevels.size())) return nullptr;
    return &gameLevels[static_cast<size_t>(level)];
}

int LevelUpManager::GetNumberOfStarsRequiredforCurrenLevel() const {
    const LevelUp* entry = current();
    return entry ? entry->numberOfStarsRequired : 0;
}

int LevelUpManager::GetBonusCoinsForCurrentLevel() const {
    const LevelUp* entry = current();
    return entry ? entry->bonusCoins : 0;
}
