/*
 * Answers plugin calls on the desktop by registering a handler for each class and method name on
 * the platform's call bridge. The constructor obtains the platform services, makes sure the
 * activity field exists and then registers the handlers group by group. Handlers usually find the
 * activity in argument 0 and their own data from argument 1 on. They work on the platform services
 * and on this object's public fields, which carry state from one call to a later one. Results
 * known at once are returned, while later answers travel as messages to a named object. The
 * handlers capture this object and service references, so both must outlive any use of the bridge.
 */
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/Services.h"
#include "services/BGImage/BGImageManager.h"
#include "services/NativeMessages/NativeMessageReceiver.h"
#include "services/Native/AndroidNativeManager.h"
#include "services/Permissions/AndroidPermissionUtil.h"

using platform::NativeArgs;
using platform::NativeValue;
using platform::nativeArgBool;
using platform::nativeArgInt;
using platform::nativeArgString;

namespace {

std::string pluginClass(const char* simpleName) { return AndroidNativeSettings::PluginClass(simpleName); }

// A JSON array of texts; anything else gives nothing (logged).
std::vector<std::string> parsePermissionList(const std::string& text) {
    std::vector<std::string> out;
    // An empty text means no list was given and returns before parsing, so it causes no warning.
    if (text.empty()) return out;
    const auto tree = engine::parseJson(text);
    if (!tree.is_array()) {
        engine::Log::warning("DesktopAndroidPlugin: permission list is not a JSON array: " + text);
        return out;
    }
    // Items that are not texts are dropped without a message: ["A", 5, "B"] gives A and B.
    for (const auto& item : tree)
        if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

// "android.permission.POST_NOTIFICATIONS" -> "POST_NOTIFICATIONS"
std::string displayableName(const std::string& permission) {
    // Cuts after the last dot; a name without a dot is returned whole.
    const size_t dot = permission.rfind('.');
    return dot == std::string::npos ? permission : permission.substr(dot + 1);
}

} // namespace

// Needs a current runtime. PluginCall::EnsurePlugin checks for one before it calls this.
DesktopAndroidPlugin& DesktopAndroidPlugin::Install() { return engine::Runtime::current().module<DesktopAndroidPlugin>(); }

// The services are fetched in the initializer because every register method below reads services_.
DesktopAndroidPlugin::DesktopAndroidPlugin(engine::Runtime& runtime) : services_(runtime.module<platform::Services>()) {
    platform::NativeBridge& bridge = services_.bridge();
    // The activity every call passes first; the desktop has one opaque activity.
    const std::string player = AndroidNativeSettings::Get().playerClass;
    // A field that is already registered is left in place, so another provider of the activity
    // keeps priority.
    if (!bridge.hasField(player, "currentActivity"))
        bridge.registerField(player, "currentActivity",
                             [] { return NativeValue(platform::NativeObject{"android.app.Activity", "desktop"}); });
    registerPermissionMethods();
    registerPushMethods();
    registerPictureMethods();
    registerAnalyticsMethods();
    registerLocationMethods();
}

// The handlers hold the permission service by reference and ask it on each call, so a changed
// grant shows in the next answer without registering again.
void DesktopAndroidPlugin::registerPermissionMethods() {
    platform::NativeBridge& bridge = services_.bridge();
    platform::PermissionService& permissions = services_.permissions();
    const std::string util = pluginClass("Util");
    const std::string permissionUtil = pluginClass("PermissionUtil");
    const std::string manager = pluginClass("PermissionManager");

    bridge.registerMethod(util, "isPermissionGranted", [&permissions](const NativeArgs& a) {
        return NativeValue(permissions.isGranted(nativeArgString(a, 1)));
    });
    // The storage prompt's own check.
    bridge.registerMethod(pluginClass("PermissionPatch"), "isPermissionGranted",
                          [&permissions](const NativeArgs& a) {
                              return NativeValue(permissions.isGranted(nativeArgString(a, 1)));
                          });
    // Unlike its neighbours, this call is read without a leading activity: the object name is
    // argument 0 and the function name argument 1. Both are kept for requestForPermission, and a
    // later call replaces them.
    bridge.registerMethod(util, "setInfoForPermissionCallback", [this](const NativeArgs& a) {
        permissionCallbackObject = nativeArgString(a, 0);
        permissionCallbackFunction = nativeArgString(a, 1);
        return NativeValue();
    });
    bridge.registerMethod(util, "requestForPermission", [this, &permissions](const NativeArgs& a) {
        const std::string permission = nativeArgString(a, 1);
        // The receiver's name is read when the answer arrives, not when the request is made. If
        // setInfoForPermissionCallback runs in between, the answer goes to the new object.
        permissions.request({permission}, [this](const std::vector<platform::PermissionAnswer>& answers) {
            // With no receiver set there is nobody to tell, and front() on an empty answer list
            // would be undefined behaviour. One permission is asked, so the first answer is
            // enough.
            if (permissionCallbackObject.empty() || answers.empty()) return;
            const platform::PermissionAnswer& answer = answers.front();
            // One flag fills both rationale keys, so the receiver sees them equal.
            const bool rationale = answer.shouldShowRationale;
            nlohmann::json data = {{"permission", answer.permission},
                                   {"isRationalAsked", rationale},
                                   {"canShowRationalDialog", rationale},
                                   {"isExitClicked", false}};
            NativeMessageReceiver::SendMessage(permissionCallbackObject, permissionCallbackFunction, data.dump());
        });
        return NativeValue();
    });
    bridge.registerMethod(util, "cancelPermissionDialog", [&permissions](const NativeArgs&) {
        permissions.cancelDialog();
        return NativeValue();
    });
    bridge.registerMethod(util, "openAppSettings", [&permissions](const NativeArgs&) {
        permissions.openAppSettings();
        return NativeValue();
    });
    // Only a length of exactly 1 gives a long toast; any other number gives a short one.
    bridge.registerMethod(util, "showToast", [this](const NativeArgs& a) {
        services_.toasts().showToast(nativeArgString(a, 1),
                                     nativeArgInt(a, 2) == 1 ? platform::ToastLength::Long : platform::ToastLength::Short);
        return NativeValue();
    });
    // The desktop has no context to store. The empty handler is there so that the call still finds
    // its method.
    bridge.registerMethod(util, "setContext", [](const NativeArgs&) { return NativeValue(); });

    bridge.registerMethod(permissionUtil, "canAskForPermission", [&permissions](const NativeArgs& a) {
        return NativeValue(permissions.canAsk(nativeArgString(a, 1)));
    });
    bridge.registerMethod(permissionUtil, "canAskPermissionRational", [&permissions](const NativeArgs& a) {
        return NativeValue(permissions.shouldShowRationale(nativeArgString(a, 1)));
    });
    bridge.registerMethod(permissionUtil, "askForPermission", [&permissions](const NativeArgs& a) {
        // No callback is passed, so the outcome is not sent to any object. A caller learns it by
        // querying the permission afterwards.
        permissions.request({nativeArgString(a, 1)}, {});
        return NativeValue();
    });

    bridge.registerMethod(manager, "isPermissionExistInManifest", [&permissions](const NativeArgs& a) {
        return NativeValue(permissions.isDeclared(nativeArgString(a, 1)));
    });
    bridge.registerMethod(manager, "canAskPermission", [&permissions](const NativeArgs& a) {
        return NativeValue(permissions.canAsk(nativeArgString(a, 1)));
    });
    // With no required permissions the result is true, because all_of holds for an empty list.
    bridge.registerMethod(manager, "isAllRequiredPermissionsGranted", [this, &permissions](const NativeArgs&) {
        return NativeValue(std::all_of(requiredPermissions.begin(), requiredPermissions.end(),
                                       [&permissions](const std::string& p) { return permissions.isGranted(p); }));
    });
    bridge.registerMethod(manager, "askOnlyOptionalPermissions", [this](const NativeArgs& a) {
        std::vector<std::string> asked = parsePermissionList(nativeArgString(a, 1));
        // Only an empty text falls back to optionalPermissions. A given "[]" stays an empty list:
        // nothing is asked, but the answer still comes on the next frame. Since no grant is
        // demanded, that answer is START_GAME_ANSWER even after a refusal.
        if (nativeArgString(a, 1).empty()) asked = optionalPermissions;
        answerAllPermissions(asked, false);
        return NativeValue();
    });
    bridge.registerMethod(manager, "askPermissions", [this](const NativeArgs&) {
        // Required permissions come first in the request, followed by the optional ones.
        // Duplicates are not removed.
        std::vector<std::string> asked = requiredPermissions;
        asked.insert(asked.end(), optionalPermissions.begin(), optionalPermissions.end());
        answerAllPermissions(asked, true);
        return NativeValue();
    });
    bridge.registerMethod(manager, "askSelectivePermission", [this, &permissions](const NativeArgs& a) {
        // Arguments 1 and 2 name the receiver and argument 5 the permission; arguments 3 and 4 are
        // not read. The names are copied into the callback because these locals are gone when the
        // answer arrives.
        const std::string object = nativeArgString(a, 1);
        const std::string operation = nativeArgString(a, 2);
        const std::string permission = nativeArgString(a, 5);
        permissions.request({permission}, [this, object, operation](const std::vector<platform::PermissionAnswer>& answers) {
            nlohmann::json list = nlohmann::json::array();
            for (const auto& answer : answers) {
                // Membership in requiredPermissions is checked when the answer arrives, so a list
                // changed during the dialog counts in its new form.
                const bool required = std::find(requiredPermissions.begin(), requiredPermissions.end(),
                                                answer.permission) != requiredPermissions.end();
                // The receiver gets an array of objects even though one permission was asked. Each
                // inner pair starts with a text, which makes nlohmann::json build an object from
                // the braces.
                list.push_back({{"displayableName", displayableName(answer.permission)},
                                {"name", answer.permission},
                                {"hasAskedAlready", true},
                                {"isRequired", required},
                                {"canShowRationalDialog", answer.shouldShowRationale}});
            }
            NativeMessageReceiver::SendMessage(object, operation, list.dump());
        });
        return NativeValue();
    });
}

// Asks for what can still be asked and then sends one summary answer to the permission object. The
// asked list decides which dialogs appear; requireGrant decides whether requiredPermissions can
// turn the answer into a denial.
void DesktopAndroidPlugin::answerAllPermissions(const std::vector<std::string>& asked, bool requireGrant) {
    platform::PermissionService& permissions = services_.permissions();
    // Captures by value because it runs after this method has returned. Grants are read at that
    // moment, so the dialogs' results count. The check covers all of requiredPermissions, not just
    // those asked: if required A is denied and can no longer be asked while optional B is granted
    // in the dialog, the answer is still REQUIRED_DENIED_ANSWER.
    auto answer = [this, requireGrant] {
        const bool granted =
            !requireGrant || std::all_of(requiredPermissions.begin(), requiredPermissions.end(),
                                         [this](const std::string& p) { return services_.permissions().isGranted(p); });
        NativeMessageReceiver::SendMessage(AndroidPermissionUtil::GAME_OBJECT_NAME,
                                           "OnAllRequiredPermissionGrantedCallback",
                                           granted ? START_GAME_ANSWER : REQUIRED_DENIED_ANSWER);
    };
    // Permissions already granted, or no longer askable, are left out. With A granted, B askable
    // and C blocked, only B is requested.
    std::vector<std::string> toAsk;
    for (const auto& p : asked)
        if (!permissions.isGranted(p) && permissions.canAsk(p)) toAsk.push_back(p);
    // The phone answers after its dialogs (or at once when it shows none), never inside the call.
    if (toAsk.empty())
        services_.answers().deliver(platform::AnswerTiming::nextFrame(), answer);
    else
        permissions.request(toAsk, [answer](const std::vector<platform::PermissionAnswer>&) { answer(); });
}

void DesktopAndroidPlugin::registerPushMethods() {
    platform::NativeBridge& bridge = services_.bridge();
    platform::NotificationService& notifications = services_.notifications();
    const std::string push = pluginClass("VXPushNotification");
    const std::string local = pluginClass("VXLocalNotification");

    bridge.registerMethod(push, "setIsGameInBackground", [this](const NativeArgs& a) {
        gameInBackground = nativeArgBool(a, 1);
        return NativeValue();
    });
    bridge.registerMethod(push, "setPushNotificationState", [this](const NativeArgs& a) {
        pushNotificationState = nativeArgBool(a, 1);
        return NativeValue();
    });
    bridge.registerMethod(push, "isNotificationEnabled", [this, &notifications](const NativeArgs&) {
        // Both switches must be on: the state last set through setPushNotificationState, which
        // starts as false, and the platform's own notification setting.
        return NativeValue(pushNotificationState && notifications.areEnabled());
    });
    bridge.registerMethod(push, "clearNotifications", [&notifications](const NativeArgs&) {
        notifications.clearShown();
        return NativeValue();
    });
    // The push service answers from its own thread.
    auto registerDevice = [this](const NativeArgs&) {
        // The token is stored before the message goes out, so a receiver that calls
        // getPushNotificationToken in response already finds it. The direct return value carries
        // no token.
        registeredToken = registrationId;
        NativeMessageReceiver::SendMessageFromAnyThread("VXPluginManager", "OnPushNotificationRegistration",
                                                        registrationId);
        return NativeValue(std::string());
    };
    bridge.registerMethod(push, "registerForGCM", registerDevice);
    bridge.registerMethod(push, "registerForADM", registerDevice);
    bridge.registerMethod(push, "getPushNotificationToken",
                          [this](const NativeArgs&) { return NativeValue(registeredToken); });
    bridge.registerMethod(push, "updateNotificationConfigData", [this](const NativeArgs& a) {
        // The text is kept as given and is not parsed here.
        nightConfigData = nativeArgString(a, 1);
        return NativeValue();
    });
    bridge.registerMethod(push, "getSavedPushPayloadData", [this](const NativeArgs&) {
        // Handed over once: the next launch or resume starts with none.
        return NativeValue(std::exchange(savedPushPayload, std::string()));
    });

    bridge.registerMethod(local, "scheduleLocalNotification", [&notifications](const NativeArgs& a) {
        platform::LocalNotification n;
        n.content = nativeArgString(a, 1);
        n.delayMillis = nativeArgInt(a, 2);
        n.picturePath = nativeArgString(a, 3);
        // The content is parsed only to find an id; the notification keeps the original text.
        // {"pnid": 7} gives id 7, which cancelLocalNotification later takes as its argument 1. If
        // the content is not an object, or "pnid" is absent or not an integer, the id keeps the
        // default of LocalNotification.
        const auto record = engine::parseJson(n.content);
        if (record.is_object() && record.contains("pnid") && record["pnid"].is_number_integer())
            n.id = record["pnid"].get<int32_t>();
        notifications.schedule(n);
        return NativeValue();
    });
    bridge.registerMethod(local, "cancelLocalNotification", [&notifications](const NativeArgs& a) {
        notifications.cancel(static_cast<int32_t>(nativeArgInt(a, 1)));
        return NativeValue();
    });
}

void DesktopAndroidPlugin::registerPictureMethods() {
    platform::NativeBridge& bridge = services_.bridge();
    const std::string picture = pluginClass(BGImageManager::ANDROID_CLASS_NAME);
    bridge.registerMethod(picture, "isImageAlreadyInitialized",
                          [this](const NativeArgs&) { return NativeValue(backgroundImageHeld); });
    bridge.registerMethod(picture, "initializeBackgroundImage", [this](const NativeArgs& a) {
        // The old picture is dropped first, so a call without a second argument, or with one that
        // is not bytes, ends with no picture held. The size check must come before a[1] is
        // touched.
        backgroundImage.clear();
        if (a.size() > 1)
            if (auto* bytes = std::get_if<platform::NativeBytes>(&a[1])) backgroundImage = *bytes;
        // An empty picture is not held: the next show reads the file again.
        backgroundImageHeld = !backgroundImage.empty();
        return NativeValue();
    });
    bridge.registerMethod(picture, "showBackgroudImage", [this](const NativeArgs&) {
        // Showing without a held picture leaves the shown flag false, so the flag never claims a
        // picture that does not exist.
        backgroundImageShown = backgroundImageHeld;
        return NativeValue();
    });
    bridge.registerMethod(picture, "hideBackgroudImage", [this](const NativeArgs&) {
        // Hiding keeps the bytes and the held flag, so a later show needs no new read of the file.
        backgroundImageShown = false;
        return NativeValue();
    });
}

void DesktopAndroidPlugin::registerAnalyticsMethods() {
    services_.bridge().registerMethod(pluginClass("VXFirebaseAnalyticsManager"), "logFirebaseEvent",
                                      [this](const NativeArgs& a) {
                                          auto params = engine::parseJson(nativeArgString(a, 2));
                                          // Parameters that are not a JSON object are replaced by
                                          // an empty object, so the event is still logged under
                                          // its name, without parameters.
                                          if (!params.is_object()) params = nlohmann::json::object();
                                          services_.analytics().logEvent(nativeArgString(a, 1), params);
                                          return NativeValue();
                                      });
}

void DesktopAndroidPlugin::registerLocationMethods() {
    platform::NativeBridge& bridge = services_.bridge();
    const std::string location = pluginClass("VXFuseLocationService");
    bridge.registerMethod(location, "startLocationUpdates", [this](const NativeArgs&) {
        // Starting updates only raises the counter; this handler delivers no position.
        ++locationUpdatesStarted;
        return NativeValue();
    });
    // The field is read at call time, so switching locationServiceEnabled takes effect with the
    // next query.
    bridge.registerMethod(location, "isLocationServiceEnabled",
                          [this](const NativeArgs&) { return NativeValue(locationServiceEnabled); });
}
