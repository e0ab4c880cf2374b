#include "services/DeviceInfo/DeviceInfoAndroid.h"

#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Native/AndroidNativeManager.h"
#include "services/Utils/Debug.h"

std::unique_ptr<DeviceInfoAndroid> DeviceInfoAndroid::_instance;

namespace {

std::optional<std::string> askText(const char* method) {
    return AndroidNativeManager::CallStatic<std::optional<std::string>>(
        AndroidNativeSettings::PluginClass("DeviceUtility"), method, {AndroidNativeManager::ActivityArg()});
}

// Asks only while the cache holds nothing usable; a failed answer leaves nothing, so it is asked again.
std::optional<std::string> cachedText(std::optional<std::string>& cache, bool needsAsking, const char* method,
                                      const char* logText) {
    if (needsAsking) {
        cache = askText(method);
        Debug::Log(logText + cache.value_or(std::string()));
    }
    return cache;
}

} // namespace

DeviceInfoAndroid* DeviceInfoAndroid::Initialize() {
    if (!_instance) {
        _instance = std::make_unique<DeviceInfoAndroid>();
        DeviceInfoManager::Initialize(_instance.get());
    }
    return _instance.get();
}

void DeviceInfoAndroid::ResetForNewLaunch() {
    if (DeviceInfoManager::GetInstance() == _instance.get()) DeviceInfoManager::ResetForNewLaunch();
    _instance.reset();
    ResetCaches();
}

std::optional<std::string> DeviceInfoAndroid::GetDeviceUniqueIdentifier() {
    return cachedText(deviceUniqueId, NeedsAsking(deviceUniqueId), "getAndroidId", "Device Unique Id: ");
}

std::optional<std::string> DeviceInfoAndroid::GetVendorId() {
    // The vendor id fills the unique-id cache: the device's unique id is the vendor id whenever the
    // native side has one. vendorId itself stays as it is, so this asks on every call.
    if (NeedsAsking(vendorId)) {
        deviceUniqueId = askText("getVendorId");
        Debug::Log("Device Vendor Id: " + vendorId.value_or(std::string()));
    }
    return vendorId;
}

std::optional<std::string> DeviceInfoAndroid::GetBuildVersion() {
    return cachedText(buildVersion, NeedsAsking(buildVersion), "getBuildVersion", "Build Version: ");
}

std::optional<std::string> DeviceInfoAndroid::GetBundleIdentifier() {
    return cachedText(bundleIdentifier, NeedsAsking(bundleIdentifier), "getBundleIdentifier",
                      "Bundle Identifier: ");
}

std::optional<std::string> DeviceInfoAndroid::GetAdvertiserId() {
    return cachedText(advertiserId, NeedsAsking(advertiserId), "getAdvertiserId", "Advertiser ID: ");
}

int32_t DeviceInfoAndroid::GetDeviceAPILevel() {
    if (deviceAPILevel < 0) {
        // A failed answer is 0, which is kept.
        deviceAPILevel = AndroidNativeManager::CallStatic<int32_t>(
            AndroidNativeSettings::PluginClass("DeviceUtility"), "getDeviceAPILevel", {});
        Debug::Log("Device API Level: " + std::to_string(deviceAPILevel));
    }
    return deviceAPILevel;
}
