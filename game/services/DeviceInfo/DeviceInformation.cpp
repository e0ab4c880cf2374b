/*
 * Holds the caches that providers share and the rule for when a cached text counts as unanswered.
 * Being static, the values outlive a provider until ResetCaches runs.
 */
#include "services/DeviceInfo/DeviceInformation.h"

#include "services/Utils/Util.h"

std::optional<std::string> DeviceInformation::deviceUniqueId = "null";
std::optional<std::string> DeviceInformation::vendorId = "null";
std::optional<std::string> DeviceInformation::buildVersion = "null";
std::optional<std::string> DeviceInformation::advertiserId = "null";
std::optional<std::string> DeviceInformation::bundleIdentifier = "null";
// Negative means not asked yet; 0 cannot serve as the mark, because DeviceInfoAndroid keeps it as
// an answer.
int32_t DeviceInformation::deviceAPILevel = -1;

std::string DeviceInformation::deviceOSVersion = "null", DeviceInformation::deviceModel = "null",
            DeviceInformation::deviceLanguage = "null", DeviceInformation::locale = "null",
            DeviceInformation::deviceMACId = "null", DeviceInformation::deviceMACSha1 = "null",
            DeviceInformation::deviceODIN1 = "null", DeviceInformation::deviceManufacturer = "null",
            DeviceInformation::applicationName = "null", DeviceInformation::deviceCurrentCountry = "null";

Plateform DeviceInformation::GetPlatform() {
    return Util::GetRuntimePlatform();
}

bool DeviceInformation::NeedsAsking(const std::optional<std::string>& cached) {
    return !cached || cached->empty() || *cached == "null";
}

void DeviceInformation::ResetCaches() {
    // "null" is what NeedsAsking treats as unanswered, so the next query goes to the native side
    // again.
    deviceUniqueId = vendorId = buildVersion = advertiserId = bundleIdentifier = "null";
    deviceAPILevel = -1;
}
