#pragma once
// What the device services need of the plugin host (VXPluginsManager), reached through hooks the host
// fills when it starts. Until then the defaults below stand: the scene object "VXPluginManager" (never
// created here), the project configuration's game id, and the native library bridge for events.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

class PluginHostLink {
public:
    // VXPluginsManager::GetVXPluginManager: the host object, created when absent; null without a host.
    static std::function<engine::GameObject*()> getHostObject;
    // PluginsManager::gameId.
    static std::function<std::string()> gameId;
    // VXPluginsManager::SendAnalyticsEvent (eventName, subEventName, currencyName, currencyValue,
    // accountBalance).
    static std::function<void(const std::string&, const std::string&, const std::string&, const std::string&,
                              const std::string&)>
        sendAnalyticsEvent;
    // PluginsManager::SetPushNotificationStateForIOS on the host.
    static std::function<void(bool)> setPushNotificationStateForIOS;

    // Put the defaults back (a new launch).
    static void Reset();

    // Shortcuts that tolerate an empty hook.
    static engine::GameObject* GetHostObject();
    static std::string GameId();
    static void SendAnalyticsEvent(const std::string& eventName, const std::string& subEventName,
                                   const std::string& currencyName, const std::string& currencyValue,
                                   const std::string& accountBalance);
    static void SetPushNotificationStateForIOS(bool value);
};
