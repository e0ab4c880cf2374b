/*
 * Holds one settings record for the whole program behind a mutex: reading copies it and setting
 * replaces it whole, so an address is never seen with another pair's id.
 */
#include "progression/DailyChallengeTimerSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
// Call with settingsMutex held; the reference reaches the shared record.
DailyChallengeTimerSettings& stored() {
    static DailyChallengeTimerSettings settings;
    return settings;
}
} // namespace

bool DailyChallengeTimerSettings::IsGameId(const std::string& text) {
    if (text.size() != 40) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

DailyChallengeTimerSettings DailyChallengeTimerSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return stored();
}

void DailyChallengeTimerSettings::Set(DailyChallengeTimerSettings settings) {
    std::lock_guard lock(settingsMutex);
    stored() = std::move(settings);
}
