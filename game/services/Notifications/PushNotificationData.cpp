/*
 * Reads an array of notification records from JSON and writes a single record as an object.
 */
#include "services/Notifications/PushNotificationData.h"

#include "services/Utils/Json.h"

std::optional<std::vector<PushNotificationData>> PushNotificationData::ParseJson(std::string_view data) {
    if (data.empty()) return std::nullopt;
    return VXJsonHelper::Deserialize<std::vector<PushNotificationData>>(data);
}

std::string PushNotificationData::ToJsonString() const {
    nlohmann::ordered_json tree = *this;
    // The record macro covers fields only, so this accessor's value, a second copy of pushData, is
    // added by hand.
    tree["DataForDeveloper"] = DataForDeveloper();
    return Json::Serialize(tree);
}
