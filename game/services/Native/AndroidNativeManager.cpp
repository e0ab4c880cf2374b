/*
 * Static entry points for calling native classes by name. They forward to the bridge given to
 * SetInstance and catch what it throws, so a failure ends in a console message and a default
 * result. The typed calls from the header go through CallTyped, whose variant the template then
 * unpacks. Plugin class names come from settings that are shared between threads under a mutex.
 */
#include "services/Native/AndroidNativeManager.h"

#include <exception>
#include <mutex>

#include "engine/Log.h"
#include "services/DeviceInfo/DeviceInfoManager.h"

AndroidNativeManager* AndroidNativeManager::_instance = nullptr;

namespace {

std::mutex settingsMutex;
// Built on first use, so it is ready even for code that runs during static initialization. Hold
// settingsMutex for as long as the returned reference is used.
AndroidNativeSettings& storedSettings() {
    static AndroidNativeSettings settings;
    return settings;
}

void consoleError(const std::string& where, const std::string& what) {
    engine::Log::error("AndroidNativeManager->>" + where + "->>Exception: " + what);
}

const char* kNoBridge = "no native bridge is installed";

} // namespace

// Hands out a copy made under the lock, so the caller's settings stay unchanged while another
// thread calls Set.
AndroidNativeSettings AndroidNativeSettings::Get() {
    std::lock_guard lock(settingsMutex);
    return storedSettings();
}

void AndroidNativeSettings::Set(AndroidNativeSettings settings) {
    std::lock_guard lock(settingsMutex);
    storedSettings() = std::move(settings);
}

std::string AndroidNativeSettings::PluginClass(const std::string& simpleName) {
    const std::string package = Get().pluginPackage;
    return package.empty() ? simpleName : package + "." + simpleName;
}

// Only the raw pointer is kept, so the owner must pass null here before it destroys the bridge.
void AndroidNativeManager::SetInstance(AndroidNativeManager* instance) {
    _instance = instance;
}

void AndroidNativeManager::CallStatic(const std::string& className, const std::string& methodName,
                                      const AndroidParams& parameters) {
    // Only this untyped call leaves early in the editor; CallTyped and the static field lookup
    // still go to the bridge.
    if (DeviceInfoManager::IsEditor()) return;
    try {
        // Thrown inside the try so that a missing bridge is logged in the same way as a failed
        // call.
        if (!_instance) throw std::runtime_error(kNoBridge);
        _instance->CallStaticMethod(className, methodName, parameters);
    } catch (const std::exception& e) {
        consoleError("CallStatic", className + "." + methodName + ": " + e.what());
    } catch (...) {
        consoleError("CallStatic", className + "." + methodName + ": unknown");
    }
}

platform::NativeValue AndroidNativeManager::CallTyped(const std::string& className,
                                                      const std::string& methodName,
                                                      const AndroidParams& parameters, ResultKind kind) {
    try {
        if (!_instance) throw std::runtime_error(kNoBridge);
        return _instance->CallStaticMethod(className, methodName, parameters, kind);
    } catch (const std::exception& e) {
        consoleError("CallStatic", className + "." + methodName + ": " + e.what());
    } catch (...) {
        consoleError("CallStatic", className + "." + methodName + ": unknown");
    }
    // The empty value matches no alternative the template looks for, which is how a failure
    // becomes false, 0 or nullopt.
    return {};
}

std::optional<AndroidJavaObject>
AndroidNativeManager::GetAndroidJavaObject_Static(const std::string& className,
                                                  const std::string& variableName) {
    try {
        if (!_instance) throw std::runtime_error(kNoBridge);
        return _instance->GetAndroidJavaObjectStatic(className, variableName);
    } catch (const std::exception& e) {
        consoleError("GetAndroidJavaObject_Static", className + "." + variableName + ": " + e.what());
    } catch (...) {
        consoleError("GetAndroidJavaObject_Static", className + "." + variableName + ": unknown");
    }
    return std::nullopt;
}

std::optional<AndroidJavaObject> AndroidNativeManager::GetContextForAndroid() {
    return GetAndroidJavaObject_Static(AndroidNativeSettings::Get().playerClass, "currentActivity");
}

platform::NativeValue AndroidNativeManager::ActivityArg() {
    if (auto activity = GetContextForAndroid()) return *activity;
    // An empty value still fills its place in the argument list, so the native method gets the
    // same number of arguments.
    return {};
}

void AndroidNativeManager::SetNativeLogs(bool enabled) {
    // CallStatic already keeps every failure to the console.
    CallStatic(AndroidNativeSettings::PluginClass("Util"), "setDebugFlag", {enabled});
}

// Calls the bridge directly instead of through CallStatic, so a failure is logged as a warning and
// not as an error. An answer that is not text gives an empty string.
std::string AndroidNativeManager::GetAppDataDir() {
    const std::string utilClass = AndroidNativeSettings::PluginClass("Util");
    try {
        if (!_instance) throw std::runtime_error(kNoBridge);
        const platform::NativeValue v =
            _instance->CallStaticMethod(utilClass, "getAppDataDir", {ActivityArg()}, ResultKind::Text);
        if (const std::string* s = std::get_if<std::string>(&v)) return *s;
        return {};
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("This Exception is not harmfull, Please Ignore ") + e.what());
    } catch (...) {
        engine::Log::warning("This Exception is not harmfull, Please Ignore");
    }
    return {};
}

std::string AndroidNativeManager::GetExternalStoragePath() {
    return CallStatic<std::optional<std::string>>(AndroidNativeSettings::PluginClass("Util"),
                                                  "getExternalStoragePath", {ActivityArg()})
        .value_or(std::string());
}
