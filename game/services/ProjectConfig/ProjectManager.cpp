/*
 * Turns the shipped JSON configuration into one shared record and answers platform-dependent
 * questions from it. GetInstance asks ReadJsonData for a record; that picks an asset by name,
 * reads its text and hands it to the text overload, which parses it and copies the fields through
 * a name table. The record is then stamped with the running platform, which GameId and
 * GetDefaultUrlToSendVXA switch on. One mutex guards the shared record and another the
 * data-tracking base address.
 */
#include "services/ProjectConfig/ProjectManager.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXJsonHelper.h"

namespace fs = std::filesystem;

std::string ProjectManager::originalJsonData;
std::unique_ptr<ProjectManager> ProjectManager::instance;

namespace {

// GetInstance holds this through the whole read, so simultaneous first callers share one record.
// It is not recursive: nothing reached from ReadJsonData may call GetInstance.
std::mutex instanceMutex;
std::mutex settingMutex;
std::string dataTrackingBaseUrl = "http://127.0.0.1/DataTracking/";

constexpr const char* kNoPlatform = "Please assign Plateform in VXPluginManager Script";

using TextField = std::string ProjectManager::*;
// Pairs each JSON name with the member it fills. The array length is written out, so adding an
// entry means raising 27 too; a length above the number of entries would leave an empty name with
// a null member pointer.
const std::array<std::pair<std::string_view, TextField>, 27> kTextFields{{
    {"gameName", &ProjectManager::gameName},
    {"gameIdAndroid", &ProjectManager::gameIdAndroid},
    {"gameIdIOS", &ProjectManager::gameIdIOS},
    {"gameIdAmazon", &ProjectManager::gameIdAmazon},
    {"gameIdTizen", &ProjectManager::gameIdTizen},
    {"gameIdTVOS", &ProjectManager::gameIdTVOS},
    {"platformIndependentGameId", &ProjectManager::platformIndependentGameId},
    {"vxaCheckUrl", &ProjectManager::vxaCheckUrl},
    {"vxaSendUrlDefaultAndroid", &ProjectManager::vxaSendUrlDefaultAndroid},
    {"vxaSendUrlDefaultiOS", &ProjectManager::vxaSendUrlDefaultiOS},
    {"pricingToolUrl", &ProjectManager::pricingToolUrl},
    {"pricingToolUrl_v2", &ProjectManager::pricingToolUrl_v2},
    {"gameVariableApiUrl", &ProjectManager::gameVariableApiUrl},
    {"inboxSystemUrl", &ProjectManager::inboxSystemUrl},
    {"abPluginUrl", &ProjectManager::abPluginUrl},
    {"qrCodeUrlDomain", &ProjectManager::qrCodeUrlDomain},
    {"countryUrl", &ProjectManager::countryUrl},
    {"newsFeedPluginUrl", &ProjectManager::newsFeedPluginUrl},
    {"tickerSystemUrl", &ProjectManager::tickerSystemUrl},
    {"androidProjectId", &ProjectManager::androidProjectId},
    {"pushNotificationUrl", &ProjectManager::pushNotificationUrl},
    {"leaderboardUrl", &ProjectManager::leaderboardUrl},
    {"liveEventsUrl", &ProjectManager::liveEventsUrl},
    {"facebookAppId", &ProjectManager::facebookAppId},
    {"facebookAppName", &ProjectManager::facebookAppName},
    {"facebookClientToken", &ProjectManager::facebookClientToken},
    {"baseCDNUrlForImages", &ProjectManager::baseCDNUrlForImages},
}};

// Fills the record from one JSON object; the error text names the first field of the wrong kind.
bool fillRecord(const nlohmann::ordered_json& doc, ProjectManager& record, std::string& error) {
    // Letter case in member names is ignored, so "GAMENAME" in the file also fills gameName.
    const auto find = [&doc](std::string_view name) {
        return VXJsonReader::FindMember(doc, name, VXJsonNames::IgnoreCase);
    };
    // An absent or null platform keeps the record's default, None. GetInstance later overwrites
    // the platform, but a value of the wrong kind still rejects the whole record here.
    if (const nlohmann::ordered_json* value = find("platform"); value && !value->is_null()) {
        bool found = false;
        if (value->is_number_integer()) {
            record.platform = static_cast<Plateform>(value->get<long long>());
            found = true;
        } else if (value->is_string()) {
            // Text must match a name exactly: "IOS" gives 2, "iOS" is refused. The loop relies on
            // the numbers running from 0 to TIZEN without gaps, so an enumerator added after TIZEN
            // needs a new upper bound.
            for (int p = 0; p <= static_cast<int>(Plateform::TIZEN); ++p)
                if (value->get<std::string>() == PlateformName(static_cast<Plateform>(p))) {
                    record.platform = static_cast<Plateform>(p);
                    found = true;
                }
        }
        if (!found) {
            error = "the value of \"platform\" is not a platform";
            return false;
        }
    }
    // A missing name leaves its field as it was, null empties it, and a number, object or other
    // kind fails the read. The caller then drops the record, so a half-filled one is not handed
    // out.
    for (const auto& [name, field] : kTextFields) {
        const nlohmann::ordered_json* value = find(name);
        if (!value) continue;
        if (value->is_string())
            record.*field = value->get<std::string>();
        else if (value->is_null())
            (record.*field).clear();
        else {
            error = "the value of \"" + std::string(name) + "\" is not a text";
            return false;
        }
    }
    return true;
}

} // namespace

ProjectManager* ProjectManager::GetInstance() {
    std::lock_guard lock(instanceMutex);
    if (instance) return instance.get();
    // A failed read is not remembered, so the next call goes back to the file.
    std::optional<ProjectManager> record = ReadJsonData();
    if (!record) return nullptr;
    // The running platform replaces whatever the file named, and must be set before the record is
    // shared.
    record->platform = DeviceInfoManager::GetPlatform();
    instance = std::make_unique<ProjectManager>(std::move(*record));
    return instance.get();
}

std::string ProjectManager::GetFileName() {
    std::string fileName;
    if (engine::Runtime::currentOrNull()) {
        std::error_code ec;
        const fs::path folder = fs::path(engine::Application::dataPath()) / CONFIG_FOLDER;
        std::vector<std::string> names;
        // A missing folder sets the error code and the loop body never runs; an error while
        // advancing ends the listing with the names gathered so far.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeEc;
            // The extension is dropped: "vx_game_info.json" is listed as "vx_game_info".
            if (it->is_regular_file(typeEc)) names.push_back(it->path().stem().string());
        }
        // The engine lists a folder's resources by name.
        std::sort(names.begin(), names.end());
        // There is no early exit, so the last match in sorted order wins. The order is by
        // character, not by number: "vx_game_info10" comes before "vx_game_info2", and the latter
        // is chosen.
        for (const std::string& name : names)
            if (name.find(CONFIG_NAME_PART) != std::string::npos) fileName = name;
    }
    Debug::Log("FileName: " + fileName);
    return fileName;
}

std::optional<ProjectManager> ProjectManager::ReadJsonData() {
    const std::string fileName = GetFileName();
    std::optional<std::string> text;
    if (!fileName.empty()) text = Util::ReadFileFromResourceFolder(std::string(CONFIG_FOLDER) + fileName);
    // No matching asset and an unreadable one both become empty text, which the other overload
    // logs and refuses.
    return ReadJsonData(text.value_or(std::string()));
}

std::optional<ProjectManager> ProjectManager::ReadJsonData(std::string_view jsonData) {
    if (jsonData.empty()) {
        Debug::Log("Game Id and Urls json file in not properly placed inside resource folder");
        return std::nullopt;
    }
    // Kept before parsing, so the raw text is available even when the record is refused. Empty
    // text leaves the earlier value in place.
    originalJsonData = std::string(jsonData);
    std::string error;
    const auto doc = engine::parseJson<nlohmann::ordered_json>(jsonData, &error);
    if (doc.is_discarded())
        error = "the text is not JSON: " + error;
    else if (!doc.is_object())
        error = "the text is not a JSON object";
    ProjectManager record;
    // The error test comes first because fillRecord looks up members and needs a JSON object.
    if (error.empty() && fillRecord(doc, record, error)) return record;
    Debug::LogException("Project configuration could not be read: " + error);
    return std::nullopt;
}

// Nothing is returned only for None. A known platform whose id is absent from the file gives empty
// text, so callers need to tell the two apart.
std::optional<std::string> ProjectManager::GameId() const {
    switch (platform) {
    case Plateform::None:
        engine::Log::error(kNoPlatform);
        return std::nullopt;
    case Plateform::Android:
        return gameIdAndroid;
    case Plateform::IOS:
        return gameIdIOS;
    case Plateform::Amazon:
        return gameIdAmazon;
    case Plateform::TVOS_IOS:
        return gameIdTVOS;
    case Plateform::TIZEN:
        return gameIdTizen;
    }
    return std::string();
}

// Only Android and IOS have an address field in the record. When that is empty, or the platform
// has none, the address is built from the base: Amazon gets the base followed by
// "data_amazon1.0.php".
std::optional<std::string> ProjectManager::GetDefaultUrlToSendVXA() const {
    std::string url;
    switch (platform) {
    case Plateform::None:
        engine::Log::error(kNoPlatform);
        return std::nullopt;
    case Plateform::Android:
        url = vxaSendUrlDefaultAndroid;
        break;
    case Plateform::IOS:
        url = vxaSendUrlDefaultiOS;
        break;
    default:
        break;
    }
    if (url.empty()) {
        url = GetDataTrackingBaseUrl();
        switch (platform) {
        case Plateform::Android:
            url += "data_android1.0.php";
            break;
        case Plateform::IOS:
            url += "data3.0.php";
            break;
        case Plateform::Amazon:
            url += "data_amazon1.0.php";
            break;
        case Plateform::TVOS_IOS:
            url += "dataiostv3.0.php";
            break;
        default:
            break;
        }
    }
    Debug::Log("Default Url for VXA Event Send=" + url);
    return url;
}

std::string ProjectManager::GetDataTrackingBaseUrl() {
    std::lock_guard lock(settingMutex);
    // The copy is made under the lock, so a later change of the setting does not affect the
    // caller's text.
    return dataTrackingBaseUrl;
}

// The address should end in a slash, because script names are appended to it directly.
// ResetForNewLaunch does not restore the initial value.
void ProjectManager::SetDataTrackingBaseUrl(std::string url) {
    std::lock_guard lock(settingMutex);
    dataTrackingBaseUrl = std::move(url);
}

// Destroys the record that GetInstance handed out, so pointers kept from it, such as
// PluginsManager::projectManager, must be fetched again before use; BaseAwake does this.
void ProjectManager::ResetForNewLaunch() {
    std::lock_guard lock(instanceMutex);
    instance.reset();
    originalJsonData.clear();
}
