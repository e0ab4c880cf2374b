#pragma once
// Android runtime permissions over the maker's native permission classes. The component lives on the
// object "VXPermissionPluginObject" only while a request waits for its native answer; the handlers and
// flags are class-wide and outlive it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "services/EventList.h"
#include "services/NativeMessages/NativeMessageReceiver.h"
#include "services/Permissions/PermissionData.h"

class AndroidPermissionUtil : public NativeMessageReceiver {
public:
    static constexpr const char* GAME_OBJECT_NAME = "VXPermissionPluginObject";
    static constexpr const char* CLASS_NAME = "AndroidPermissionUtil";
    static inline std::string PERMISSION_WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";
    static inline std::string PERMISSION_CAMERA = "android.permission.CAMERA";
    static inline std::string PERMISSION_RECORD_AUDIO = "android.permission.RECORD_AUDIO";
    static inline std::string PERMISSION_COARSE_LOCATION = "android.permission.ACCESS_COARSE_LOCATION";
    static inline std::string PERMISSION_FINE_LOCATION = "android.permission.ACCESS_FINE_LOCATION";
    static constexpr const char* PERMISSION_PUSH_NOTIFICATION = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* CLASS_PERMISSION_UTIL = "PermissionUtil";
    // What the native permission manager answers when the game may start.
    static constexpr const char* START_GAME_MESSAGE = "StartGameFromAndroid";

    // Takes the parsed single-permission answer (nothing when it could not be read).
    using SelectivePermissionRequestCompleteDelegate =
        std::function<void(const std::optional<std::vector<PermissionData>>&)>;

    // Answer of an old-style request.
    static EventList<const PermissionData&> OnPermissionRequestCallback;
    // Set by the caller before asking; receives the outcome of an all- or optional-permissions request.
    static std::function<void(bool)> onAllRequiredPermissionGrantedCallback;
    static bool usedOldMethod;
    // The latest single-permission request's handler; an answer that comes with no request pending
    // goes here.
    static SelectivePermissionRequestCompleteDelegate selectivePermissionRequestCallback;

    // The live receiver, or null.
    static AndroidPermissionUtil* instance() { return instance_.get(); }
    // Creates the receiver object when none exists.
    static void Initialize();

    static bool IsPermissionGranted(const std::string& permission);
    static bool CanAskForPermission(const std::string& permission);
    static bool CanAskPermissionRational(const std::string& permission);
    static bool IsPermissionExistInManifest(const std::string& permissionName);
    static bool CanAskPermissionFromUser(const std::string& permissionName);
    static bool IsAllRequiredPermissionsGranted();
    static bool IsLocationPermissionGranted();
    static bool CanAskLocationPermissionFromUser();
    static bool IsAllPermissionsGranted(const std::vector<std::string>& permissions);
    static bool IsAnyPermissionsGranted(const std::vector<std::string>& permissions);

    // Nothing: the native permission manager asks its own optional list.
    static void AskOnlyOptionalPermissions(const std::optional<std::vector<std::string>>& permissionsToAsk = std::nullopt);
    static void AskAndroidPermissionsOnStart();
    static void RequestSelectiveAndroidPermission(const std::string& educationalMsg, const std::string& appSettingDialogMsg,
                                                  const std::string& permissionName,
                                                  SelectivePermissionRequestCompleteDelegate callback);
    static void RequestPermissionForAndroid(const std::string& permission, const std::string& rationalMsg,
                                            const std::string& positiveBtnTxt, const std::string& negativeBtnTxt,
                                            const std::string& neutralBtnTxt);
    static void RequestPermissionForAndroid(const std::string& permission);
    static void SetInfoForPermissionCallback(const std::string& gameObjectName, const std::string& functionName);
    static void CancelOpenedDialog();
    static void OpenAppSettings();
    static void InvokePermissioRequestCallback(const std::string& data);

    AndroidPermissionUtil();
    void awake() override;
    void onDestroy() override;

    // Native answers.
    void OnSelectivePermissionRequestCallback(const std::string& nativeJsonMsg);
    void OnAllRequiredPermissionGrantedCallback(const std::string& msg);

    // Forgets the class-wide handlers and flags, as a new launch does.
    static void ResetForNewLaunch();

    // Single-permission requests still waiting for their answer.
    static size_t PendingSelectiveRequests() { return pendingSelective_.size(); }

private:
    struct PendingSelective {
        std::string permission;
        SelectivePermissionRequestCompleteDelegate callback;
    };
    void DestroyReceiver();
    // Each answer goes to the oldest pending request for a permission it names, else to the oldest.
    static SelectivePermissionRequestCompleteDelegate
    TakePendingHandler(const std::optional<std::vector<PermissionData>>& answer);
    static engine::Handle<AndroidPermissionUtil> instance_;
    static std::vector<PendingSelective> pendingSelective_;
};
