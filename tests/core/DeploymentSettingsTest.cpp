// The deployment settings file (present, absent, damaged) and the re-keying of the shipped documents.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/BannerSettings.h"
#include "ads/DeleteAccount/DeleteAccountSettings.h"
#include "ads/Legal/LegalSettings.h"
#include "ads/VXAdmobManager.h"
#include "core/Data/DataManagerSettings.h"
#include "core/Deployment/DeploymentSettings.h"
#include "core/Deployment/ShippedDocuments.h"
#include "engine/Log.h"
#include "online/GPGSAchievement.h"
#include "online/LeaderBoardSettings.h"
#include "online/ShareSettings.h"
#include "online/WeeklyChallengeSettings.h"
#include "progression/DailyChallengeTimerSettings.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/ServerTime/VXInternetConfigData.h"
#include "services/Utils/CryptoUtil.h"
#include "services/VXPluginsSettings.h"
#include "store/StoreSettings.h"

namespace fs = std::filesystem;

namespace {

// Every value a deployment may set, as it stands now.
struct Snapshot {
    // Each member reads the live settings in its initializer, so constructing a Snapshot is the
    // capture itself, and a "Snapshot now;" inside a test records the state at that moment. A
    // setting that becomes deployable needs a member here, a line in restore() and a term in
    // operator==, or a value leaking between tests goes unnoticed.
    VXPluginsSettings services = VXPluginsSettings::Get();
    DataManagerSettings saveData = DataManagerSettings::Get();
    std::vector<std::string> timeServers = VXInternetConfigData::DefaultTimeServers();
    std::string dataTrackingBaseUrl = ProjectManager::GetDataTrackingBaseUrl();
    std::array<std::string, GPGSAchievement::COUNT> ids = GPGSAchievement::AchievementArray;
    DailyChallengeTimerSettings timer = DailyChallengeTimerSettings::Get();
    ShareSettings share = ShareSettings::Get();
    DeleteAccountSettings deleteAccount = DeleteAccountSettings::Get();
    BannerSettings banner = BannerSettings::Get();
    LegalSettings legal = LegalSettings::Get();
    StoreSettings store = StoreSettings::Get();
    WeeklyChallengeSettings weekly = WeeklyChallengeSettings::Get();
    LeaderBoardSettings leaderBoard = LeaderBoardSettings::Get();

    // Writes the captured values back to the process-wide settings. Without this, the values one
    // test loads would still stand when the next one runs. The games-service ids have no setter
    // call here; their array is assigned directly.
    void restore() const {
        VXPluginsSettings::Set(services);
        DataManagerSettings::Set(saveData);
        VXInternetConfigData::SetDefaultTimeServers(timeServers);
        ProjectManager::SetDataTrackingBaseUrl(dataTrackingBaseUrl);
        GPGSAchievement::AchievementArray = ids;
        DailyChallengeTimerSettings::Set(timer);
        ShareSettings::Set(share);
        DeleteAccountSettings::Set(deleteAccount);
        BannerSettings::Set(banner);
        LegalSettings::Set(legal);
        StoreSettings::Set(store);
        WeeklyChallengeSettings::Set(weekly);
        LeaderBoardSettings::Set(leaderBoard);
    }
    // Compares the single fields a deployment can set, not whole settings objects, so a field that
    // is not listed has no say in the result. The tests use it to show that a refused file or
    // value changed nothing else.
    bool operator==(const Snapshot& o) const {
        return services.serverCryptoKey == o.services.serverCryptoKey &&
               services.serverIV == o.services.serverIV &&
               saveData.encryptionKey == o.saveData.encryptionKey &&
               saveData.signatureKey == o.saveData.signatureKey && timeServers == o.timeServers &&
               dataTrackingBaseUrl == o.dataTrackingBaseUrl && ids == o.ids &&
               timer.baseUrl == o.timer.baseUrl && timer.gameId == o.timer.gameId &&
               share.shareLink == o.share.shareLink && share.shareImage == o.share.shareImage &&
               deleteAccount.deactivationPage == o.deleteAccount.deactivationPage &&
               banner.applicationId == o.banner.applicationId &&
               banner.bannerUnitIds == o.banner.bannerUnitIds && legal.eulaPage == o.legal.eulaPage &&
               legal.termsPage == o.legal.termsPage && legal.privacyPage == o.legal.privacyPage &&
               legal.partnerPrivacyPage == o.legal.partnerPrivacyPage &&
               store.facebookPage == o.store.facebookPage && weekly.baseUrl == o.weekly.baseUrl &&
               leaderBoard.gameId == o.leaderBoard.gameId && leaderBoard.graphHost == o.leaderBoard.graphHost;
    }
};

// Binary mode keeps the bytes unchanged, so documents can be compared exactly. A file that cannot
// be opened gives an empty string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// GoogleTest builds a new fixture for each test, so each one gets its own folder and its own
// capture. builtIn is filled before the constructor body runs, and so before a test can load a
// file; it holds the built-in values as long as the previous fixture restored them.
class DeploymentTest : public ::testing::Test {
protected:
    DeploymentTest() {
        // The process id together with a random number keeps test processes that run side by side
        // out of each other's folder.
        folder = fs::temp_directory_path() / ("runner-deploy-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(std::random_device{}()));
        fs::create_directories(folder);
    }
    ~DeploymentTest() override {
        // This runs after a failed ASSERT too, since that only leaves the test body, so the next
        // test still starts from the built-in values.
        builtIn.restore();
        // Given an error_code, remove_all reports a failure there and does not throw it; an
        // exception leaving a destructor would end the whole test process.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Replaces a file of the same name, which the loops over cases rely on. The temporary stream
    // closes at the end of its statement, so the text is written out before the returned path is
    // read.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path.string();
    }

    // A complete deployment: none of these values occurs in the build.
    static nlohmann::json Deployed() {
        // Twenty ids numbered 0 to 19, each different, so that a shifted or reversed assignment
        // shows. A list of nineteen is refused in a later test.
        nlohmann::json ids = nlohmann::json::array();
        for (int i = 0; i < 20; ++i) ids.push_back("CgkI-deployed-" + std::to_string(i));
        // nlohmann::json makes an object of a braced list when every entry is a pair that starts
        // with a string, and an array otherwise. The whole list and the two banner units therefore
        // become objects, while the two time servers stay an array. The values keep to the
        // accepted formats: 32 characters for the key, 16 for the IV and 40 lowercase hexadecimal
        // digits for both game ids.
        return {{"serverCryptoKey", "D3pl0yedKeyOfThirtyTwoCharacters"},
                {"serverIV", "D3cs8qvkISng03kq"},
                {"defaultTimeServers", {"https://time.deployed.invalid/date", "ntp.deployed.invalid"}},
                {"dataTrackingBaseUrl", "https://tracking.deployed.invalid/DataTracking/"},
                {"legacyPrefsPassword", "dplyedp"},
                {"requestSignatureKey", "DeployedSigningKey-0123456789-0123456789-01234567"},
                {"gamesServiceIds", ids},
                {"timerApiBaseUrl", "https://timer.deployed.invalid/"},
                {"timerGameId", "0123456789abcdef0123456789abcdef01234567"},
                {"shareLink", "https://store.deployed.invalid/app/runner"},
                {"shareImage", "https://content.deployed.invalid/share/runner.png"},
                {"deleteAccountPage", "https://accounts.deployed.invalid/deactivateAccount/"},
                {"bannerApplicationId", "deployed-banner-application"},
                {"bannerAdUnitIds",
                 {{"Banner_Ingame", "deployed-unit-ingame"}, {"Banner_Result", "deployed-unit-result"}}},
                {"eulaPage", "https://legal.deployed.invalid/eula"},
                {"termsPage", "https://legal.deployed.invalid/terms"},
                {"privacyPage", "https://legal.deployed.invalid/privacy"},
                {"partnerPrivacyPage", "https://partner.deployed.invalid/privacy"},
                {"facebookPage", "https://social.deployed.invalid/runner"},
                {"weeklyChallengeBaseUrl", "https://weekly.deployed.invalid/api"},
                {"leaderboardGameId", "a1b2c3d4e5f60718293a4b5c6d7e8f9012345678"},
                {"graphHost", "https://graph.deployed.invalid"}};
    }

    // No value of the file shows in the log.
    static void ExpectNoValueLogged(const nlohmann::json& file, const engine::LogCapture& log) {
        for (const auto& [key, value] : file.items()) {
            // A value that is not an array is wrapped in a one-item array, so the same loop serves
            // both kinds and a list such as gamesServiceIds is searched item by item.
            const nlohmann::json values = value.is_array() ? value : nlohmann::json::array({value});
            for (const auto& v : values) {
                // Strings of three characters or fewer are passed over, as they could turn up in
                // ordinary log text by chance.
                if (!v.is_string() || v.get<std::string>().size() <= 3) continue;
                EXPECT_FALSE(log.contains(v.get<std::string>())) << key << " was logged";
            }
        }
    }

    Snapshot builtIn;
    fs::path folder;
};

} // namespace

// Loads a complete file and reads the values back through the classes that use them, then loads a
// file with a single known key to check the other half of the log message.
TEST_F(DeploymentTest, APresentFileSetsEveryValueAndTheLogNamesOnlyItsKeys) {
    const nlohmann::json file = Deployed();
    const std::string path = Write("deploy.json", file.dump(2));
    // The capture has to exist before Load runs, or the lines under test are not in it.
    engine::LogCapture log;
    // Load returns the names of the keys it applied; the 22 expected below are the entries of
    // Deployed().
    const std::vector<std::string> set = DeploymentSettings::Load(path);
    EXPECT_EQ(set.size(), 22u);
    // The order of these names is Load's own. nlohmann::json keeps object keys sorted, so the
    // dumped file begins with bannerAdUnitIds, yet the message begins with serverCryptoKey.
    EXPECT_TRUE(log.contains(
        "read " + path +
        "; set serverCryptoKey, serverIV, defaultTimeServers, "
        "dataTrackingBaseUrl, legacyPrefsPassword, requestSignatureKey, gamesServiceIds, "
        "timerApiBaseUrl, timerGameId, shareLink, shareImage, deleteAccountPage, bannerApplicationId, "
        "bannerAdUnitIds, eulaPage, termsPage, privacyPage, partnerPrivacyPage, facebookPage, "
        "weeklyChallengeBaseUrl, leaderboardGameId, graphHost"))
        << log.text();
    EXPECT_FALSE(log.contains("built-in test values kept"));
    ExpectNoValueLogged(file, log);

    EXPECT_EQ(VXPluginsSettings::Get().serverCryptoKey, "D3pl0yedKeyOfThirtyTwoCharacters");
    EXPECT_EQ(VXPluginsSettings::Get().serverIV, "D3cs8qvkISng03kq");
    // The short forms the remote configuration uses now seal under the deployed pair.
    const auto sealed = CryptoUtil::EncryptData("{\"coins\":1}");
    // An ASSERT and not an EXPECT, because the next statement dereferences the optional.
    ASSERT_TRUE(sealed);
    // Decrypting with an explicit pair proves which key and IV the short EncryptData used. A round
    // trip through the short forms alone would succeed under any valid pair.
    EXPECT_EQ(CryptoUtil::DecryptData(*sealed, "D3pl0yedKeyOfThirtyTwoCharacters", "D3cs8qvkISng03kq",
                                      PaddingMode::PKCS7),
              "{\"coins\":1}");
    EXPECT_EQ(VXInternetConfigData::GetDefaultData().timeServersList,
              (std::vector<std::string>{"https://time.deployed.invalid/date", "ntp.deployed.invalid"}));
    EXPECT_EQ(ProjectManager::GetDataTrackingBaseUrl(), "https://tracking.deployed.invalid/DataTracking/");
    // The file calls this value legacyPrefsPassword and requestSignatureKey fills signatureKey, so
    // neither name matches its field. Loading the password also turns IsEncryptionKeyDeployed()
    // true; it is false with the built-in values.
    EXPECT_EQ(DataManagerSettings::Get().encryptionKey, "dplyedp");
    EXPECT_TRUE(DataManagerSettings::Get().IsEncryptionKeyDeployed());
    EXPECT_EQ(DataManagerSettings::Get().signatureKey, "DeployedSigningKey-0123456789-0123456789-01234567");
    EXPECT_EQ(GPGSAchievement::AchievementArray.front(), "CgkI-deployed-0");
    // The leaderboard shares the array with the achievements and takes the last of the twenty ids,
    // at index 19.
    EXPECT_EQ(GPGSAchievement::AchievementArray.at(GPGSAchievement::LEADERBOARD_SLOT), "CgkI-deployed-19");
    EXPECT_EQ(DailyChallengeTimerSettings::Get().baseUrl, "https://timer.deployed.invalid/");
    EXPECT_EQ(DailyChallengeTimerSettings::Get().gameId, "0123456789abcdef0123456789abcdef01234567");
    EXPECT_EQ(ShareSettings::Get().shareLink, "https://store.deployed.invalid/app/runner");
    EXPECT_EQ(ShareSettings::Get().shareImage, "https://content.deployed.invalid/share/runner.png");
    EXPECT_EQ(DeleteAccountSettings::Get().deactivationPage,
              "https://accounts.deployed.invalid/deactivateAccount/");
    EXPECT_EQ(BannerSettings::Get().applicationId, "deployed-banner-application");
    EXPECT_EQ(VXAdmobManager::AdUnitFor("Banner_Ingame"), "deployed-unit-ingame");
    EXPECT_EQ(VXAdmobManager::AdUnitFor("Banner_Result"), "deployed-unit-result");
    // bannerUnitIds is a list of pairs, and this check needs the built-in Banner_PopUps entry to
    // stay at index 3. Units from the file are merged in by name and do not replace the list.
    EXPECT_EQ(VXAdmobManager::AdUnitFor("Banner_PopUps"), builtIn.banner.bannerUnitIds[3].second)
        << "a unit the file leaves out keeps its built-in value";
    EXPECT_EQ(LegalSettings::Get().eulaPage, "https://legal.deployed.invalid/eula");
    EXPECT_EQ(LegalSettings::Get().termsPage, "https://legal.deployed.invalid/terms");
    EXPECT_EQ(LegalSettings::Get().privacyPage, "https://legal.deployed.invalid/privacy");
    EXPECT_EQ(LegalSettings::Get().partnerPrivacyPage, "https://partner.deployed.invalid/privacy");
    EXPECT_EQ(StoreSettings::Get().facebookPage, "https://social.deployed.invalid/runner");
    EXPECT_EQ(WeeklyChallengeSettings::Get().baseUrl, "https://weekly.deployed.invalid/api");
    EXPECT_EQ(LeaderBoardSettings::Get().gameId, "a1b2c3d4e5f60718293a4b5c6d7e8f9012345678");
    EXPECT_EQ(LeaderBoardSettings::Get().graphHost, "https://graph.deployed.invalid");

    // A partial file sets its own keys and says which kept the built-in values; unknown keys are named.
    builtIn.restore();
    // The first load has already logged most of these key names, so its lines must go before the
    // partial file is judged.
    log.clear();
    const std::string partial = Write(
        "partial.json", R"({"requestSignatureKey":"AnotherDeployedSigningKey","gameVariableApiUrl":"x"})");
    // The unknown key does not appear in the result, which holds applied keys only.
    EXPECT_EQ(DeploymentSettings::Load(partial), std::vector<std::string>{"requestSignatureKey"});
    // These are 21 names: the 22 known keys, less the one the partial file sets, in the same order
    // as before.
    EXPECT_TRUE(
        log.contains("built-in test values kept for serverCryptoKey, serverIV, defaultTimeServers, "
                     "dataTrackingBaseUrl, legacyPrefsPassword, gamesServiceIds, timerApiBaseUrl, "
                     "timerGameId, shareLink, shareImage, deleteAccountPage, bannerApplicationId, "
                     "bannerAdUnitIds, eulaPage, termsPage, privacyPage, partnerPrivacyPage, facebookPage, "
                     "weeklyChallengeBaseUrl, leaderboardGameId, graphHost"));
    EXPECT_TRUE(log.contains("unknown key gameVariableApiUrl ignored"));
    EXPECT_FALSE(log.contains("AnotherDeployedSigningKey"));
    EXPECT_EQ(VXPluginsSettings::Get().serverCryptoKey, builtIn.services.serverCryptoKey);
}

TEST_F(DeploymentTest, AnAbsentFileKeepsTheBuiltInValuesAndSaysSoOnce) {
    struct Case {
        std::optional<std::string> path;
        const char* logLine;
    };
    // Three ways to end up without a usable file: no path at all, a path to nothing, and a path
    // that exists but names a folder. The last one passes an existence check and fails only on
    // reading.
    for (const Case& c : {Case{std::nullopt, "no deployment settings file given"},
                          Case{(folder / "missing.json").string(), "missing.json does not exist"},
                          Case{folder.string(), "could not be read"}}) {
        // A new capture for each case, so that a count of one means once per Load and not once
        // over the whole loop.
        engine::LogCapture log;
        EXPECT_TRUE(DeploymentSettings::Load(c.path).empty());
        EXPECT_EQ(log.count(c.logLine), 1u) << log.text();
        EXPECT_EQ(log.count("the built-in test values stand"), 1u);
        EXPECT_TRUE(Snapshot() == builtIn);
    }
    EXPECT_FALSE(DataManagerSettings::Get().IsEncryptionKeyDeployed())
        << "the shipped password is a placeholder";
}

// ResolvePath only picks one of two strings, the flag before the environment variable. It does not
// look at the disk, so neither path used here has to exist.
TEST_F(DeploymentTest, TheFlagComesBeforeTheEnvironment) {
    ::setenv(DeploymentSettings::EnvironmentVariable, "/from/env.json", 1);
    EXPECT_EQ(DeploymentSettings::ResolvePath("/from/flag.json"), "/from/flag.json");
    EXPECT_EQ(DeploymentSettings::ResolvePath(std::nullopt), "/from/env.json");
    ::setenv(DeploymentSettings::EnvironmentVariable, "", 1);
    EXPECT_EQ(DeploymentSettings::ResolvePath(std::nullopt), std::nullopt);
    ::unsetenv(DeploymentSettings::EnvironmentVariable);
    // With the variable removed, no source is left to name a file. The removal also keeps the
    // setting from reaching later tests in the same process.
    EXPECT_EQ(DeploymentSettings::ResolvePath(std::nullopt), std::nullopt);
}

TEST_F(DeploymentTest, ADamagedFileIsLoggedAndEveryBuiltInValueStands) {
    std::string deep;
    // Builds 200 objects, each inside the last, around the number 1. The text is well-formed JSON,
    // so only a depth limit can refuse it.
    for (int i = 0; i < 200; ++i) deep += "{\"a\":";
    deep += "1" + std::string(200, '}');
    struct Case {
        std::string text;
        const char* logLine;
    };
    // It has 32 characters, the length serverCryptoKey accepts, so the cases using it fail for the
    // damage around it and not for the value.
    const std::string secret = "TruncatedSecretKeyOfThirtyTwoChr";
    // The cases cover text cut off inside a string, bytes that are not UTF-8, valid JSON whose top
    // level is an array or a number, and nesting beyond the limit. The expected message tells
    // these kinds apart: a bare 17 parses, so it is reported as not being an object.
    for (const Case& c :
         {Case{"", "is not valid JSON"}, Case{"{\"serverCryptoKey\": \"" + secret, "is not valid JSON"},
          Case{"{\"serverIV\": \"\xff\xfe\"}", "is not valid JSON"},
          Case{"[\"" + secret + "\"]", "is not a JSON object"}, Case{"17", "is not a JSON object"},
          Case{deep, "is nested too deeply"}}) {
        const std::string path = Write("damaged.json", c.text);
        engine::LogCapture log;
        EXPECT_TRUE(DeploymentSettings::Load(path).empty());
        EXPECT_EQ(log.count(c.logLine), 1u) << c.text.substr(0, 40) << "\n" << log.text();
        EXPECT_FALSE(log.contains(secret)) << "the parser's message quotes the text";
        // A damaged file is refused as a whole. In the truncated case the key name can still be
        // read, yet nothing may be applied from it.
        EXPECT_TRUE(Snapshot() == builtIn);
    }
}

TEST_F(DeploymentTest, ABadValueIsLoggedAndSkippedWhileTheGoodOnesApply) {
    // Builds ["id0","id1",...,"id18"], one id short of the twenty that are accepted. The first
    // item gets no leading comma.
    std::string nineteenIds = "[";
    for (int i = 0; i < 19; ++i) nineteenIds += (i ? ",\"id" : "\"id") + std::to_string(i) + "\"";
    nineteenIds += "]";
    // The value is raw JSON text pasted into the file, so a string carries its own quotes. That
    // lets a case supply the wrong type as easily as a badly formed string.
    struct Case {
        const char* key;
        std::string value;
    };
    // Rules these cases pin down: the key needs 32 characters as a string, so 32 bare digits fail;
    // one bad entry spoils a whole server list; game ids are 40 lowercase hexadecimal digits, so
    // 39 fail. The tracking and timer bases must end in a slash, while the weekly base and
    // graphHost must not. The account page must have deactivateAccount/ at the end of its path,
    // not merely inside a query. A banner unit needs a known name and a string value.
    for (const Case& c : {
             Case{"serverCryptoKey", "\"ThirtyOneCharactersIsOneTooFew\""},
             Case{"serverCryptoKey", "12345678901234567890123456789012"},
             Case{"serverCryptoKey", "null"},
             Case{"serverIV", "\"SeventeenCharsIV!\""},
             Case{"serverIV", "\"Twelve+\xc3\xa9\xc3\xa9"
                              "bytes\""}, // 16 bytes, not ASCII
             Case{"defaultTimeServers", "\"https://one.invalid/date\""},
             Case{"defaultTimeServers", "[]"},
             Case{"defaultTimeServers", "[\"https://one.invalid/date\", 7]"},
             Case{"defaultTimeServers", "[\"ftp://one.invalid/\"]"},
             Case{"defaultTimeServers", "[\"\"]"},
             Case{"dataTrackingBaseUrl", "\"file:///tmp/DataTracking/\""},
             Case{"dataTrackingBaseUrl", "\"https://tracking.invalid/DataTracking\""},
             Case{"legacyPrefsPassword", "\"\""},
             Case{"legacyPrefsPassword", "[\"abcdefg\"]"},
             Case{"requestSignatureKey", "{}"},
             Case{"gamesServiceIds", nineteenIds},
             Case{"gamesServiceIds", "\"CgkI-one-id\""},
             Case{"timerApiBaseUrl", "\"https://timer.invalid/api\""},
             Case{"timerApiBaseUrl", "\"file:///tmp/timer/\""},
             Case{"timerGameId", "\"0123456789ABCDEF0123456789ABCDEF01234567\""},
             Case{"timerGameId", "\"0123456789abcdef0123456789abcdef0123456\""},
             Case{"timerGameId", "40"},
             Case{"shareLink", "\"\""},
             Case{"shareLink", "\"market-page-without-scheme\""},
             Case{"shareImage", "42"},
             Case{"deleteAccountPage", "\"https://accounts.invalid/deleteAccount/\""},
             Case{"deleteAccountPage",
                  "\"https://accounts.invalid/deactivateAccount/?data=x/deactivateAccount/\""},
             Case{"deleteAccountPage", "\"file:///tmp/deactivateAccount/\""},
             Case{"bannerApplicationId", "\"\""},
             Case{"bannerAdUnitIds", "{\"Banner_Elsewhere\": \"unit-x\"}"},
             Case{"bannerAdUnitIds", "{\"Banner_Ingame\": 5}"},
             Case{"bannerAdUnitIds", "[\"unit-x\"]"},
             Case{"eulaPage", "\"file:///tmp/eula.html\""},
             Case{"termsPage", "7"},
             Case{"privacyPage", "\"\""},
             Case{"partnerPrivacyPage", "\"javascript:alert(1)\""},
             Case{"facebookPage", "\"javascript:alert(1)\""},
             Case{"weeklyChallengeBaseUrl", "\"https://weekly.deployed.invalid/api/\""},
             Case{"leaderboardGameId", "\"0123456789abcdef0123456789abcdef0123456\""},
             Case{"leaderboardGameId", "\"0123456789abcdefg123456789abcdef01234567\""},
             Case{"graphHost", "\"https://graph.invalid/\""},
             Case{"graphHost", "\"file:///tmp/graph\""},
         }) {
        // One good value beside the bad one: it still applies.
        const std::string good =
            c.key == std::string("requestSignatureKey") ? "legacyPrefsPassword" : "requestSignatureKey";
        // The companion is always a different key from the bad one, since a JSON object parsed by
        // nlohmann::json keeps just one value for a repeated key. An eulaPage case, for example,
        // becomes {"requestSignatureKey":"GoodDeployedValue","eulaPage":...}.
        const std::string text = "{\"" + good + "\":\"GoodDeployedValue\",\"" + c.key + "\":" + c.value + "}";
        const std::string path = Write("values.json", text);
        engine::LogCapture log;
        EXPECT_EQ(DeploymentSettings::Load(path), std::vector<std::string>{good}) << text;
        EXPECT_EQ(log.count(std::string(c.key) + " ignored"), 1u) << text << "\n" << log.text();
        // Cutting the first and last character removes the quotes or brackets, so
        // "javascript:alert(1)" is searched for without its quotes. Values of four characters or
        // fewer, such as 42 or null, could match harmless log text; for them a control character
        // is looked for instead.
        EXPECT_FALSE(log.contains(c.value.size() > 4 ? c.value.substr(1, c.value.size() - 2) : "\x01"))
            << "the refused value is not logged: " << text;
        // Captures the state after the load. The one value that was meant to change is then put
        // back in this copy, so that a single comparison covers all the others.
        Snapshot now;
        if (good == "requestSignatureKey") {
            EXPECT_EQ(now.saveData.signatureKey, "GoodDeployedValue");
            now.saveData.signatureKey = builtIn.saveData.signatureKey;
        } else {
            EXPECT_EQ(now.saveData.encryptionKey, "GoodDeployedValue");
            now.saveData.encryptionKey = builtIn.saveData.encryptionKey;
        }
        EXPECT_TRUE(now == builtIn) << "the refused " << c.key << " kept its built-in value";
        // The next case compares against builtIn again, so the good value must not carry over into
        // it.
        builtIn.restore();
    }
}

// Copies the real data folder under a new key pair, checks each document in the copy, then checks
// the two ways the copying is refused.
TEST_F(DeploymentTest, TheShippedDocumentsAreReencryptedUnderTheDeployedKey) {
    const fs::path source = fs::path(RUNNER_SOURCE_DIR) / "data";
    // This path is relative, so the same value locates the documents below the source, the target
    // and the mixed copy.
    const fs::path documents = fs::path(ShippedDocuments::Folder);
    const ShippedDocuments::KeyPair test{builtIn.services.serverCryptoKey, builtIn.services.serverIV};
    const ShippedDocuments::KeyPair deployed{"D3pl0yedKeyOfThirtyTwoCharacters", "D3cs8qvkISng03kq"};
    // Only named here and not created, because Reencrypt refuses a target that exists.
    const fs::path target = folder / "data-deployed";

    engine::LogCapture log;
    ASSERT_TRUE(ShippedDocuments::Reencrypt(source.string(), target.string(), test, deployed)) << log.text();
    EXPECT_FALSE(log.contains(deployed.key));
    EXPECT_FALSE(log.contains(test.key));
    int rekeyed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source / documents)) {
        if (!entry.is_regular_file()) continue;
        // Moves the path from one root to the other: a file at source/documents/x is looked up at
        // target/documents/x.
        const fs::path copy = target / fs::relative(entry.path(), source);
        const std::string before = ReadText(entry.path());
        const std::string after = ReadText(copy);
        // accept() checks the syntax without throwing, and parsing as JSON is what marks a
        // document as not encrypted.
        if (nlohmann::json::accept(before)) {
            EXPECT_EQ(after, before) << "plain JSON is copied as it is: " << copy;
            continue;
        }
        ++rekeyed;
        const auto plain = CryptoUtil::DecryptData(before, test.key, test.iv, PaddingMode::PKCS7);
        // Two failed decryptions would both give nullopt and compare equal below, so the original
        // has to open before the comparison means anything.
        ASSERT_TRUE(plain);
        EXPECT_EQ(CryptoUtil::DecryptData(after, deployed.key, deployed.iv, PaddingMode::PKCS7), plain)
            << copy;
        EXPECT_EQ(CryptoUtil::DecryptData(after, test.key, test.iv, PaddingMode::PKCS7), std::nullopt);
    }
    // Guards against a loop that passes because it met no encrypted document at all.
    EXPECT_GE(rekeyed, 3) << "one remote-configuration document per platform";
    EXPECT_EQ(ReadText(target / "MorvantaGamesData/vx_plugins_config_info/vx_game_info.json"),
              ReadText(source / "MorvantaGamesData/vx_plugins_config_info/vx_game_info.json"));

    // With the deployment's settings the game's own file reader opens them.
    DeploymentSettings::Load(Write("deploy.json", Deployed().dump()));
    // The Load above has to come first: the re-keyed documents no longer open under the built-in
    // pair.
    EXPECT_TRUE(
        CryptoUtil::DecryptDataFromFile((target / documents / "game_variable_android.txt").string(), ""));

    // Never over an existing folder, and all or nothing: a document under another key fails the whole copy.
    EXPECT_FALSE(ShippedDocuments::Reencrypt(source.string(), target.string(), test, deployed));
    EXPECT_TRUE(log.contains("already exists"));
    const fs::path mixed = folder / "mixed";
    fs::copy(source, mixed, fs::copy_options::recursive);
    // Replaces one document with text sealed under the deployed pair. The source pair cannot open
    // it and it is not JSON, so it fits neither kind Reencrypt accepts.
    std::ofstream(mixed / documents / "game_variable_ios.txt", std::ios::trunc)
        << *CryptoUtil::EncryptData("{\"other\":1}", deployed.key, deployed.iv, PaddingMode::PKCS7);
    const fs::path failed = folder / "data-failed";
    EXPECT_FALSE(ShippedDocuments::Reencrypt(mixed.string(), failed.string(), test, deployed));
    EXPECT_TRUE(
        log.contains("game_variable_ios.txt is neither JSON nor a document encrypted under the source key"));
    // The other documents in the mixed folder could be converted, yet none may appear: the target
    // exists complete or not at all.
    EXPECT_FALSE(fs::exists(failed));
    // Looks at the names directly inside the test folder, after one successful and two refused
    // runs, for work folders left behind.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
}
