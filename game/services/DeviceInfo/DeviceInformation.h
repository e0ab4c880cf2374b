#pragma once
// A provider of the device's facts. Values are asked of the native side once and kept for the run in
// class-wide caches, because many requests read the unique id.
#include <cstdint>
#include <optional>
#include <string>

#include "services/Plateform.h"

class DeviceInformation {
public:
    virtual ~DeviceInformation() = default;
    DeviceInformation() = default;
    DeviceInformation(const DeviceInformation&) = delete;
    DeviceInformation& operator=(const DeviceInformation&) = delete;

    // Nothing when the native side gives nothing.
    virtual std::optional<std::string> GetDeviceUniqueIdentifier() = 0;
    virtual std::optional<std::string> GetVendorId() = 0;
    virtual std::optional<std::string> GetBuildVersion() = 0;
    virtual std::optional<std::string> GetAdvertiserId() = 0;
    virtual std::optional<std::string> GetBundleIdentifier() = 0;
    virtual int32_t GetDeviceAPILevel() = 0;
    // The running platform as the utility layer maps it.
    virtual Plateform GetPlatform();

    // Empties the caches, as a new launch does.
    static void ResetCaches();

protected:
    // A cached text still has to be asked for: nothing, empty or "null".
    static bool NeedsAsking(const std::optional<std::string>& cached);

    static std::optional<std::string> deviceUniqueId;
    static std::optional<std::string> vendorId;
    static std::optional<std::string> buildVersion;
    static std::optional<std::string> advertiserId;
    static std::optional<std::string> bundleIdentifier;
    static int32_t deviceAPILevel;

public:
    // Declared for the device's other facts; nothing fills them on this platform.
    static std::string deviceOSVersion, deviceModel, deviceLanguage, locale, deviceMACId, deviceMACSha1,
        deviceODIN1, deviceManufacturer, applicationName, deviceCurrentCountry;
};
