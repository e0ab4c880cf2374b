#pragma once
// The remote configuration's worker: builds the game-variable request, handles the encrypted reply,
// chooses between the server document, the cached copy and the shipped copy, keeps the document's
// version and cohort, and serves variables and configuration files.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Routine.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/GameVariables/JsonSchema.h"

namespace VXPlugins::GameVariables {

class GameVariableAPI {
public:
    using JsonObject = nlohmann::ordered_json;

    // Per-launch state (each Runtime is one launch of the app).
    struct State {
        std::string fileLocalUpdatedData;
        std::string pathDefaultData;
        std::shared_ptr<JsonSchema> jsonSchema;
        std::optional<JsonObject> localJsonData;
        std::optional<JsonObject> defaultLocalJsonData;
        std::map<std::string, std::shared_ptr<CDNFileInfo>> cdnFilesInfoFromLocalDefaultData;
        // Build settings: the game-variable request's time-out, and the one chosen for file downloads
        // (the platform's default would wait without end on a server that never answers).
        int requestTimeOutInSec = 10;
        int fileDownloadTimeOutInSec = 60;
    };
    static State& state();

    static void Initialize(std::string gameId, std::string url, bool shouldDownloadNewsFeedImages,
                           std::function<void()> callback, bool isNewsFeedsEnabled);
    static engine::Routine GetJSONFromServer(std::string gameId, std::string url,
                                             std::function<void(std::optional<JsonObject>)> callback,
                                             int timeOutInSec, bool isNewsFeedsEnabled);
    static std::string GetDataToSendToServer(const std::string& gameId, bool isNewsFeedsEnabled);
    // The reply step: the body decrypted, logged, parsed and checked for "status".
    static std::optional<JsonObject> HandleServerReply(const std::optional<Bytes>& body);

    static std::shared_ptr<JsonSchema> ParseJSONData(const JsonObject& jsonData, bool isServerData);
    static std::optional<FileList> ParseFilesDataFromJSON(const JsonObject& jsonData);
    static std::optional<std::vector<JsonObject>> ParseNewsFeedsFromJSON(const JsonObject& jsonData);
    static std::vector<JsonObject> GetSortedNewsFeedList(const std::map<int, JsonObject>& newsFeedDict);

    static std::optional<JsonObject> GetLocalJsonData();
    static std::optional<JsonObject> GetLocalUpdatedData();
    static std::optional<JsonObject> GetLocalDefaultData();
    static void UpdateLocalUpdatedJson(const JsonObject& jsonObject);

    static float GetLocalGameVariablesVersion();
    static void UpdateLocalGameVariablesVersion(float version);
    static int GetLocalCohortId();
    static void UpdateLocalCohortId(int cohortId);

    static std::optional<std::string> GetVariableValue(const std::string& variableName);
    static void SetDefaultDataPath();

    // Configuration files.
    static void InitializeMD5ForFile();
    static bool IsMD5SameAsDefaultBuildData(const CDNFileInfo& currentCDNFile);
    static void DownloadNonRequiredFiles();
    static std::optional<FileList> GetAllFilesInfo();
    static std::optional<FileList> GetAllRequiredFilesInfo();
    static std::optional<std::string> GetFileData(const std::string& fileName, bool isLocalFileEncrypted);
    static std::optional<Bytes> GetFileData_Bytes(const std::string& fileName, bool isLocalFileEncrypted);

    // The document's news items with their pictures in place (downloaded one at a time).
    static void GetNewsFeedList(GameBalancing::GameBalancingPlugin::OnNewsFeedDownload onNewsFeedDownloadCallback,
                                bool shouldLoadImagesInMemory);
    static engine::Routine PrepareNewsFeedList(GameBalancing::GameBalancingPlugin::OnNewsFeedDownload callback,
                                               bool shouldLoadImagesInMemory);
    static void DestroyNewsFeedListImages();

    static constexpr const char* CacheFileName = "/GameVariable_JSON.bin";
};

} // namespace VXPlugins::GameVariables
