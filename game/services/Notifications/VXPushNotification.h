#pragma once
// Push registration with the maker's push service, the foreground/background state of the native
// notification layer, the notifications that opened the app, and local notifications. The component
// sits on the plugin host's object, which also receives the registration answer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/EventList.h"
#include "services/NativeMessages/NativeMessageReceiver.h"
#include "services/Notifications/PushNotificationData.h"

class VXPushNotification : public NativeMessageReceiver {
public:
    static constexpr const char* CLASS_NAME = "VXPushNotification";
    static constexpr const char* PREF_KEY_NOIFICATION_STATE = "vx_notification_stat";
    static constexpr const char* CLASS_JAVA_VX_PUSH_NOTIFICATION = "VXPushNotification";
    static constexpr const char* CLASS_JAVA_VX_LOCAL_NOTIFICATION = "VXLocalNotification";
    static constexpr const char* DEFAULT_CHANNEL_NAME = "MorvantaGames";
    static constexpr const char* NIGHT_PUSH_CONFIG_VARIABLE = "vx_night_push_config_data";

    static EventList<const std::string&> onPushNotificationRegistration;
    static EventList<const std::optional<std::vector<PushNotificationData>>&> onNotificationOpened;

    static void AddScriptWithPluginManager();
    static void RegisterForPushNotification(const std::string& gameId, const std::string& url);
    static void RegisterForPushNotification();
    static void SetIsGameInBackground(bool value);
    static void SetPushNotificationState(bool val);
    static bool IsPushNotificationEnabled();
    static bool IsNotificationEnabled();
    static std::optional<std::string> GetPushNotificationToken();
    static void UpdateNotificationConfigData();
    static void GetPendingPushData();
    static void ClearAllNotifications();
    static void RequestPermission(std::function<void(bool)> callback);
    static bool IsPermissionGranted();
    // timeInMillis: the delay from now.
    static void ScheduleLocalNotification(PushNotificationData pushData, std::int64_t timeInMillis,
                                          const std::optional<std::string>& imagePathInStreamingAsset = std::nullopt);
    static void CancelLocalNotification(std::int32_t id);

    VXPushNotification();
    void awake() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // Native answer on the host object.
    void OnPushNotificationRegistration(const std::string& regId);

    static void ResetForNewLaunch();
};
