/*
 * Keeps the one settings value of the process behind a mutex; Get and Set copy it whole, so
 * readers never see half a change.
 */
#include "online/LeaderBoardSettings.h"

#include <cctype>
#include <mutex>

namespace {
std::mutex settingsMutex;
// Call only with settingsMutex held.
LeaderBoardSettings& stored() {
    static LeaderBoardSettings settings;
    return settings;
}
} // namespace

bool LeaderBoardSettings::IsGameId(const std::string& text) {
    if (text.size() != 40) return false;
    for (unsigned char c : text)
        if (!std::isxdigit(c)) return false;
    return true;
}

LeaderBoardSettings LeaderBoardSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return stored();
}

void LeaderBoardSettings::Set(LeaderBoardSettings settings) {
    std::lock_guard lock(settingsMutex);
    stored() = std::move(settings);
}
