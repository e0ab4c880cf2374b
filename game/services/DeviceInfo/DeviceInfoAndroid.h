#pragma once
// Device facts from the maker's native DeviceUtility class.
#include <memory>

#include "services/DeviceInfo/DeviceInformation.h"

class DeviceInfoAndroid : public DeviceInformation {
public:
    // The first call creates the provider and installs it with DeviceInfoManager; later calls return it.
    static DeviceInfoAndroid* Initialize();
    static void ResetForNewLaunch();

    std::optional<std::string> GetDeviceUniqueIdentifier() override;
    std::optional<std::string> GetVendorId() override;
    std::optional<std::string> GetBuildVersion() override;
    std::optional<std::string> GetAdvertiserId() override;
    std::optional<std::string> GetBundleIdentifier() override;
    int32_t GetDeviceAPILevel() override;

private:
    static std::unique_ptr<DeviceInfoAndroid> _instance;
};
