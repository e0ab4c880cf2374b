/*
 * Passes a named event and its values, as JSON text, to the Android plugin class, and drops events
 * without a name.
 */
#include "services/Analytics/VXFirebaseManager.h"

#include "services/AndroidPlugin/PluginCall.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Json.h"

void VXFirebaseManager::LogFirebaseAnalyticEvent(const std::string& eventName,
                                                 const std::optional<nlohmann::ordered_json>& eventValues) {
    if (eventName.empty()) {
        Debug::Log("VXFirebaseManager.LogFirebaseAnalyticEvent()->>eventName is null or empty, not sending to Firebase");
        return;
    }
    // Missing values, or values that are not an object, become {}, so the plugin receives an
    // object in each case.
    const nlohmann::ordered_json values =
        eventValues && eventValues->is_object() ? *eventValues : nlohmann::ordered_json::object();
    PluginCall::Void(ANDROID_CLASS_NAME, "logFirebaseEvent", {PluginCall::Activity(), eventName, Json::Serialize(values)});
}
