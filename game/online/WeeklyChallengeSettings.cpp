/*
 * Guards one process-wide settings value with a mutex and hands out copies, so no reader holds a
 * reference into what Set replaces.
 */
#include "online/WeeklyChallengeSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
WeeklyChallengeSettings& stored() {
    static WeeklyChallengeSettings settings;
    return settings;
}
} // namespace

WeeklyChallengeSettings WeeklyChallengeSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return stored();
}

void WeeklyChallengeSettings::Set(WeeklyChallengeSettings settings) {
    std::lock_guard lock(settingsMutex);
    stored() = std::move(settings);
}
