/*
 * Passes permission questions and requests to the native Android classes through PluginCall, and
 * brings the answers that come later back to stored handlers. Questions are direct static calls
 * with an immediate result. Requests for the required, optional or single permissions first make
 * sure a receiver object exists, because the answer is delivered to it by operation name; the
 * answering method then removes the receiver and runs the handler. Old-style requests create no
 * receiver: their answer enters through InvokePermissioRequestCallback and goes to the event list.
 * Handlers are static, so they survive the receiver.
 */
#include "services/Permissions/AndroidPermissionUtil.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/AndroidPlugin/PluginCall.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Json.h"
#include "services/Utils/Util.h"

EventList<const PermissionData&> AndroidPermissionUtil::OnPermissionRequestCallback;
std::function<void(bool)> AndroidPermissionUtil::onAllRequiredPermissionGrantedCallback;
// True from an old-style request with dialog texts until an answer is passed on; only in that time
// are rationale reports filtered out.
bool AndroidPermissionUtil::usedOldMethod = false;
AndroidPermissionUtil::SelectivePermissionRequestCompleteDelegate AndroidPermissionUtil::selectivePermissionRequestCallback;
engine::Handle<AndroidPermissionUtil> AndroidPermissionUtil::instance_;
// Kept in request order, oldest first, which TakePendingHandler relies on.
std::vector<AndroidPermissionUtil::PendingSelective> AndroidPermissionUtil::pendingSelective_;

namespace {
constexpr const char* kUtil = "Util";
constexpr const char* kPermissionManager = "PermissionManager";
} // namespace

AndroidPermissionUtil::AndroidPermissionUtil() {
    // This name must equal the method name RequestSelectiveAndroidPermission sends to the native
    // side, or the answer finds no operation.
    RegisterOperation("OnSelectivePermissionRequestCallback",
                      [this](const std::string& msg) { OnSelectivePermissionRequestCallback(msg); });
    RegisterOperation("OnAllRequiredPermissionGrantedCallback",
                      [this](const std::string& msg) { OnAllRequiredPermissionGrantedCallback(msg); });
}

void AndroidPermissionUtil::awake() {
    gameObject().dontDestroyOnLoad();
    // Initialize checks this handle, so setting it here is what stops a later request from
    // creating a second receiver.
    instance_ = this;
}

void AndroidPermissionUtil::onDestroy() {
    // By the time an old receiver gets here, a handler may already have created a new one; the
    // comparison keeps the new one registered.
    if (instance_.get() == this) instance_.reset();
}

void AndroidPermissionUtil::Initialize() {
    if (instance_) return;
    engine::GameObject::create(GAME_OBJECT_NAME).addComponent<AndroidPermissionUtil>();
}

void AndroidPermissionUtil::ResetForNewLaunch() {
    OnPermissionRequestCallback.Clear();
    onAllRequiredPermissionGrantedCallback = nullptr;
    usedOldMethod = false;
    selectivePermissionRequestCallback = nullptr;
    // Waiting requests are dropped without calling their handlers; an answer that still arrives
    // finds no handler and is only logged.
    pendingSelective_.clear();
    instance_.reset();
}

void AndroidPermissionUtil::DestroyReceiver() {
    // Cleared before the handler runs, so a request made from inside it gets a fresh receiver.
    if (instance_.get() == this) instance_.reset();
    // Removes the whole object along with this component, so callers use only locals, parameters
    // and static members afterwards.
    gameObject().destroy();
}

bool AndroidPermissionUtil::IsPermissionGranted(const std::string& permission) {
    return PluginCall::Bool(kUtil, "isPermissionGranted", {PluginCall::Activity(), permission});
}

bool AndroidPermissionUtil::CanAskForPermission(const std::string& permission) {
    return PluginCall::Bool(CLASS_PERMISSION_UTIL, "canAskForPermission", {PluginCall::Activity(), permission});
}

bool AndroidPermissionUtil::CanAskPermissionRational(const std::string& permission) {
    return PluginCall::Bool(CLASS_PERMISSION_UTIL, "canAskPermissionRational", {PluginCall::Activity(), permission});
}

bool AndroidPermissionUtil::IsPermissionExistInManifest(const std::string& permissionName) {
    // In the editor this makes both location helpers below return false, even though
    // CanAskPermissionFromUser alone would return true there.
    if (Util::IsEditor()) return false;
    return PluginCall::Bool(kPermissionManager, "isPermissionExistInManifest", {PluginCall::Activity(), permissionName});
}

bool AndroidPermissionUtil::CanAskPermissionFromUser(const std::string& permissionName) {
    if (Util::IsEditor()) return true;
    return PluginCall::Bool(kPermissionManager, "canAskPermission", {PluginCall::Activity(), permissionName});
}

bool AndroidPermissionUtil::IsAllRequiredPermissionsGranted() {
    return PluginCall::Bool(kPermissionManager, "isAllRequiredPermissionsGranted", {PluginCall::Activity()});
}

bool AndroidPermissionUtil::IsLocationPermissionGranted() {
    // Android never grants a permission the manifest doesn't declare, so the second native call is
    // skipped.
    if (!IsPermissionExistInManifest(PERMISSION_FINE_LOCATION)) return false;
    return IsPermissionGranted(PERMISSION_FINE_LOCATION);
}

bool AndroidPermissionUtil::CanAskLocationPermissionFromUser() {
    if (!IsPermissionExistInManifest(PERMISSION_FINE_LOCATION)) return false;
    return CanAskPermissionFromUser(PERMISSION_FINE_LOCATION);
}

// One native call per entry, stopping at the first refusal; an empty list counts as granted, while
// IsAnyPermissionsGranted gives false for it.
bool AndroidPermissionUtil::IsAllPermissionsGranted(const std::vector<std::string>& permissions) {
    for (const auto& p : permissions)
        if (!IsPermissionGranted(p)) return false;
    return true;
}

bool AndroidPermissionUtil::IsAnyPermissionsGranted(const std::vector<std::string>& permissions) {
    for (const auto& p : permissions)
        if (IsPermissionGranted(p)) return true;
    return false;
}

void AndroidPermissionUtil::AskOnlyOptionalPermissions(const std::optional<std::vector<std::string>>& permissionsToAsk) {
    // Stays without a value when no list was given, which keeps that case apart from a given but
    // empty list, sent as an empty JSON array.
    std::optional<std::vector<std::string>> remaining;
    if (permissionsToAsk && !permissionsToAsk->empty()) {
        remaining.emplace();
        for (const auto& p : *permissionsToAsk) {
            // Drops what needs no question or can't be asked. With CAMERA granted and RECORD_AUDIO
            // still askable, only RECORD_AUDIO is sent.
            if (IsPermissionGranted(p) || !CanAskForPermission(p)) {
                engine::Log::info("Removing: " + p);
                continue;
            }
            remaining->push_back(p);
        }
        if (remaining->empty()) {
            Debug::Log("AndroidPermissionUtil.AskOnlyOptionalPermissions()->>Already Asked Once");
            // Here true means nothing is left to ask, not that all were granted: a refused
            // permission that can't be asked again also ends up here. The handler runs before this
            // method returns.
            if (onAllRequiredPermissionGrantedCallback) onAllRequiredPermissionGrantedCallback(true);
            return;
        }
    } else if (permissionsToAsk) {
        remaining.emplace();
    }
    std::string listText;
    if (remaining) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& p : *remaining) list.push_back(p);
        listText = Json::Serialize(list);
    }
    Initialize();
    PluginCall::Void(kPermissionManager, "askOnlyOptionalPermissions", {PluginCall::Activity(), listText, true});
}

void AndroidPermissionUtil::AskAndroidPermissionsOnStart() {
    // Without a handler the native request is made even when everything is granted. With one, it
    // runs inside this call and no receiver is created.
    if (IsAllRequiredPermissionsGranted() && onAllRequiredPermissionGrantedCallback) {
        onAllRequiredPermissionGrantedCallback(true);
        return;
    }
    Initialize();
    PluginCall::Void(kPermissionManager, "askPermissions", {PluginCall::Activity()});
}

void AndroidPermissionUtil::RequestSelectiveAndroidPermission(const std::string& educationalMsg,
                                                              const std::string& appSettingDialogMsg,
                                                              const std::string& permissionName,
                                                              SelectivePermissionRequestCompleteDelegate callback) {
    // The receiver has to exist before the native call, since the answer is addressed to its
    // object name.
    Initialize();
    // Copied here and moved into the list below; the other way round, this would store an emptied
    // handler.
    selectivePermissionRequestCallback = callback;
    // Answers of two requests in a row must not cross: each request keeps its own handler.
    pendingSelective_.push_back({permissionName, std::move(callback)});
    PluginCall::Void(kPermissionManager, "askSelectivePermission",
                     {PluginCall::Activity(), std::string(GAME_OBJECT_NAME),
                      std::string("OnSelectivePermissionRequestCallback"), educationalMsg, appSettingDialogMsg,
                      permissionName});
}

void AndroidPermissionUtil::RequestPermissionForAndroid(const std::string& permission, const std::string& rationalMsg,
                                                        const std::string& positiveBtnTxt,
                                                        const std::string& negativeBtnTxt,
                                                        const std::string& neutralBtnTxt) {
    // Set before the native call so that an answer to it is already subject to the rationale
    // filter. The one-argument overload leaves the flag alone.
    usedOldMethod = true;
    PluginCall::Void(kUtil, "requestForPermission",
                     {PluginCall::Activity(), permission, rationalMsg, positiveBtnTxt, negativeBtnTxt, neutralBtnTxt});
}

void AndroidPermissionUtil::RequestPermissionForAndroid(const std::string& permission) {
    PluginCall::Void(CLASS_PERMISSION_UTIL, "askForPermission", {PluginCall::Activity(), permission});
}

void AndroidPermissionUtil::SetInfoForPermissionCallback(const std::string& gameObjectName,
                                                         const std::string& functionName) {
    PluginCall::Void(kUtil, "setInfoForPermissionCallback", {gameObjectName, functionName});
}

void AndroidPermissionUtil::CancelOpenedDialog() { PluginCall::Void(kUtil, "cancelPermissionDialog", {}); }

void AndroidPermissionUtil::OpenAppSettings() { PluginCall::Void(kUtil, "openAppSettings", {PluginCall::Activity()}); }

void AndroidPermissionUtil::InvokePermissioRequestCallback(const std::string& data) {
    const auto parsed = Json::Deserialize(data);
    // Unreadable data becomes an empty dictionary, so listeners still get a record, with its
    // default values.
    const PermissionData record(parsed ? *parsed : nlohmann::ordered_json::object());
    Debug::Log("PermissionData: " + record.ToString());
    // The rationale dialog of an old-style request reports a permission that is already granted: not
    // an answer to pass on.
    if (usedOldMethod && record.CanShowRationalDialog() && IsPermissionGranted(record.Permission())) return;
    // A filtered report returns earlier and leaves the flag set for the real answer. Clearing it
    // before Invoke lets a listener start another old-style request without losing its flag.
    usedOldMethod = false;
    OnPermissionRequestCallback.Invoke(record);
}

void AndroidPermissionUtil::OnAllRequiredPermissionGrantedCallback(const std::string& msg) {
    Debug::Log("AndroidPermissionUtil.OnAllRequiredPermissionGrantedCallback()->>Called");
    DestroyReceiver();
    if (!onAllRequiredPermissionGrantedCallback) {
        Debug::Log("PluginsManager.OnAllRequiredPermissionGrantedCallback()->>callback is null");
        return;
    }
    try {
        // Any text other than the start message reports false. The handler stays stored and serves
        // later requests too.
        onAllRequiredPermissionGrantedCallback(msg == START_GAME_MESSAGE);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

// Picks the handler, removes the receiver if nobody else waits, then calls. With CAMERA and
// RECORD_AUDIO pending, an answer for RECORD_AUDIO leaves CAMERA waiting and the receiver alive;
// the CAMERA answer then empties the list and removes it.
void AndroidPermissionUtil::OnSelectivePermissionRequestCallback(const std::string& nativeJsonMsg) {
    Debug::Log("AndroidPermissionUtil.OnSelectivePermissionRequestCallback()->>Called, ReceivedNativeJson: " +
               (nativeJsonMsg.empty() ? std::string("Null") : nativeJsonMsg));
    const auto permissions = PermissionData::ParseArray(nativeJsonMsg);
    SelectivePermissionRequestCompleteDelegate callback;
    if (!pendingSelective_.empty())
        callback = TakePendingHandler(permissions);
    else
        // Copied: the handler stays stored until the next request replaces it, also from inside this call.
        callback = selectivePermissionRequestCallback;
    // The receiver stays while other requests wait for their answers.
    if (pendingSelective_.empty()) DestroyReceiver();
    if (!callback) {
        Debug::Log("PluginsManager.OnAllRequiredPermissionGrantedCallback()->>callback is null");
        return;
    }
    // An exception from the handler is logged and doesn't travel back into the message delivery.
    try {
        callback(permissions);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

AndroidPermissionUtil::SelectivePermissionRequestCompleteDelegate
AndroidPermissionUtil::TakePendingHandler(const std::optional<std::vector<PermissionData>>& answer) {
    // Needs a non-empty list, which the caller checks. The oldest entry is the default for an
    // unreadable answer or one naming no pending permission.
    auto match = pendingSelective_.begin();
    if (answer) {
        // Searches the requests in order, not the answer, so the oldest wins if several are named.
        // With CAMERA, RECORD_AUDIO, CAMERA pending, the first CAMERA answer takes entry 0 and the
        // next takes the remaining CAMERA.
        const auto named =
            std::find_if(pendingSelective_.begin(), pendingSelective_.end(), [&](const PendingSelective& p) {
                return std::any_of(answer->begin(), answer->end(),
                                   [&](const PermissionData& record) { return record.name == p.permission; });
            });
        if (named != pendingSelective_.end()) match = named;
    }
    // Moved out before erase destroys the entry.
    SelectivePermissionRequestCompleteDelegate callback = std::move(match->callback);
    pendingSelective_.erase(match);
    return callback;
}
