#pragma once
// The notification record exchanged with the native notification layer as a JSON object.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/Utils/VXJsonHelper.h"

class PushNotificationData {
public:
    std::int32_t pnid = 0;
    std::optional<std::string> url;
    std::optional<std::string> pushData;
    std::optional<std::string> title;
    std::optional<std::string> message;
    std::optional<std::string> imageUrl;
    std::optional<std::string> msgToShare;
    std::optional<std::string> linkToShare;
    std::optional<std::string> channelName;
    bool isLocalNotification = false;
    bool isOpenedFromPush = false;

    // Written with the record, never read back.
    const std::optional<std::string>& DataForDeveloper() const { return pushData; }

    // Nothing for empty text; else the array (nothing, logged, when it is not one).
    static std::optional<std::vector<PushNotificationData>> ParseJson(std::string_view data);
    std::string ToJsonString() const;
    std::string ToString() const { return ToJsonString(); }
};

VX_JSON_RECORD(PushNotificationData, pnid, url, pushData, title, message, imageUrl, msgToShare, linkToShare,
               channelName, isLocalNotification, isOpenedFromPush)
