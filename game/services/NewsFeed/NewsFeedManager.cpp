/*
 * Refreshes the news-feed list: the saved list is read, its ids and versions are posted to the
 * service, and the decoded reply is merged into it. The path runs from GetUpdatedNewsFeedList
 * through the routine ReadServerNewsFeedData to RefreshNewsFeedList, and ends in Finish on success
 * and on the failures handled here. The merged list lives twice: in the runtime module for this
 * launch, and in the local file from which the next refresh starts. A reply that cannot be decoded
 * or read changes neither.
 */
#include "services/NewsFeed/NewsFeedManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <unordered_set>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/web/WebRequest.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Json.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXFormat.h"
#include "services/VXHostManager.h"

namespace VXPlugins::NewsFeedPlugin {

namespace {

// The merged list of the last successful refresh, per launch.
struct NewsFeedState : engine::RuntimeModule {
    explicit NewsFeedState(engine::Runtime&) {}
    // No value means that no refresh has succeeded in this launch; an empty list means that one
    // did and left no entries.
    std::optional<NewsFeedManager::NewsFeedList> finalList;
};

NewsFeedState& State() {
    return engine::Runtime::current().module<NewsFeedState>();
}

// The common end of a refresh. It hands over the stored list, not the reply, so after a failed
// refresh the caller gets the list of the last good one, or none. An exception from the callback
// is logged here and does not travel into the routine that called it.
void Finish(const NewsFeedManager::OnNewsFeedUpdateProcessComplete& callback) {
    if (!callback) {
        Debug::Log("NewsFeedManager.RefreshNewsFeedList()->>Callback Method in Null");
        return;
    }
    try {
        callback(NewsFeedManager::GetNewsFeedList());
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

} // namespace

std::string NewsFeedManager::GetNewsFeedFolderPath() {
    return VXHostManager::GetVXPluginsDataFolderPath() + "/NewsFeedData/";
}

std::string NewsFeedManager::GetLocalNewsFeedFilePath() {
    return GetNewsFeedFolderPath() + "/LocalNewsFeedData.txt";
}

// Without a routine host the callback runs before this method returns; otherwise it runs from the
// routine once the reply is in.
void NewsFeedManager::GetUpdatedNewsFeedList(OnNewsFeedUpdateProcessComplete callback) {
    NewsFeedList local = GetLocalSavedNewsFeeds();
    engine::Component* host = VXHostManager::GetRoutineHost();
    if (!host) {
        Debug::Log("NewsFeedManager.GetUpdatedNewsFeedList()->>No routine host, the request is not sent");
        Finish(callback);
        return;
    }
    // The closure copies the list before the next statement moves it into the routine: one copy
    // names the versions in the request, the other is merged with the reply. Swapping the two
    // steps would merge into an emptied list.
    auto onReply = [local, callback](std::string serverData) {
        RefreshNewsFeedList(serverData, local, callback);
    };
    host->startRoutine(ReadServerNewsFeedData(std::move(local), std::move(onReply)));
}

// Entries with canShow false stay in the stored list and in the file, and are left out of this
// copy alone, so a later refresh still reports them as held.
std::optional<NewsFeedManager::NewsFeedList> NewsFeedManager::GetNewsFeedList() {
    const auto& finalList = State().finalList;
    if (!finalList) return std::nullopt;
    NewsFeedList shown;
    for (const auto& feed : *finalList)
        if (feed.canShow) shown.push_back(feed.DeepClone());
    return shown;
}

// A missing, empty or unreadable file counts as an empty list. The request then names no entries
// on the device, and the merge yields just what the service sends.
NewsFeedManager::NewsFeedList NewsFeedManager::GetLocalSavedNewsFeeds() {
    const std::string path = GetLocalNewsFeedFilePath();
    if (!Util::IsFileExist(path)) {
        Debug::Log("NewsFeedManager.GetLocalSavedNewsFeeds()->>File Not Exist, path: " + path);
        return {};
    }
    const auto text = Util::ReadFile(path, "NewsFeedManager.GetLocalSavedNewsFeeds()->>");
    if (!text || text->empty()) {
        Debug::Log("NewsFeedManager.GetLocalSavedNewsFeeds()->>Llocal Json Data is Null or empty: ");
        return {};
    }
    return VXJsonHelper::Deserialize<NewsFeedList>(*text).value_or(NewsFeedList{});
}

void NewsFeedManager::SaveNewsFeedDataToLocalStorage(const NewsFeedList& newsFeedList) {
    const auto json = VXJsonHelper::Serialize(newsFeedList);
    if (!json || json->empty()) {
        Debug::Log("NewsFeedManager.SaveNewsFeedDataToLocalStorage()->>News Feed Json Data is null or empty");
        return;
    }
    const bool written = Util::WriteFile(GetLocalNewsFeedFilePath(), *json, false,
                                         "NewsFeedManager.SaveNewsFeedDataToLocalStorage()->>");
    Debug::Log(
        std::string(
            "NewsFeedManager.SaveNewsFeedDataToLocalStorage()->>News Feed Data write to file, Result: ") +
        (written ? "True" : "False"));
}

// Builds the request body, for example "newsFeedsOnDevice": {"12": "3"} for entry 12 held in
// version 3. The keys of that object are in text order, so "10" comes before "2".
std::string
NewsFeedManager::GetPostDataSendToServer(const std::map<std::string, std::string>& newsFeedIdDict,
                                         const std::optional<std::vector<int>>& newsFeedIdListToRequest) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    const ProjectManager* project = ProjectManager::GetInstance();
    body["gameId"] = project ? project->GameId().value_or("") : "";
    body["deviceId"] = DeviceInfoManager::GetDeviceUniqueIdentifier().value_or("");
    body["language"] = DeviceInfoManager::GetLanguage();
    // Started as an object so that an empty list is sent as {} and not as null.
    nlohmann::ordered_json onDevice = nlohmann::ordered_json::object();
    for (const auto& [id, version] : newsFeedIdDict) onDevice[id] = version;
    body["newsFeedsOnDevice"] = onDevice;
    // An absent id list is sent as an explicit null, so the key is present either way; a refresh
    // takes this path.
    if (newsFeedIdListToRequest)
        body["newsfeedIds"] = *newsFeedIdListToRequest;
    else
        body["newsfeedIds"] = nullptr;
    return Json::Serialize(body);
}

// Both parameters are by value, since the routine still uses the callback after the wait, when the
// caller's variables are gone.
engine::Routine NewsFeedManager::ReadServerNewsFeedData(NewsFeedList localNewsFeedList,
                                                        std::function<void(std::string)> callbackMethod) {
    std::map<std::string, std::string> onDevice;
    // Should the saved list hold an id twice, the later entry's version is the one sent.
    for (const auto& feed : localNewsFeedList) onDevice[std::to_string(feed.feedId)] = feed.feedVersion;
    const std::string body = GetPostDataSendToServer(onDevice, std::nullopt);
    const ProjectManager* project = ProjectManager::GetInstance();
    const std::string url = project ? project->newsFeedPluginUrl : "";
    Debug::LogFormat("NewsFeedManager.Initialize()->>Url: {0}, DataToSend: {1}", url, body);
    const double started = engine::Time::realtimeSinceStartup();
    auto request = engine::WebRequest::post(url, body, "application/json");
    co_await request->send();
    // Seconds to whole milliseconds, the fraction cut off: 0.2567 s is logged as 256.
    const long long millis =
        static_cast<long long>((engine::Time::realtimeSinceStartup() - started) * 1000.0);
    Debug::Log("NewsFeedManager.Initialize()->>Time taken for Server Response(In Millis): " +
               std::to_string(millis));
    const bool failed = request->result() != engine::WebResult::Success;
    Debug::LogFormat("NewsFeedManager.Initialize()->>isError: {0}, ErrorMessage: {1}",
                     failed ? "True" : "False", request->error());
    // The failed flag above serves the log alone. A network error passes on empty text; any other
    // outcome passes on the body, and DecodeServerReply decides whether it is a usable reply.
    if (callbackMethod) callbackMethod(request->isNetworkError() ? std::string() : request->text());
}

// Undoes the layers from the outside in: Base64, then the cipher, then the compression. Each step
// needs the output of the one before, so the first failure ends the decoding.
std::optional<std::string> NewsFeedManager::DecodeServerReply(const std::string& serverData) {
    std::string error;
    // Trimmed first, so that whitespace around the text, such as a trailing line break, does not
    // reach the Base64 reader.
    auto cipher = VXEncoding::FromBase64(VXEncoding::Trim(serverData), &error);
    if (!cipher) {
        Debug::Log("NewsFeedManager.RefreshNewsFeedList()->>Exception: " + error);
        return std::nullopt;
    }
    const auto compressed = CryptoUtil::DecryptBytes(cipher);
    if (!compressed) return std::nullopt;
    return Util::DecompressToString(compressed);
}

// Works on the saved list before the merge, so an id that the reply both deletes and sends again
// survives with the reply's entry. Saved ids 1, 2, 3 with deletions 2 and 9 leave 1 and 3; an
// unknown id does no harm.
void NewsFeedManager::RemoveDeletedNewsFeeds(NewsFeedList& localNewsFeedList,
                                             const std::optional<std::vector<int>>& deletedNewsFeedIdsList) {
    if (!deletedNewsFeedIdsList || deletedNewsFeedIdsList->empty()) return;
    // One pass over the saved list against a set: the reply's list can be long and so can ours.
    const std::unordered_set<int> deleted(deletedNewsFeedIdsList->begin(), deletedNewsFeedIdsList->end());
    std::erase_if(localNewsFeedList,
                  [&deleted](const NewsFeed& feed) { return deleted.count(feed.feedId) > 0; });
}

// The first entry with an id wins, and the reply goes first, so its version replaces the saved
// one. Reply 5 (new), 7 and saved 5 (old), 3 give 5 (new), 7, 3.
NewsFeedManager::NewsFeedList NewsFeedManager::MergeNewsFeedData(const NewsFeedList& serverNewsFeedList,
                                                                 const NewsFeedList& localNewsFeedList) {
    NewsFeedList merged;
    // The comparer is passed twice because it is both hash and equality, told apart by the number
    // of arguments. The two must go on using the same field, or duplicates would slip through.
    std::unordered_set<NewsFeed, NewsFeedComparer, NewsFeedComparer> seen;
    for (const NewsFeedList* list : {&serverNewsFeedList, &localNewsFeedList})
        for (const auto& feed : *list)
            if (seen.insert(feed).second) merged.push_back(feed);
    return merged;
}

// The sort is stable, so entries with equal positions keep the merge order, the reply's before the
// saved ones.
void NewsFeedManager::SortNewsFeedList(NewsFeedList& newsFeedList) {
    std::stable_sort(newsFeedList.begin(), newsFeedList.end(),
                     [](const NewsFeed& a, const NewsFeed& b) { return a.position < b.position; });
}

// Cheap to repeat on each refresh, because DownloadImage stops at a file that exists. Pictures of
// conditional entries are not fetched here.
void NewsFeedManager::DownloadImagesForNewsFeeds(const NewsFeedList& newsFeedList) {
    for (const auto& feed : newsFeedList)
        if (!feed.isConditional) feed.DownloadImages();
}

// The saved list comes by value, as deletions are applied to this copy; the file changes only when
// the merged list is written.
void NewsFeedManager::RefreshNewsFeedList(const std::string& serverData, NewsFeedList localNewsFeedList,
                                          const OnNewsFeedUpdateProcessComplete& callback) {
    try {
        if (serverData.empty()) {
            Debug::Log("NewsFeedManager.RefreshNewsFeedList()->>ServerData is Null or Empty: ");
        } else if (const auto json = DecodeServerReply(serverData); !json || json->empty()) {
            Debug::Log("NewsFeedManager.RefreshNewsFeedList()->>Error in Decrypting server response: " +
                       serverData);
        } else {
            Debug::SaveServerResponse("NewsFeedServerResponse.txt", *json);
            // A reply that does not read leaves the list as it was.
            const auto read = VXJsonHelper::Deserialize<ServerResponse>(*json);
            // Thrown to reach the handler below, which skips the merge and the save and still lets
            // Finish run.
            if (!read) throw std::runtime_error("the reply does not read as a news-feed reply");
            const ServerResponse& response = *read;
            // The order counts: deletions come before the merge, so that they cannot hit the
            // reply's own entries, and sorting comes before storing, because GetNewsFeedList does
            // not sort. A reply without newsFeeds adds nothing, and the saved entries stay.
            RemoveDeletedNewsFeeds(localNewsFeedList, response.DeletedNewsFeed());
            NewsFeedList merged =
                MergeNewsFeedData(response.NewsFeeds().value_or(NewsFeedList{}), localNewsFeedList);
            SortNewsFeedList(merged);
            // Stored ahead of the save and the downloads, so an exception in either still leaves
            // the new list for the callback.
            State().finalList = merged;
            SaveNewsFeedDataToLocalStorage(merged);
            DownloadImagesForNewsFeeds(merged);
        }
    } catch (const std::exception& e) {
        Debug::Log(std::string("NewsFeedManager.RefreshNewsFeedList()->>Exception: ") + e.what());
    }
    // Outside the try block, so that the empty, undecodable, unreadable and successful cases all
    // reach the callback.
    Finish(callback);
}

} // namespace VXPlugins::NewsFeedPlugin
