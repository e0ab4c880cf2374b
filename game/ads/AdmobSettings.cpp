/*
 * Keeps one process-wide AdmobSettings behind a mutex; Get returns a copy, so callers never hold a
 * reference past the lock.
 */
#include "ads/AdmobSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
AdmobSettings& stored() {
    static AdmobSettings settings;
    return settings;
}
} // namespace

AdmobSettings AdmobSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return stored();
}

void AdmobSettings::Set(AdmobSettings settings) {
    std::lock_guard lock(settingsMutex);
    stored() = std::move(settings);
}
