/*
 * Answers lookups of variables and files from an already filled document, and keeps the stored
 * news pictures in step with that document's news list. File reads take two separate paths: the
 * downloaded copy is found through the document's file list, while the shipped copy is read by
 * name from resource folders and needs no document. News work goes through GetNewsFeedItems, which
 * builds the records once, so the update, download and destroy steps act on the same objects.
 * UpdateLocalNewsFeedData depends on its order: the old saved list is compared before the new one
 * replaces it.
 */
#include "services/GameVariables/JsonSchema.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "engine/Component.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Json.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXFormat.h"
#include "services/VXHostManager.h"

namespace VXPlugins::GameVariables {

using GameBalancing::GameBalancingPlugin;

// Shared by all instances and set again by the constructor and by both shipped-copy readers, so no
// caller has to prepare them.
std::string JsonSchema::folderLocalCDNFilesPath;
std::string JsonSchema::folderDefaultCDNFilesPath;

JsonSchema::JsonSchema() {
    SetDefaultCDNFilesPath();
    const std::string dataFolder = VXHostManager::GetVXPluginsDataFolderPath();
    newsFeedLocalJsonDataPath = dataFolder + "/updated_news_feed_data.txt";
    // The trailing slash matters: DeleteNewsFeedData appends the id directly, so item 7 has its
    // pictures in the subfolder "7".
    newsFeedLocalDataFolder = dataFolder + "//News_Feeds_Images/";
    // CreateDirectory takes a file path: the folder that would hold it is made.
    if (!dataFolder.empty()) Util::CreateDirectory(newsFeedLocalDataFolder + "x");
}

void JsonSchema::SetDefaultCDNFilesPath() {
    switch (DeviceInfoManager::GetPlatform()) {
    // An undetermined platform shares the Android folder.
    case Plateform::None:
    case Plateform::Android: folderLocalCDNFilesPath = "MorvantaGamesData/game_variable_api_files/cdn_files_android/"; break;
    case Plateform::IOS: folderLocalCDNFilesPath = "MorvantaGamesData/game_variable_api_files/cdn_files_ios/"; break;
    case Plateform::Amazon: folderLocalCDNFilesPath = "MorvantaGamesData/game_variable_api_files/cdn_files_amazon/"; break;
    // An empty path tells the shipped-copy readers to skip the platform step and go straight to
    // the common folder.
    default: folderLocalCDNFilesPath.clear(); break;
    }
    folderDefaultCDNFilesPath = "MorvantaGamesData/game_variable_api_files/cdn_files/";
}

// An absent variable section, an unknown name and a JSON null all give nothing, so a caller cannot
// tell them apart. Other values, numbers and objects included, go through the text conversion.
std::optional<std::string> JsonSchema::GetVariableValue(const std::string& variableName) const {
    if (!gameVariables) return std::nullopt;
    const auto it = gameVariables->find(variableName);
    if (it == gameVariables->end() || it->second.is_null()) return std::nullopt;
    return Util::JsonValueToText(it->second);
}

std::string JsonSchema::getVariableValue(const std::string& variableName, const std::string& defaultValue) const {
    return GetVariableValue(variableName).value_or(defaultValue);
}

// The first match wins if a name is listed twice. Callers must test for a negative result before
// indexing, since -1 cast to size_t becomes a huge index.
int JsonSchema::GetFileIndex(const std::string& fileName) const {
    if (!files) return -1;
    for (size_t i = 0; i < files->size(); ++i)
        if ((*files)[i]->name() == fileName) return static_cast<int>(i);
    return -1;
}

// One call starts only one group. With two required and three other files, the first call starts
// the required ones, and another call is needed after they are complete to start the other three.
void JsonSchema::DownloadFiles() {
    if (!files) return;
    if (requiredFiles.empty() || GameBalancingPlugin::IsAllRequiredFilesDownloadComplete())
        StartFilesDownload(nonRequiredFiles);
    else
        StartFilesDownload(requiredFiles);
}

void JsonSchema::StartFilesDownload(const FileList& fileList) {
    engine::Component* host = VXHostManager::GetRoutineHost();
    if (!host) {
        GameBalancingPlugin::Log("StartFilesDownload->>No routine host, downloads not started");
        return;
    }
    // Files not flagged for download are passed over; each flagged one gets its own routine on the
    // host.
    for (const auto& file : fileList)
        if (file->shouldDownloadFile) host->startRoutine(CDNFileInfo::DownloadFile_Bytes(file));
}

// Reads only files the document lists, from the path their record generates, and does not fall
// back to the shipped copy.
std::optional<std::string> JsonSchema::GetFileData(const std::string& fileName) const {
    const int index = GetFileIndex(fileName);
    if (index < 0) return std::nullopt;
    const std::string path = (*files)[static_cast<size_t>(index)]->GenerateLocalPath();
    GameBalancingPlugin::Log("GetFileData->>Find File at {0}, Location in array, Will read data, fileName: {1}",
                             {VXFormat::ToText(index), fileName});
    return Util::ReadFile(path, "GameBalancing->>GetFileData->>");
}

std::optional<Bytes> JsonSchema::GetFileData_Bytes(const std::string& fileName) const {
    const int index = GetFileIndex(fileName);
    if (index < 0) return std::nullopt;
    return Util::ReadFile_Bytes((*files)[static_cast<size_t>(index)]->GenerateLocalPath(),
                                "GameBalancing->>GetFileData_Bytes->>");
}

std::optional<std::string> JsonSchema::GetLocalFileData(const std::string& fileName, bool isLocalFileEncrypted) {
    // Being static, this can run before any document object exists, so the folders are set here
    // first.
    SetDefaultCDNFilesPath();
    std::optional<std::string> text;
    if (!folderLocalCDNFilesPath.empty()) text = Util::ReadFileFromResourceFolder(folderLocalCDNFilesPath + fileName);
    // An empty file counts as absent. On iOS, an empty copy in cdn_files_ios is passed over for
    // the one in cdn_files.
    if (!text || text->empty()) {
        GameBalancingPlugin::Log("GameBalancing->>GetLocalFileData->>Didn't Find File in Plateform Specific Folder, Now "
                                 "reading platform independent folder, fileName: {0}",
                                 {fileName});
        text = Util::ReadFileFromResourceFolder(folderDefaultCDNFilesPath + fileName);
    }
    if (!text || text->empty()) {
        GameBalancingPlugin::Log("GameBalancing->>GetLocalFileData->>Didn't Find File in any location: {0}", {fileName});
        return std::nullopt;
    }
    if (isLocalFileEncrypted) return CryptoUtil::DecryptData(*text);
    return text;
}

// Same search order as the text reader, but there is no decryption option: the bytes are returned
// as read.
std::optional<Bytes> JsonSchema::GetLocalFileData_Byte(const std::string& fileName) {
    SetDefaultCDNFilesPath();
    std::optional<Bytes> bytes;
    if (!folderLocalCDNFilesPath.empty())
        bytes = Util::ReadFileFromResourceFolder_Bytes(folderLocalCDNFilesPath + fileName);
    if (!bytes || bytes->empty()) {
        GameBalancingPlugin::Log("GameBalancing->>GetLocalFileData_Byte->>Didn't Find File in Plateform Specific "
                                 "Folder, Now reading platform independent folder, fileName: {0}",
                                 {fileName});
        bytes = Util::ReadFileFromResourceFolder_Bytes(folderDefaultCDNFilesPath + fileName);
    }
    if (!bytes || bytes->empty()) {
        GameBalancingPlugin::Log("GameBalancing->>GetLocalFileData_Byte->>Didn't Find File in any location: {0}",
                                 {fileName});
        return std::nullopt;
    }
    return bytes;
}

// The list is converted once, so newsFeedList must be filled before the first call; later changes
// to it are not picked up. The flag also remembers that there was no list, a case the empty
// optional alone could not tell from "not built yet".
const std::optional<JsonSchema::NewsFeedItems>& JsonSchema::GetNewsFeedItems() {
    if (!newsFeedItemsMade_) {
        newsFeedItemsMade_ = true;
        if (newsFeedList) {
            // Engaging the optional before the loop keeps an empty list distinct from an absent
            // one: callers stop on the absent one but still process the empty one.
            newsFeedItems_.emplace();
            for (const auto& data : *newsFeedList)
                newsFeedItems_->push_back(std::make_shared<NewsFeed>(data));
        }
    }
    return newsFeedItems_;
}

void JsonSchema::UpdateLocalNewsFeedData(bool shouldDownloadNewsFeedImages) {
    const auto& latest = GetNewsFeedItems();
    if (!latest) {
        GameBalancingPlugin::Log("UpdateLocalNewsFeedData->>Latest News Feed List is Empty");
        return;
    }
    // Must be read before UpdateLocalNewsFeedJson overwrites it, or no item would appear changed.
    // It also owns the records that savedById points to, so it has to outlive that map.
    const auto saved = GetLocalUpdatedNewsFeedList();
    if (!saved) {
        GameBalancingPlugin::Log("UpdateLocalNewsFeedData->>Local News Feed List is Empty");
    } else {
        GameBalancingPlugin::Log("UpdateLocalNewsFeedData->>Start Checking For News Feed updates");
        // Saved items by id (the first of an id, as a search would find), so both lists are walked once.
        std::unordered_map<int, const NewsFeed*> savedById;
        for (const auto& s : *saved) savedById.emplace(s->id, s.get());
        for (const auto& item : *latest) {
            const auto found = savedById.find(item->id);
            // A new id has no saved entry to differ from, so nothing is cleared for it.
            if (found == savedById.end()) continue;
            const NewsFeed* old = found->second;
            // A change in either field is enough. If id 7 was saved as version 1 and now arrives
            // as version 2 in the same language, its picture folder is deleted and its stored
            // flags are reset.
            if (old->version == item->version && old->language == item->language) continue;
            GameBalancingPlugin::Log(
                "UpdateLocalNewsFeedData->>{0}, Updating new Images for News Feed:{1}, Language:{2}",
                {std::to_string(item->id), item->name, item->language});
            DeleteNewsFeedData(item->id);
            item->DeleteStoredIsNewFlagValue();
            item->Reset_CanShowFlag();
        }
    }
    // Runs even when no saved list was found. An empty latest list therefore removes every item
    // folder.
    DeleteGarbageNewsFeedData(*latest);
    UpdateLocalNewsFeedJson(*latest);
    // Comes last, so new pictures are not caught by the deletions above.
    if (shouldDownloadNewsFeedImages)
        for (const auto& item : *latest) item->DownloadImages(false);
}

std::optional<JsonSchema::NewsFeedItems> JsonSchema::GetLocalUpdatedNewsFeedList() const {
    const auto text =
        Util::ReadFile(newsFeedLocalJsonDataPath, "GameBalancing->>GetLocalUpdatedNewsFeedList->>");
    // No saved text gives nothing, whereas unusable text below gives an empty list; the caller
    // only compares in the second case, and finds no matches.
    if (!text || text->empty()) return std::nullopt;
    NewsFeedItems items;
    const auto parsed = Json::Deserialize(*text);
    // Anything but an array of objects counts as an empty saved list.
    if (!parsed || !parsed->is_array()) return items;
    // The whole array is checked before any record is built, so a single non-object element
    // discards the entire saved list.
    for (const auto& element : *parsed)
        if (!element.is_object()) return NewsFeedItems{};
    for (const auto& element : *parsed) items.push_back(std::make_shared<NewsFeed>(element));
    return items;
}

void JsonSchema::UpdateLocalNewsFeedJson(const NewsFeedItems& updatedNewsFeedList) const {
    GameBalancingPlugin::Log("UpdateLocalNewsFeedJson->>Updating Local News Feed Json");
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    // The original server object is stored, so the reader can rebuild each record through the same
    // NewsFeed constructor.
    for (const auto& item : updatedNewsFeedList) array.push_back(item->serverNewsFeedData);
    Util::WriteFile(newsFeedLocalJsonDataPath, Json::Serialize(array), false,
                    "GameBalancing->>UpdateLocalNewsFeedJson->>");
}

void JsonSchema::DeleteNewsFeedData(int id) const {
    const std::string folder = newsFeedLocalDataFolder + std::to_string(id);
    std::error_code ec;
    // With the error code overload, a failed check returns false instead of throwing, and is
    // treated as nothing to delete.
    if (!std::filesystem::exists(folder, ec)) return;
    GameBalancingPlugin::Log("DeleteNewsFeedData->>Deleting data for News Feed: {0}", {std::to_string(id)});
    Util::DeleteDirectory(folder, true);
}

void JsonSchema::DeleteGarbageNewsFeedData(const NewsFeedItems& updatedNewsFeedList) const {
    std::error_code ec;
    std::unordered_set<std::string> listed;
    // Ids are kept as text because they are matched against folder names: id 7 protects the folder
    // "7" and no other.
    for (const auto& item : updatedNewsFeedList) listed.insert(std::to_string(item->id));
    // Folders are gathered first and deleted afterwards, because whether a directory iterator
    // notices removals made during the walk is unspecified.
    std::vector<std::filesystem::path> unlisted;
    // If the folder cannot be opened, the error code form yields an end iterator and the loop body
    // never runs.
    for (const auto& entry : std::filesystem::directory_iterator(newsFeedLocalDataFolder, ec)) {
        if (!entry.is_directory(ec)) continue;
        if (!listed.count(entry.path().filename().string())) unlisted.push_back(entry.path());
    }
    for (const auto& folder : unlisted) {
        GameBalancingPlugin::Log(
            "DeleteGarbageNewsFeedData->>Deleting pictures of an unlisted News Feed: {0}",
            {folder.filename().string()});
        Util::DeleteDirectory(folder.string(), true);
    }
}

void JsonSchema::DownloadNewsFeedImages(bool shouldLoadInMemory) {
    if (const auto& items = GetNewsFeedItems())
        for (const auto& item : *items) item->DownloadImages(shouldLoadInMemory);
}

// Only the textures are released; the records stay cached for later calls. If the records were not
// built yet, this call builds them.
void JsonSchema::DestroyNewsFeedListImages() {
    const auto& items = GetNewsFeedItems();
    if (!items) return;
    for (const auto& item : *items) item->DestroyTextures();
    if (!items->empty())
        GameBalancingPlugin::Log("DestroyNewsFeedListImages->>Successfully Deleted News Feed Images");
}

} // namespace VXPlugins::GameVariables
