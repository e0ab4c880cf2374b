#pragma once
// The shipped project configuration: which game the maker's services serve and where their servers
// are. Read once from the build's resources, stamped with the running platform and shared.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/Plateform.h"

struct GPGSInfo {
    std::string ApplicationId;
    std::string IOSClientId;
    std::string WebClientId;
};

class ProjectManager {
public:
    static constexpr const char* CONFIG_FOLDER = "MorvantaGamesData/vx_plugins_config_info/";
    static constexpr const char* CONFIG_NAME_PART = "vx_game_info";

    std::string gameName;
    std::string gameIdAndroid;
    std::string gameIdIOS;
    std::string gameIdAmazon;
    std::string gameIdTizen;
    std::string gameIdTVOS;
    std::string platformIndependentGameId;
    std::string vxaCheckUrl;
    std::string vxaSendUrlDefaultAndroid;
    std::string vxaSendUrlDefaultiOS;
    std::string pricingToolUrl;
    std::string pricingToolUrl_v2;
    std::string gameVariableApiUrl;
    std::string inboxSystemUrl;
    std::string abPluginUrl;
    std::string qrCodeUrlDomain;
    std::string countryUrl;
    std::string newsFeedPluginUrl;
    std::string tickerSystemUrl;
    std::string androidProjectId;
    std::string pushNotificationUrl;
    std::string leaderboardUrl;
    std::string liveEventsUrl;
    Plateform platform = Plateform::None;
    std::string facebookAppId;
    std::string facebookAppName;
    std::string facebookClientToken;
    std::string baseCDNUrlForImages;

    GPGSInfo gpgsInfo;

    // The file's whole text as last read (the native library receives it as it is).
    static std::string originalJsonData;

    // The shared record; read on the first call, and again on later calls until a read succeeds.
    // Null while the file is missing or unreadable.
    static ProjectManager* GetInstance();
    static ProjectManager* Instance() { return GetInstance(); }

    // Name of the configuration asset in the folder (the last listed whose name holds
    // "vx_game_info"); empty when none does.
    static std::string GetFileName();
    static std::optional<ProjectManager> ReadJsonData();
    static std::optional<ProjectManager> ReadJsonData(std::string_view jsonData);

    // The game id for this record's platform. Platform None is a set-up error: logged, nothing.
    std::optional<std::string> GameId() const;
    // Where the native analytics library sends events; nothing for platform None (logged).
    std::optional<std::string> GetDefaultUrlToSendVXA() const;

    // Base address of the maker's data-tracking service, used when the file names no send address.
    static std::string GetDataTrackingBaseUrl();
    static void SetDataTrackingBaseUrl(std::string url);

    // Forgets the shared record, as a new launch does (each test's Runtime is a launch).
    static void ResetForNewLaunch();

private:
    static std::unique_ptr<ProjectManager> instance;
};
