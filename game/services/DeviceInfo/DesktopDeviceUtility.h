#pragma once
// The desktop stand-in of the maker's native DeviceUtility class and of the Util class's folder
// queries: the answers only a device can give, as settings. The Linux build presents itself as an
// Android device, so these answer where a phone would. One per runtime, installed with the bridge;
// a handler already on the bridge (a test's) is kept.
#include <cstdint>
#include <string>

#include "engine/Runtime.h"

class DesktopDeviceUtility : public engine::RuntimeModule {
public:
    explicit DesktopDeviceUtility(engine::Runtime& runtime);

    // The current runtime's stand-in; registers the handlers on its first use.
    static DesktopDeviceUtility& Install();

    std::string androidId = "desktop-android-id-0001";
    // The device's unique id as the service layer uses it (the vendor id wins when usable).
    std::string vendorId = "desktop-vendor-id-0001";
    // Empty: the application's version and identifier.
    std::string buildVersion;
    std::string bundleIdentifier;
    // What a phone with ad tracking limited reports.
    std::string advertiserId = "00000000-0000-0000-0000-000000000000";
    int32_t apiLevel = 33;
    // Empty: the engine's persistent data path, and a folder "external" inside it.
    std::string appDataDir;
    std::string externalStoragePath;
};
