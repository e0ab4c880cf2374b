#pragma once
// A news item carried by the remote-configuration document ("newsFeeds"), with its pictures in the
// item's own folder. Not the news-feed service's entry (VXPlugins::NewsFeedPlugin::NewsFeed).
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Routine.h"
#include "engine/render/Texture2D.h"

namespace VXPlugins {

class NewsFeed : public std::enable_shared_from_this<NewsFeed> {
public:
    int id = -1;
    int position = -1;
    float version = -1;
    std::string name;
    std::string urlThumbnail;
    std::string urlBanner;
    std::string urlPreview;
    std::string callOfAction;
    std::string language = "en";
    bool isNewsFeedNew = false;
    bool isExternalUrl = false;
    bool canShow = true;
    std::shared_ptr<engine::Texture2D> textureBanner;
    std::shared_ptr<engine::Texture2D> textureThumbnail;
    std::shared_ptr<engine::Texture2D> texturePreview;
    // Empty when the item's language cannot name a folder: its pictures are then skipped.
    std::string newsFeedLocalDataFolder;
    nlohmann::ordered_json serverNewsFeedData;

    // Reads the item and creates its picture folder.
    explicit NewsFeed(const nlohmann::ordered_json& newsFeedData);

    int Id() const { return id; }
    int Position() const { return position; }
    float Version() const { return version; }
    const std::string& Name() const { return name; }
    const std::string& UrlThumbnail() const { return urlThumbnail; }
    const std::string& UrlBanner() const { return urlBanner; }
    const std::string& UrlPreview() const { return urlPreview; }
    const std::string& Language() const { return language; }
    bool CanShow() const { return canShow; }

    // A language becomes a folder name: only a short plain name is used.
    static bool IsPlainFolderName(const std::string& language);
    // "banner", "thumbnail" or "preview", then the URL's exact "jpg", "jpeg" or "png" ending, else ".jpg".
    static std::string getFileName(const std::string& name, const std::string& url);

    void DownloadImages(bool shouldLoadInMemory);
    // A routine: the owner keeps the item alive through it.
    static engine::Routine DownloadImage(std::shared_ptr<NewsFeed> item, std::string url,
                                         std::string fileName, bool shouldLoadInMemory);
    bool IsBannerImageDownloaded() const;
    bool IsThumbnailImageDownloaded() const;
    bool IsPreviewImageDownloaded() const;

    void Reset_CanShowFlag();
    void DeleteStoredIsNewFlagValue();
    bool GetCanShowFlagValue() const;
    bool SaveTextureInLocalStorage(const engine::Texture2D& texture, const std::string& filename);
    // A downloaded picture's file, byte for byte as it came.
    bool SavePictureInLocalStorage(std::string_view bytes, const std::string& filename);
    void DestroyTextures();
    std::string ToString() const;

private:
    bool IsPictureDownloaded(const char* kind, const std::string& url) const;
};

} // namespace VXPlugins
