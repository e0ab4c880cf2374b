#pragma once
// The news-feed service's records: one entry of the list (another of the maker's games to promote,
// with its pictures), the service's reply, and the rule that two entries are the same by their id.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/render/Texture2D.h"
#include "services/Utils/VXJsonHelper.h"

namespace VXPlugins::NewsFeedPlugin {

class NewsFeed {
public:
    int feedId = 0;
    int position = 0;
    std::string feedVersion;
    std::string feedName;
    std::string urlThumbnail;
    std::string urlBanner;
    std::string urlPreview;
    std::string callOfAction;
    std::string language;
    bool isExternalURL = false;
    bool isNew = false;
    bool isConditional = false;
    bool isDeleted = false;
    bool isChangedOnServer = false;
    bool canShow = true;

    NewsFeed() = default;
    NewsFeed DeepClone() const { return *this; }

    // Starts the banner, preview and thumbnail downloads (those with a URL) side by side.
    void DownloadImages() const;
    bool IsBannerImageDownloaded() const;
    bool IsPreviewImageDownloaded() const;
    std::shared_ptr<engine::Texture2D> GetBannerImage(bool highQuality, bool shouldCompress) const;
    std::shared_ptr<engine::Texture2D> GetPreviewImage(bool highQuality, bool shouldCompress) const;
    // The picture's file: the folder and the MD5 of the URL's UTF-8 bytes; empty when no MD5.
    static std::string GetFilePath(const std::string& url);
    std::string ToString() const;

    // Only http and https pictures are fetched: the URLs come from the server's reply.
    static bool IsAllowedPictureUrl(const std::string& url);
    // One picture: kept as received, never replaced (a new picture comes under a new URL).
    static engine::Routine DownloadImage(std::string url);
};

VX_JSON_RECORD(NewsFeed, feedId, position, feedVersion, feedName, urlThumbnail, urlBanner, urlPreview,
               callOfAction, language, isExternalURL, isNew, isConditional, isDeleted, isChangedOnServer,
               canShow)

// Two entries are equal when their ids are.
struct NewsFeedComparer {
    bool operator()(const NewsFeed& a, const NewsFeed& b) const { return a.feedId == b.feedId; }
    std::size_t operator()(const NewsFeed& feed) const { return static_cast<std::size_t>(feed.feedId); }
};

class ServerResponse {
public:
    bool isError = false;
    int errorCode = 0;
    std::string status;
    std::string errorMsg;
    std::optional<std::vector<NewsFeed>> newsFeeds;
    std::optional<std::vector<int>> deletedNewsFeed;

    ServerResponse() = default;
    // Empty text, or text that does not read as a reply, gives the defaults.
    explicit ServerResponse(const std::string& json);

    const std::optional<std::vector<NewsFeed>>& NewsFeeds() const { return newsFeeds; }
    const std::optional<std::vector<int>>& DeletedNewsFeed() const { return deletedNewsFeed; }
    std::string ToString() const;
};

VX_JSON_RECORD(ServerResponse, isError, errorCode, status, errorMsg, newsFeeds, deletedNewsFeed)

} // namespace VXPlugins::NewsFeedPlugin
