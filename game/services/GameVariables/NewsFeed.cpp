/*
 * Turns one JSON news item into plain fields and looks after its banner, thumbnail and preview
 * pictures, both as files on disk and as textures in memory. The constructor settles the picture
 * folder, one per id and language, and the picture methods treat an empty folder as "no pictures
 * for this item". DownloadImages starts one routine per picture, and each routine uses the stored
 * file if there is one or else fetches, checks and stores it. The download and the later existence
 * checks agree on a file only because both build its name with getFileName. The show flag is kept
 * in VXPlayerPref under the item's name, so items with the same name share it.
 */
#include "services/GameVariables/NewsFeed.h"

#include <algorithm>
#include <cctype>

#include "engine/web/WebRequest.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/NewsFeed/NewsFeed.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/VXHostManager.h"
#include "services/VXPluginsSettings.h"

namespace VXPlugins {

using GameBalancing::GameBalancingPlugin;

namespace {

// The item's value under key as text; nothing for a missing key, a null or an empty text.
std::optional<std::string> Text(const nlohmann::ordered_json& data, const char* key) {
    if (!data.is_object()) return std::nullopt;
    const auto it = data.find(key);
    if (it == data.end() || it->is_null()) return std::nullopt;
    std::string text = Util::JsonValueToText(*it);
    if (text.empty()) return std::nullopt;
    return text;
}

// Compares the trimmed, lower-cased text with "yes": " Yes " gives true, while "true", "1" and a
// missing key give false.
bool YesFlag(const nlohmann::ordered_json& data, const char* key) {
    std::string text = VXEncoding::Trim(Text(data, key).value_or(""));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "yes";
}

std::string ImagesFolder() {
    return VXHostManager::GetVXPluginsDataFolderPath() + "//News_Feeds_Images/";
}

} // namespace

// Accepts 1 to 16 letters, digits, underscores or hyphens. "en_US" passes, while "../x" fails on
// its dots and slash, so the result cannot lead out of the pictures folder. The characters are
// taken as unsigned because isalnum is undefined for negative values.
bool NewsFeed::IsPlainFolderName(const std::string& language) {
    if (language.empty() || language.size() > 16) return false;
    return std::all_of(language.begin(), language.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// A missing number keeps the header's default of -1, while a number that is present is converted
// with 0 as the fallback. A missing language becomes "en", which passes the folder check below.
NewsFeed::NewsFeed(const nlohmann::ordered_json& newsFeedData) : serverNewsFeedData(newsFeedData) {
    if (auto t = Text(newsFeedData, "feedId")) id = Util::ConvertStringToInt(*t, 0);
    if (auto t = Text(newsFeedData, "position")) position = Util::ConvertStringToInt(*t, 0);
    if (auto t = Text(newsFeedData, "feedVersion")) version = Util::ConvertStringTo<float>(*t, 0.0f);
    name = Text(newsFeedData, "feedName").value_or("");
    urlThumbnail = Text(newsFeedData, "urlThumbnail").value_or("");
    urlBanner = Text(newsFeedData, "urlBanner").value_or("");
    urlPreview = Text(newsFeedData, "urlPreview").value_or("");
    callOfAction = Text(newsFeedData, "callOfAction").value_or("");
    language = Text(newsFeedData, "language").value_or("en");
    isNewsFeedNew = YesFlag(newsFeedData, "isNew");
    isExternalUrl = YesFlag(newsFeedData, "isExternalURL");
    // Needs name to be set already, because the stored key is built from it.
    canShow = GetCanShowFlagValue();
    // The language is the one text from the feed that goes into the folder path, since id is an
    // integer by now. Returning here leaves newsFeedLocalDataFolder empty, but the other fields
    // are filled and the item can still be used without pictures.
    if (!IsPlainFolderName(language)) {
        GameBalancingPlugin::Log(
            "NewsFeed->>Language is not a plain name, pictures skipped for News Feed: {0}", {name});
        return;
    }
    newsFeedLocalDataFolder = ImagesFolder() + std::to_string(id) + "/" + language + "/";
    // CreateDirectory takes a file path: the folder that would hold it is made.
    Util::CreateDirectory(newsFeedLocalDataFolder + "x");
}

// Looks only at what follows the last dot, with exact case. For name "banner", "pic.png" gives
// "banner.png", while "pic.PNG" and "pic.png?v=2" both give "banner.jpg". A URL without a dot is
// compared whole and also ends up as ".jpg".
std::string NewsFeed::getFileName(const std::string& name, const std::string& url) {
    const size_t dot = url.rfind('.');
    const std::string last = dot == std::string::npos ? url : url.substr(dot + 1);
    if (last == "jpg" || last == "jpeg" || last == "png") return name + "." + last;
    return name + ".jpg";
}

// The presence of the key hides the item; its stored value is not read.
bool NewsFeed::GetCanShowFlagValue() const {
    return !VXPlayerPref::HasKey(name + "_canShow");
}

// Removes the stored key, so the item may be shown again. The preferences are saved only if there
// was a key to remove, and canShow is then read again so that it agrees with the store.
void NewsFeed::Reset_CanShowFlag() {
    const std::string key = name + "_canShow";
    if (VXPlayerPref::HasKey(key)) {
        VXPlayerPref::DeleteKey(key);
        VXPlayerPref::Save();
    }
    canShow = GetCanShowFlagValue();
}

// Touches only the stored key; isNewsFeedNew keeps the value it took from the feed data.
void NewsFeed::DeleteStoredIsNewFlagValue() {
    VXPlayerPref::DeleteKey(name + "_isNew");
    VXPlayerPref::Save();
}

// Tests that a file exists under the expected name; its contents are not examined.
bool NewsFeed::IsPictureDownloaded(const char* kind, const std::string& url) const {
    if (newsFeedLocalDataFolder.empty()) return false;
    return Util::IsFileExist(newsFeedLocalDataFolder + getFileName(kind, url));
}

bool NewsFeed::IsBannerImageDownloaded() const {
    return IsPictureDownloaded("banner", urlBanner);
}
bool NewsFeed::IsThumbnailImageDownloaded() const {
    return IsPictureDownloaded("thumbnail", urlThumbnail);
}
bool NewsFeed::IsPreviewImageDownloaded() const {
    return IsPictureDownloaded("preview", urlPreview);
}

// The item must already be owned by a shared_ptr, or shared_from_this throws. Each routine
// receives its own copy of that pointer, so the item outlives the downloads even if its owner lets
// go of it.
void NewsFeed::DownloadImages(bool shouldLoadInMemory) {
    engine::Component* host = VXHostManager::GetRoutineHost();
    if (!host) {
        GameBalancingPlugin::Log("DownloadImages->>No routine host, downloads not started");
        return;
    }
    auto self = shared_from_this();
    host->startRoutine(DownloadImage(self, urlBanner, "banner", shouldLoadInMemory));
    host->startRoutine(DownloadImage(self, urlThumbnail, "thumbnail", shouldLoadInMemory));
    host->startRoutine(DownloadImage(self, urlPreview, "preview", shouldLoadInMemory));
}

// The parameters are taken by value because the routine suspends at co_await: references to the
// caller's strings could dangle by the time it resumes. A stored file is never fetched again, so a
// new picture under an unchanged file name is picked up only once the old file is gone.
engine::Routine NewsFeed::DownloadImage(std::shared_ptr<NewsFeed> item, std::string url, std::string fileName,
                                        bool shouldLoadInMemory) {
    if (item->newsFeedLocalDataFolder.empty()) {
        GameBalancingPlugin::Log("DownloadImage->>No picture folder for News Feed: {0}, Language: {1}",
                                 {item->name, item->language});
        co_return;
    }
    const std::string file = getFileName(fileName, url);
    const std::string path = item->newsFeedLocalDataFolder + file;
    std::shared_ptr<engine::Texture2D> texture;
    bool loaded = false;
    if (!Util::IsFileExist(path)) {
        GameBalancingPlugin::Log("Trying to Download images from server for News Feed: " + item->name);
        if (!NewsFeedPlugin::NewsFeed::IsAllowedPictureUrl(url)) {
            GameBalancingPlugin::Log(
                "DownloadImage->>Refused picture URL, only http and https are fetched: " + url);
        } else {
            auto request = engine::WebRequest::get(url);
            request->setPacesGameTime(false);
            // Has to be set before send, since the decoded picture is read from the request's work
            // result once it completes.
            request->setBodyWork(Util::DecodePictureWork());
            co_await request->send();
            // The size is checked when the whole body has arrived and before the decoded picture
            // is taken. A body of exactly limit bytes is accepted.
            const std::size_t limit = VXPluginsSettings::Get().maxPictureBytes;
            if (request->result() != engine::WebResult::Success) {
                GameBalancingPlugin::Log("DownloadImage->>Error: " + request->error());
            } else if (request->body().size() > limit) {
                GameBalancingPlugin::Log("DownloadImage->>Error: the picture is larger than " +
                                         std::to_string(limit) + " bytes, Url: " + url);
            } else if ((texture = Util::TakeDecodedPicture(request->bodyWorkResult(), false, false))) {
                // Reached only when decoding produced a picture, so a reply that is not a picture,
                // such as an error page, is not written to the folder.
                loaded = true;
                // The bytes as they came: encoding the picture again would cost the main thread
                // another pass over every pixel and change the picture.
                item->SavePictureInLocalStorage(request->body(), file);
            }
        }
    } else if (shouldLoadInMemory) {
        GameBalancingPlugin::Log("Reading images from Local Storage For News Feed: " + item->name);
        // The stored file goes through the same request and decoding steps as a download, so the
        // routine also waits here without blocking.
        auto request = engine::WebRequest::readLocalFile("file:///" + path);
        request->setBodyWork(Util::DecodePictureWork());
        co_await request->send();
        if (request->result() == engine::WebResult::Success &&
            (texture = Util::TakeDecodedPicture(request->bodyWorkResult(), false, false)))
            loaded = true;
    }
    if (shouldLoadInMemory && loaded) {
        if (url == item->urlThumbnail)
            item->textureThumbnail = texture;
        else if (url == item->urlBanner)
            item->textureBanner = texture;
        else if (url == item->urlPreview)
            item->texturePreview = texture;
    } else {
        GameBalancingPlugin::Log("Error in Reading Images for News Feed: " + item->name + ", Filename:" +
                                 file + ", ShouldLoadInMemory: " + (shouldLoadInMemory ? "True" : "False"));
    }
}

// Encodes a texture anew, as PNG when the filename contains ".png" and as JPG otherwise, then
// hands the bytes to SavePictureInLocalStorage. The folder is checked first so that no encoding is
// done for an item that cannot store it.
bool NewsFeed::SaveTextureInLocalStorage(const engine::Texture2D& texture, const std::string& filename) {
    if (filename.empty()) {
        GameBalancingPlugin::Log("FileName is null");
        return false;
    }
    if (newsFeedLocalDataFolder.empty()) return false;
    const auto bytes =
        filename.find(".png") != std::string::npos ? texture.encodeToPNG() : texture.encodeToJPG();
    // The view points into bytes, which lives until this call has returned.
    return SavePictureInLocalStorage(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), filename);
}

bool NewsFeed::SavePictureInLocalStorage(std::string_view bytes, const std::string& filename) {
    if (filename.empty()) {
        GameBalancingPlugin::Log("FileName is null");
        return false;
    }
    // With an empty folder the path would be the bare filename, and the file would land outside
    // the item's folder.
    if (newsFeedLocalDataFolder.empty()) return false;
    if (bytes.empty()) {
        GameBalancingPlugin::Log("SaveTextureInLocalStorage->>No bytes to save for " + filename);
        return false;
    }
    // WriteFile creates the folder when it is missing and logs a failure.
    if (!Util::WriteFile(newsFeedLocalDataFolder + filename, bytes, false,
                         "GameBalancing->>SaveTextureInLocalStorage->>"))
        return false;
    GameBalancingPlugin::Log("Saved " + filename + " for " + std::to_string(id));
    return true;
}

// Releases the textures in memory only; the files stay, so a later DownloadImages(true) can load
// them from disk.
void NewsFeed::DestroyTextures() {
    // The loop runs over pointers to the members, so reset empties the item's own slots and not
    // copies of them.
    for (auto* slot : {&textureBanner, &textureThumbnail, &texturePreview}) {
        Util::DestroyTexture(*slot);
        slot->reset();
    }
}

// Text for logs. std::to_string writes a float with six decimals, so version 1.5 appears as
// "1.500000".
std::string NewsFeed::ToString() const {
    return "Id: " + std::to_string(id) + "\nPosition: " + std::to_string(position) +
           "\nVersion: " + std::to_string(version) + "\nName: " + name + "\nLanguage: " + language +
           "\nUrlBanner: " + urlBanner + "\nUrlThumbnail: " + urlThumbnail + "\nUrlPreview: " + urlPreview +
           "\nCanShow: " + (canShow ? "True" : "False");
}

} // namespace VXPlugins
