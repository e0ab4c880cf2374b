#pragma once
// The call bridge to the maker's Android plugin classes: static methods and static fields of native
// classes, by name. No failure of a native call reaches the caller: it is logged to the engine
// console and turns into false, 0, empty text or nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/NativeBridge.h"

using AndroidJavaObject = platform::NativeObject;
using AndroidParams = platform::NativeArgs;

// Where the native classes live. Empty package: classes are addressed by their simple names, as the
// desktop bridge answers them.
struct AndroidNativeSettings {
    std::string pluginPackage;
    // The engine's Android player class, whose static field "currentActivity" is the activity.
    std::string playerClass = "engine.RunnerPlayer";

    static AndroidNativeSettings Get();
    static void Set(AndroidNativeSettings settings);
    // The plugin class as the bridge is asked for it ("DeviceUtility" -> "<package>.DeviceUtility").
    static std::string PluginClass(const std::string& simpleName);
};

class AndroidNativeManager {
public:
    // What the typed call is asked to give back.
    enum class ResultKind { Flag, Int32, Text, Object };

    virtual ~AndroidNativeManager() = default;
    AndroidNativeManager() = default;
    AndroidNativeManager(const AndroidNativeManager&) = delete;
    AndroidNativeManager& operator=(const AndroidNativeManager&) = delete;

    virtual void CallStaticMethod(const std::string& className, const std::string& methodName,
                                  const AndroidParams& parameters) = 0;
    // Flag and number results that fail may throw; the static wrapper turns that into false or 0.
    virtual platform::NativeValue CallStaticMethod(const std::string& className,
                                                   const std::string& methodName,
                                                   const AndroidParams& parameters, ResultKind kind) = 0;
    virtual std::optional<AndroidJavaObject> GetAndroidJavaObjectStatic(const std::string& className,
                                                                        const std::string& variableName) = 0;

    // The installed bridge is not owned here (its creator keeps it for the run).
    static void SetInstance(AndroidNativeManager* instance);
    static AndroidNativeManager* GetInstance() { return _instance; }

    static void CallStatic(const std::string& className, const std::string& methodName,
                           const AndroidParams& parameters);
    // T is bool, int32_t, std::optional<std::string> or std::optional<AndroidJavaObject>.
    template <class T>
    static T CallStatic(const std::string& className, const std::string& methodName,
                        const AndroidParams& parameters);
    static std::optional<AndroidJavaObject> GetAndroidJavaObject_Static(const std::string& className,
                                                                        const std::string& variableName);

    static std::optional<AndroidJavaObject> GetContextForAndroid();
    static void SetNativeLogs(bool enabled);
    static std::string GetAppDataDir();
    static std::string GetExternalStoragePath();

    // The activity as a call argument (nothing when there is none).
    static platform::NativeValue ActivityArg();

private:
    static platform::NativeValue CallTyped(const std::string& className, const std::string& methodName,
                                           const AndroidParams& parameters, ResultKind kind);
    static AndroidNativeManager* _instance;
};

template <class T>
T AndroidNativeManager::CallStatic(const std::string& className, const std::string& methodName,
                                   const AndroidParams& parameters) {
    if constexpr (std::is_same_v<T, bool>) {
        const platform::NativeValue v = CallTyped(className, methodName, parameters, ResultKind::Flag);
        const bool* b = std::get_if<bool>(&v);
        return b ? *b : false;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        const platform::NativeValue v = CallTyped(className, methodName, parameters, ResultKind::Int32);
        const int32_t* i = std::get_if<int32_t>(&v);
        return i ? *i : 0;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        const platform::NativeValue v = CallTyped(className, methodName, parameters, ResultKind::Text);
        const std::string* s = std::get_if<std::string>(&v);
        return s ? std::optional<std::string>(*s) : std::nullopt;
    } else {
        static_assert(std::is_same_v<T, std::optional<AndroidJavaObject>>,
                      "native calls give a flag, a 32-bit number, a text or an object");
        const platform::NativeValue v = CallTyped(className, methodName, parameters, ResultKind::Object);
        const AndroidJavaObject* o = std::get_if<AndroidJavaObject>(&v);
        return o ? std::optional<AndroidJavaObject>(*o) : std::nullopt;
    }
}
