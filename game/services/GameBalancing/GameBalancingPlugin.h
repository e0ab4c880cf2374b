#pragma once
// The remote configuration's facade: the rest of the game starts it here, reads game variables and
// configuration files through it, and listens to its completion notifications.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/EventList.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXEncoding.h"

namespace VXPlugins {
class NewsFeed;
}

namespace VXPlugins::GameBalancing {

class GameBalancingPlugin {
public:
    static constexpr const char* BuildVersionKey = "vx_plugin_game_balancing_build_version";

    // The document's news items (none when there is no document) and whether there is at least one.
    using OnNewsFeedDownload = std::function<void(
        const std::optional<std::vector<std::shared_ptr<VXPlugins::NewsFeed>>>& newsFeedList, bool isNewsFeedAvail)>;

    // The notification lists belong to the running launch (each Runtime starts with empty ones).
    static EventList<>& OnGameBalancingInitializeComplete();
    static EventList<>& OnAllRequiredFilesDownloadComplete();
    static EventList<const std::string&>& OnFileDownloadComplete();
    static bool& isAllRequiredFilesDownload();

    // The callback fires exactly once per call, on the main thread, once a document is in place.
    static void Initialize(const std::string& language, bool shouldDownloadNewsFeedImages,
                           std::function<void()> callback, bool isNewsFeedsEnabled);
    static bool IsBuildVersionChanged();

    static std::optional<std::string> GetVariableValue(const std::string& variableName);
    template <class T> static T GetVariableValue(const std::string& variableName, T defaultValue) {
        const auto text = GetVariableValue(variableName);
        if (!text) return defaultValue;
        return Util::ConvertStringTo<T>(*text, defaultValue);
    }

    static bool IsAllFilesDownloaded();
    static bool IsAllRequiredFilesDownloadComplete();
    static std::optional<std::string> GetFileData(const std::string& fileName, bool isLocalFileEncrypted);
    static std::optional<std::string> GetDefaultFileData(const std::string& fileName, bool isLocalFileEncrypted);
    static void DownloadNonRequiredFiles();

    // "GameBalancing->" + the message with its {n} placeholders filled.
    static void Log(const std::string& msg, const std::vector<std::string>& param = {});
};

} // namespace VXPlugins::GameBalancing
