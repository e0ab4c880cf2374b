#pragma once
// Forwards the game's analytics events to the analytics service behind the plugin's analytics class.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class VXFirebaseManager {
public:
    static constexpr const char* ANDROID_CLASS_NAME = "VXFirebaseAnalyticsManager";

    // eventValues: text keys to any JSON-writable value; nothing counts as no parameters.
    static void LogFirebaseAnalyticEvent(const std::string& eventName,
                                         const std::optional<nlohmann::ordered_json>& eventValues);
};
