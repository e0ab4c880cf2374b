/*
 * Checks device queries along their whole path: DeviceInfoManager asks the provider set up by
 * DeviceInfoAndroid::Initialize, which goes through the native manager to handlers registered on
 * platform::NativeBridge. Tests put lambdas in the place of native methods and count the calls,
 * which tells a cached answer from a fresh one. The managers keep state between calls, so the
 * fixture resets them around each test. The bridge must be installed before native calls can
 * succeed, and the provider must be initialized before device answers replace the defaults.
 */
#include <stdexcept>

#include "ServicesTestSupport.h"
#include "platform/NativeBridge.h"
#include "services/DeviceInfo/DesktopDeviceUtility.h"
#include "services/DeviceInfo/DeviceInfoAndroid.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Native/AndroidNativeManager.h"
#include "services/Native/IOSNativeManager.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "services/VXHostManager.h"

namespace {

using platform::NativeArgs;
using platform::NativeValue;

// Gives each test freshly reset managers with the Android bridge installed but no device provider.
// A test that wants device answers calls DeviceInfoAndroid::Initialize itself.
class DeviceInfoTest : public ServicesTest {
protected:
    DeviceInfoTest() {
        // The reset has to come first, since it also removes an installed bridge and would undo
        // the next call.
        Reset();
        VXAndroidNativeManager::Initilize();
    }
    ~DeviceInfoTest() override { Reset(); }
    static void Reset() {
        DeviceInfoAndroid::ResetForNewLaunch();
        VXAndroidNativeManager::ResetForNewLaunch();
        VXIOSNativeManager::ResetForNewLaunch();
    }
    platform::NativeBridge& bridge() { return platform::NativeBridge::current(); }
    // Makes a native method return a fixed value. The lambda holds its own copy, so the answer
    // outlives this call, and registering the same method again replaces the earlier handler.
    void Answer(const std::string& method, NativeValue value) {
        bridge().registerMethod("DeviceUtility", method, [value](const NativeArgs&) { return value; });
    }
    size_t Calls(const std::string& method) { return bridge().callCount("DeviceUtility", method); }
};

// No provider is initialized here. The build version is then the text "null", not an empty
// optional, while the language can be set and read back without any provider.
TEST_F(DeviceInfoTest, WithoutAProviderTheDefaultsStand) {
    EXPECT_EQ(DeviceInfoManager::GetBuildVersion(), "null");
    EXPECT_EQ(DeviceInfoManager::GetPlatform(), Plateform::None);
    EXPECT_EQ(DeviceInfoManager::GetDeviceAPILevel(), 0);
    EXPECT_EQ(DeviceInfoManager::GetLanguage(), "English");
    DeviceInfoManager::SetLanguage("Arabic");
    EXPECT_EQ(DeviceInfoManager::GetLanguage(), "Arabic");
}

TEST_F(DeviceInfoTest, TheLinuxBuildIsAnAndroidDevice) {
    DeviceInfoAndroid::Initialize();
    EXPECT_EQ(DeviceInfoManager::GetPlatform(), Plateform::Android);
    EXPECT_FALSE(DeviceInfoManager::IsEditor());
}

TEST_F(DeviceInfoTest, TheDesktopAnswersWhereAPhoneWould) {
    DesktopDeviceUtility& device = DesktopDeviceUtility::Install();
    // The field is changed after Install and the new value is still the one answered, so settings
    // can be adjusted on the returned object.
    device.vendorId = "vendor-from-settings";
    DeviceInfoAndroid::Initialize();
    EXPECT_EQ(DeviceInfoManager::GetDeviceUniqueIdentifier(), "vendor-from-settings");
    EXPECT_EQ(DeviceInfoManager::GetBuildVersion(), engine::Application::version());
    EXPECT_EQ(DeviceInfoManager::GetBundleIdentifier(), engine::Application::identifier());
    EXPECT_EQ(DeviceInfoManager::GetDeviceAPILevel(), 33);
    EXPECT_EQ(VXHostManager::GetVXPluginsDataFolderPath(), (saveFolder() / "quellmoten").string());
    EXPECT_EQ(AndroidNativeManager::GetExternalStoragePath(), (saveFolder() / "external").string());
}

TEST_F(DeviceInfoTest, LongIdsAreCutTo59Characters) {
    // Only ids longer than 60 are cut, and they are cut to 59. An id of exactly 60 therefore stays
    // whole, while one of 61 ends up shorter than it.
    const std::pair<size_t, size_t> cases[] = {{61, 59}, {60, 60}, {59, 59}, {200, 59}};
    for (const auto& [given, expected] : cases) {
        // The unique id is kept once found, so each row needs a new launch to see its own vendor
        // id.
        DeviceInfoAndroid::ResetForNewLaunch();
        Answer("getVendorId", std::string(given, 'v'));
        DeviceInfoAndroid::Initialize();
        EXPECT_EQ(DeviceInfoManager::GetDeviceUniqueIdentifier(), std::string(expected, 'v')) << given;
    }
}

TEST_F(DeviceInfoTest, TheVendorIdIsTheUniqueIdWhenTheNativeSideHasOne) {
    Answer("getVendorId", std::string("vendor-7"));
    Answer("getAndroidId", std::string("android-7"));
    DeviceInfoAndroid::Initialize();
    EXPECT_EQ(DeviceInfoManager::GetDeviceUniqueIdentifier(), "vendor-7");
    // The Android id is only a fallback and is not asked for when a vendor id exists.
    EXPECT_EQ(Calls("getAndroidId"), 0u);
    // The vendor id's own cache stays "null".
    EXPECT_EQ(DeviceInfoManager::GetVendorId(), "null");
    // The log line prints that cache, so it says null even though the unique id is vendor-7.
    EXPECT_TRUE(logs.contains("Device Vendor Id: null"));
}

TEST_F(DeviceInfoTest, WithoutAVendorIdTheAndroidIdIsAskedOnceAndKept) {
    // The text "null" from the native side counts as having no vendor id, so the lookup moves on
    // to the Android id.
    Answer("getVendorId", std::string("null"));
    Answer("getAndroidId", std::string("android-7"));
    DeviceInfoAndroid::Initialize();
    EXPECT_EQ(DeviceInfoManager::GetDeviceUniqueIdentifier(), "android-7");
    EXPECT_EQ(DeviceInfoManager::GetDeviceUniqueIdentifier(), "android-7");
    // Two reads of the unique id cost one native call; the second is answered from the kept value.
    EXPECT_EQ(Calls("getAndroidId"), 1u);
    EXPECT_TRUE(logs.contains("Device Unique Id: android-7"));
}

// The two kinds of query treat failure differently. A failed text query leaves nothing cached and
// is tried again, while a failed API level is remembered as 0 for the rest of the launch.
TEST_F(DeviceInfoTest, AFailedTextQueryIsAskedAgainAndAFailedApiLevelStaysZero) {
    DeviceInfoAndroid::Initialize();
    bridge().registerMethod("DeviceUtility", "getBuildVersion", [](const NativeArgs&) -> NativeValue {
        throw std::runtime_error("no package info");
    });
    bridge().registerMethod("DeviceUtility", "getDeviceAPILevel",
                            [](const NativeArgs&) -> NativeValue { throw std::runtime_error("no SDK_INT"); });
    EXPECT_EQ(DeviceInfoManager::GetBuildVersion(), std::nullopt);
    EXPECT_EQ(DeviceInfoManager::GetDeviceAPILevel(), 0);
    Answer("getBuildVersion", std::string("2.4.1"));
    Answer("getDeviceAPILevel", int32_t{33});
    EXPECT_EQ(DeviceInfoManager::GetBuildVersion(), "2.4.1");
    // The handler would now answer 33, but the 0 from the failed call is already kept, so the
    // native side is not asked again.
    EXPECT_EQ(DeviceInfoManager::GetDeviceAPILevel(), 0);
    EXPECT_EQ(Calls("getDeviceAPILevel"), 1u);
    // The count survives the new registration: one call that threw and one that returned 2.4.1.
    EXPECT_EQ(Calls("getBuildVersion"), 2u);
    EXPECT_TRUE(logs.contains("no SDK_INT"));
}

TEST_F(DeviceInfoTest, QueriesPassTheActivityAndAnswersOfTheWrongKindGiveTheDefault) {
    DeviceInfoAndroid::Initialize();
    // The activity is read from this static field of the player class and passed as the only
    // argument of the query, as the checks on the recorded call show.
    bridge().registerField(AndroidNativeSettings::Get().playerClass, "currentActivity", [] {
        return NativeValue(platform::NativeObject{"Activity", "main"});
    });
    Answer("getBundleIdentifier", int32_t{5});
    EXPECT_EQ(DeviceInfoManager::GetBundleIdentifier(), std::nullopt);
    const auto* call = bridge().lastCall("DeviceUtility", "getBundleIdentifier");
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->args.size(), 1u);
    EXPECT_EQ(std::get<platform::NativeObject>(call->args[0]).className, "Activity");
    // A number in text form is not parsed: the API level expects an integer, so "33" gives 0.
    Answer("getDeviceAPILevel", std::string("33"));
    EXPECT_EQ(DeviceInfoManager::GetDeviceAPILevel(), 0);
}

// Handles are kept per class name: two calls on Util share one, and the first call on
// PermissionUtil adds the second.
TEST_F(DeviceInfoTest, OneClassHandlePerNativeClass) {
    AndroidNativeManager::CallStatic("Util", "setDebugFlag", {true});
    AndroidNativeManager::CallStatic("Util", "setDebugFlag", {false});
    EXPECT_EQ(VXAndroidNativeManager::ClassHandleCount(), 1u);
    (void)AndroidNativeManager::CallStatic<bool>("PermissionUtil", "canAskForPermission", {});
    EXPECT_EQ(VXAndroidNativeManager::ClassHandleCount(), 2u);
}

TEST_F(DeviceInfoTest, BridgeFailuresNeverReachTheCaller) {
    bridge().registerMethod("Util", "isPermissionGranted", [](const NativeArgs&) -> NativeValue {
        throw std::runtime_error("dead binder");
    });
    // A throwing handler and an unknown method end alike, in the default of the requested type:
    // false, 0 or an empty optional. The error text goes to the log only.
    EXPECT_FALSE(AndroidNativeManager::CallStatic<bool>("Util", "isPermissionGranted", {}));
    EXPECT_EQ(AndroidNativeManager::CallStatic<int32_t>("Util", "missing", {}), 0);
    EXPECT_EQ(AndroidNativeManager::CallStatic<std::optional<std::string>>("Util", "missing", {}),
              std::nullopt);
    EXPECT_EQ(AndroidNativeManager::GetAndroidJavaObject_Static("Util", "nothing"), std::nullopt);
    EXPECT_TRUE(logs.contains("dead binder"));
    // Without an installed bridge every call is refused quietly into its default.
    VXAndroidNativeManager::ResetForNewLaunch();
    // The handler registered above is out of reach once the manager is reset, so this false comes
    // from the refusal and not from the exception.
    EXPECT_FALSE(AndroidNativeManager::CallStatic<bool>("Util", "isPermissionGranted", {}));
    EXPECT_EQ(AndroidNativeManager::GetAppDataDir(), "");
    EXPECT_TRUE(logs.contains("This Exception is not harmfull, Please Ignore"));
}

TEST_F(DeviceInfoTest, OnADeviceTheDataFolderIsTheNativeAppFolderAndStaysFixed) {
    DeviceInfoAndroid::Initialize();
    bridge().registerMethod("Util", "getAppDataDir",
                            [](const NativeArgs&) { return NativeValue(std::string("/data/app/files")); });
    EXPECT_EQ(VXHostManager::GetVXPluginsDataFolderPath(), "/data/app/files/quellmoten");
    bridge().registerMethod("Util", "getAppDataDir",
                            [](const NativeArgs&) { return NativeValue(std::string("/elsewhere")); });
    // The first answer fixes the folder for the launch. Files already written would be lost from
    // view if the path moved, and the single native call proves that the second handler is never
    // asked.
    EXPECT_EQ(VXHostManager::GetVXPluginsDataFolderPath(), "/data/app/files/quellmoten");
    EXPECT_EQ(bridge().callCount("Util", "getAppDataDir"), 1u);
}

TEST_F(DeviceInfoTest, WithoutANativeAppFolderThePersistentPathIsTheBase) {
    DeviceInfoAndroid::Initialize();
    bridge().registerMethod("Util", "getAppDataDir",
                            [](const NativeArgs&) { return NativeValue(std::string()); });
    EXPECT_EQ(VXHostManager::GetVXPluginsDataFolderPath(), (saveFolder() / "quellmoten").string());
}

TEST_F(DeviceInfoTest, TheIosBridgeAnswersThePersistentPath) {
    // Before Initialize there is no iOS bridge to ask, and the result is an empty string.
    EXPECT_EQ(IOSNativeManager::_GetPersistentDataPath(), "");
    VXIOSNativeManager::Initialize();
    EXPECT_EQ(IOSNativeManager::_GetPersistentDataPath(), saveFolder().string());
}

} // namespace
