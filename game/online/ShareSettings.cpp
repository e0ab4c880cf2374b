/*
 * Keeps one process-wide settings value behind a mutex; readers get their own copy, which a later
 * Set does not change.
 */
#include "online/ShareSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
ShareSettings& stored() {
    static ShareSettings settings;
    return settings;
}
} // namespace

ShareSettings ShareSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return stored();
}

void ShareSettings::Set(ShareSettings settings) {
    std::lock_guard lock(settingsMutex);
    stored() = std::move(settings);
}
