#pragma once
// The bridge to the maker's native library "vxplugins": hands it the project configuration and the
// blocked-devices list, the logger state, pause, resume and quit, the player id, the analytics start
// and every maker analytics event. Lives on its own persistent object "VXPluginsCPPManager".
#include <optional>
#include <string>

#include "engine/Component.h"

class VXPluginsCPPManager : public engine::Component {
public:
    static constexpr const char* CLASS_NAME = "VXPluginsCPPManager";
    static constexpr const char* OBJECT_NAME = "VXPluginsCPPManager";
    static constexpr const char* dllImportValue = "vxplugins";
    static constexpr const char* PB_USER_ID_KEY = "VX_PLUGINS_PB_USER_ID_FOR_VXA";
    static constexpr const char* VXA_CONFIG_VARIABLE = "VX_PLUGINS_VXA_CONFIG_DATA";
    static constexpr const char* BLOCKED_DEVICES_FILE = "blocked_ios_devices.json";
    static constexpr const char* CUSTOM_HEADERS_KEY = "customHeadersForAlibaba";

    // Null until the bridge wakes, and again once it is destroyed.
    static VXPluginsCPPManager* Instance();

    static void Initialize();
    static void InitializeVXAnalytics();
    static void SendVXAEvent(const std::string& eventName, const std::string& subEventName,
                             const std::string& currencyName, const std::string& currencyValue,
                             const std::string& accountBalance);
    static void SetPBUserId(const std::string& pbUserId);
    static void SetDebugFlag(bool value);
    static void SetContextForJavaPlugin();
    static void SetSavedPBUserIdToNative();
    static void SetCustomHeadersForVXA();
    // The project configuration asset's name, and its path among the resources.
    static std::string GetFileName();
    static std::string GetGameConfigFilePath();

    void awake() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

private:
    // The asset's text; nothing when there is no asset.
    static std::optional<std::string> ReadGameConfig();
};
