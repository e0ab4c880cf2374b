#pragma once
// The values a deployment gives the maker's services in place of the shipped loopback and test ones:
// the shared AES key and IV, the default time servers, the data-tracking base address, the legacy
// password, the request-signing key, the games-service ids, the daily challenge's timer service and
// the share defaults, the account-deactivation page, the legal pages, the store's social page, the
// weekly-challenge service, the leaderboard's game id and the Graph host of the players' pictures.
// They come from one JSON file named by
// --deploy-settings or the environment; addresses the project configuration holds stay there. Values are
// never logged, only which keys were taken or refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DeploymentSettings {
public:
    static constexpr const char* EnvironmentVariable = "RUNNER_DEPLOY_SETTINGS";

    // Keys of the file.
    static constexpr const char* KEY_SERVER_CRYPTO_KEY = "serverCryptoKey";
    static constexpr const char* KEY_SERVER_IV = "serverIV";
    static constexpr const char* KEY_DEFAULT_TIME_SERVERS = "defaultTimeServers";
    static constexpr const char* KEY_DATA_TRACKING_BASE_URL = "dataTrackingBaseUrl";
    static constexpr const char* KEY_LEGACY_PREFS_PASSWORD = "legacyPrefsPassword";
    static constexpr const char* KEY_REQUEST_SIGNATURE_KEY = "requestSignatureKey";
    static constexpr const char* KEY_GAMES_SERVICE_IDS = "gamesServiceIds";
    // The daily challenge's timer service.
    static constexpr const char* KEY_TIMER_API_BASE_URL = "timerApiBaseUrl";
    static constexpr const char* KEY_TIMER_GAME_ID = "timerGameId";
    static constexpr const char* KEY_SHARE_LINK = "shareLink";
    static constexpr const char* KEY_SHARE_IMAGE = "shareImage";
    static constexpr const char* KEY_DELETE_ACCOUNT_PAGE = "deleteAccountPage";
    // The banner SDK's application id and the banner placements' ad units.
    static constexpr const char* KEY_BANNER_APPLICATION_ID = "bannerApplicationId";
    static constexpr const char* KEY_BANNER_AD_UNIT_IDS = "bannerAdUnitIds";
    // The legal screens' pages.
    static constexpr const char* KEY_EULA_PAGE = "eulaPage";
    static constexpr const char* KEY_TERMS_PAGE = "termsPage";
    static constexpr const char* KEY_PRIVACY_PAGE = "privacyPage";
    static constexpr const char* KEY_PARTNER_PRIVACY_PAGE = "partnerPrivacyPage";
    // The page the store's like offer opens.
    static constexpr const char* KEY_FACEBOOK_PAGE = "facebookPage";
    // The weekly-challenge service.
    static constexpr const char* KEY_WEEKLY_CHALLENGE_BASE_URL = "weeklyChallengeBaseUrl";
    // The leaderboard server's id of this game, and the social network's Graph host for pictures.
    static constexpr const char* KEY_LEADERBOARD_GAME_ID = "leaderboardGameId";
    static constexpr const char* KEY_GRAPH_HOST = "graphHost";

    // The flag's path when one is given, else the environment variable's when set and not empty.
    static std::optional<std::string> ResolvePath(const std::optional<std::string>& flagPath);

    // Reads the file once at launch, before the service layer starts, and puts each good value in
    // place; returns the keys it set. No path, a missing or unreadable file, a file that is not a JSON
    // object: every built-in value stands. A bad value is logged and skipped; the others still apply.
    static std::vector<std::string> Load(const std::optional<std::string>& path);

    // The same for a text already in hand; source names it in the log.
    static std::vector<std::string> Apply(std::string_view text, const std::string& source);
};
