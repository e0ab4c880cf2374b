/*
 * Checks which document start-up takes its game variables from and what it stores of it. A typical
 * test prepares a server reply, a cache file or a shipped document, runs
 * GameBalancingPlugin::Initialize to its callback, then reads variables, version, cohort and log
 * lines. The server comes first, then the encrypted cache file in the data folder, then the
 * shipped document. Version, cohort and cache stay in the test's storage, so later starts within
 * one test build on earlier ones. The slow-server tests go through the boot scene instead and
 * compare game times.
 */
#include "RemoteConfigSupport.h"

namespace remoteconfig {
namespace {

using VXPlugins::GameVariables::JsonSchema;

// Start-up through the boot scene, while the configuration server takes wall time to answer.
class SlowServerStartupTest : public RemoteConfigTest {
protected:
    // Game time at which "QualityCheck" loads, the server answering after `delay` seconds of wall time.
    double QualityCheckAt(double delay, int requestTimeOut = 10) {
        {
            // The inner scope gives the mutex back before the launch, because the request handler
            // needs it to answer.
            std::lock_guard lock(script.mutex);
            script.gameVariableDelaySeconds = delay;
        }
        LaunchBoot();
        // Set before the first frame is stepped. Each call makes a new launch on the same storage,
        // so a test can compare two runs.
        GameVariableAPI::state().requestTimeOutInSec = requestTimeOut;
        // Gives -1 when the scene is not reached within 40 s of game time, which is why the tests
        // assert that the undelayed run is above 0.
        return StepUntilScene("QualityCheck", 40);
    }
    testsupport::AnsweringTimeServer timeServer;
};

TEST_F(SlowServerStartupTest, AnAnswerAfterHalfASecondIsUsedAndTheChainGoesOn) {
    json served = BaseDocument(9, 3);
    served["gameVariables"] = {{"speed", 2.5}};
    ServeDocument(served);
    // The undelayed launch is the baseline: subtracting it removes the boot chain's own duration
    // and leaves the wait for the answer.
    const double prompt = QualityCheckAt(0);
    const double late = QualityCheckAt(0.5);
    EXPECT_EQ(PluginsManager::GetVariableValue("speed"), "2.5") << "the server's document, not the shipped one";
    // The wait lasts as long in game time as the answer took in wall time, on any machine.
    ASSERT_GT(prompt, 0);
    // Both readings are multiples of the 0.1 s frame, so 0.21 accepts a difference of 0.3 to 0.7
    // s, two frames either side.
    EXPECT_NEAR(late - prompt, 0.5, 0.21);
}

TEST_F(SlowServerStartupTest, AServerThatNeverAnswersEndsInTheRequestsOwnTimeOut) {
    ServeDocument(BaseDocument(9, 3));
    const double prompt = QualityCheckAt(0);
    ServeRaw(200, "", 30);
    // The reply is held back for 30 s while the request gives up after 1 s, so the added game time
    // must be near 1 s and not near 30.
    const double never = QualityCheckAt(30, 1);
    EXPECT_TRUE(logs.contains("GameBalancing->Initialize->>Unable To get data from server, Trying Local data"));
    ASSERT_GT(prompt, 0);
    // Three frames either side: 0.7 to 1.3 s pass.
    EXPECT_NEAR(never - prompt, 1.0, 0.31);
}

TEST_F(RemoteConfigTest, TheShippedDocumentsDecryptWithOurKey) {
    for (const char* platform : {"android", "ios", "amazon"}) {
        // Reads the source tree rather than this test's copy, so it checks the documents as they
        // are shipped for the three platforms.
        const auto text = ReadText(fs::path(RUNNER_SOURCE_DIR) / "data" / "MorvantaGamesData" /
                                   "game_variable_api_files" / ("game_variable_" + std::string(platform) + ".txt"));
        const auto plain = CryptoUtil::DecryptData(text);
        ASSERT_TRUE(plain) << platform;
        const json doc = json::parse(*plain);
        EXPECT_TRUE(doc["files"].is_array()) << platform;
        EXPECT_TRUE(doc["gameVariables"].contains("VX_COUNTRY_SERVER_REFRESH_DAYS")) << platform;
    }
}

TEST_F(RemoteConfigTest, FirstStartOfflineUsesTheShippedDocumentAndStoresItsCohort) {
    // Version 4 and cohort 12 both differ from the stored defaults, which shows what an offline
    // start stores: the cohort becomes 12 while the version stays 0.
    json shipped = BaseDocument(4, 12);
    shipped["gameVariables"] = {{"coins", 250}, {"title", "Run"}};
    ShipDocument(shipped);
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);

    std::vector<std::string> order;
    GameBalancingPlugin::OnGameBalancingInitializeComplete().Add([&order] { order.push_back("event"); });
    EXPECT_FALSE(PluginsManager::GetVariableValue("coins")) << "nothing before the first start completes";
    EXPECT_TRUE(logs.contains("GetVariableValue->>Game Variable API has been not Initialized"));

    auto count = std::make_shared<int>(0);
    GameBalancingPlugin::Initialize("English", false, [count, &order] { ++*count; order.push_back("callback"); }, false);
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [count] { return *count > 0; }));
    // Two more seconds of game time give a second callback the chance to show itself.
    for (int i = 0; i < 20; ++i) rt->step(0.1);
    EXPECT_EQ(*count, 1) << "the callback fires exactly once";
    EXPECT_EQ(order, (std::vector<std::string>{"event", "callback"}));
    EXPECT_TRUE(logs.contains("GameBalancing->Initialize->>Unable To get data from server, Trying Local data"));
    // Offline, no request may even reach the server.
    EXPECT_EQ(script.gameVariableRequests, 0);

    EXPECT_EQ(PluginsManager::GetVariableValue("coins"), "250");
    EXPECT_EQ(PluginsManager::GetVariableValue<int>("coins", 0), 250);
    EXPECT_EQ(PluginsManager::GetVariableValue("title"), "Run");
    EXPECT_EQ(PluginsManager::GetVariableValue<int>("title", 7), 7) << "not convertible gives the default";
    EXPECT_FALSE(PluginsManager::GetVariableValue("Coins")) << "names are case-sensitive";
    EXPECT_EQ(GameVariableAPI::GetLocalGameVariablesVersion(), 0.0f) << "only server documents move the version";
    EXPECT_EQ(VXPlayerPref::GetInt("local_cohort_id", -1), 12);
    // A shipped document is used directly and is not copied into the cache file.
    EXPECT_FALSE(fs::exists(DataFolder() / "GameVariable_JSON.bin"));
    EXPECT_EQ(VXPlayerPref::GetString(GameBalancingPlugin::BuildVersionKey), "1.0");
}

TEST_F(RemoteConfigTest, ANewServerVersionIsCachedAndServesTheNextOfflineLaunch) {
    json served = BaseDocument(3, 2);
    served["gameVariables"] = {{"speed", 1.5}, {"flag", true}};
    // An extra member shows that the cache holds the served document itself and not just the
    // fields the parser reads.
    served["extra"] = "carried along";
    ServeDocument(served);
    ASSERT_TRUE(InitializeAndWait());
    // Nothing has been stored yet, so version and cohort go out as 0; the next start sends 3 and
    // 2.
    EXPECT_EQ(script.lastQuery, "?gameId=runner-android-0001&uniqueId=device-7&gameVariableVersion=0&cohortId=0"
                                "&buildVersion=1.0&isNewsFeedRequired=false&language=English");
    EXPECT_EQ(PluginsManager::GetVariableValue("speed"), "1.5");
    EXPECT_EQ(PluginsManager::GetVariableValue("flag"), "True") << "the platform's text form";
    EXPECT_EQ(GameVariableAPI::GetLocalGameVariablesVersion(), 3.0f);
    EXPECT_EQ(VXPlayerPref::GetInt("local_cohort_id"), 2);
    const auto cached = CryptoUtil::DecryptData(ReadText(DataFolder() / "GameVariable_JSON.bin"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(json::parse(*cached), served) << "the whole server document is cached";

    // The same version again: the cache keeps the document of the stored version; the cohort moves.
    json sameVersion = BaseDocument(3, 9);
    sameVersion["gameVariables"] = {{"speed", 2}};
    ServeDocument(sameVersion);
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_NE(script.lastQuery.find("gameVariableVersion=3&cohortId=2"), std::string::npos) << script.lastQuery;
    // The running game takes the reply's speed of 2 although the version did not change. The cache
    // still says 1.5, and that is what the offline launch below goes back to.
    EXPECT_EQ(PluginsManager::GetVariableValue("speed"), "2");
    EXPECT_EQ(json::parse(*CryptoUtil::DecryptData(ReadText(DataFolder() / "GameVariable_JSON.bin"))), served);
    EXPECT_EQ(VXPlayerPref::GetInt("local_cohort_id"), 9);

    Launch();
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(PluginsManager::GetVariableValue("speed"), "1.5") << "the cached document, not the shipped one";
}

// Replies that are not usable documents all end in the cached copy, with the callback still firing.
TEST_F(RemoteConfigTest, UnusableRepliesFallBackToTheCachedDocument) {
    // A good start first fills the cache and stores version 5. The cases that follow must change
    // neither.
    json cachedDoc = BaseDocument(5, 1);
    cachedDoc["gameVariables"] = {{"source", "cache"}};
    ServeDocument(cachedDoc);
    ASSERT_TRUE(InitializeAndWait());

    struct Case {
        const char* label;
        int status;
        std::string body;
        double delay;
        const char* logLine;
    };
    // Version 6 and the source "server" would both show up in the checks if this reply were
    // accepted.
    json notOk = BaseDocument(6, 1);
    notOk["status"] = "Failed";
    notOk["gameVariables"] = {{"source", "server"}};
    // The status stays ok, so this reply passes the status check and fails only when "seven" is
    // read as a number.
    json badVersion = BaseDocument(6, 1);
    badVersion["gameVariableVersion"] = "seven";
    // The 500 answer carries the valid cached document, so only its HTTP status can make it
    // unusable. The time-out case holds its reply for 3 s against the limit of 1 s set below, and
    // expects the connection error rather than the line for a bad status.
    const Case cases[] = {
        {"status not ok", 200, Encrypt(notOk), 0, "Unable To get data from server"},
        {"bad encryption", 200, "this is not cipher text", 0, "GameBalancing->GetJSONFromServer->>Exception: "},
        {"not json", 200, CryptoUtil::EncryptData(std::string_view("{not json")).value_or(""), 0,
         "GameBalancing->GetJSONFromServer->>Exception: "},
        {"server error", 500, Encrypt(cachedDoc), 0, "Error in network connection"},
        {"time-out", 200, Encrypt(notOk), 3, "Error in network connection"},
        {"unreadable document", 200, Encrypt(badVersion), 0, "ParseJSONData->>Exception: "},
    };
    GameVariableAPI::state().requestTimeOutInSec = 1;
    for (const Case& c : cases) {
        // Without this, a line logged by an earlier case could satisfy the check; several cases
        // share the same text.
        logs.clear();
        ServeRaw(c.status, c.body, c.delay);
        int callbacks = 0;
        ASSERT_TRUE(InitializeAndWait(&callbacks)) << c.label;
        EXPECT_EQ(callbacks, 1) << c.label;
        EXPECT_TRUE(logs.contains(c.logLine)) << c.label;
        EXPECT_EQ(PluginsManager::GetVariableValue("source"), "cache") << c.label;
        EXPECT_EQ(GameVariableAPI::GetLocalGameVariablesVersion(), 5.0f) << c.label;
    }
}

// A reply nested ~47,000 deep once ran the game out of stack when its tree was copied and written
// to the cache; past 128 levels a reply is refused like any unreadable one.
TEST_F(RemoteConfigTest, RepliesNestedTooDeeplyFallBackToTheCachedDocument) {
    json cachedDoc = BaseDocument(5, 1);
    cachedDoc["gameVariables"] = {{"source", "cache"}};
    ServeDocument(cachedDoc);
    ASSERT_TRUE(InitializeAndWait());

    const std::string tooDeep =
        ReadText(fs::path(RUNNER_FIXTURES_DIR) / "json" / "remote_config_nested_129.json");
    // The 47,000 arrays sit inside two objects, the document and its gameVariables, which makes
    // 47,002 levels. The fixture covers the edge of the limit and this reply the far end.
    const std::string huge =
        R"({"status":"ok","gameVariableVersion":8,"gameVariables":{"source":"server","deep":)" +
        std::string(47000, '[') + std::string(47000, ']') + "}}";
    for (const std::string& reply : {tooDeep, huge}) {
        logs.clear();
        ServeRaw(200, CryptoUtil::EncryptData(std::string_view(reply)).value_or(""));
        ASSERT_TRUE(InitializeAndWait());
        EXPECT_TRUE(
            logs.contains("GetJSONFromServer->>Exception: The reply is not JSON: the document is nested "
                          "deeper than 128 levels"));
        EXPECT_EQ(PluginsManager::GetVariableValue("source"), "cache");
        // Both replies would otherwise store a version of their own, so 5 shows that neither got
        // through.
        EXPECT_EQ(GameVariableAPI::GetLocalGameVariablesVersion(), 5.0f);
    }

    // One level less is a document like any other.
    std::string deepest = tooDeep;
    // Dropping the first '[' and the last ']' takes away one array level and keeps the brackets
    // balanced: 129 levels become 128, which is still accepted.
    deepest.erase(deepest.find('['), 1);
    deepest.erase(deepest.rfind(']'), 1);
    ServeRaw(200, CryptoUtil::EncryptData(std::string_view(deepest)).value_or(""));
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(PluginsManager::GetVariableValue("source"), "server");
    // The version now moves from 5 to the fixture's 7, so the depth alone had been the reason for
    // the refusal.
    EXPECT_EQ(GameVariableAPI::GetLocalGameVariablesVersion(), 7.0f);
}

TEST_F(RemoteConfigTest, ACacheNestedTooDeeplyFallsBackToTheShippedDocument) {
    json shipped = BaseDocument(0, 0);
    shipped["gameVariables"] = {{"source", "shipped"}};
    ShipDocument(shipped);
    const std::string tooDeep =
        ReadText(fs::path(RUNNER_FIXTURES_DIR) / "json" / "remote_config_nested_129.json");
    // Puts the file where a server start would have cached its document. Encryption is valid, so
    // the text decrypts and is refused only when it is parsed.
    WriteText(DataFolder() / "GameVariable_JSON.bin",
              CryptoUtil::EncryptData(std::string_view(tooDeep)).value_or(""));
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(PluginsManager::GetVariableValue("source"), "shipped");
    EXPECT_TRUE(logs.contains("Json.Deserialize->>Exception: the document is nested deeper than 128 levels"));
}

TEST_F(RemoteConfigTest, StatusIsCheckedWithoutLetterCaseAndMayBeMissing) {
    // Each pair holds a status and whether the document is accepted. A null status stands for
    // leaving the member out, which counts as accepted, while an empty string does not.
    const std::pair<json, bool> cases[] = {
        {"OK", true}, {"Ok", true}, {"ok", true}, {"NOT OK", false}, {"", false}, {json(), true}};
    json cachedDoc = BaseDocument(1, 0);
    cachedDoc["gameVariables"] = {{"source", "cache"}};
    ServeDocument(cachedDoc);
    ASSERT_TRUE(InitializeAndWait());
    float version = 1;
    for (const auto& [status, accepted] : cases) {
        // Each case offers a version not served before, so a moved version proves acceptance. The
        // three spellings of ok store 2, 3 and 4; "NOT OK" offers 5 and the empty status 6, with 4
        // kept; the missing status stores 7.
        json doc = BaseDocument(++version, 0);
        if (status.is_null()) doc.erase("status");
        else doc["status"] = status;
        doc["gameVariables"] = {{"source", "server"}};
        ServeDocument(doc);
        // Taken before the start, since a refused reply must leave exactly this value.
        const float stored = GameVariableAPI::GetLocalGameVariablesVersion();
        ASSERT_TRUE(InitializeAndWait());
        EXPECT_EQ(GameVariableAPI::GetLocalGameVariablesVersion(), accepted ? version : stored) << status.dump();
    }
}

TEST_F(RemoteConfigTest, ADamagedCacheFallsBackToTheShippedDocument) {
    json shipped = BaseDocument(0, 0);
    shipped["gameVariables"] = {{"source", "shipped"}};
    ShipDocument(shipped);
    // This text does not decrypt, so the start has to go one source further, to the shipped
    // document.
    WriteText(DataFolder() / "GameVariable_JSON.bin", "Zm9vYmFy not what we wrote");
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(PluginsManager::GetVariableValue("source"), "shipped");
    EXPECT_EQ(ReadText(DataFolder() / "GameVariable_JSON.bin"), "Zm9vYmFy not what we wrote")
        << "the damaged cache is left as it is";
}

TEST_F(RemoteConfigTest, NoDocumentAnywhereLeavesAnEmptyOneInPlace) {
    // Deletes this test's own copy. The save folder is new and holds no cache, and the network is
    // off, so none of the three sources can deliver.
    fs::remove(root / "data" / "MorvantaGamesData" / "game_variable_api_files" / "game_variable_android.txt");
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    int callbacks = 0;
    ASSERT_TRUE(InitializeAndWait(&callbacks));
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(logs.contains("GameBalancing->Initialize->>Unable to load Game Variable Data"));
    EXPECT_FALSE(PluginsManager::GetVariableValue("VX_COUNTRY_SERVER_REFRESH_DAYS"));
    // The variable is absent, yet the lookup does not log that the API is uninitialized: an empty
    // document is in place, unlike before a first start.
    EXPECT_FALSE(logs.contains("GetVariableValue->>Game Variable API has been not Initialized"));
    EXPECT_TRUE(GameBalancingPlugin::IsAllFilesDownloaded());
}

TEST_F(RemoteConfigTest, EmptyServerVariablesAreTakenFromTheLocalDocument) {
    json shipped = BaseDocument(0, 0);
    shipped["gameVariables"] = {{"source", "shipped"}};
    ShipDocument(shipped);
    // BaseDocument leaves gameVariables empty, so the result is a mixture: the variables come from
    // the shipped document, as no cache exists, and the version 2 from the server.
    json served = BaseDocument(2, 0);
    served["files"] = json::array();
    ServeDocument(served);
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(PluginsManager::GetVariableValue("source"), "shipped");
    EXPECT_EQ(GameVariableAPI::state().jsonSchema->gameVariableVersion, 2.0f);
}

TEST_F(RemoteConfigTest, DocumentFieldsReadByTheirRules) {
    json doc = BaseDocument(0, 0);
    // A number given as text is converted, so "7" reads as 7.
    doc["gameVariableVersion"] = "7";
    doc["enabled"] = "OK";
    // The items arrive as b, a and must come out ordered by position, so a with position 1 is
    // first.
    doc["newsFeeds"] = json::array({{{"position", 2}, {"id", "b"}}, {{"position", 1}, {"id", "a"}}});
    auto schema = GameVariableAPI::ParseJSONData(doc, false);
    ASSERT_TRUE(schema);
    EXPECT_EQ(schema->gameVariableVersion, 7.0f);
    EXPECT_TRUE(schema->newsFeedStatus);
    EXPECT_FALSE(schema->files) << "no \"files\": none";
    ASSERT_TRUE(schema->newsFeedList);
    ASSERT_EQ(schema->newsFeedList->size(), 2u);
    EXPECT_EQ((*schema->newsFeedList)[0]["id"], "a");

    // Only the changed field is affected: "yes" turns the news feed off but the document still
    // parses.
    doc["enabled"] = "yes";
    doc["newsFeeds"] = json::array({{{"position", 1}}, {{"position", 1}}});
    schema = GameVariableAPI::ParseJSONData(doc, false);
    ASSERT_TRUE(schema);
    EXPECT_FALSE(schema->newsFeedStatus);
    EXPECT_FALSE(schema->newsFeedList) << "a repeated position drops every news item";

    // Unlike the news fields, a gameVariables member that is not an object makes the whole
    // document fail.
    doc["gameVariables"] = json::array({1, 2});
    EXPECT_FALSE(GameVariableAPI::ParseJSONData(doc, false));
    // Made valid again first, so that the cohort text is the only possible cause of the next
    // failure.
    doc["gameVariables"] = json::object();
    doc["cohortId"] = "abc";
    EXPECT_FALSE(GameVariableAPI::ParseJSONData(doc, false));
}

} // namespace
} // namespace remoteconfig
