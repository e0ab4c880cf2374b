/*
 * Asks for the location permission and service on behalf of the game and answers each caller with
 * the two resulting states. A request puts its callback in a queue, and on Android and Amazon the
 * permission is asked for first. If it is granted while the service is off, the answer waits for a
 * native message or for the application to resume; otherwise it is given at once. Each of these
 * paths ends in CallGameCallback, which takes one callback from the front of the queue. The state
 * is static and outlives the scene object, so a new launch has to clear it with ResetForNewLaunch.
 */
#include "services/Location/VXLocation.h"

#include <exception>

#include "engine/GameObject.h"
#include "services/AndroidPlugin/PluginCall.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Permissions/AndroidPermissionUtil.h"
#include "services/Plateform.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"

VXLocation VXLocationManager::lastKnownLocation;
VXLocationManager::Callback VXLocationPermission::callbackToGame;
LocationPopupParams VXLocationPermission::popupParams;
bool VXLocationPermission::isLocationServiceAsked = false;
std::deque<VXLocationManager::Callback> VXLocationPermission::pending;

namespace {

// Set in awake and emptied in onDestroy; Initialize creates a new object only while it is empty.
engine::Handle<VXLocationManager> managerInstance;

bool OnAndroidFamily() {
    const Plateform p = DeviceInfoManager::GetPlatform();
    return p == Plateform::Android || p == Plateform::Amazon;
}

} // namespace

// If serializing fails, the result is an empty string.
std::string VXLocation::ToString() const {
    return VXJsonHelper::Serialize(*this).value_or("");
}

VXLocationManager* VXLocationManager::instance() {
    return managerInstance.get();
}

// Ties native message names to their handlers. The strings have to match what the native side
// sends, so renaming a method here does not rename its message.
VXLocationManager::VXLocationManager() {
    RegisterOperation("OnIOSLocationPermissionNativeCallback",
                      [this](const std::string& m) { OnIOSLocationPermissionNativeCallback(m); });
    RegisterOperation("OnLocationServiceNativeCallback",
                      [this](const std::string& m) { OnLocationServiceNativeCallback(m); });
}

void VXLocationManager::awake() {
    managerInstance = this;
    // Keeps the object across scene changes, so an answer that arrives after one still finds its
    // receiver.
    gameObject().dontDestroyOnLoad();
}

// The comparison protects a newer manager: if another has already taken the handle, destroying
// this one leaves it in place.
void VXLocationManager::onDestroy() {
    if (managerInstance.get() == this) managerInstance.reset();
}

// Drops waiting requests without calling their callbacks, so an answer from the earlier launch
// cannot reach code of the new one.
void VXLocationManager::ResetForNewLaunch() {
    managerInstance.reset();
    lastKnownLocation = VXLocation{};
    VXLocationPermission::callbackToGame = nullptr;
    VXLocationPermission::popupParams = LocationPopupParams{};
    VXLocationPermission::isLocationServiceAsked = false;
    VXLocationPermission::pending.clear();
}

void VXLocationManager::Initialize() {
    if (managerInstance) return;
    engine::GameObject::create(OBJECT_NAME).addComponent<VXLocationManager>();
}

VXLocation VXLocationManager::GetUserLocation() {
    Initialize();
    return lastKnownLocation;
}

// The editor and platforms other than Android, Amazon and iOS count as granted, since nothing is
// asked there; iOS reports false. IsLocationServiceEnabled follows the same split.
bool VXLocationManager::IsLocationPermissionGranted() {
    if (Util::IsEditor()) return true;
    switch (DeviceInfoManager::GetPlatform()) {
    case Plateform::Android:
    case Plateform::Amazon:
        return AndroidLocation::IsLocationPermissionGranted();
    case Plateform::IOS:
        return false;
    default:
        return true;
    }
}

bool VXLocationManager::IsLocationServiceEnabled() {
    if (Util::IsEditor()) return true;
    switch (DeviceInfoManager::GetPlatform()) {
    case Plateform::Android:
    case Plateform::Amazon:
        return AndroidLocation::IsLocationServiceEnabled();
    case Plateform::IOS:
        return false;
    default:
        return true;
    }
}

void VXLocationManager::AskForLocationPermissionAndService(const LocationPopupParams& popupMessagesParams,
                                                           Callback callback) {
    Initialize();
    VXLocationPermission::AskForLocationPermissionAndService(popupMessagesParams, std::move(callback));
}

void VXLocationManager::OnLocationServiceNativeCallback(const std::string&) {
    const Plateform p = DeviceInfoManager::GetPlatform();
    if (OnAndroidFamily()) {
        // Cleared before the callback runs, so the next resume does not answer a second request
        // from the queue, and a request made inside the callback can set it again.
        VXLocationPermission::isLocationServiceAsked = false;
        VXLocationPermission::CallGameCallback();
    } else if (p == Plateform::IOS) {
        if (!IsLocationServiceEnabled()) VXLocationPermission::CallGameCallback();
    } else {
        Debug::Log("VXLocationManager.OnLocationServiceNativeCallback()->>Unknown Platform");
    }
}

void VXLocationManager::OnIOSLocationPermissionNativeCallback(const std::string&) {
    const Plateform p = DeviceInfoManager::GetPlatform();
    if (p == Plateform::IOS)
        VXLocationPermission::CallGameCallback();
    else
        Debug::Log(
            std::string("VXLocationManager.OnIOSLocationPermissionNativeCallback()->>Unknown Platform: ") +
            PlateformName(p));
}

// The work runs inside RaisePauseHandling so that its listeners see a start and an end for this
// class, also when the application is pausing and nothing is done.
void VXLocationManager::onApplicationPause(bool paused) {
    VXMainThreadHelper::RaisePauseHandling(CLASS_NAME, [paused] {
        if (paused) return;
        // Back from the system's location settings: that request is answered now, and only once.
        if (OnAndroidFamily() && VXLocationPermission::isLocationServiceAsked) {
            VXLocationPermission::isLocationServiceAsked = false;
            VXLocationPermission::CallGameCallback();
        }
        GetUserLocation();
    });
}

void VXLocationPermission::AskForLocationPermissionAndService(const LocationPopupParams& params,
                                                              VXLocationManager::Callback callback) {
    popupParams = params;
    // Copied first, because the move below leaves callback without a dependable value.
    callbackToGame = callback;
    // A second request before the first answer no longer takes the first caller's answer.
    pending.push_back(std::move(callback));
    if (Util::IsEditor()) {
        // In the editor the answer comes before this method returns, so the caller must be ready
        // for its callback at once.
        CallGameCallback();
        return;
    }
    if (!OnAndroidFamily()) return;
    AndroidLocation::RequestLocationPermissionForAndroid(
        params.permissionDisabledMsg, params.permissionDisabledMsg, [](bool granted) {
            // A refusal is answered immediately, since turning the service on would not help. With
            // granted true and the service off, the flag is set and the callback stays queued; if
            // the user then enables the service and returns, it receives true, true.
            if (VXLocationManager::IsLocationServiceEnabled() || !granted)
                CallGameCallback();
            else
                isLocationServiceAsked = true;
        });
}

// Answers one request per call, oldest first. With A and B waiting, the first call answers A and
// keeps callbackToGame, and the second answers B and clears it. An empty callback uses up its own
// turn: it is removed and logged, and the next caller keeps waiting for its own answer.
void VXLocationPermission::CallGameCallback() {
    if (pending.empty() || !pending.front()) {
        if (!pending.empty()) pending.pop_front();
        Debug::Log("VXLocationManager.CallGameCallback()->>Callback is null");
        if (pending.empty()) callbackToGame = nullptr;
        return;
    }
    // Taken out of the queue before it runs, because the callback may make a new request and so
    // change the queue.
    VXLocationManager::Callback callback = std::move(pending.front());
    pending.pop_front();
    if (pending.empty()) callbackToGame = nullptr;
    try {
        // Both states are read now and not at the time of the request, so a change made in the
        // system settings is included.
        callback(VXLocationManager::IsLocationServiceEnabled(),
                 VXLocationManager::IsLocationPermissionGranted());
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void AndroidLocation::RequestLocationPermissionForAndroid(const std::string& educationalMsg,
                                                          const std::string& appSettingDialogMsg,
                                                          std::function<void(bool granted)> callback) {
    // A local copy that the lambda captures by value, because the answer may come after this
    // method has returned.
    const std::string permission = AndroidPermissionUtil::PERMISSION_FINE_LOCATION;
    AndroidPermissionUtil::RequestSelectiveAndroidPermission(
        educationalMsg, appSettingDialogMsg, permission,
        [permission, callback](const std::optional<std::vector<PermissionData>>& answer) {
            // Stays false when there is no answer or when no record carries the requested
            // permission.
            bool granted = false;
            if (answer) {
                for (const auto& record : *answer) {
                    Debug::Log("VXLocationManager.RequestLocationPermission_Callback()->>Permission: " +
                               record.name);
                    if (record.name == permission) {
                        // The record only shows that this permission was dealt with; whether it is
                        // granted is asked of the system again.
                        granted = AndroidPermissionUtil::IsPermissionGranted(permission);
                        break;
                    }
                }
            }
            Debug::Log(
                std::string("VXLocationManager.AskForLocationPermission()->>Is location permission granted") +
                (granted ? "True" : "False"));
            // Updates are started before the caller hears of the grant, and not at all after a
            // refusal.
            if (granted)
                PluginCall::Void(NATIVE_LOCATION_CLASS, "startLocationUpdates", {PluginCall::Activity()});
            if (callback) callback(granted);
        });
}

// Only the fine location permission counts here, the same one that the request asks for.
bool AndroidLocation::IsLocationPermissionGranted() {
    return AndroidPermissionUtil::IsPermissionGranted(AndroidPermissionUtil::PERMISSION_FINE_LOCATION);
}

bool AndroidLocation::IsLocationServiceEnabled() {
    return PluginCall::Bool(NATIVE_LOCATION_CLASS, "isLocationServiceEnabled", {PluginCall::Activity()});
}
