/*
 * Answers the native device and folder calls on the desktop from plain settings fields. The
 * constructor registers the handlers on the runtime's bridge under the plugin class names from
 * AndroidNativeSettings, so callers such as DeviceInfoAndroid need no desktop branch. Version,
 * bundle identifier and folders fall back to the application's own values while their fields are
 * empty.
 */
#include "services/DeviceInfo/DesktopDeviceUtility.h"

#include "engine/Resources.h"

#include "engine/Application.h"
#include "platform/Services.h"
#include "services/Native/AndroidNativeManager.h"

using platform::NativeArgs;
using platform::NativeValue;

namespace {

void answer(platform::NativeBridge& bridge, const std::string& className, const char* method,
            platform::NativeBridge::MethodHandler handler) {
    if (!bridge.hasMethod(className, method)) bridge.registerMethod(className, method, std::move(handler));
}

} // namespace

DesktopDeviceUtility& DesktopDeviceUtility::Install() {
    return engine::Runtime::current().module<DesktopDeviceUtility>();
}

DesktopDeviceUtility::DesktopDeviceUtility(engine::Runtime& runtime) {
    // The handlers registered below capture this, so the bridge must not call them once this
    // module is gone.
    platform::NativeBridge& bridge = runtime.module<platform::Services>().bridge();
    const std::string device = AndroidNativeSettings::PluginClass("DeviceUtility");
    const std::string util = AndroidNativeSettings::PluginClass("Util");
    // The handlers read the fields when called, so a test or the app may change them at any time.
    answer(bridge, device, "getAndroidId", [this](const NativeArgs&) { return NativeValue(androidId); });
    answer(bridge, device, "getVendorId", [this](const NativeArgs&) { return NativeValue(vendorId); });
    answer(bridge, device, "getBuildVersion", [this](const NativeArgs&) {
        return NativeValue(buildVersion.empty() ? engine::Application::version() : buildVersion);
    });
    answer(bridge, device, "getBundleIdentifier", [this](const NativeArgs&) {
        return NativeValue(bundleIdentifier.empty() ? engine::Application::identifier() : bundleIdentifier);
    });
    answer(bridge, device, "getAdvertiserId",
           [this](const NativeArgs&) { return NativeValue(advertiserId); });
    answer(bridge, device, "getDeviceAPILevel", [this](const NativeArgs&) { return NativeValue(apiLevel); });
    answer(bridge, util, "getAppDataDir", [this](const NativeArgs&) {
        return NativeValue(appDataDir.empty() ? engine::Application::persistentDataPath() : appDataDir);
    });
    // With the field empty and a persistent path of /data this gives /data/external. The file
    // reader below repeats the same rule, so the two must change together.
    answer(bridge, util, "getExternalStoragePath", [this](const NativeArgs&) {
        return NativeValue(externalStoragePath.empty()
                               ? engine::Application::persistentDataPath() + "/external"
                               : externalStoragePath);
    });
    // Accepted without effect, so that the call finds a handler.
    answer(bridge, util, "setDebugFlag", [](const NativeArgs&) { return NativeValue(); });
    answer(bridge, util, "readFileFromExternalStorage", [this](const NativeArgs& args) {
        // (activity, file name): a plain name inside the external folder; anything else reads nothing.
        const std::string* name = args.size() > 1 ? std::get_if<std::string>(&args[1]) : nullptr;
        // Two dots are refused anywhere, even in "a..b.txt", and so is a leading slash;
        // "saves/a.txt" passes.
        if (!name || name->empty() || name->find("..") != std::string::npos || name->front() == '/')
            return NativeValue();
        const std::string folder = externalStoragePath.empty()
                                       ? engine::Application::persistentDataPath() + "/external"
                                       : externalStoragePath;
        auto text = engine::readFile(folder + "/" + *name);
        // A file that cannot be read gives the same empty value as a refused name.
        return text ? NativeValue(*text) : NativeValue();
    });
}
