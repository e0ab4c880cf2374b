/*
 * Turns picture URLs into files in the news-feed folder and reads and writes the feed records as
 * JSON. A picture's file name is worked out from its URL alone, so downloading, the downloaded
 * test and texture loading meet at the same path without sharing any state. Each download is a
 * routine of its own on the routine host; it ends early, with a log line, when there is nothing to
 * fetch or the fetch fails. A picture can therefore be missing at any time, and callers test for
 * it before they load it.
 */
#include "services/NewsFeed/NewsFeed.h"

#include <openssl/evp.h>

#include "engine/web/WebRequest.h"
#include "services/NewsFeed/NewsFeedManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/VXHostManager.h"
#include "services/VXPluginsSettings.h"

namespace VXPlugins::NewsFeedPlugin {

namespace {

// MD5 of the text's own UTF-8 bytes, so that names with non-ASCII characters do not collide.
std::optional<std::string> Md5OfUtf8(std::string_view text) {
    // The buffer fits the largest digest OpenSSL has; MD5 fills 16 bytes of it and length reports
    // that, so the name is 32 hex digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return std::nullopt;
    return VXEncoding::ToHex(std::span<const std::uint8_t>(digest, length));
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The cast matters: tolower is undefined for a negative char, which a non-ASCII byte can be.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool NewsFeed::IsAllowedPictureUrl(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

std::string NewsFeed::GetFilePath(const std::string& url) {
    const auto md5 = Md5OfUtf8(url);
    if (!md5) return "";
    return NewsFeedManager::GetNewsFeedFolderPath() + "/" + *md5;
}

// Returns before the pictures have arrived; the routines run on the host, not on this entry, which
// may be a temporary copy.
void NewsFeed::DownloadImages() const {
    engine::Component* host = VXHostManager::GetRoutineHost();
    if (!host) {
        Debug::Log("NewsFeed.DownloadImages()->>No routine host, downloads not started");
        return;
    }
    for (const std::string* url : {&urlBanner, &urlPreview, &urlThumbnail})
        if (!url->empty()) host->startRoutine(DownloadImage(*url));
}

// The URL is taken by value because the routine outlives the call: a reference would dangle after
// the first suspension.
engine::Routine NewsFeed::DownloadImage(std::string url) {
    const std::string path = GetFilePath(url);
    if (path.empty()) {
        Debug::Log("NewsFeed.DownloadImage()->>Unable to download file FilePath is Null Or Empty");
        co_return;
    }
    Debug::Log("NewsFeed.DownloadImage()->>FilePath: " + path);
    // The name depends on the URL, so an existing file is already this picture and no request is
    // made.
    if (Util::IsFileExist(path)) {
        Debug::Log("NewsFeed.DownloadImage()->>File Already Exist, will not downlaod file");
        co_return;
    }
    if (!IsAllowedPictureUrl(url)) {
        Debug::Log("NewsFeed.DownloadImage()->>Refused picture URL, only http and https are fetched: " + url);
        co_return;
    }
    auto request = engine::WebRequest::get(url);
    // A background download: nothing waits for it in game time.
    request->setPacesGameTime(false);
    co_await request->send();
    if (request->result() != engine::WebResult::Success) {
        Debug::Log("NewsFeed.DownloadImage()->>Error in downloading file, Error: " + request->error());
        co_return;
    }
    // A body of exactly the limit is still saved; one byte more and nothing is written, so the
    // picture stays not downloaded.
    const std::size_t limit = VXPluginsSettings::Get().maxPictureBytes;
    if (request->body().size() > limit) {
        Debug::Log(
            "NewsFeed.DownloadImage()->>Error in downloading file, Error: the picture is larger than " +
            std::to_string(limit) + " bytes, Url: " + url);
        co_return;
    }
    const bool saved = Util::WriteFile(path, request->bytes(), "NewsFeed.DownloadImage()->>");
    Debug::Log("NewsFeed.DownloadImage()->>FileSaved for Url: " + url +
               ", result: " + (saved ? "True" : "False"));
}

bool NewsFeed::IsBannerImageDownloaded() const {
    return Util::IsFileExist(GetFilePath(urlBanner));
}
bool NewsFeed::IsPreviewImageDownloaded() const {
    return Util::IsFileExist(GetFilePath(urlPreview));
}

std::shared_ptr<engine::Texture2D> NewsFeed::GetBannerImage(bool highQuality, bool shouldCompress) const {
    return Util::LoadTextureFromFile(GetFilePath(urlBanner), highQuality, shouldCompress);
}

std::shared_ptr<engine::Texture2D> NewsFeed::GetPreviewImage(bool highQuality, bool shouldCompress) const {
    return Util::LoadTextureFromFile(GetFilePath(urlPreview), highQuality, shouldCompress);
}

std::string NewsFeed::ToString() const {
    return VXJsonHelper::Serialize(*this).value_or("");
}

// The reply is read into a separate object and moved in only on success, so a failed read cannot
// leave this one half filled.
ServerResponse::ServerResponse(const std::string& json) {
    if (json.empty()) return;
    if (auto read = VXJsonHelper::Deserialize<ServerResponse>(json)) *this = std::move(*read);
}

std::string ServerResponse::ToString() const {
    return VXJsonHelper::Serialize(*this).value_or("");
}

} // namespace VXPlugins::NewsFeedPlugin
