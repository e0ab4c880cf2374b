#pragma once
// The plugin host's base: the class-wide pause event the service parts follow, and the forwarding
// operations through which every subsystem reads configuration files and game variables.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "services/EventList.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/Utils/VXEncoding.h"

class PluginsManager : public engine::Component {
public:
    static constexpr const char* NAME_VX_PLUGINS_MANAGER = "VXPluginManager";
    static constexpr const char* CLASS_NAME = "PluginsManager";

    // True when the application pauses or quits, false when it resumes.
    static EventList<bool> OnApplicationPaused;

    static std::optional<std::string> GetFileData(const std::string& fileName) { return GetFileData(fileName, false); }
    static std::optional<std::string> GetFileData(const std::string& fileName, bool isLocalFileEncrypted);
    static std::optional<Bytes> GetFileData_Bytes(const std::string& fileName, bool isLocalFileEncrypted);
    // Nothing before the remote configuration has loaded.
    static std::optional<std::string> GetVariableValue(const std::string& variableName);
    template <class T> static T GetVariableValue(const std::string& variableName, T defaultValue) {
        return VXPlugins::GameBalancing::GameBalancingPlugin::GetVariableValue<T>(variableName, defaultValue);
    }

    static bool IsApplicationQuit() { return isApplicationQuit; }

    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    static bool isApplicationQuit;
};
