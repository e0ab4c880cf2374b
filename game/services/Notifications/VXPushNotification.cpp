/*
 * Connects the game to the native push and local notification code. Outgoing requests are static
 * methods that choose a native call by platform; incoming news is a registration id, delivered
 * through the operation registered in the constructor, or saved push data, fetched by
 * GetPendingPushData. Both reach the game through the two static event lists, which belong to the
 * class and not to the component. The component itself follows the game's life: awake, pause and
 * quit keep the native side told whether the game is in the background, and starting or resuming
 * also fetches the pending data.
 */
#include "services/Notifications/VXPushNotification.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "services/AndroidPlugin/PluginCall.h"
#include "services/AndroidPlugin/StreamingAssets.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/VXPluginsManager.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Permissions/AndroidPermissionUtil.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXPlayerPref.h"

// Being static, the lists outlive the component and keep their subscribers until ResetForNewLaunch
// clears them.
EventList<const std::string&> VXPushNotification::onPushNotificationRegistration;
EventList<const std::optional<std::vector<PushNotificationData>>&> VXPushNotification::onNotificationOpened;

namespace {

constexpr const char* kPush = VXPushNotification::CLASS_JAVA_VX_PUSH_NOTIFICATION;
constexpr const char* kLocal = VXPushNotification::CLASS_JAVA_VX_LOCAL_NOTIFICATION;

// The platforms that share the native calls for night configuration, clearing and local
// notifications. The on/off state does not use this test; its switches name Android alone.
bool isAndroidFamily(Plateform p) { return p == Plateform::Android || p == Plateform::Amazon || p == Plateform::TIZEN; }

// Turns escaped JSON such as {\"a\":1} into {"a":1} by removing each backslash, wherever it
// stands.
std::string withoutBackslashes(std::string text) {
    std::erase(text, '\\');
    return text;
}

} // namespace

// The name is the key under which the registration result arrives. The handler holds this, so it
// must not be called once the component is gone.
VXPushNotification::VXPushNotification() {
    RegisterOperation("OnPushNotificationRegistration",
                      [this](const std::string& regId) { OnPushNotificationRegistration(regId); });
}

// Without this, callbacks from an earlier launch would still be called, possibly with captured
// objects that no longer exist.
void VXPushNotification::ResetForNewLaunch() {
    onPushNotificationRegistration.Clear();
    onNotificationOpened.Clear();
}

// May be called repeatedly: a component already on the manager's object is kept, so pause and
// registration are not handled twice. The plugin manager must exist first; without it nothing is
// added.
void VXPushNotification::AddScriptWithPluginManager() {
    VXPluginsManager* manager = VXPluginsManager::GetVXPluginManager();
    engine::GameObject* host = manager ? &manager->gameObject() : nullptr;
    if (!host) {
        Debug::Log("VXPluginManager is not setup properly");
        return;
    }
    if (host->getComponent<VXPushNotification>()) return;
    Debug::Log("Adding VXPushNotification Script with VXPluginManager Game Object");
    host->addComponent<VXPushNotification>();
}

// Switches the push state on, starts the platform's registration and sends the night
// configuration. The registration id does not come back from here but later through
// onPushNotificationRegistration.
void VXPushNotification::RegisterForPushNotification(const std::string& gameId, const std::string& url) {
    Debug::Log("Initialization of Push Notification");
    if (Util::IsEditor()) return;
    SetPushNotificationState(true);
    ProjectManager* config = ProjectManager::GetInstance();
    switch (DeviceInfoManager::GetPlatform()) {
    case Plateform::None: Debug::Log("No Plateform Selected in VX Plugins Manager"); break;
    case Plateform::Android:
    case Plateform::TIZEN:
        {
            const std::string projectId = config ? config->androidProjectId : std::string();
            // The answer may come after this method has returned, so the closure holds copies of
            // the strings; gameId and url are references to the caller's. On refusal nothing is
            // registered, though the push state was already set to on.
            RequestPermission([projectId, gameId, url](bool granted) {
                if (!granted) {
                    Debug::Log("Push Permission is not granted by user");
                    return;
                }
                PluginCall::Text(kPush, "registerForGCM", {PluginCall::Activity(), projectId, gameId, url});
            });
            break;
        }
    case Plateform::Amazon:
        PluginCall::Text(kPush, "registerForADM",
                         {PluginCall::Activity(), PluginsManager::gameId,
                          config ? config->pushNotificationUrl : std::string()});
        break;
    case Plateform::TVOS_IOS: Debug::Log("Not supported in this platform"); break;
    // Nothing more to do in this switch: SetPushNotificationState above has already passed the new
    // state to the plugin manager for iOS.
    case Plateform::IOS: break;
    }
    // Does not wait for the permission answer, so the configuration may be sent before
    // registration, or without one.
    UpdateNotificationConfigData();
}

void VXPushNotification::RegisterForPushNotification() {
    ProjectManager* config = ProjectManager::GetInstance();
    if (!config) {
        Debug::Log("RegisterForPushNotification->>project configuration is missing");
        return;
    }
    RegisterForPushNotification(config->GameId().value_or(std::string()), config->pushNotificationUrl);
}

// Called from awake, pause and quit, so a native failure is logged and swallowed; otherwise awake
// would stop before it fetched the pending data.
void VXPushNotification::SetIsGameInBackground(bool value) {
    try {
        PluginCall::Void(kPush, "setIsGameInBackground", {PluginCall::Activity(), value});
    } catch (const std::exception& e) {
        Debug::Log(e.what());
    }
}

// On iOS the state is kept in the player preferences and handed to the plugin manager; on Android
// the native side is told and no preference is written. Other platforms ignore the call.
void VXPushNotification::SetPushNotificationState(bool val) {
    if (Util::IsEditor()) return;
    switch (DeviceInfoManager::GetPlatform()) {
    case Plateform::IOS:
        VXPlayerPref::SetBool(PREF_KEY_NOIFICATION_STATE, val);
        if (VXPluginsManager* host = VXPluginsManager::Instance()) host->SetPushNotificationStateForIOS(val);
        break;
    case Plateform::Android: PluginCall::Void(kPush, "setPushNotificationState", {PluginCall::Activity(), val}); break;
    default: break;
    }
}

// Asks where SetPushNotificationState put the state: the preference on iOS, which reads false
// until it is first set, and the native side on Android. The editor and other platforms answer
// false.
bool VXPushNotification::IsPushNotificationEnabled() {
    if (Util::IsEditor()) return false;
    switch (DeviceInfoManager::GetPlatform()) {
    case Plateform::IOS: return VXPlayerPref::GetBool(PREF_KEY_NOIFICATION_STATE, false);
    case Plateform::Android: return PluginCall::Bool(kPush, "isNotificationEnabled", {PluginCall::Activity()});
    default: return false;
    }
}

bool VXPushNotification::IsNotificationEnabled() {
    Debug::Log("This Flag is not valid for this platform");
    return false;
}

std::optional<std::string> VXPushNotification::GetPushNotificationToken() {
    return PluginCall::Text(kPush, "getPushNotificationToken", {PluginCall::Activity()});
}

// Reads the night-push variable from game balancing and forwards it to the native side. An absent
// or empty value sends nothing, so it does not overwrite what was sent before.
void VXPushNotification::UpdateNotificationConfigData() {
    if (Util::IsEditor()) return;
    std::string config = VXPlugins::GameBalancing::GameBalancingPlugin::GetVariableValue(NIGHT_PUSH_CONFIG_VARIABLE)
                             .value_or(std::string());
    Debug::Log("UpdateNotificationConfigData()->>night config_data: " + (config.empty() ? std::string("null") : config));
    if (config.empty()) return;
    // The backslashes go before the text is sent, and the value is logged on both sides of this
    // step, so a badly escaped variable can be told from a badly cleaned one.
    config = withoutBackslashes(std::move(config));
    Debug::Log("UpdateNotificationConfigData()->>" + config);
    if (isAndroidFamily(DeviceInfoManager::GetPlatform()))
        PluginCall::Void(kPush, "updateNotificationConfigData", {PluginCall::Activity(), config});
}

// Runs at awake and on each resume. The list is not kept here, so a subscriber has to be in place
// before the call to see it.
void VXPushNotification::GetPendingPushData() {
    const Plateform platform = DeviceInfoManager::GetPlatform();
    if (Util::IsEditor() || platform == Plateform::IOS || platform == Plateform::TVOS_IOS) return;
    const std::string text =
        PluginCall::Text(kPush, "getSavedPushPayloadData", {PluginCall::Activity()}).value_or(std::string());
    Debug::Log("NotificationData from Native: " + (text.empty() ? std::string("null") : text));
    // Empty text gives no value, and subscribers are called all the same, so they must test the
    // optional before using it.
    const auto notifications = PushNotificationData::ParseJson(text);
    if (onNotificationOpened.HasSubscribers()) onNotificationOpened.Invoke(notifications);
}

// Failures are logged and not passed on, because the resume handling still has to fetch pending
// data and mark the game as in the foreground.
void VXPushNotification::ClearAllNotifications() {
    Debug::Log("ClearAllNotifications()->>");
    if (!isAndroidFamily(DeviceInfoManager::GetPlatform())) return;
    try {
        PluginCall::Void(kPush, "clearNotifications", {PluginCall::Activity()});
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

bool VXPushNotification::IsPermissionGranted() {
    return AndroidPermissionUtil::IsPermissionGranted(AndroidPermissionUtil::PERMISSION_PUSH_NOTIFICATION);
}

// With the permission already granted the callback runs at once, inside this call; otherwise it
// runs when the request is answered. Callers must cope with both. An empty callback is allowed.
void VXPushNotification::RequestPermission(std::function<void(bool)> callback) {
    if (IsPermissionGranted()) {
        if (callback) callback(true);
        return;
    }
    // The answer's content is not read: the permission is asked again.
    AndroidPermissionUtil::RequestSelectiveAndroidPermission(
        "Test", "Test", AndroidPermissionUtil::PERMISSION_PUSH_NOTIFICATION,
        [callback = std::move(callback)](const std::optional<std::vector<PermissionData>>&) {
            if (callback) callback(IsPermissionGranted());
        });
}

// The record is taken by value because a missing channel name is filled in below, and the caller's
// copy should stay as it was. A time of zero or less is logged and nothing is scheduled.
void VXPushNotification::ScheduleLocalNotification(PushNotificationData pushData, std::int64_t timeInMillis,
                                                   const std::optional<std::string>& imagePathInStreamingAsset) {
    if (timeInMillis <= 0) {
        Debug::LogFormat("Not scheduling Local Notification, timeInMillis <= 0, timeInMillis:{0}", timeInMillis);
        return;
    }
    // Stays at its default when no picture is given, and is still passed, so the native call gets
    // four arguments either way.
    platform::NativeValue picture;
    if (imagePathInStreamingAsset) {
        if (engine::Application::platform() == engine::RuntimePlatform::Android)
            picture = *imagePathInStreamingAsset;
        else if (engine::Application::platform() == engine::RuntimePlatform::WindowsEditor)
            picture = "file:///" + StreamingAssets::Path() + "/" + *imagePathInStreamingAsset;
        else
            picture = StreamingAssets::Path() + "/" + *imagePathInStreamingAsset;
    }
    // Has to come before ToJsonString, which writes the channel name into the text sent to the
    // native side.
    if (!pushData.channelName || pushData.channelName->empty()) pushData.channelName = DEFAULT_CHANNEL_NAME;
    const Plateform platform = DeviceInfoManager::GetPlatform();
    if (isAndroidFamily(platform))
        PluginCall::Void(kLocal, "scheduleLocalNotification",
                         {PluginCall::Activity(), pushData.ToJsonString(), timeInMillis, picture});
    else if (platform != Plateform::IOS)
        Debug::Log("Message Notification not supported on this plateform");
}

void VXPushNotification::CancelLocalNotification(std::int32_t id) {
    PluginCall::Void(kLocal, "cancelLocalNotification", {PluginCall::Activity(), id});
}

// A start counts as coming to the foreground. It also delivers data saved before the component
// existed, which no resume would have announced.
void VXPushNotification::awake() {
    Debug::Log("VXPushNotification awake, the game is in the foreground");
    SetIsGameInBackground(false);
    GetPendingPushData();
}

void VXPushNotification::onApplicationPause(bool paused) {
    Debug::Log(std::string("Set App In BackGround from onPause: ") + (paused ? "True" : "False"));
    // The closure captures the flag by value and calls static methods only, so it does not depend
    // on this component still being there when it runs.
    VXMainThreadHelper::RaisePauseHandling(CLASS_NAME, [paused] {
        if (!Util::IsEditor()) {
            // Resuming clears the shown notifications, fetches the pending data and then reports
            // the foreground; pausing just reports the background.
            if (!paused) {
                ClearAllNotifications();
                GetPendingPushData();
            }
            SetIsGameInBackground(paused);
        }
    });
}

// Quitting is reported as going to the background, so the native side does not go on taking the
// game for a running one.
void VXPushNotification::onApplicationQuit() {
    Debug::Log("Set App In BackGround from onApplicationQuit");
    SetIsGameInBackground(true);
}

// Subscribers are called after a failed registration too, with an empty id, so they must test for
// it before using the id.
void VXPushNotification::OnPushNotificationRegistration(const std::string& regId) {
    if (regId.empty())
        Debug::Log("Registration Failed");
    else
        Debug::Log("Registration Succeed : " + regId);
    if (onPushNotificationRegistration.HasSubscribers())
        onPushNotificationRegistration.Invoke(regId);
    else
        Debug::Log("onPushNotificationRegistration is Null");
}
