/*
 * Keeps one shared copy of the banner settings behind a mutex; readers receive their own copy,
 * which later changes leave untouched.
 */
#include "ads/BannerSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
BannerSettings& stored() {
    static BannerSettings settings;
    return settings;
}
} // namespace

BannerSettings BannerSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return stored();
}

void BannerSettings::Set(BannerSettings settings) {
    std::lock_guard lock(settingsMutex);
    stored() = std::move(settings);
}
