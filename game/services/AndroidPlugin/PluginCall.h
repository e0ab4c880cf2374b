#pragma once
// Calls into the maker's Android plugin classes by their simple names, through the native call
// bridge. On the desktop the plugin's stand-in is installed on first use.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Runtime.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/Native/AndroidNativeManager.h"

namespace PluginCall {

inline void EnsurePlugin() {
    if (engine::Runtime::currentOrNull()) DesktopAndroidPlugin::Install();
}

inline std::string ClassName(const char* simpleName) {
    EnsurePlugin();
    return AndroidNativeSettings::PluginClass(simpleName);
}

// The current activity, as every plugin call passes it first.
inline platform::NativeValue Activity() {
    EnsurePlugin();
    return AndroidNativeManager::ActivityArg();
}

inline void Void(const char* simpleName, const char* method, AndroidParams params) {
    AndroidNativeManager::CallStatic(ClassName(simpleName), method, params);
}
inline bool Bool(const char* simpleName, const char* method, AndroidParams params) {
    return AndroidNativeManager::CallStatic<bool>(ClassName(simpleName), method, params);
}
inline std::optional<std::string> Text(const char* simpleName, const char* method, AndroidParams params) {
    return AndroidNativeManager::CallStatic<std::optional<std::string>>(ClassName(simpleName), method, params);
}

} // namespace PluginCall
