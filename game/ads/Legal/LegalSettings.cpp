/*
 * Keeps one process-wide set of page addresses behind a mutex; Get returns a copy, so later
 * changes do not reach it.
 */
#include "ads/Legal/LegalSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
LegalSettings& stored() {
    static LegalSettings settings;
    return settings;
}
} // namespace

LegalSettings LegalSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return stored();
}

void LegalSettings::Set(LegalSettings settings) {
    std::lock_guard lock(settingsMutex);
    stored() = std::move(settings);
}
