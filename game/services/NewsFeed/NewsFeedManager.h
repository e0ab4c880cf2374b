#pragma once
// The news-feed service's client: asks the service for the changes since the list this device holds,
// merges them into that list, saves it, downloads the entries' pictures in the background and hands
// the visible entries to the caller (the cross-promotion screen). Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "services/NewsFeed/NewsFeed.h"

namespace VXPlugins::NewsFeedPlugin {

class NewsFeedManager {
public:
    using NewsFeedList = std::vector<NewsFeed>;
    using OnNewsFeedUpdateProcessComplete = std::function<void(const std::optional<NewsFeedList>& list)>;

    // One refresh; the callback fires once when it ends, on the main thread.
    static void GetUpdatedNewsFeedList(OnNewsFeedUpdateProcessComplete callback);
    // Copies of the showable entries of the last successful refresh of this launch; none before one.
    static std::optional<NewsFeedList> GetNewsFeedList();

    static NewsFeedList GetLocalSavedNewsFeeds();
    static void SaveNewsFeedDataToLocalStorage(const NewsFeedList& newsFeedList);
    static engine::Routine ReadServerNewsFeedData(NewsFeedList localNewsFeedList,
                                                  std::function<void(std::string)> callbackMethod);
    static void RemoveDeletedNewsFeeds(NewsFeedList& localNewsFeedList,
                                       const std::optional<std::vector<int>>& deletedNewsFeedIdsList);
    static NewsFeedList MergeNewsFeedData(const NewsFeedList& serverNewsFeedList,
                                          const NewsFeedList& localNewsFeedList);
    static void SortNewsFeedList(NewsFeedList& newsFeedList);
    static void DownloadImagesForNewsFeeds(const NewsFeedList& newsFeedList);
    static std::string
    GetPostDataSendToServer(const std::map<std::string, std::string>& newsFeedIdDict,
                            const std::optional<std::vector<int>>& newsFeedIdListToRequest);
    static std::string GetNewsFeedFolderPath();
    static std::string GetLocalNewsFeedFilePath();

    // The reply step: the service's text (empty on a transfer error) into the list, then the callback.
    static void RefreshNewsFeedList(const std::string& serverData, NewsFeedList localNewsFeedList,
                                    const OnNewsFeedUpdateProcessComplete& callback);

    // The inflated JSON text of a reply; nothing (logged) when it is not Base64, AES and zlib.
    static std::optional<std::string> DecodeServerReply(const std::string& serverData);
};

} // namespace VXPlugins::NewsFeedPlugin
