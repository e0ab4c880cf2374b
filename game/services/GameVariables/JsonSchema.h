#pragma once
// The remote-configuration document in memory: game variables, the listed configuration files and
// the news items, as filled from the server's reply, the cache file or the shipped copy.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/GameVariables/CDNFileInfo.h"
#include "services/GameVariables/NewsFeed.h"
#include "services/Utils/VXEncoding.h"

namespace VXPlugins::GameVariables {

using FileList = std::vector<std::shared_ptr<CDNFileInfo>>;

class JsonSchema {
public:
    // Resource folders of the shipped configuration files: the platform's, then the common one.
    static std::string folderLocalCDNFilesPath;
    static std::string folderDefaultCDNFilesPath;

    std::string newsFeedLocalJsonDataPath;
    std::string newsFeedLocalDataFolder;
    std::string status;
    float gameVariableVersion = 0;
    int cohortId = 0;
    bool newsFeedStatus = false;
    std::optional<std::map<std::string, nlohmann::ordered_json>> gameVariables;
    std::optional<FileList> files = FileList{};
    FileList requiredFiles;
    FileList nonRequiredFiles;
    // The document's news items in ascending "position", as the document carried them.
    std::optional<std::vector<nlohmann::ordered_json>> newsFeedList = std::vector<nlohmann::ordered_json>{};

    using NewsFeedItems = std::vector<std::shared_ptr<NewsFeed>>;

    // Sets the shared folders and the news paths, and creates the news-image folder.
    JsonSchema();

    // The document's news items as records, made from newsFeedList on first use.
    const std::optional<NewsFeedItems>& GetNewsFeedItems();

    // News items: after each document load, compares them with the saved ones, clears the stored
    // state of the changed ones, saves the new list and, when asked, downloads their pictures.
    void UpdateLocalNewsFeedData(bool shouldDownloadNewsFeedImages);
    std::optional<NewsFeedItems> GetLocalUpdatedNewsFeedList() const;
    void UpdateLocalNewsFeedJson(const NewsFeedItems& updatedNewsFeedList) const;
    void DeleteNewsFeedData(int id) const;
    // Removes the picture folders of items no longer listed.
    void DeleteGarbageNewsFeedData(const NewsFeedItems& updatedNewsFeedList) const;
    void DownloadNewsFeedImages(bool shouldLoadInMemory);
    void DestroyNewsFeedListImages();

    static void SetDefaultCDNFilesPath();

    std::optional<std::string> GetVariableValue(const std::string& variableName) const;
    std::string getVariableValue(const std::string& variableName, const std::string& defaultValue) const;
    int GetFileIndex(const std::string& fileName) const;

    // Required files first; the others once every required one is in place.
    void DownloadFiles();
    static void StartFilesDownload(const FileList& fileList);

    // The downloaded copy of a listed file; nothing when it is not listed or not on disk.
    std::optional<std::string> GetFileData(const std::string& fileName) const;
    std::optional<Bytes> GetFileData_Bytes(const std::string& fileName) const;
    // The shipped copy: the platform folder, then the common one.
    static std::optional<std::string> GetLocalFileData(const std::string& fileName, bool isLocalFileEncrypted);
    static std::optional<Bytes> GetLocalFileData_Byte(const std::string& fileName);

private:
    std::optional<NewsFeedItems> newsFeedItems_;
    bool newsFeedItemsMade_ = false;
};

} // namespace VXPlugins::GameVariables
