/*
 * Keeps the one settings object of the process behind a mutex; readers get copies, so a later Set
 * cannot change what they already hold.
 */
#include "core/Data/DataManagerSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
// Call with settingsMutex held.
DataManagerSettings& current() {
    static DataManagerSettings settings;
    return settings;
}
} // namespace

DataManagerSettings DataManagerSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return current();
}

std::string DataManagerSettings::EncryptionKey() {
    std::lock_guard lock(settingsMutex);
    return current().encryptionKey;
}

void DataManagerSettings::Set(DataManagerSettings settings) {
    std::lock_guard lock(settingsMutex);
    current() = std::move(settings);
}
