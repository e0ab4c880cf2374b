/*
 * Forwards the game's configuration calls to GameVariableAPI and works out download progress from
 * the schema held there. The notification lists and the required-files flag sit in one module of
 * the current Runtime, and the download routine in CDNFileInfo fires and updates them through the
 * accessors here. Initialize has a fixed order: language first, then the load, then the stored
 * build version. Log puts the common prefix on messages from this class and from the GameVariables
 * code.
 */
#include "services/GameBalancing/GameBalancingPlugin.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXFormat.h"

namespace VXPlugins::GameBalancing {

using GameVariables::GameVariableAPI;

namespace {
// The facade's class-wide state belongs to the running launch, so every Runtime starts fresh.
struct BalancingState : engine::RuntimeModule {
    explicit BalancingState(engine::Runtime&) {}
    EventList<> onInitializeComplete;
    EventList<> onAllRequiredFilesDownloadComplete;
    EventList<const std::string&> onFileDownloadComplete;
    bool isAllRequiredFilesDownload = false;
};
BalancingState& balancing() { return engine::Runtime::current().module<BalancingState>(); }
} // namespace

EventList<>& GameBalancingPlugin::OnGameBalancingInitializeComplete() { return balancing().onInitializeComplete; }
EventList<>& GameBalancingPlugin::OnAllRequiredFilesDownloadComplete() {
    return balancing().onAllRequiredFilesDownloadComplete;
}
EventList<const std::string&>& GameBalancingPlugin::OnFileDownloadComplete() {
    return balancing().onFileDownloadComplete;
}
bool& GameBalancingPlugin::isAllRequiredFilesDownload() { return balancing().isAllRequiredFilesDownload; }

void GameBalancingPlugin::Initialize(const std::string& language, bool shouldDownloadNewsFeedImages,
                                     std::function<void()> callback, bool isNewsFeedsEnabled) {
    // Has to come before the load, because the request's query string reads the language back from
    // DeviceInfoManager.
    DeviceInfoManager::SetLanguage(language);
    std::string gameId;
    std::string url;
    // Without a project manager both texts stay empty and the load still runs, so the callback is
    // still reached.
    if (ProjectManager* project = ProjectManager::GetInstance()) {
        gameId = project->GameId().value_or("");
        url = project->gameVariableApiUrl;
    }
    // Subscribers hear of the completion before the caller's own callback does. This also happens
    // when GameVariableAPI::Initialize returns early because files are still outstanding.
    auto completion = [callback = std::move(callback)] {
        OnGameBalancingInitializeComplete().Invoke();
        if (callback) callback();
    };
    GameVariableAPI::Initialize(gameId, url, shouldDownloadNewsFeedImages, std::move(completion), isNewsFeedsEnabled);
    // After the md5 reset above has read the old value, before any reply.
    VXPlayerPref::SetString(BuildVersionKey, DeviceInfoManager::GetBuildVersion().value_or(""));
}

// With nothing stored yet the build counts as changed unless the version reads "-1". Stored "41"
// and current "42" gives true, no key and "42" gives true, no key and "-1" gives false.
bool GameBalancingPlugin::IsBuildVersionChanged() {
    const std::string current = DeviceInfoManager::GetBuildVersion().value_or("");
    if (VXPlayerPref::HasKey(BuildVersionKey)) return current != VXPlayerPref::GetString(BuildVersionKey, "");
    return current != "-1";
}

std::optional<std::string> GameBalancingPlugin::GetVariableValue(const std::string& variableName) {
    return GameVariableAPI::GetVariableValue(variableName);
}

// No document, a document without a file list and an empty list all give true.
// GameVariableAPI::Initialize relies on this to let a first call through.
bool GameBalancingPlugin::IsAllFilesDownloaded() {
    const auto schema = GameVariableAPI::state().jsonSchema;
    if (!schema || !schema->files) {
        Log("IsAllFilesDownloaded->>Returning True");
        return true;
    }
    const bool all = std::all_of(schema->files->begin(), schema->files->end(),
                                 [](const auto& file) { return file->isFileDownloaded; });
    Log("IsAllFilesDownloaded->>Returning Result: {0}", {VXFormat::ToText(all)});
    return all;
}

bool GameBalancingPlugin::IsAllRequiredFilesDownloadComplete() {
    const auto schema = GameVariableAPI::state().jsonSchema;
    if (!schema) {
        Log("IsAllRequiredFilesDownloaded->>Returning True");
        return true;
    }
    // The loop goes on after the first miss so that the debug log shows the state of each required
    // file. An empty list leaves the result true.
    bool all = true;
    for (const auto& file : schema->requiredFiles) {
        if (Debug::DebugLogEnabled())
            Log("IsAllRequiredFilesDownloadComplete->>FileName: {0}, isRequiredOnLaunch: {1}, isFileDownloaded: {2}",
                {file->name(), VXFormat::ToText(file->isRequiredOnLaunch), VXFormat::ToText(file->isFileDownloaded)});
        all = all && file->isFileDownloaded;
    }
    Log("IsAllRequiredFilesDownloaded->>Returning: {0}", {VXFormat::ToText(all)});
    return all;
}

std::optional<std::string> GameBalancingPlugin::GetFileData(const std::string& fileName, bool isLocalFileEncrypted) {
    return GameVariableAPI::GetFileData(fileName, isLocalFileEncrypted);
}

std::optional<std::string> GameBalancingPlugin::GetDefaultFileData(const std::string& fileName,
                                                                   bool isLocalFileEncrypted) {
    // Goes straight to the shipped file, so a downloaded copy of the same name is ignored.
    return GameVariables::JsonSchema::GetLocalFileData(fileName, isLocalFileEncrypted);
}

void GameBalancingPlugin::DownloadNonRequiredFiles() { GameVariableAPI::DownloadNonRequiredFiles(); }

void GameBalancingPlugin::Log(const std::string& msg, const std::vector<std::string>& param) {
    if (!Debug::DebugLogEnabled()) return;
    // Without parameters the text skips the formatter, so braces inside an exception message are
    // logged as they are.
    if (param.empty()) {
        Debug::Log("GameBalancing->" + msg);
        return;
    }
    std::string error;
    if (auto text = VXFormat::Format(msg, param, &error))
        Debug::Log("GameBalancing->" + *text);
    else
        Debug::Log("GameBalancing->Exception: " + error);
}

} // namespace VXPlugins::GameBalancing
