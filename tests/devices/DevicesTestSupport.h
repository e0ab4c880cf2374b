#pragma once
// Shared set-up for the device-service tests: a fresh Runtime (own save folder), the service layer's
// process-wide state forgotten, the call bridge and device information installed, the main-thread
// queue created, debug logging on and every log line captured.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "support/NtpResponder.h"
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/Services.h"
#include "services/Analytics/VXPluginsNative.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/DeviceInfo/DeviceInfoAndroid.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/Location/VXLocation.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "services/Notifications/VXPushNotification.h"
#include "services/Permissions/AndroidPermissionUtil.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/VXHostManager.h"
#include "support/ShippedData.h"

inline void SetDebugLogging(bool on) {
    Debug::IsEditor(true);
    Debug::DebugLogEnabled(on);
    Debug::IsEditor(false);
}

inline void ForgetServiceState() {
    VXHostManager::ResetDataFolder();
    VXPlayerPref::ReleaseInstance();
    AndroidPermissionUtil::ResetForNewLaunch();
    VXLocationManager::ResetForNewLaunch();
    VXPushNotification::ResetForNewLaunch();
    VXPluginsNative::ClearCalls();
    DeviceInfoAndroid::ResetForNewLaunch();
    VXAndroidNativeManager::ResetForNewLaunch();
    ProjectManager::ResetForNewLaunch();
}

class DevicesTest : public ::testing::Test {
protected:
    explicit DevicesTest(engine::RuntimeSettings settings = {})
        : rt(testsupport::shippedSettings(std::move(settings))) {
        ForgetServiceState();
        SetDebugLogging(true);
        SetDeviceId("device-one");
        VXAndroidNativeManager::Initilize();
        DeviceInfoAndroid::Initialize();
        VXMainThreadHelper::CreateInstance();
    }
    ~DevicesTest() override { ForgetServiceState(); }

    platform::Services& services() { return platform::Services::current(); }
    platform::NativeBridge& bridge() { return services().bridge(); }
    platform::DesktopPermissionService& permissions() { return services().desktopPermissions(); }
    DesktopAndroidPlugin& plugin() { return DesktopAndroidPlugin::Install(); }

    // What the native device utility reports as this device's id.
    void SetDeviceId(std::string id) {
        bridge().registerMethod("DeviceUtility", "getVendorId",
                                [id](const platform::NativeArgs&) { return platform::NativeValue(id); });
    }
    // A new launch on a device whose id is now `id`: the device caches start empty again.
    void RelaunchWithDeviceId(std::string id) {
        DeviceInfoAndroid::ResetForNewLaunch();
        SetDeviceId(std::move(id));
        DeviceInfoAndroid::Initialize();
    }

    // The editor is recorded when the device information is installed, as at start-up.
    void RunInEditor() {
        rt.settings().platform = engine::RuntimePlatform::WindowsEditor;
        RelaunchWithDeviceId("device-one");
    }

    void SetGameVariable(const std::string& name, const std::string& value) {
        auto& schema = VXPlugins::GameVariables::GameVariableAPI::state().jsonSchema;
        if (!schema) schema = std::make_shared<VXPlugins::GameVariables::JsonSchema>();
        if (!schema->gameVariables) schema->gameVariables.emplace();
        (*schema->gameVariables)[name] = value;
    }

    size_t NativeCalls(const char* className, const char* method) {
        return bridge().callCount(className, method);
    }
    const platform::NativeBridge::Call* LastNative(const char* className, const char* method) {
        return bridge().lastCall(className, method);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) rt.step(0.1);
    }

    // Before the runtime, so the clock refresh of a launch finds it and it outlives the launch.
    testsupport::AnsweringTimeServer timeServer;
    engine::Runtime rt;
    engine::LogCapture logs;
};
