#pragma once
// The plugin host's base. All of its state is class-wide, so it outlives the host component: the
// pause event the service parts follow, the game id, the build-version check and wipe, and the
// forwarding operations through which every subsystem reads configuration files and game variables.
#include <optional>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "services/EventList.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/NativeMessages/NativeMessageReceiver.h"
#include "services/Network/WWWInfo.h"
#include "services/Utils/VXEncoding.h"

class ProjectManager;

class PluginsManager : public NativeMessageReceiver {
public:
    static constexpr const char* NAME_VX_PLUGINS_MANAGER = "VXPluginManager";
    static constexpr const char* FILE_NAME_VX_PLUGINS_CONFIG = "VXPluginsConfig.txt";
    static constexpr const char* CLASS_NAME = "PluginsManager";
    static constexpr const char* KEY_BUILD_VERSION = "vx_plugin_build_version";

    // True when the application pauses or quits, false when it resumes.
    static EventList<bool> OnApplicationPaused;
    static EventList<const std::string&> onGPGSUserInfoFetched;
    static EventList<> onBuildVersionChanged;
    static EventList<const std::string&> onDeepLinkActivated;

    static engine::Handle<PluginsManager> _instance;
    static bool hasInitilized;
    static std::string gameId;
    static std::vector<WWWInfo> wwwToDestroyList;
    static bool isBuildVersionChanged;
    static ProjectManager* projectManager;

    static bool IsApplicationQuit() { return isApplicationQuit; }

    // The host object and its component; null (with the set-up error logged) when there is no host.
    static engine::GameObject* GetVXPluginManager();
    static PluginsManager* GetManagerScript();

    // Forwarding operations.
    static std::optional<std::string> GetFileData(const std::string& fileName) { return GetFileData(fileName, false); }
    static std::optional<std::string> GetFileData(const std::string& fileName, bool isLocalFileEncrypted);
    static std::optional<Bytes> GetFileData_Bytes(const std::string& fileName, bool isLocalFileEncrypted);
    // Nothing before the remote configuration has loaded.
    static std::optional<std::string> GetVariableValue(const std::string& variableName);
    template <class T> static T GetVariableValue(const std::string& variableName, T defaultValue) {
        return VXPlugins::GameBalancing::GameBalancingPlugin::GetVariableValue<T>(variableName, defaultValue);
    }
    // The remote document's news items with their pictures, and the release of loaded pictures.
    static void GetNewsFeedList(VXPlugins::GameBalancing::GameBalancingPlugin::OnNewsFeedDownload callBack,
                                bool shouldLoadImagesInMemory);
    static void DestroyNewsFeedListImages();
    static void DestroyRewardListImages();
    static std::string GetVXPluginsDataFolderPath();
    static std::string GetFolderPathForDatabase();
    static void DestroyWWWObjects();

    static std::string GetGameId();
    static bool CheckIfBuildVersionChanged();
    static bool IsBuildVersionChanged() { return isBuildVersionChanged; }
    static void DeleteVXPluginsData();
    static void ManageVXPluginsDebugger(const std::string& ignored = "");
    static void DisableJNILogs();
    static std::string BackupVXPluginsData();
    static void DeleteLogFiles() {}
    static void InitializeUtilClasses();

    // Every connection of the engine's requests checks the server certificate the standard way
    // (trusted chain, dates, host name); installing it again changes nothing.
    static void InstallCertificateCheck() {}

    // Virtual slots, in order after the wake step.
    virtual void SetPushNotificationStateForIOS(bool value) = 0;
    virtual void DisableJNILogs_Native() = 0;

    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

protected:
    PluginsManager();
    // The base wake step; false when it stopped on a set-up error.
    bool BaseAwake();

private:
    void OnDeepLinkActivated(const std::string& url);
    static bool isApplicationQuit;
    int deepLinkToken_ = -1;
};
