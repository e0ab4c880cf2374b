/*
 * Decides whether the local copy of a listed configuration file is still current, and fetches,
 * unpacks and stores a new one when it is not. The decision compares the listed md5 with a text
 * kept in the player preferences; the file's content is not hashed here. The download runs as a
 * coroutine that writes a temporary file, swaps it in, records the md5 and then notifies
 * listeners. That stored text carries the state from one launch to the next, so the order in which
 * it and the copy change matters. When the last required file arrives, the same routine starts the
 * non-required ones.
 */
#include "services/GameVariables/CDNFileInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/web/WebRequest.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXFormat.h"
#include "services/VXHostManager.h"

namespace VXPlugins::GameVariables {

using GameBalancing::GameBalancingPlugin;

namespace {

void Log(const std::string& msg, const std::vector<std::string>& param = {}) { GameBalancingPlugin::Log(msg, param); }

// An absent key gives an empty text, which the callers read as "no". The unsigned char parameter
// matters because std::tolower is undefined for negative char values.
std::string TrimmedLowerText(const nlohmann::ordered_json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end()) return {};
    std::string text = VXEncoding::Trim(Util::JsonValueToText(*it));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Where a download is written before it is swapped in, so the copy's path never holds a torn file
// that a later launch would take for a whole one.
std::string TemporaryPath(const std::string& path) { return path + ".download"; }

// The bytes must be on the disk before the rename makes them the copy; the rename itself after it.
bool SyncToDisk(const std::string& path, int flags) {
    // Opening by path with caller-chosen flags lets the same helper flush a file and, with
    // O_DIRECTORY, a folder.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when fsync
    // failed.
    return ::close(fd) == 0 && synced;
}

// Replaces the copy in one step: the temporary file lies in the same folder, so the rename swaps
// the directory entry and a reader sees the old or the new file, not a mixture. On false the
// previous copy has not been replaced.
bool SwapIn(const std::string& temporary, const std::string& path) {
    std::error_code ec;
    if (!SyncToDisk(temporary, O_RDONLY)) {
        Log("DownloadFile_Bytes->>Exception: {0}",
            {"cannot flush " + temporary + ": " + std::strerror(errno)});
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        Log("DownloadFile_Bytes->>Exception: {0}", {ec.message()});
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The result is not passed on, since the new copy is already readable under its name. What
    // this flush adds is that the rename survives a power cut.
    SyncToDisk(std::filesystem::path(path).parent_path().string(), O_RDONLY | O_DIRECTORY);
    return true;
}

} // namespace

// Building an object this way has side effects: the decision can delete the old copy and rewrite
// the stored md5. ParseFilesDataFromJSON therefore checks the name before it gets here.
CDNFileInfo::CDNFileInfo(const nlohmann::ordered_json& entry) {
    ReadEntry(entry);
    UpdateFileInfo();
}

// The flag's value is ignored; it exists to pick this overload, which leaves the disk and the
// preferences alone.
CDNFileInfo::CDNFileInfo(const nlohmann::ordered_json& entry, bool forInfoPurposeOnly) {
    (void)forInfoPurposeOnly;
    ReadEntry(entry);
}

void CDNFileInfo::ReadEntry(const nlohmann::ordered_json& entry) {
    name_ = Util::GetStringFromJson(entry, "name", "");
    cdnUrl_ = Util::GetStringFromJson(entry, "cdnUrl", "");
    md5_ = Util::GetStringFromJson(entry, "md5", "");
    // The switches use different words: " YES " turns encryption or compression on but "1" does
    // not, while isRequiredOnLaunch wants "1". Other texts mean off.
    isEncrypted_ = TrimmedLowerText(entry, "isEncrypted") == "yes";
    isRequiredOnLaunch = TrimmedLowerText(entry, "isRequiredOnLaunch") == "1";
    isCompressed_ = TrimmedLowerText(entry, "isCompressed") == "yes";
    isContentInBytes_ = Util::GetBoolFromJson(entry, "isContentInBytes", false);
}

bool CDNFileInfo::IsSafeFileName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    // The explicit length 3 keeps the NUL character in the set; without it the literal would end
    // there and names with an embedded NUL would pass.
    if (name.find_first_of(std::string("\\:\0", 3)) != std::string::npos) return false;
    size_t start = 0;
    // The <= makes a trailing slash fail. For "a/" the first segment is "a", start becomes 2,
    // which equals the size, and the next segment is empty. For "a/b.json" start ends at 9, past
    // the size of 8, and the name passes.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment(name.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

void CDNFileInfo::UpdateFileInfo() {
    const auto markForDownload = [this] {
        shouldDownloadFile = true;
        isFileDownloaded = false;
        isFileChangedOnServer = true;
    };
    if (md5_ != GetLocalMD5()) {
        markForDownload();
        // The old copy goes at once: until the new one is in place the shipped copy serves, and a
        // launch that ends mid-download finds the listed md5 with no copy and downloads again. The
        // copy goes before the md5 changes, so no moment pairs the new md5 with the old copy.
        DeleteCDNFile();
        UpdateLocalMD5(md5_);
        Log("UpdateFileInfo->>Md5 changed, Will download file: {0}", {name_});
    } else if (GameVariableAPI::IsMD5SameAsDefaultBuildData(*this) || IsFileExist()) {
        // Nothing to fetch: either the build ships the listed version, in which case no downloaded
        // copy is needed, or a copy stored under this md5 exists.
        shouldDownloadFile = false;
        isFileDownloaded = true;
        isFileChangedOnServer = false;
    } else {
        // The md5 texts agree but no copy exists, as after a launch that ended mid-download or a
        // body that could not be unpacked.
        markForDownload();
        Log("UpdateFileInfo->>File is not present, Will download file: {0}", {name_});
    }
}

// The text is kept per file name, for example under "levels.json_local_md5", so two objects with
// the same name share it, even when they come from different documents.
std::string CDNFileInfo::GetLocalMD5() const { return VXPlayerPref::GetString(name_ + "_local_md5", ""); }

void CDNFileInfo::UpdateLocalMD5(const std::string& md5) const { VXPlayerPref::SetString(name_ + "_local_md5", md5); }

std::string CDNFileInfo::GenerateLocalPath() const {
    return VXHostManager::GetVXPluginsDataFolderPath() + "/CDN_Files/" + name_;
}

bool CDNFileInfo::IsFileExist() const { return IsSafeFileName(name_) && Util::IsFileExist(GenerateLocalPath()); }

void CDNFileInfo::DeleteCDNFile() const {
    if (!IsSafeFileName(name_)) return;
    if (Util::DeleteFile(GenerateLocalPath())) Log("DeleteCDNFile->>FileDeleted: {0}", {name_});
}

void CDNFileInfo::MarkDownloadFailed() {
    Log("DownloadFile_Bytes->>MD5 reset to 0, because file was not downloaded successfully, fileName: {0}", {name_});
    // "0" is meant to differ from the listed md5, which sends the next UpdateFileInfo into its
    // first branch: delete the copy and download again.
    UpdateLocalMD5("0");
    isFileDownloaded = false;
}

// The shared pointer is taken by value so that the coroutine keeps the file object alive while it
// waits, even if a newer document replaces the list that held it.
engine::Routine CDNFileInfo::DownloadFile_Bytes(std::shared_ptr<CDNFileInfo> file) {
    const std::string path = file->GenerateLocalPath();
    Log("DownloadFile_Bytes->>Downloading file: Url:{0}, Path: {1}", {file->cdnUrl_, path});
    auto request = engine::WebRequest::get(file->cdnUrl_);
    request->setTimeout(GameVariableAPI::state().fileDownloadTimeOutInSec);
    co_await request->send();

    // The two variables separate three endings. A failure text means the body arrived but could
    // not be unpacked; written means the copy is in place; neither means a failed request, an
    // empty body or a failed write, and that resets the stored md5.
    bool written = false;
    std::string failure;
    if (request->result() != engine::WebResult::Success) {
        Log("DownloadFile_Bytes->>Error: {0}, fileName: {1}", {request->error(), file->name_});
    } else {
        std::optional<Bytes> content;
        if (file->isEncrypted_) {
            // Decryption comes first because the compressed data lies inside the encrypted data.
            // Its output is already plain bytes, so it goes to Util directly and not through
            // DecompressFileData_Byte, which reads the request.
            content = file->DecryptFileData_Byte(*request);
            if (!content) failure = "Unable to decrypt file data";
            else if (file->isCompressed_) {
                content = Util::DecompressBytes(content);
                if (!content) failure = "Unable to decompress decrypted file data";
            }
        } else if (file->isCompressed_) {
            content = file->DecompressFileData_Byte(*request);
            if (!content) failure = "Unable to decompress file data";
        } else {
            content = request->bytes();
        }
        if (failure.empty() && content && !content->empty()) {
            const std::string temporary = TemporaryPath(path);
            if (Util::WriteFile(temporary, content, "GameBalancing->>DownloadFile_Bytes->>")) {
                written = SwapIn(temporary, path);
            } else {
                std::error_code ec;
                // A failed write can leave part of a file behind, which has no further use.
                std::filesystem::remove(temporary, ec);
            }
        }
    }

    if (!failure.empty()) {
        // The listed md5 stays stored: with no copy in place the next load downloads again, unless
        // the shipped copy is the listed one.
        Log("DownloadFile_Bytes->>Exception: " + failure);
        co_return;
    }
    if (written) {
        // Normally already stored by the decision; but a download for an earlier document that ends
        // after a newer listing took over must name what it wrote, or the newer file is never fetched.
        file->UpdateLocalMD5(file->md5_);
        // Set before the notification, so a listener that asks the plugin about progress finds
        // this file counted.
        file->isFileDownloaded = true;
        Log("DownloadFile_Bytes->>File Downloaded Successfully, fileName: {0}", {file->name_});
        GameBalancingPlugin::OnFileDownloadComplete().Invoke(file->name_);
    } else {
        file->MarkDownloadFailed();
    }

    // The check reads the document in force, not the one this file came from. With three required
    // files, the first two to finish find it false and the third finds it true and goes on.
    if (file->isRequiredOnLaunch && GameBalancingPlugin::IsAllRequiredFilesDownloadComplete()) {
        GameBalancingPlugin::isAllRequiredFilesDownload() = true;
        GameVariableAPI::DownloadNonRequiredFiles();
        if (GameBalancingPlugin::OnAllRequiredFilesDownloadComplete().HasSubscribers())
            GameBalancingPlugin::OnAllRequiredFilesDownloadComplete().Invoke();
        else
            Log("DownloadFile_Bytes->>OnAllRequiredFilesDownloadComplete is null, so not calling");
    }
}

// Tries the body as the listing describes it, then once more as Base64 text, so a file marked as
// raw bytes but served as Base64 still opens. The result is empty when both attempts fail.
std::optional<Bytes> CDNFileInfo::DecryptFileData_Byte(const engine::WebRequest& request) const {
    std::string error;
    std::optional<Bytes> input =
        isContentInBytes_ ? std::optional<Bytes>(request.bytes()) : VXEncoding::FromBase64(request.text(), &error);
    std::optional<Bytes> plain = input ? CryptoUtil::DecryptBytes(input) : std::nullopt;
    if (plain) return plain;
    // The Base64 step alone fills the error text, so an empty one means that the decryption step
    // turned the bytes down.
    Log("DecryptFileData_Byte->>Exception, Unable to decrypt file data trying with string now, isContentInBytes: {0}, "
        "Message:{1}",
        {VXFormat::ToText(isContentInBytes_), error.empty() ? std::string("Padding is invalid") : error});
    error.clear();
    input = VXEncoding::FromBase64(request.text(), &error);
    plain = input ? CryptoUtil::DecryptBytes(input) : std::nullopt;
    if (!plain)
        Log("DecryptFileData_Byte->>Exception, Unable to decrypt file data with string format too, Message:{0}",
            {error.empty() ? std::string("Padding is invalid") : error});
    return plain;
}

// Same two attempts as for decryption, used for files that are compressed but not encrypted.
std::optional<Bytes> CDNFileInfo::DecompressFileData_Byte(const engine::WebRequest& request) const {
    std::string error;
    std::optional<Bytes> input =
        isContentInBytes_ ? std::optional<Bytes>(request.bytes()) : VXEncoding::FromBase64(request.text(), &error);
    std::optional<Bytes> plain = input ? Util::DecompressBytes(input) : std::nullopt;
    if (plain) return plain;
    Log("DecompressFileData_Byte->>Exception, Unable to decompress file data trying with string now, "
        "isContentInBytes: {0}, Message:{1}",
        {VXFormat::ToText(isContentInBytes_), error.empty() ? std::string("invalid zlib stream") : error});
    error.clear();
    input = VXEncoding::FromBase64(request.text(), &error);
    plain = input ? Util::DecompressBytes(input) : std::nullopt;
    if (!plain)
        Log("DecompressFileData_Byte->>Exception, Unable to decompress file data with string format too, Message:{0}",
            {error.empty() ? std::string("invalid zlib stream") : error});
    return plain;
}

std::string CDNFileInfo::ToString() const {
    // The local md5 is read from the preferences at this moment, so after the decision has run it
    // shows the listed value.
    return "name: " + name_ + ", cdnUrl: " + cdnUrl_ + ", md5: " + md5_ + ", localMd5: " + GetLocalMD5() +
           ", shouldDownloadFile: " + VXFormat::ToText(shouldDownloadFile) +
           ", isRequiredOnLaunch: " + VXFormat::ToText(isRequiredOnLaunch) +
           ", isFileDownloaded: " + VXFormat::ToText(isFileDownloaded) +
           ", isFileChangedOnServer: " + VXFormat::ToText(isFileChangedOnServer) +
           ", isEncrypted: " + VXFormat::ToText(isEncrypted_) + ", isCompressed: " + VXFormat::ToText(isCompressed_) +
           ", isContentInBytes: " + VXFormat::ToText(isContentInBytes_);
}

} // namespace VXPlugins::GameVariables
