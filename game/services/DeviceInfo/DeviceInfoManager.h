#pragma once
// The service layer's device facts: platform, unique id, build version, API level and language.
// Main thread only (the answers cross the native bridge).
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "services/Plateform.h"

class DeviceInformation;

class DeviceInfoManager {
public:
    // Installs the provider (not owned) and fills the advertiser-id and vendor-id caches.
    static void Initialize(DeviceInformation* provider);
    static DeviceInformation* GetInstance() { return _instance; }

    // None without a provider.
    static Plateform GetPlatform();
    // At most 60 characters: a longer id is cut to its first 59.
    static std::optional<std::string> GetDeviceUniqueIdentifier();
    // "null" without a provider; nothing when the provider fails.
    static std::optional<std::string> GetBuildVersion();
    static std::optional<std::string> GetBundleIdentifier();
    static std::optional<std::string> GetAdvertiserId();
    static std::optional<std::string> GetVendorId();
    static int32_t GetDeviceAPILevel();
    // "English" until the remote configuration sets a language.
    static std::string GetLanguage();
    static void SetLanguage(std::string value);

    // Whether the program runs in the engine's editor, recorded when the provider is installed.
    static bool IsEditor() { return isEditor.load(std::memory_order_relaxed); }

    // Forgets the provider and the language, as a new launch does.
    static void ResetForNewLaunch();

    static constexpr size_t MaxUniqueIdLength = 60;

private:
    static DeviceInformation* _instance;
    static std::string language;
    static std::atomic<bool> isEditor;
};
