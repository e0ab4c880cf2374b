#pragma once
// The desktop stand-in of the maker's Android plugin classes that the device services call
// (permissions, toasts, push and local notifications, the background picture, the analytics bridge).
// Each native method is a handler on the platform's call bridge, answered by the platform stand-ins
// (permissions, toasts, notifications, analytics); answers that the phone sends back later go to the
// named object through the native message channel. One per runtime, installed on first use.
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "platform/NativeBridge.h"

namespace platform {
class Services;
}

class DesktopAndroidPlugin : public engine::RuntimeModule {
public:
    // The answer of the permission manager when the game may go on.
    static constexpr const char* START_GAME_ANSWER = "StartGameFromAndroid";
    static constexpr const char* REQUIRED_DENIED_ANSWER = "RequiredPermissionsDenied";

    explicit DesktopAndroidPlugin(engine::Runtime& runtime);

    // The current runtime's plugin; registers the handlers on its first use.
    static DesktopAndroidPlugin& Install();

    // Permission manager: what "askPermissions" must have granted, and what "askOnlyOptionalPermissions"
    // asks when it is given no list.
    std::vector<std::string> requiredPermissions;
    std::vector<std::string> optionalPermissions;

    // Push class.
    bool gameInBackground = false;
    bool pushNotificationState = false;
    std::string nightConfigData;
    // What "getSavedPushPayloadData" hands over once (the notifications that opened the app).
    std::string savedPushPayload;
    // The id the push service gives on registration; empty: the registration fails.
    std::string registrationId = "desktop-push-registration";
    std::string registeredToken;

    // Background-picture class.
    platform::NativeBytes backgroundImage;
    bool backgroundImageHeld = false;
    bool backgroundImageShown = false;

    // Location class: whether the phone's location service is on, and how often updates were started.
    bool locationServiceEnabled = true;
    int locationUpdatesStarted = 0;

    // Where old-style permission answers go ("setInfoForPermissionCallback").
    std::string permissionCallbackObject;
    std::string permissionCallbackFunction;

private:
    void registerPermissionMethods();
    void registerPushMethods();
    void registerPictureMethods();
    void registerAnalyticsMethods();
    void registerLocationMethods();
    void answerAllPermissions(const std::vector<std::string>& permissions, bool requireGrant);

    platform::Services& services_;
};
