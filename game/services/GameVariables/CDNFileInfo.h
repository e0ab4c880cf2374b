#pragma once
// One configuration file listed in the remote-configuration document: where to fetch it, how its body
// is packed, and whether the copy in place is still the one the listing names.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Routine.h"
#include "services/Utils/VXEncoding.h"

namespace engine {
class WebRequest;
}

namespace VXPlugins::GameVariables {

class CDNFileInfo : public std::enable_shared_from_this<CDNFileInfo> {
public:
    // An entry of a loaded document: the download decision is made at once.
    explicit CDNFileInfo(const nlohmann::ordered_json& entry);
    // An entry of the shipped document, for its md5 text only: no decision.
    CDNFileInfo(const nlohmann::ordered_json& entry, bool forInfoPurposeOnly);

    const std::string& name() const { return name_; }
    const std::string& cdnUrl() const { return cdnUrl_; }
    bool isCompressed() const { return isCompressed_; }
    bool isEncrypted() const { return isEncrypted_; }
    const std::string& md5() const { return md5_; }
    bool isContentInBytes() const { return isContentInBytes_; }

    bool shouldDownloadFile = false;
    bool isRequiredOnLaunch = false;
    bool isFileDownloaded = false;
    bool isFileChangedOnServer = false;

    // The download decision against the stored and the shipped md5 texts.
    void UpdateFileInfo();
    std::string GetLocalMD5() const;
    void UpdateLocalMD5(const std::string& md5) const;
    // The downloaded copy's path: the data folder, "/CDN_Files/", the name.
    std::string GenerateLocalPath() const;
    bool IsFileExist() const;
    void DeleteCDNFile() const;
    // The download routine (run on the routine host).
    static engine::Routine DownloadFile_Bytes(std::shared_ptr<CDNFileInfo> file);
    std::optional<Bytes> DecryptFileData_Byte(const engine::WebRequest& request) const;
    std::optional<Bytes> DecompressFileData_Byte(const engine::WebRequest& request) const;
    std::string ToString() const;

    // A listed name stays inside the download folder: relative, "/"-separated plain segments only
    // (no "..", ".", empty segments, back-slashes or drive letters). Such names never reach the disk.
    static bool IsSafeFileName(const std::string& name);

private:
    void ReadEntry(const nlohmann::ordered_json& entry);
    // Ends a download that produced nothing usable: the next load decides to download again.
    void MarkDownloadFailed();

    std::string name_;
    std::string cdnUrl_;
    bool isCompressed_ = false;
    bool isEncrypted_ = false;
    std::string md5_;
    bool isContentInBytes_ = false;
};

} // namespace VXPlugins::GameVariables
