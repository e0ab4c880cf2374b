/*
 * Keeps one process-wide settings value behind a mutex; reading and replacing both move whole
 * values, so callers hold no reference.
 */
#include "store/StoreSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
StoreSettings& stored() {
    static StoreSettings settings;
    return settings;
}
} // namespace

StoreSettings StoreSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return stored();
}

void StoreSettings::Set(StoreSettings settings) {
    std::lock_guard lock(settingsMutex);
    stored() = std::move(settings);
}
