/*
 * Answers platform and connectivity questions by delegating to the device, network and engine
 * classes, and reads an external text file through the Android plugin. The file read depends on a
 * permission check that comes before the native call.
 */
#include "engine/Application.h"
#include "engine/Runtime.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Utils/Util.h"

#include "services/Native/AndroidNativeManager.h"
#include "services/Network/NetworkUtil.h"
#include "services/Permissions/AndroidPermissionUtil.h"
#include "services/Utils/Debug.h"

bool Util::IsEditor() {
    return DeviceInfoManager::IsEditor();
}

Plateform Util::GetRuntimePlatform() {
    // Without a current runtime the answer is None, and Application is not asked.
    if (!engine::Runtime::currentOrNull()) return Plateform::None;
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
    // The Windows editor counts as Android, so callers take their Android paths there.
    case engine::RuntimePlatform::WindowsEditor:
        return Plateform::Android;
    case engine::RuntimePlatform::IPhonePlayer:
        return Plateform::IOS;
    default:
        return Plateform::None;
    }
}

bool Util::IsNetworkAvailable() { return NetworkUtil::IsNetworkAvailable(); }

std::optional<std::string> Util::ReadFromExternalStorage_Android(const std::string& fileName) {
    if (!AndroidPermissionUtil::IsPermissionGranted(AndroidPermissionUtil::PERMISSION_WRITE_EXTERNAL_STORAGE))
        return std::nullopt;
    try {
        auto text = AndroidNativeManager::CallStatic<std::optional<std::string>>(
            AndroidNativeSettings::PluginClass("Util"), "readFileFromExternalStorage",
            {AndroidNativeManager::ActivityArg(), fileName});
        if (text) Debug::Log("Data : " + *text);
        return text;
    } catch (const std::exception& e) {
        // A failed native call is logged and ends as nothing, the same result as a missing
        // permission.
        Debug::LogException(e);
        return std::nullopt;
    }
}
