/*
 * Keeps one process-wide settings value behind a mutex. Get returns a copy, so a later Set cannot
 * change a text the caller is using.
 */
#include "ads/DeleteAccount/DeleteAccountSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
DeleteAccountSettings& stored() {
    static DeleteAccountSettings settings;
    return settings;
}
} // namespace

DeleteAccountSettings DeleteAccountSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return stored();
}

void DeleteAccountSettings::Set(DeleteAccountSettings settings) {
    std::lock_guard lock(settingsMutex);
    stored() = std::move(settings);
}
