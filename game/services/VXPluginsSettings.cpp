/*
 * Keeps one process-wide settings value behind a mutex; Get hands out a copy, so a later Set does
 * not change settings a caller already holds.
 */
#include "services/VXPluginsSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
VXPluginsSettings& stored() {
    static VXPluginsSettings settings;
    return settings;
}
} // namespace

VXPluginsSettings VXPluginsSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return stored();
}

void VXPluginsSettings::Set(VXPluginsSettings settings) {
    std::lock_guard lock(settingsMutex);
    stored() = std::move(settings);
}
