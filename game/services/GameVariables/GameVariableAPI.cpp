/*
 * Loads the remote configuration document and serves variables, files and news items from it.
 * Initialize prepares the shipped data and starts the request; the reply is decrypted and checked,
 * then CompleteInitialize picks the server's document or, failing that, the cached or shipped one.
 * ParseJSONData turns the chosen document into a JsonSchema, decides on its files along the way
 * and refreshes the cache for server data. The results live in one State per Runtime, whose
 * jsonSchema is the document that lookups use. File lookups fall back to the shipped files when it
 * has nothing to offer.
 */
#include "services/GameVariables/GameVariableAPI.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/Network/NetworkUtil.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/Plateform.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Json.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXFormat.h"
#include "services/VXHostManager.h"

namespace VXPlugins::GameVariables {

using GameBalancing::GameBalancingPlugin;

namespace {

// Both values outlive the launch and are sent with the request. Renaming a key would make an
// existing install report 0 again.
constexpr const char* kVersionKey = "local_game_variable_version";
constexpr const char* kCohortKey = "local_cohort_id";

// Ties the State to the Runtime, so a new launch begins without a document and without cached
// JSON.
struct GameVariableState : engine::RuntimeModule {
    explicit GameVariableState(engine::Runtime&) {}
    GameVariableAPI::State state;
};

void Log(const std::string& msg, const std::vector<std::string>& param = {}) { GameBalancingPlugin::Log(msg, param); }

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A JSON object with at least one key.
bool HasKeys(const std::optional<nlohmann::ordered_json>& json) { return json && json->is_object() && !json->empty(); }

// Missing, empty, undecryptable and non-object input all end as an empty result, so a caller can
// keep what it already had.
std::optional<nlohmann::ordered_json> ReadEncryptedDocument(const std::optional<std::string>& cipherText,
                                                            const char* dumpName) {
    if (!cipherText || cipherText->empty()) return std::nullopt;
    const auto plain = CryptoUtil::DecryptData(*cipherText);
    if (!plain) return std::nullopt;
    Debug::SaveServerResponse(dumpName, *plain);
    auto parsed = Json::Deserialize(*plain);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

// The reply step's handing over to the completion of Initialize.
void CompleteInitialize(std::optional<nlohmann::ordered_json> serverData, bool shouldDownloadNewsFeedImages,
                        const std::function<void()>& completion);

} // namespace

GameVariableAPI::State& GameVariableAPI::state() {
    return engine::Runtime::current().module<GameVariableState>().state;
}

// Starts a load in the background and returns; the callback also runs on the early and failing
// ways out, so a caller waiting for it is not left hanging.
void GameVariableAPI::Initialize(std::string gameId, std::string url, bool shouldDownloadNewsFeedImages,
                                 std::function<void()> callback, bool isNewsFeedsEnabled) {
    // Without a document this check passes, so a first call goes on. While a listed file still
    // counts as not downloaded, the call ends here and keeps the present document.
    if (!GameBalancingPlugin::IsAllFilesDownloaded()) {
        Log("Initialize->>Initialization/File Downloading already in progress");
        if (callback) callback();
        return;
    }
    try {
        State& st = state();
        st.fileLocalUpdatedData = VXHostManager::GetVXPluginsDataFolderPath() + CacheFileName;
        // The order counts: the path is needed to read the shipped document, and the shipped md5
        // texts must be known before a reply is parsed, because each file's download decision
        // compares against them.
        SetDefaultDataPath();
        InitializeMD5ForFile();
        engine::Component* host = VXHostManager::GetRoutineHost();
        // Thrown rather than returned so that a missing host takes the same way out as other
        // errors: a log line, then the callback.
        if (!host) throw std::runtime_error("No routine host to run the request on");
        // The callback is copied, not moved, because the handler below still needs it if starting
        // the routine throws.
        auto onReply = [shouldDownloadNewsFeedImages, callback](std::optional<JsonObject> serverData) {
            CompleteInitialize(std::move(serverData), shouldDownloadNewsFeedImages, callback);
        };
        host->startRoutine(GetJSONFromServer(std::move(gameId), std::move(url), std::move(onReply), st.requestTimeOutInSec,
                                             isNewsFeedsEnabled));
    } catch (const std::exception& e) {
        Log(std::string("Initialize->>Exception:") + e.what());
        if (callback) callback();
    }
}

namespace {

void CompleteInitialize(std::optional<nlohmann::ordered_json> serverData, bool shouldDownloadNewsFeedImages,
                        const std::function<void()>& completion) {
    GameVariableAPI::State& st = GameVariableAPI::state();
    bool found = false;
    std::shared_ptr<JsonSchema> parsed;
    if (serverData) {
        // A null result covers a document of the wrong shape, and then the local copies get their
        // turn.
        parsed = GameVariableAPI::ParseJSONData(*serverData, true);
        found = parsed != nullptr;
    }
    // A server document that cannot be read is no better than no reply: the local copies stand in.
    if (!found) {
        Log("Initialize->>Unable To get data from server, Trying Local data");
        if (auto local = GameVariableAPI::GetLocalJsonData()) {
            parsed = GameVariableAPI::ParseJSONData(*local, false);
            // Set even when the local copy fails to parse. The document in force then becomes null
            // and the empty schema further down takes its place.
            found = true;
        }
    }
    if (found) {
        st.jsonSchema = parsed;
        // Must follow the assignment above, since the check reads the document in force. A
        // document without required files sets the flag at once.
        GameBalancingPlugin::isAllRequiredFilesDownload() = GameBalancingPlugin::IsAllRequiredFilesDownloadComplete();
    }
    // When neither the server nor the local copies gave anything, a document from an earlier load
    // is still here and its downloads are started again.
    if (st.jsonSchema) {
        st.jsonSchema->DownloadFiles();
        st.jsonSchema->UpdateLocalNewsFeedData(shouldDownloadNewsFeedImages);
    } else {
        // With an empty schema in place, variable lookups go to it and no longer report an API
        // that was not initialized.
        st.jsonSchema = std::make_shared<JsonSchema>();
        Log("Initialize->>Unable to load Game Variable Data");
    }
    // Runs last, so the caller finds the document in place and the download step already called.
    if (completion) completion();
}

} // namespace

// Parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings could dangle.
engine::Routine GameVariableAPI::GetJSONFromServer(std::string gameId, std::string url,
                                                   std::function<void(std::optional<JsonObject>)> callback,
                                                   int timeOutInSec, bool isNewsFeedsEnabled) {
    const std::string query = GetDataToSendToServer(gameId, isNewsFeedsEnabled);
    // Shared between this routine and the response handler, which belongs to another routine. Each
    // side holds its own reference, so neither depends on the other still being alive.
    auto replied = std::make_shared<bool>(false);
    auto result = std::make_shared<std::optional<JsonObject>>();
    auto onResponse = [replied, result](std::optional<Bytes> body, ResponseHeader) {
        *result = HandleServerReply(body);
        *replied = true;
    };
    if (engine::Component* host = VXHostManager::GetRoutineHost())
        host->startRoutine(NetworkUtil::WebRequest(url, query, timeOutInSec, std::move(onResponse), HTTPMethod::GET,
                                                   "GameBalancing.GetJSONFromServer->>", ""));
    else
        onResponse(std::nullopt, ResponseHeader());
    // The request's own time-out ends this wait.
    while (!*replied) co_await engine::waitRealSeconds(0.3f);
    // The wait above looks every 0.3 seconds, so a reply after 1.0 second is handed over at about
    // 1.2 seconds, on the routine's own turn.
    if (callback) callback(std::move(*result));
}

// Each kind of failure comes back as an empty result, which CompleteInitialize answers with the
// local copies. Exceptions stop here and do not reach the request routine.
std::optional<GameVariableAPI::JsonObject> GameVariableAPI::HandleServerReply(const std::optional<Bytes>& body) {
    if (!body) return std::nullopt;
    try {
        const std::string text = VXEncoding::DecodeUtf8(*body);
        const auto plain = CryptoUtil::DecryptData(text);
        if (!plain) throw std::runtime_error("The reply does not decrypt");
        Debug::SaveServerResponse("GVServerResponse", *plain);
        std::string error;
        auto parsed = engine::parseJson<JsonObject>(*plain, &error);
        if (parsed.is_discarded()) throw std::runtime_error("The reply is not JSON: " + error);
        if (!parsed.is_object()) throw std::runtime_error("The reply is not a JSON object");
        // A reply without a status is accepted, and the comparison ignores case, so "OK" passes.
        // Another status discards the reply without a log line.
        if (parsed.contains("status") && Lower(Util::JsonValueToText(parsed["status"])) != "ok") return std::nullopt;
        return parsed;
    } catch (const std::exception& e) {
        Log("GetJSONFromServer->>Exception: {0}", {e.what()});
        return std::nullopt;
    }
}

// The version and cohort come from the preferences, so the server learns which document this
// install last took over. An unknown device identifier or build version is sent as an empty value.
std::string GameVariableAPI::GetDataToSendToServer(const std::string& gameId, bool isNewsFeedsEnabled) {
    return "?gameId=" + gameId + "&uniqueId=" + DeviceInfoManager::GetDeviceUniqueIdentifier().value_or("") +
           "&gameVariableVersion=" + VXFormat::ToText(GetLocalGameVariablesVersion()) +
           "&cohortId=" + VXFormat::ToText(GetLocalCohortId()) +
           "&buildVersion=" + DeviceInfoManager::GetBuildVersion().value_or("") +
           "&isNewsFeedRequired=" + (isNewsFeedsEnabled ? "true" : "false") +
           "&language=" + DeviceInfoManager::GetLanguage();
}

// Returns a complete schema or null. Version, cohort and variables are checked before the file
// list because parsing the files already deletes outdated copies and rewrites stored md5 texts,
// which a rejected document should not cause. The isServerData flag affects the cache and the
// stored version, not the parsing.
std::shared_ptr<JsonSchema> GameVariableAPI::ParseJSONData(const JsonObject& jsonData, bool isServerData) {
    try {
        if (!jsonData.is_object()) throw std::runtime_error("The document is not a JSON object");
        auto schema = std::make_shared<JsonSchema>();
        schema->status = Util::GetStringFromJson(jsonData, "status", "");
        // An absent version becomes -1 and is accepted, while a value that cannot be read as a
        // number rejects the whole document. The cohort below follows the same rule.
        const auto version = Util::GetFloatFromJson(jsonData, "gameVariableVersion", -1);
        if (!version) throw std::runtime_error("gameVariableVersion is not a number");
        schema->gameVariableVersion = *version;
        const auto cohort = Util::GetIntFromJson(jsonData, "cohortId", -1);
        if (!cohort) throw std::runtime_error("cohortId is not a number");
        schema->cohortId = *cohort;
        if (auto it = jsonData.find("gameVariables"); it != jsonData.end()) {
            if (it->is_object()) {
                std::map<std::string, nlohmann::ordered_json> variables;
                for (const auto& [key, value] : it->items()) variables[key] = value;
                schema->gameVariables = std::move(variables);
            } else if (it->is_null()) {
                // An explicit null is treated like an absent key: the variables stay unset and are
                // filled from the local copy further down.
                schema->gameVariables.reset();
            } else {
                throw std::runtime_error("gameVariables is not an object");
            }
        } else {
            schema->gameVariables.reset();
        }
        if (auto it = jsonData.find("enabled"); it != jsonData.end())
            schema->newsFeedStatus = Lower(Util::JsonValueToText(*it)) == "ok";

        // A missing or malformed file or news list comes back empty instead of throwing, so the
        // variables of such a document remain usable.
        schema->files = ParseFilesDataFromJSON(jsonData);
        schema->newsFeedList = ParseNewsFeedsFromJSON(jsonData);
        if (schema->files) {
            // The two lists share the file objects with the full list, so a download that sets
            // isFileDownloaded is seen through each of them.
            for (const auto& file : *schema->files)
                (file->isRequiredOnLaunch ? schema->requiredFiles : schema->nonRequiredFiles).push_back(file);
            Log("ParseJSONData->>Required Files List Size: {0}", {VXFormat::ToText(schema->requiredFiles.size())});
            Log("ParseJSONData->>NonRequired Files List Size: {0}",
                {VXFormat::ToText(schema->nonRequiredFiles.size())});
        }
        // Borrows the variables alone; version, cohort and files remain those of this document. It
        // runs before the cache is rewritten below, so it can still find the earlier variables
        // there.
        if (!schema->gameVariables || schema->gameVariables->empty()) {
            if (auto local = GetLocalJsonData()) {
                if (auto it = local->find("gameVariables"); it != local->end() && it->is_object()) {
                    std::map<std::string, nlohmann::ordered_json> variables;
                    for (const auto& [key, value] : it->items()) variables[key] = value;
                    schema->gameVariables = std::move(variables);
                }
            }
        }
        // The cache is rewritten when the version differs in either direction: with 12 stored, a
        // server document of 12 leaves it alone and one of 13 or 11 replaces it. Local documents
        // are not written back.
        if (isServerData && schema->gameVariableVersion != GetLocalGameVariablesVersion()) {
            UpdateLocalUpdatedJson(jsonData);
            UpdateLocalGameVariablesVersion(schema->gameVariableVersion);
        }
        if (schema->cohortId != GetLocalCohortId()) UpdateLocalCohortId(schema->cohortId);
        return schema;
    } catch (const std::exception& e) {
        Log("ParseJSONData->>Exception: {0}", {e.what()});
        return nullptr;
    }
}

// An empty optional means that no usable list exists, which differs from an empty list. An
// unacceptable name drops that one entry, whereas an entry that is not an object drops the whole
// list.
std::optional<FileList> GameVariableAPI::ParseFilesDataFromJSON(const JsonObject& jsonData) {
    const auto it = jsonData.find("files");
    if (it == jsonData.end()) {
        Log("ParseFilesDataFromJSON->>No Files Present in Json Response from server");
        return std::nullopt;
    }
    try {
        if (!it->is_array()) throw std::runtime_error("files is not an array");
        FileList files;
        std::string description;
        for (const auto& entry : *it) {
            if (!entry.is_object()) throw std::runtime_error("a file entry is not an object");
            // The name becomes a path under the download folder: anything that could climb out of
            // it is refused before a decision touches the disk or the stored md5 texts.
            const std::string name = Util::GetStringFromJson(entry, "name", "");
            if (!CDNFileInfo::IsSafeFileName(name)) {
                Log("ParseFilesDataFromJSON->>Ignoring file entry with an unsafe name: {0}", {name});
                continue;
            }
            // The constructor makes the download decision, so from here on the entry's flags are
            // settled and the old copy may already be gone.
            auto file = std::make_shared<CDNFileInfo>(entry);
            description += file->ToString() + "\n";
            files.push_back(std::move(file));
        }
        if (Debug::DebugLogEnabled()) Log("ParseFilesDataFromJSON->>CDN Files Data:{0}", {description});
        return files;
    } catch (const std::exception& e) {
        Log("ParseFilesDataFromJSON->>Exception: {0}", {e.what()});
        return std::nullopt;
    }
}

// Orders the items by their position through a map and is strict about it: one bad item empties
// the whole list, but the rest of the document is still used.
std::optional<std::vector<GameVariableAPI::JsonObject>> GameVariableAPI::ParseNewsFeedsFromJSON(
    const JsonObject& jsonData) {
    const auto it = jsonData.find("newsFeeds");
    if (it == jsonData.end()) {
        Log("ParseNewsFeedsFromJSON->>No News Feed Present In Json Data");
        return std::nullopt;
    }
    try {
        if (!it->is_array()) throw std::runtime_error("newsFeeds is not an array");
        std::map<int, JsonObject> byPosition;
        for (const auto& item : *it) {
            if (!item.is_object()) throw std::runtime_error("a news item is not an object");
            // A missing position counts as 0, so two items without one collide and are rejected as
            // duplicates just below.
            const auto position = Util::GetIntFromJson(item, "position", 0);
            if (!position) throw std::runtime_error("a news item's position is not a number");
            if (!byPosition.emplace(*position, item).second)
                throw std::runtime_error("An item with the same key has already been added. Key: " +
                                         std::to_string(*position));
        }
        return GetSortedNewsFeedList(byPosition);
    } catch (const std::exception& e) {
        Log("ParseNewsFeedsFromJSON->>Exception: {0}", {e.what()});
        return std::nullopt;
    }
}

std::vector<GameVariableAPI::JsonObject> GameVariableAPI::GetSortedNewsFeedList(
    const std::map<int, JsonObject>& newsFeedDict) {
    std::vector<JsonObject> sorted;
    // A std::map iterates in ascending key order, so positions 3, 1, 2 come out as 1, 2, 3 without
    // further sorting.
    for (const auto& [position, item] : newsFeedDict) sorted.push_back(item);
    return sorted;
}

// The cached server document wins over the shipped one. An object without keys counts as missing,
// so an empty cache does not hide the shipped data.
std::optional<GameVariableAPI::JsonObject> GameVariableAPI::GetLocalJsonData() {
    if (auto cached = GetLocalUpdatedData(); HasKeys(cached)) return cached;
    if (auto shipped = GetLocalDefaultData(); HasKeys(shipped)) return shipped;
    return std::nullopt;
}

std::optional<GameVariableAPI::JsonObject> GameVariableAPI::GetLocalUpdatedData() {
    State& st = state();
    // Once a document with keys has been read it is answered from memory; until then each call
    // tries the disk again.
    if (HasKeys(st.localJsonData)) return st.localJsonData;
    // The path is normally set by Initialize; this covers a lookup that comes earlier.
    if (st.fileLocalUpdatedData.empty())
        st.fileLocalUpdatedData = VXHostManager::GetVXPluginsDataFolderPath() + CacheFileName;
    const auto text = Util::ReadFile(st.fileLocalUpdatedData, "GameBalancing->>GetLocalUpdatedData->>");
    // When reading or decrypting fails the member stays as it was, and HasKeys in GetLocalJsonData
    // then moves on to the shipped data.
    if (auto parsed = ReadEncryptedDocument(text, "GVLocalUpdatedData")) st.localJsonData = std::move(parsed);
    return st.localJsonData;
}

std::optional<GameVariableAPI::JsonObject> GameVariableAPI::GetLocalDefaultData() {
    State& st = state();
    if (HasKeys(st.defaultLocalJsonData)) return st.defaultLocalJsonData;
    if (st.pathDefaultData.empty()) SetDefaultDataPath();
    // On a platform without a listed path there is no resource to read, so the result stays empty.
    if (st.pathDefaultData.empty()) return st.defaultLocalJsonData;
    const auto text = Util::ReadFileFromResourceFolder(st.pathDefaultData);
    if (auto parsed = ReadEncryptedDocument(text, "GVDefaultData")) st.defaultLocalJsonData = std::move(parsed);
    return st.defaultLocalJsonData;
}

void GameVariableAPI::UpdateLocalUpdatedJson(const JsonObject& jsonObject) {
    State& st = state();
    const auto cipher = CryptoUtil::EncryptData(Json::Serialize(jsonObject));
    // An empty cipher text is refused so that it cannot replace a cache that can still be read. A
    // failure is logged and not reported to the caller.
    if (!cipher || cipher->empty()) {
        Log("UpdateLocalUpdatedJson->>Unable To save Updated Server Json");
        return;
    }
    if (st.fileLocalUpdatedData.empty())
        st.fileLocalUpdatedData = VXHostManager::GetVXPluginsDataFolderPath() + CacheFileName;
    // Replaced through a temporary file, so a crash mid-write keeps the previous cache readable.
    Util::CreateDirectory(st.fileLocalUpdatedData);
    if (!engine::writeFileAtomically(st.fileLocalUpdatedData, *cipher))
        Log("UpdateLocalUpdatedJson->>Unable To save Updated Server Json");
}

// A fresh install reports version 0, so a first server document with another version gets cached.
float GameVariableAPI::GetLocalGameVariablesVersion() { return VXPlayerPref::GetFloat(kVersionKey, 0.0f); }
void GameVariableAPI::UpdateLocalGameVariablesVersion(float version) { VXPlayerPref::SetFloat(kVersionKey, version); }
// Negative stored values read as 0. A document without a cohort stores -1, and the next request
// then sends 0.
int GameVariableAPI::GetLocalCohortId() { return std::max(0, VXPlayerPref::GetInt(kCohortKey, 0)); }
void GameVariableAPI::UpdateLocalCohortId(int cohortId) { VXPlayerPref::SetInt(kCohortKey, cohortId); }

std::optional<std::string> GameVariableAPI::GetVariableValue(const std::string& variableName) {
    const auto& schema = state().jsonSchema;
    if (!schema) {
        Log("GetVariableValue->>Game Variable API has been not Initialized");
        // The empty result makes the typed GetVariableValue in GameBalancingPlugin return the
        // caller's default.
        return std::nullopt;
    }
    return schema->GetVariableValue(variableName);
}

void GameVariableAPI::SetDefaultDataPath() {
    State& st = state();
    switch (DeviceInfoManager::GetPlatform()) {
    case Plateform::Android: st.pathDefaultData = "MorvantaGamesData/game_variable_api_files/game_variable_android"; break;
    case Plateform::IOS: st.pathDefaultData = "MorvantaGamesData/game_variable_api_files/game_variable_ios"; break;
    case Plateform::Amazon: st.pathDefaultData = "MorvantaGamesData/game_variable_api_files/game_variable_amazon"; break;
    // Other platforms leave the path as it is, empty on a fresh State, and GetLocalDefaultData
    // then skips the read.
    default: break;
    }
    Log("SetDefaultDataPath->>Default data path for Game Balancing API: " + st.pathDefaultData);
}

// Records the md5 texts of the files the build ships with and, after a build change, makes them
// the stored ones. Problems with the shipped document end the step with a log line, and loading
// carries on.
void GameVariableAPI::InitializeMD5ForFile() {
    State& st = state();
    const auto shipped = GetLocalDefaultData();
    if (!HasKeys(shipped)) {
        Log("InitializeMD5ForFile->>Error in getting Default VX Game Balancing Data");
        return;
    }
    const auto files = shipped->find("files");
    if (files == shipped->end() || !files->is_array() || files->empty()) {
        Log("InitializeMD5ForFile->>No Files Present in Default Json file");
        return;
    }
    // Read once before the loop. GameBalancingPlugin::Initialize stores the new build version
    // after this step has finished, so the old one is still there to compare with.
    const bool buildChanged = GameBalancingPlugin::IsBuildVersionChanged();
    std::string resetNames;
    for (const auto& entry : *files) {
        if (!entry.is_object()) continue;
        auto info = std::make_shared<CDNFileInfo>(entry, true);
        if (buildChanged) {
            // A new build brings new shipped files, so the stored text goes back to theirs. With
            // "A" shipped and "B" stored, a listing of "A" now needs no download, while a listing
            // of "B" differs and is fetched again.
            info->UpdateLocalMD5(info->md5());
            resetNames += info->name() + "\n";
        }
        // Filled whether or not the build changed, because IsMD5SameAsDefaultBuildData looks up
        // the shipped entries here on each launch.
        st.cdnFilesInfoFromLocalDefaultData[info->name()] = std::move(info);
    }
    if (Debug::DebugLogEnabled() && !resetNames.empty())
        Log("InitializeMD5ForFile->>Version Changed, Resetting Default MD5: {0}", {resetNames});
}

bool GameVariableAPI::IsMD5SameAsDefaultBuildData(const CDNFileInfo& currentCDNFile) {
    const auto& shipped = state().cdnFilesInfoFromLocalDefaultData;
    const auto it = shipped.find(currentCDNFile.name());
    // A file the build does not ship gives false, and UpdateFileInfo then asks whether a
    // downloaded copy exists.
    return it != shipped.end() && it->second->md5() == currentCDNFile.md5();
}

void GameVariableAPI::DownloadNonRequiredFiles() {
    Log("DownloadNonRequiredFiles->>Calling Non Required Files Download Function");
    // A copy of the pointer, not a reference, keeps the document and its list alive while the
    // downloads are being started.
    const auto schema = state().jsonSchema;
    if (!schema) return;
    Log("DownloadNonRequiredFiles->>ListSize: {0}", {VXFormat::ToText(schema->nonRequiredFiles.size())});
    JsonSchema::StartFilesDownload(schema->nonRequiredFiles);
}

// Copies the list but not the files, so the caller sees later changes to their flags. The result
// is empty both without a document and for a document that has no file list.
std::optional<FileList> GameVariableAPI::GetAllFilesInfo() {
    const auto& schema = state().jsonSchema;
    if (!schema) return std::nullopt;
    return schema->files;
}

std::optional<FileList> GameVariableAPI::GetAllRequiredFilesInfo() {
    const auto& schema = state().jsonSchema;
    if (!schema) return std::nullopt;
    return schema->requiredFiles;
}

// Looks in the document's files first and in the shipped ones second. The name must contain a dot,
// otherwise neither place is asked.
std::optional<std::string> GameVariableAPI::GetFileData(const std::string& fileName, bool isLocalFileEncrypted) {
    if (fileName.find('.') == std::string::npos) {
        Log("GetFileData->>File extension is missing in filename: {0}", {fileName});
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (const auto& schema = state().jsonSchema)
        text = schema->GetFileData(fileName);
    else
        Log("GetFileData->>Game Balancing Plugin not initialized, fileName: {0}", {fileName});
    // An empty text counts as not found, so the shipped version answers instead.
    if (text && !text->empty()) return text;
    return JsonSchema::GetLocalFileData(fileName, isLocalFileEncrypted);
}

std::optional<Bytes> GameVariableAPI::GetFileData_Bytes(const std::string& fileName, bool isLocalFileEncrypted) {
    (void)isLocalFileEncrypted; // shipped bytes are never decrypted
    if (fileName.find('.') == std::string::npos) {
        Log("GetFileData_Bytes->>File extension is missing in " + fileName);
        return std::nullopt;
    }
    std::optional<Bytes> bytes;
    // Same order as for text: the document's file first, then the shipped bytes, with an empty
    // result treated as missing.
    if (const auto& schema = state().jsonSchema) bytes = schema->GetFileData_Bytes(fileName);
    if (bytes && !bytes->empty()) return bytes;
    bytes = JsonSchema::GetLocalFileData_Byte(fileName);
    if (!bytes) Log("GetFileData_Bytes->>Didn't Find File: {0}", {fileName});
    return bytes;
}

void GameVariableAPI::GetNewsFeedList(GameBalancingPlugin::OnNewsFeedDownload onNewsFeedDownloadCallback,
                                      bool shouldLoadImagesInMemory) {
    engine::Component* host = VXHostManager::GetRoutineHost();
    if (!host) {
        Log("GetNewsFeedList->>No routine host");
        // Answered directly from this call, not later from a routine, so a caller must be ready
        // for the callback before GetNewsFeedList returns.
        if (onNewsFeedDownloadCallback) onNewsFeedDownloadCallback(std::nullopt, false);
        return;
    }
    host->startRoutine(PrepareNewsFeedList(std::move(onNewsFeedDownloadCallback), shouldLoadImagesInMemory));
}

// Fetches the missing pictures of each news item and then hands over the whole list in one call.
// The callback is held by value in the coroutine, which keeps the reference in the answer helper
// valid across the waits.
engine::Routine GameVariableAPI::PrepareNewsFeedList(GameBalancingPlugin::OnNewsFeedDownload callback,
                                                     bool shouldLoadImagesInMemory) {
    const auto answer = [&callback](const std::optional<JsonSchema::NewsFeedItems>& list, bool available) {
        if (callback) callback(list, available);
    };
    // Holding the pointer keeps this document and its items alive through the downloads, even if
    // another load replaces the one in force.
    std::shared_ptr<JsonSchema> schema = state().jsonSchema;
    if (!schema) {
        Log("PrepareNewsFeedList->>Game Variable API has been not Initialized");
        answer(std::nullopt, false);
        co_return;
    }
    const auto items = schema->GetNewsFeedItems();
    if (!items || items->empty()) {
        Log("PrepareNewsFeedList->>Returning News Feed Count: " + std::to_string(0));
        // An empty list tells the caller that a document exists but has no news; the missing
        // optional above means that there is no document.
        answer(JsonSchema::NewsFeedItems{}, false);
        co_return;
    }
    Log("PrepareNewsFeedList->>ServerNewsFeedCount: {0}", {std::to_string(items->size())});
    JsonSchema::NewsFeedItems result;
    for (const auto& item : *items) {
        // Asked again for each item because the connection can drop during the downloads. Offline,
        // the item is still delivered, without waiting for its pictures.
        if (!Util::IsNetworkAvailable()) {
            result.push_back(item);
            continue;
        }
        struct Picture {
            const char* kind;
            const char* label;
            bool (NewsFeed::*downloaded)() const;
            std::string NewsFeed::*url;
        };
        // Pairs each picture's "already downloaded" check with the field holding its address
        // through member pointers, so one loop serves all three kinds.
        static const Picture pictures[] = {
            {"banner", "Banner", &NewsFeed::IsBannerImageDownloaded, &NewsFeed::urlBanner},
            {"thumbnail", "Thumbnail", &NewsFeed::IsThumbnailImageDownloaded, &NewsFeed::urlThumbnail},
            {"preview", "Preview", &NewsFeed::IsPreviewImageDownloaded, &NewsFeed::urlPreview}};
        for (const Picture& picture : pictures) {
            if (((*item).*picture.downloaded)()) continue;
            Log(std::string("PrepareNewsFeedList->>Downloading ") + picture.label +
                " images for News Feed: " + item->name);
            // Fetched anew for each picture because the host may have changed during the previous
            // wait. Without one the picture is skipped and the item is kept.
            engine::Component* host = VXHostManager::GetRoutineHost();
            if (host) {
                engine::RoutineRef download = host->startRoutine(NewsFeed::DownloadImage(
                    item, (*item).*picture.url, picture.kind, shouldLoadImagesInMemory));
                // Pictures load one after another, so with two items lacking all three the answer
                // follows six downloads in turn.
                co_await engine::waitFor(download);
            }
            Log(std::string("PrepareNewsFeedList->>Downloading Complete for ") + picture.label +
                " images for News Feed: " + item->name);
        }
        result.push_back(item);
    }
    Log("PrepareNewsFeedList->>Returning News Feed Count: " + std::to_string(result.size()));
    // Each item was added on either path through the loop, so the list has as many entries as the
    // document and the flag is true here.
    answer(result, !result.empty());
}

void GameVariableAPI::DestroyNewsFeedListImages() {
    // Does nothing without a document; the copied pointer keeps the schema alive during the call.
    if (auto schema = state().jsonSchema) schema->DestroyNewsFeedListImages();
}

} // namespace VXPlugins::GameVariables
