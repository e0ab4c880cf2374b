/*
 * Turns one JSON document into the start-up values of the game's settings holders. Load reads the
 * file whole and passes the text to Apply, which walks the kKeys table; each reader there checks
 * one value and writes it into a staged Values object. Only after the walk does putInPlace hand
 * the staged set to the holders. A refused value leaves its staged member as it was, so one bad
 * key does not disturb the others.
 */
#include "core/Deployment/DeploymentSettings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/BannerSettings.h"
#include "ads/DeleteAccount/DeleteAccountSettings.h"
#include "ads/Legal/LegalSettings.h"
#include "core/Data/DataManagerSettings.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "online/GPGSAchievement.h"
#include "online/LeaderBoardSettings.h"
#include "online/ShareSettings.h"
#include "online/WeeklyChallengeSettings.h"
#include "progression/DailyChallengeTimerSettings.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/ServerTime/VXInternetConfigData.h"
#include "services/VXPluginsSettings.h"
#include "store/StoreSettings.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "DeploymentSettings->>";
// Ends the message of each case in which nothing at all is taken from a file.
constexpr const char* kDefaultsStand = "; the built-in test values stand";
// Everything a file may set, staged before any of it is put in place.
struct Values {
    // The initialisers copy what the holders have now, so a key that is absent or refused ends up
    // writing back the value that already stood.
    VXPluginsSettings services = VXPluginsSettings::Get();
    DataManagerSettings saveData = DataManagerSettings::Get();
    std::vector<std::string> timeServers = VXInternetConfigData::DefaultTimeServers();
    std::string dataTrackingBaseUrl = ProjectManager::GetDataTrackingBaseUrl();
    std::array<std::string, GPGSAchievement::COUNT> gamesServiceIds = GPGSAchievement::AchievementArray;
    DailyChallengeTimerSettings timer = DailyChallengeTimerSettings::Get();
    ShareSettings share = ShareSettings::Get();
    DeleteAccountSettings deleteAccount = DeleteAccountSettings::Get();
    BannerSettings banner = BannerSettings::Get();
    LegalSettings legal = LegalSettings::Get();
    StoreSettings store = StoreSettings::Get();
    WeeklyChallengeSettings weekly = WeeklyChallengeSettings::Get();
    LeaderBoardSettings leaderBoard = LeaderBoardSettings::Get();

    // Writes every member back, changed or not. A setting that is staged above but left out here
    // would be reported as set without ever taking effect.
    void putInPlace() const {
        VXPluginsSettings::Set(services);
        DataManagerSettings::Set(saveData);
        VXInternetConfigData::SetDefaultTimeServers(timeServers);
        ProjectManager::SetDataTrackingBaseUrl(dataTrackingBaseUrl);
        GPGSAchievement::AchievementArray = gamesServiceIds;
        DailyChallengeTimerSettings::Set(timer);
        ShareSettings::Set(share);
        DeleteAccountSettings::Set(deleteAccount);
        BannerSettings::Set(banner);
        LegalSettings::Set(legal);
        StoreSettings::Set(store);
        WeeklyChallengeSettings::Set(weekly);
        LeaderBoardSettings::Set(leaderBoard);
    }
};

// Space passes; control characters, DEL and every byte of a multi-byte UTF-8 character fail. An
// empty text passes too, so callers that need content must test for it themselves.
bool isPrintableAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

bool isHttpUrl(const std::string& text) {
    for (std::string_view scheme : {"http://", "https://"})
        if (text.size() > scheme.size() && text.starts_with(scheme)) return isPrintableAscii(text);
    return false;
}

// Each reader takes a good value into the staged ones, or says why not (never quoting the value).
using Reader = const char* (*)(const nlohmann::json&, Values&);

// The length is in bytes, which equals characters because only ASCII is let through. The target is
// written last, so a refused value leaves the staged one untouched.
const char* readAsciiText(const nlohmann::json& value, std::string& into, size_t length, const char* why) {
    if (!value.is_string()) return why;
    const std::string text = value.get<std::string>();
    if (text.size() != length || !isPrintableAscii(text)) return why;
    into = text;
    return nullptr;
}

// The type test has to come first, since get<std::string>() throws on a value that is not a text.
// No rule is set for length or character set.
const char* readText(const nlohmann::json& value, std::string& into) {
    if (!value.is_string() || value.get<std::string>().empty()) return "must be a text that is not empty";
    into = value.get<std::string>();
    return nullptr;
}

// The length is that of an AES-256 key in bytes.
const char* readServerCryptoKey(const nlohmann::json& value, Values& values) {
    return readAsciiText(value, values.services.serverCryptoKey, 32, "must be a text of 32 ASCII characters");
}

// The length is one AES block in bytes.
const char* readServerIV(const nlohmann::json& value, Values& values) {
    return readAsciiText(value, values.services.serverIV, 16, "must be a text of 16 ASCII characters");
}

// All or nothing: the entries are gathered aside and moved in only once each has passed, so one
// bad entry leaves the whole earlier list standing. An empty list is refused, as it would leave no
// default server.
const char* readTimeServers(const nlohmann::json& value, Values& values) {
    constexpr const char* why = "must be a list of addresses (http:// or https:// URLs, or NTP host names)";
    if (!value.is_array() || value.empty()) return why;
    std::vector<std::string> servers;
    for (const nlohmann::json& entry : value) {
        if (!entry.is_string()) return why;
        // The first four letters choose the check. An entry starting with "http" must be a
        // complete URL, so a bare host name that happens to begin that way is refused; any other
        // entry must be a name without spaces or slashes.
        const std::string server = entry.get<std::string>();
        // The probe asks an entry starting with "http" over HTTP and any other by NTP.
        const bool ok = server.starts_with("http") ? isHttpUrl(server)
                                                   : !server.empty() && isPrintableAscii(server) &&
                                                         server.find_first_of(" /") == std::string::npos;
        if (!ok) return why;
        servers.push_back(server);
    }
    values.timeServers = std::move(servers);
    return nullptr;
}

// Without the closing slash the appended name would run into the last part of the address: "/data"
// and "x" would give "/datax".
const char* readDataTrackingBaseUrl(const nlohmann::json& value, Values& values) {
    // The platform's script name is appended to it.
    if (!value.is_string() || !isHttpUrl(value.get<std::string>()) ||
        !value.get<std::string>().ends_with('/'))
        return "must be an http:// or https:// address ending in /";
    values.dataTrackingBaseUrl = value.get<std::string>();
    return nullptr;
}

// Unlike the AES key this goes through readText, so it may have any length above zero and hold
// characters outside ASCII.
const char* readLegacyPrefsPassword(const nlohmann::json& value, Values& values) {
    return readText(value, values.saveData.encryptionKey);
}

const char* readRequestSignatureKey(const nlohmann::json& value, Values& values) {
    return readText(value, values.saveData.signatureKey);
}

// Ids are matched by position, entry 0 being the first achievement and the last entry the
// leaderboard. A list of any other length is therefore refused as a whole, since a missing id
// would shift all those after it.
const char* readGamesServiceIds(const nlohmann::json& value, Values& values) {
    constexpr const char* why = "must be a list of 20 ids (19 achievements, then the leaderboard)";
    if (!value.is_array() || value.size() != GPGSAchievement::COUNT) return why;
    std::array<std::string, GPGSAchievement::COUNT> ids;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!value[i].is_string() || value[i].get<std::string>().empty()) return why;
        ids[i] = value[i].get<std::string>();
    }
    values.gamesServiceIds = std::move(ids);
    return nullptr;
}

const char* readTimerApiBaseUrl(const nlohmann::json& value, Values& values) {
    // The request's path is appended to it.
    if (!value.is_string() || !isHttpUrl(value.get<std::string>()) ||
        !value.get<std::string>().ends_with('/'))
        return "must be an http:// or https:// address ending in /";
    values.timer.baseUrl = value.get<std::string>();
    return nullptr;
}

// The accepted form is decided by DailyChallengeTimerSettings itself; the message here only
// describes it and has to be kept in step with that check.
const char* readTimerGameId(const nlohmann::json& value, Values& values) {
    if (!value.is_string() || !DailyChallengeTimerSettings::IsGameId(value.get<std::string>()))
        return "must be a text of 40 lower-case hexadecimal characters";
    values.timer.gameId = value.get<std::string>();
    return nullptr;
}

const char* readShareLink(const nlohmann::json& value, Values& values) {
    if (!value.is_string() || !isHttpUrl(value.get<std::string>()))
        return "must be an http:// or https:// address";
    values.share.shareLink = value.get<std::string>();
    return nullptr;
}

const char* readShareImage(const nlohmann::json& value, Values& values) {
    if (!value.is_string() || !isHttpUrl(value.get<std::string>()))
        return "must be an http:// or https:// address";
    values.share.shareImage = value.get<std::string>();
    return nullptr;
}

// A '?' or '#' already in the address is refused because the appended query would then fall into
// the existing query, or into the fragment, which a client does not send to the server.
const char* readDeleteAccountPage(const nlohmann::json& value, Values& values) {
    // The record is appended as the query.
    if (!value.is_string() || !isHttpUrl(value.get<std::string>()) ||
        !value.get<std::string>().ends_with("/deactivateAccount/") ||
        value.get<std::string>().find_first_of("?#") != std::string::npos)
        return "must be an http:// or https:// address ending in /deactivateAccount/";
    values.deleteAccount.deactivationPage = value.get<std::string>();
    return nullptr;
}

// Two checks are needed: the ASCII test lets an empty text through, and readText then refuses it.
const char* readBannerApplicationId(const nlohmann::json& value, Values& values) {
    if (!value.is_string() || !isPrintableAscii(value.get<std::string>())) return "must be a text";
    return readText(value, values.banner.applicationId);
}

// Only placements that BannerSettings already lists can be given an id; an unknown name refuses
// the whole object. Placements the object leaves out keep their ids, so an empty object is
// accepted and changes nothing.
const char* readBannerAdUnitIds(const nlohmann::json& value, Values& values) {
    constexpr const char* why = "must map banner placement names to ad unit ids (texts that are not empty)";
    if (!value.is_object()) return why;
    // Edits a copy, so a bad entry also drops the good ones before it. The copy is taken from the
    // staged banner, not from BannerSettings::Get(), which keeps an application id staged earlier
    // in the same walk.
    BannerSettings banner = values.banner;
    for (const auto& [name, id] : value.items()) {
        auto slot = std::find_if(banner.bannerUnitIds.begin(), banner.bannerUnitIds.end(),
                                 [&name](const auto& entry) { return entry.first == name; });
        if (slot == banner.bannerUnitIds.end() || !id.is_string() || id.get<std::string>().empty() ||
            !isPrintableAscii(id.get<std::string>()))
            return why;
        slot->second = id.get<std::string>();
    }
    values.banner = std::move(banner);
    return nullptr;
}

// Shared by the four legal pages, which differ only in the member they fill. Nothing is appended
// to these addresses, so a closing slash, a query or a fragment is all allowed.
const char* readPage(const nlohmann::json& value, std::string& into) {
    if (!value.is_string() || !isHttpUrl(value.get<std::string>()))
        return "must be an http:// or https:// address";
    into = value.get<std::string>();
    return nullptr;
}

const char* readEulaPage(const nlohmann::json& value, Values& values) {
    return readPage(value, values.legal.eulaPage);
}
const char* readTermsPage(const nlohmann::json& value, Values& values) {
    return readPage(value, values.legal.termsPage);
}
const char* readPrivacyPage(const nlohmann::json& value, Values& values) {
    return readPage(value, values.legal.privacyPage);
}
const char* readPartnerPrivacyPage(const nlohmann::json& value, Values& values) {
    return readPage(value, values.legal.partnerPrivacyPage);
}

const char* readFacebookPage(const nlohmann::json& value, Values& values) {
    if (!value.is_string() || !isHttpUrl(value.get<std::string>()))
        return "must be an http:// or https:// address";
    values.store.facebookPage = value.get<std::string>();
    return nullptr;
}

// An address that a path starting with '/' is appended to.
const char* readBaseAddress(const nlohmann::json& value, std::string& into) {
    // The reverse of the closing-slash rule used for the other base addresses: here the path
    // brings its own slash, so one more would give "//". After a '?' or '#' the path would no
    // longer count as a path.
    if (!value.is_string() || !isHttpUrl(value.get<std::string>()) ||
        value.get<std::string>().ends_with('/') ||
        value.get<std::string>().find_first_of("?#") != std::string::npos)
        return "must be an http:// or https:// address not ending in /";
    into = value.get<std::string>();
    return nullptr;
}

const char* readWeeklyChallengeBaseUrl(const nlohmann::json& value, Values& values) {
    return readBaseAddress(value, values.weekly.baseUrl);
}

// As with the timer's id, the settings type decides what is valid, and the two ids do not share
// one rule: this message does not ask for lower case.
const char* readLeaderboardGameId(const nlohmann::json& value, Values& values) {
    if (!value.is_string() || !LeaderBoardSettings::IsGameId(value.get<std::string>()))
        return "must be a text of 40 hexadecimal characters";
    values.leaderBoard.gameId = value.get<std::string>();
    return nullptr;
}

const char* readGraphHost(const nlohmann::json& value, Values& values) {
    return readBaseAddress(value, values.leaderBoard.graphHost);
}

// Ties a key of the file to the reader that checks and stages its value.
struct Key {
    const char* name;
    Reader read;
};

// The order is that of reading, of the logged lists and of the returned keys. The size must match
// the entries: a smaller number does not compile, and a larger one leaves null names and readers
// at the end, which Apply would use. A new key needs its constant, a staged member, a reader and a
// line here.
const std::array<Key, 22> kKeys{{
    {DeploymentSettings::KEY_SERVER_CRYPTO_KEY, readServerCryptoKey},
    {DeploymentSettings::KEY_SERVER_IV, readServerIV},
    {DeploymentSettings::KEY_DEFAULT_TIME_SERVERS, readTimeServers},
    {DeploymentSettings::KEY_DATA_TRACKING_BASE_URL, readDataTrackingBaseUrl},
    {DeploymentSettings::KEY_LEGACY_PREFS_PASSWORD, readLegacyPrefsPassword},
    {DeploymentSettings::KEY_REQUEST_SIGNATURE_KEY, readRequestSignatureKey},
    {DeploymentSettings::KEY_GAMES_SERVICE_IDS, readGamesServiceIds},
    {DeploymentSettings::KEY_TIMER_API_BASE_URL, readTimerApiBaseUrl},
    {DeploymentSettings::KEY_TIMER_GAME_ID, readTimerGameId},
    {DeploymentSettings::KEY_SHARE_LINK, readShareLink},
    {DeploymentSettings::KEY_SHARE_IMAGE, readShareImage},
    {DeploymentSettings::KEY_DELETE_ACCOUNT_PAGE, readDeleteAccountPage},
    {DeploymentSettings::KEY_BANNER_APPLICATION_ID, readBannerApplicationId},
    {DeploymentSettings::KEY_BANNER_AD_UNIT_IDS, readBannerAdUnitIds},
    {DeploymentSettings::KEY_EULA_PAGE, readEulaPage},
    {DeploymentSettings::KEY_TERMS_PAGE, readTermsPage},
    {DeploymentSettings::KEY_PRIVACY_PAGE, readPrivacyPage},
    {DeploymentSettings::KEY_PARTNER_PRIVACY_PAGE, readPartnerPrivacyPage},
    {DeploymentSettings::KEY_FACEBOOK_PAGE, readFacebookPage},
    {DeploymentSettings::KEY_WEEKLY_CHALLENGE_BASE_URL, readWeeklyChallengeBaseUrl},
    {DeploymentSettings::KEY_LEADERBOARD_GAME_ID, readLeaderboardGameId},
    {DeploymentSettings::KEY_GRAPH_HOST, readGraphHost},
}};

// The separator goes before each name but the first, so "a" and "b" give "a, b". An empty list
// gives "nothing", which keeps the log sentence readable.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "nothing" : text;
}

} // namespace

// A given flag wins even when its text is empty, whereas an empty environment variable counts as
// unset.
std::optional<std::string> DeploymentSettings::ResolvePath(const std::optional<std::string>& flagPath) {
    if (flagPath) return flagPath;
    const char* fromEnvironment = std::getenv(EnvironmentVariable);
    if (fromEnvironment && *fromEnvironment) return std::string(fromEnvironment);
    return std::nullopt;
}

std::vector<std::string> DeploymentSettings::Load(const std::optional<std::string>& path) {
    if (!path) {
        engine::Log::info(std::string(kPrefix) + "no deployment settings file given (--deploy-settings or " +
                          EnvironmentVariable + ")" + kDefaultsStand);
        return {};
    }
    // The overloads taking an error code do not throw on a file-system error; a path that cannot
    // be examined is treated here as one that does not exist.
    std::error_code ec;
    if (!fs::exists(*path, ec)) {
        engine::Log::warning(std::string(kPrefix) + *path + " does not exist" + kDefaultsStand);
        return {};
    }
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream text;
    // Opening a directory can succeed on Linux and fail only on reading, hence the separate test
    // for a regular file.
    const bool regular = fs::is_regular_file(*path, ec);
    // An empty file does not count as unreadable: inserting no characters sets the failure flag of
    // the output stream, not of the input, so the empty text goes on to Apply.
    if (regular && in) text << in.rdbuf();
    if (!regular || !in || in.bad()) {
        engine::Log::error(std::string(kPrefix) + *path + " could not be read" + kDefaultsStand);
        return {};
    }
    return Apply(text.str(), *path);
}

std::vector<std::string> DeploymentSettings::Apply(std::string_view text, const std::string& source) {
    // Receives the parser's reason, which is only searched for "nested deeper" to choose between
    // two fixed messages. If the parser's wording changed, a document nested too deeply would be
    // reported as invalid JSON.
    std::string why;
    const nlohmann::json doc = engine::parseJson(text, &why);
    if (doc.is_discarded()) {
        // The parser's own message quotes the text around the fault, which may be a secret.
        const bool tooDeep = why.find("nested deeper") != std::string::npos;
        engine::Log::error(std::string(kPrefix) + source +
                           (tooDeep ? " is nested too deeply" : " is not valid JSON") + kDefaultsStand);
        return {};
    }
    if (!doc.is_object()) {
        engine::Log::error(std::string(kPrefix) + source + " is not a JSON object" + kDefaultsStand);
        return {};
    }

    // One staged object lives through the whole walk, so each reader sees what earlier ones wrote.
    Values values;
    std::vector<std::string> set;
    std::vector<std::string> kept;
    // Walks the table and not the document, so the order of keys in the file has no effect. Both
    // absent and refused keys end up in the kept list.
    for (const Key& key : kKeys) {
        auto found = doc.find(key.name);
        if (found == doc.end()) {
            kept.push_back(key.name);
            continue;
        }
        // Null means the value was staged. Any other answer is the tail of the sentence logged
        // here, "ignored, it must be ...", so a reader's message has to start with its verb.
        if (const char* why = key.read(*found, values)) {
            engine::Log::error(std::string(kPrefix) + source + ": " + key.name + " ignored, it " + why +
                               "; its built-in test value stands");
            kept.push_back(key.name);
            continue;
        }
        set.push_back(key.name);
    }
    // A second pass, over the document this time, brings out misspelt keys. Names are compared
    // exactly: "serverIv" gets a warning here, while "serverIV" has already been listed as kept.
    for (const auto& [name, value] : doc.items()) {
        bool known = false;
        for (const Key& key : kKeys) known = known || name == key.name;
        if (!known)
            engine::Log::warning(std::string(kPrefix) + source + ": unknown key " + name + " ignored");
    }
    // Reached even when keys were refused or none was found; the members concerned then write back
    // their earlier values.
    values.putInPlace();

    engine::Log::info(std::string(kPrefix) + "read " + source + "; set " + joined(set));
    if (!kept.empty())
        engine::Log::info(std::string(kPrefix) + "built-in test values kept for " + joined(kept));
    return set;
}
