#include "core/Data/LegacyPrefsMigration.h"

#include <string>
#include <utility>
#include <vector>

#include "core/Data/DESEncryption.h"
#include "core/Data/DataManagerSettings.h"
#include "core/Data/SecurePlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

// A plain value already there was written by the current version and is newer than any legacy
// entry (the save data's start step marks the first character owned before this runs), so it stays.
void writeUnlessPresent(const std::string& key, int value, const std::string& password) {
    if (!engine::Prefs::hasKey(key)) SecurePlayerPrefs::SetInt(key, value, password);
}

} // namespace

void LegacyPrefsMigration::SecurePlayerprefToPlayerPref() {
    if (engine::Prefs::hasKey(MarkerKey)) return;
    // Without the real password or without the cipher every legacy entry would read as missing and be
    // overwritten by its default; left unmarked, a later launch that has both migrates them.
    const DataManagerSettings settings = DataManagerSettings::Get();
    if (!settings.IsEncryptionKeyDeployed()) {
        engine::Log::warning(
            "LegacyPrefsMigration->>SecurePlayerprefToPlayerPref->>the legacy password is not "
            "deployed; legacy values are left for a later launch");
        return;
    }
    if (!DESEncryption::IsAvailable()) {
        engine::Log::error(
            "LegacyPrefsMigration->>SecurePlayerprefToPlayerPref->>the legacy cipher (DES) cannot "
            "be loaded; legacy values are left for a later launch");
        return;
    }
    const std::string& password = settings.encryptionKey;

    static const std::pair<const char*, int> counters[] = {
        {"Coins", 0},
        {"numOfSpeedPowerUpsCollected", 0},
        {"numOfDoublePowerUpsCollected", 0},
        {"numOfShieldPowerUpsCollected", 0},
        {"HighScore", 0},
        {"megaHeadStartCount", 0},
        {"headStartCount", 0},
        {"reviveCount", 5},
        {"scoreBoosterCount", 0},
        {"ShielCount", 0},
        {"SpeedBoost", 0},
        {"Magnet", 0},
        {"CoinDoubler", 0},
    };
    std::vector<std::pair<std::string, int>> values;
    for (const auto& [key, fallback] : counters)
        values.emplace_back(key, SecurePlayerPrefs::GetIntForPlayerPref(key, fallback, password));

    for (int i = 1; i <= 5; ++i) {
        const std::string key = "upgrade_" + std::to_string(i);
        writeUnlessPresent(key, SecurePlayerPrefs::GetIntForPlayerPref(key, 0, password), password);
    }
    for (int i = 0; i <= 4; ++i) {
        const std::string key = "CharacterPurchased" + std::to_string(i);
        writeUnlessPresent(key, SecurePlayerPrefs::GetIntForPlayerPref(key, 0, password), password);
    }

    for (const char* key : {"missions_completed", "_OnPauseScore_", "_OnPauseCoins_"})
        values.emplace_back(key, SecurePlayerPrefs::GetIntForPlayerPref(key, 0, password));

    for (const auto& [key, value] : values) writeUnlessPresent(key, value, password);

    engine::Prefs::setInt(MarkerKey, 1);
}
