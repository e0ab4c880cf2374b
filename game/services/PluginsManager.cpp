/*
 * Holds the class-wide state of the plugin host and the calls other subsystems make through it.
 * BaseAwake publishes the host in _instance, sets the data path, loads the project record,
 * resolves the game id from it and then compares build versions, so each of these steps depends on
 * the ones before it. File, variable and news requests pass straight on to GameVariableAPI and
 * need no host. Events from the engine and from native code are relayed to static event lists.
 * onDestroy withdraws the host, while values such as gameId stay for the next one.
 */
#include "services/PluginsManager.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/BGImage/PluginsCloudPref.h"
#include "services/Country/VXCountryUtil.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/InboxSystem/Inbox.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Native/AndroidNativeManager.h"
#include "services/Permissions/AndroidUtil.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/ServerTime/VXTimer.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXFormat.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/VXHostManager.h"

namespace fs = std::filesystem;

EventList<bool> PluginsManager::OnApplicationPaused;
EventList<const std::string&> PluginsManager::onGPGSUserInfoFetched;
EventList<> PluginsManager::onBuildVersionChanged;
EventList<const std::string&> PluginsManager::onDeepLinkActivated;
engine::Handle<PluginsManager> PluginsManager::_instance;
bool PluginsManager::hasInitilized = false;
std::string PluginsManager::gameId;
std::vector<WWWInfo> PluginsManager::wwwToDestroyList;
bool PluginsManager::isBuildVersionChanged = false;
ProjectManager* PluginsManager::projectManager = nullptr;
// Cleared by BaseAwake and set at the end of onApplicationQuit, so it describes the current run of
// the host rather than the whole process.
bool PluginsManager::isApplicationQuit = false;

namespace {
constexpr const char* kNoHost = "Please add Morvanta Games Plugin Manager from MorvantaGames Menu option";

// When the formatting yields nothing, the bare path is logged, so a failed deletion still leaves a
// trace.
void logDeleteProblem(const std::string& path, const std::string& error) {
    const std::vector<std::string> args{path, error};
    Debug::Log(VXFormat::Format("Problem in Deleting Directory:{0}, Error:{1}", args).value_or(path));
}

void copyTree(const std::string& from, const std::string& to) {
    Util::CopyDirectory(from, to, true, "", std::span<const std::string>());
}
} // namespace

PluginsManager::PluginsManager() {
    // Both handlers capture nothing and work through static members, so neither holds a pointer to
    // this host.
    RegisterOperation("OnAndroidNativeDialogClicked", [](const std::string& data) {
        Debug::Log("OnAndroidNativeDialogClicked->>data: " + data);
        AndroidUtil::InvokeNativeDialogCallback(AndroidUtil::ParseStringToDialogButton(data));
    });
    RegisterOperation("OnGPGSUserInfoFetched", [](const std::string& data) {
        if (onGPGSUserInfoFetched.HasSubscribers()) onGPGSUserInfoFetched.Invoke(data);
    });
}

engine::GameObject* PluginsManager::GetVXPluginManager() {
    if (PluginsManager* host = _instance.get()) return &host->gameObject();
    engine::Log::error(kNoHost);
    return nullptr;
}

PluginsManager* PluginsManager::GetManagerScript() {
    if (PluginsManager* host = _instance.get()) return host;
    engine::Log::error(kNoHost);
    return nullptr;
}

std::optional<std::string> PluginsManager::GetFileData(const std::string& fileName, bool isLocalFileEncrypted) {
    return VXPlugins::GameVariables::GameVariableAPI::GetFileData(fileName, isLocalFileEncrypted);
}

std::optional<Bytes> PluginsManager::GetFileData_Bytes(const std::string& fileName, bool isLocalFileEncrypted) {
    return VXPlugins::GameVariables::GameVariableAPI::GetFileData_Bytes(fileName, isLocalFileEncrypted);
}

std::optional<std::string> PluginsManager::GetVariableValue(const std::string& variableName) {
    return VXPlugins::GameVariables::GameVariableAPI::GetVariableValue(variableName);
}

void PluginsManager::GetNewsFeedList(VXPlugins::GameBalancing::GameBalancingPlugin::OnNewsFeedDownload callBack,
                                     bool shouldLoadImagesInMemory) {
    VXPlugins::GameVariables::GameVariableAPI::GetNewsFeedList(std::move(callBack), shouldLoadImagesInMemory);
}

void PluginsManager::DestroyNewsFeedListImages() {
    VXPlugins::GameVariables::GameVariableAPI::DestroyNewsFeedListImages();
}

void PluginsManager::DestroyRewardListImages() { VXPlugins::InboxSystem::Inbox::DestroyRewardListImages(); }

std::string PluginsManager::GetVXPluginsDataFolderPath() { return VXHostManager::GetVXPluginsDataFolderPath(); }

// The result ends in a slash, so a file name can be appended directly. The folder is not created
// here.
std::string PluginsManager::GetFolderPathForDatabase() { return GetVXPluginsDataFolderPath() + "/VX_Database/"; }

// The entries are disposed before the list is emptied; a second call then finds nothing to do.
void PluginsManager::DestroyWWWObjects() {
    for (WWWInfo& info : wwwToDestroyList) info.Dispose();
    wwwToDestroyList.clear();
}

// Stores the id in the static gameId as well as returning it. With platform None, or before
// projectManager is set, the id found earlier is returned unchanged, which is empty text if there
// was none.
std::string PluginsManager::GetGameId() {
    const Plateform platform = DeviceInfoManager::GetPlatform();
    if (platform == Plateform::None) {
        // A set-up error of the build: logged, and the caller's wake step stops.
        engine::Log::error("Please assign Plateform in VXPluginManager Script");
        return gameId;
    }
    if (projectManager) {
        switch (platform) {
        case Plateform::Android: gameId = projectManager->gameIdAndroid; break;
        case Plateform::IOS: gameId = projectManager->gameIdIOS; break;
        case Plateform::Amazon: gameId = projectManager->gameIdAmazon; break;
        case Plateform::TVOS_IOS: gameId = projectManager->gameIdTVOS; break;
        case Plateform::TIZEN: gameId = projectManager->gameIdTizen; break;
        default: break;
        }
    }
    Debug::Log(": Selected Game ID=" + gameId);
    return gameId;
}

// A first run has no saved version, so "-1" is compared with, say, "1.4": that counts as a change,
// and the event, the save and the wipe all follow. An exception that gets this far is logged and
// reported as no change.
bool PluginsManager::CheckIfBuildVersionChanged() {
    try {
        const std::string current = DeviceInfoManager::GetBuildVersion().value_or("");
        const std::string saved = VXPlayerPref::HasKey(KEY_BUILD_VERSION) ? VXPlayerPref::GetString(KEY_BUILD_VERSION) : "-1";
        Debug::Log("Saved Version: " + saved + ", Current Version: " + current);
        const bool changed = current != saved;
        Debug::Log(std::string("IsBuild Version Changed: ") + (changed ? "True" : "False"));
        if (!changed) return false;
        // Subscribers run before the save and the wipe, so they can still read the old version
        // entry and the old files.
        if (onBuildVersionChanged.HasSubscribers()) onBuildVersionChanged.Invoke();
        VXPlayerPref::SetString(KEY_BUILD_VERSION, current);
        DeleteVXPluginsData();
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(e);
        return false;
    }
}

// Puts the two stored data versions back to their zero values, removes three folders below the
// data folder and clears the cloud preferences. Everything else in the data folder, such as
// VX_Database, is not touched here.
void PluginsManager::DeleteVXPluginsData() {
    VXPlayerPref::SetFloat("local_game_variable_version", 0.0f);
    VXPlayerPref::SetString("VX_PRICING_DATA_VERSION", "0.0.0");
    const std::string base = GetVXPluginsDataFolderPath();
    for (const char* folder : {"CDN_Files", "News_Feeds_Images", "LogFiles"}) {
        const std::string path = base + "/" + folder;
        // The error-code overloads report a failure instead of throwing, so a folder that is
        // missing or cannot be removed is logged and the loop still reaches the next one.
        std::error_code ec;
        if (!fs::is_directory(path, ec)) {
            logDeleteProblem(path, "Could not find a part of the path");
            continue;
        }
        fs::remove_all(path, ec);
        if (ec) logDeleteProblem(path, ec.message());
    }
    PluginsCloudPref::DeleteAll();
}

void PluginsManager::ManageVXPluginsDebugger(const std::string&) {
    Debug::DebugLogEnabled(false);
    // The runtime is tested first, so the build kind is asked for only while a runtime exists;
    // without one this counts as a release build.
    const bool debugBuild = engine::Runtime::currentOrNull() && engine::Application::isDebugBuild();
    // In the editor this is skipped, and the switch-off above is the last setting made here.
    if (!Util::IsEditor()) Debug::DebugLogEnabled(debugBuild);
    AndroidNativeManager::SetNativeLogs(debugBuild);
    Debug::Log(std::string("Vizezazezaza Plugins Logger: ") + (Debug::DebugLogEnabled() ? "True" : "False"));
}

// Without a host this quietly does nothing, unlike GetManagerScript, which logs an error.
void PluginsManager::DisableJNILogs() {
    if (PluginsManager* host = _instance.get()) host->DisableJNILogs_Native();
}

// Runs only on Android, and only when the external marker file contains "vxpluginsdatabackup".
// Empty text means no backup was attempted. A returned path does not prove that anything was
// copied, since each source folder is skipped when it does not exist.
std::string PluginsManager::BackupVXPluginsData() {
    if (DeviceInfoManager::GetPlatform() != Plateform::Android) return {};
    auto marker = Util::ReadFromExternalStorage_Android(FILE_NAME_VX_PLUGINS_CONFIG);
    if (!marker || marker->find("vxpluginsdatabackup") == std::string::npos) return {};
    const std::string backup = AndroidNativeManager::GetExternalStoragePath() + "/VXPluginsBackupData";
    std::error_code ec;
    // The earlier backup goes first, so files since deleted from the source do not linger among
    // the new copies.
    fs::remove_all(backup, ec);
    const fs::path data = GetVXPluginsDataFolderPath();
    if (fs::is_directory(data, ec)) copyTree(data.string(), backup + "/CSharpData/");
    // The native files lie beside the data folder: "/x/Data" leads to "/x/VXPluginsNativeFiles".
    // This relies on the data path having no trailing slash, because parent_path of "/x/Data/" is
    // "/x/Data" itself.
    const fs::path native = data.parent_path() / "VXPluginsNativeFiles";
    if (fs::is_directory(native, ec)) copyTree(native.string(), backup + "/CPPData/");
    return backup;
}

void PluginsManager::InitializeUtilClasses() {
    InstallCertificateCheck();
    VXHostManager::SetPersistentDataPath(engine::Application::persistentDataPath());
    if (!Util::IsEditor()) VXTimer::Instance().Initialize();
}

// Keep the order of these steps. On either early return hasInitilized is not set, yet the host is
// already published and listening for deep links.
bool PluginsManager::BaseAwake() {
    isApplicationQuit = false;
    gameObject().dontDestroyOnLoad();
    _instance = engine::Handle<PluginsManager>(this);
    // The handler captures this host, so onDestroy has to remove it by the token kept here.
    deepLinkToken_ = engine::Application::addDeepLinkHandler([this](const std::string& url) { OnDeepLinkActivated(url); });
    // A link already present is delivered at once, before the project record and game id are
    // loaded, so subscribers cannot count on either.
    if (!engine::Application::absoluteURL().empty()) OnDeepLinkActivated(engine::Application::absoluteURL());
    InstallCertificateCheck();
    VXHostManager::SetPersistentDataPath(engine::Application::persistentDataPath());
    VXHostManager::Initialize(*this);
    VXCountryUtil::Instance().Initialize();
    projectManager = ProjectManager::GetInstance();
    if (!projectManager) {
        engine::Log::error("VXPluginsManager: the project configuration is missing or unreadable; no game id");
        return false;
    }
    if (DeviceInfoManager::GetPlatform() == Plateform::None) {
        // Called only for the set-up error it logs; the returned id is not used.
        GetGameId();
        return false;
    }
    gameId = GetGameId();
    isBuildVersionChanged = CheckIfBuildVersionChanged();
    Debug::Log(std::string("Library Selected Plateform=") + PlateformName(DeviceInfoManager::GetPlatform()));
    hasInitilized = true;
    return true;
}

void PluginsManager::OnDeepLinkActivated(const std::string& url) {
    Debug::Log("onDeepLinkActivated_Internal->>" + url);
    if (onDeepLinkActivated.HasSubscribers()) onDeepLinkActivated.Invoke(url);
}

void PluginsManager::onApplicationPause(bool paused) {
    VXMainThreadHelper::RaisePauseHandling(CLASS_NAME, [paused] { OnApplicationPaused.Invoke(paused); });
}

void PluginsManager::onApplicationQuit() {
    // Subscribers see the quit as a pause, and IsApplicationQuit() is still false while they run.
    OnApplicationPaused.Invoke(true);
    isApplicationQuit = true;
}

void PluginsManager::onDestroy() {
    // A token of -1 means BaseAwake never registered a handler, so there is nothing to remove.
    if (deepLinkToken_ >= 0 && engine::Runtime::currentOrNull()) engine::Application::removeDeepLinkHandler(deepLinkToken_);
    size_t hosts = 0;
    for (const auto& o : engine::Runtime::current().persistentScene().objects())
        if (o->name() == NAME_VX_PLUGINS_MANAGER) ++hosts;
    if (hosts > 1) engine::Log::error("Find Multiple VXPlugins Manager Object");
    // Only the host the handle points to may clear it. If A wakes and then B, the handle holds B;
    // destroying A leaves B published and initialized.
    if (_instance.get() == this) {
        _instance.reset();
        hasInitilized = false;
    }
}
