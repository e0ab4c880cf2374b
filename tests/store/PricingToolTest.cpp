// The older price list's refresh against a loopback server: the version query, the table only when
// the version changed, which table is taken from the reply, the cache or the shipped default, what is
// saved, and that the local version is stored before the callback runs.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "remoteconfig/RemoteConfigSupport.h"
#include "store/PriceListServer.h"
#include "store/Pricing/ItemCollection.h"
#include "store/Pricing/PricingTool.h"

namespace {

namespace fs = std::filesystem;
using pricingtest::PriceListServer;
using remoteconfig::ReadText;
using remoteconfig::WriteText;

// The form a reply and the shipped default use: an array under Items. B carries nothing but a
// name, which is enough for an item to be accepted.
constexpr const char* kTableAB =
    R"({"Items":[{"ItemName":"A","Currency":{"Currency1":"Gems"},"Price":{"Price1":5}},{"ItemName":"B"}]})";
// The cache uses another form, an object from item name to item, so the Items array cannot be
// written to the cache file as it stands.
constexpr const char* kCacheC = R"({"C":{"ItemName":"C","Order":3}})";
// Three items none of the other tables has, so the names "DEF" can only come from the shipped
// default.
constexpr const char* kShippedD = R"({"Items":[{"ItemName":"D"},{"ItemName":"E"},{"ItemName":"F"}]})";

class PricingToolTest : public remoteconfig::RemoteConfigTest {
protected:
    PricingToolTest() {
        EXPECT_TRUE(prices.Started());
        PointAt(prices.OlderUrl());
        PricingTool::ResetForNewLaunch();
    }
    ~PricingToolTest() override { PricingTool::ResetForNewLaunch(); }

    // Changes the older format's address alone, then drops the loaded project so that the next use
    // reads the edited file.
    void PointAt(const std::string& url) {
        const fs::path config =
            root / "data" / "MorvantaGamesData" / "vx_plugins_config_info" / "vx_game_info.json";
        auto project = remoteconfig::json::parse(ReadText(config));
        project["pricingToolUrl"] = url;
        WriteText(config, project.dump());
        ProjectManager::ResetForNewLaunch();
    }
    // A new launch: the tool and its server version are gone, the storage stays.
    void Relaunch() {
        PricingTool::ResetForNewLaunch();
        Launch();
    }

    // The argument is pasted in as raw JSON, so the caller decides its type: "2.1" with its own
    // quotes gives a string, a bare 1 gives a number.
    void ServeVersion(const std::string& version) {
        prices.Serve("getVersion", 200, PriceListServer::OlderReply(R"({"Version":)" + version + "}"));
    }
    // The service writes the table as a JSON string carrying the object.
    void ServeTable(const std::string& object) {
        // Building a json value from a std::string makes a JSON string and does not parse it. The
        // dump then escapes the inner quotes, giving the string that carries the object.
        prices.Serve("getItemData", 200, PriceListServer::OlderReply(nlohmann::json(object).dump()));
    }

    fs::path CachePath() const {
        return fs::path(VXHostManager::GetVXPluginsDataFolderPath() + PricingTool::CacheFileName);
    }
    void WriteCache(const std::string& json) { WriteText(CachePath(), *CryptoUtil::EncryptData(json)); }
    // No file gives an empty text and an unreadable one gives "undecryptable", so a failed check
    // shows which of the two happened.
    std::string CacheText() {
        if (!fs::exists(CachePath())) return "";
        return CryptoUtil::DecryptData(ReadText(CachePath())).value_or("undecryptable");
    }
    void Ship(const std::string& text) {
        WriteText(root / "data" / "MorvantaGamesData" / "pricing_tool_data" / "pricing_data_android.txt",
                  text);
    }
    // Without a stored value this gives the default, 0.0.0, so a version that was never saved can
    // be checked like any other.
    static std::string LocalVersion() {
        return VXPlayerPref::GetString(PricingTool::LocalVersionKey, PricingTool::DefaultLocalVersion);
    }

    // Runs one refresh to its callback; false when the callback never came.
    bool Refresh() {
        bool called = false;
        PricingTool::Instance()->Initialize([&](PricingTool::Table table) {
            called = true;
            delivered = std::move(table);
            // Read inside the callback on purpose. Read after the refresh, it could not tell a
            // version stored before the callback from one stored just after it.
            versionAtCallback = LocalVersion();
        });
        const bool done = testsupport::pumpUntil(
            *rt, [&] { return called; }, 20);
        rt->step(0.016);
        return done;
    }
    // Joins the names in the map's order, so items A and B give "AB". A missing table gives "none"
    // while a table without items gives "", and the tests depend on that difference.
    static std::string Names(const PricingTool::Table& table) {
        if (!table) return "none";
        std::string names;
        for (const auto& [name, item] : table->items) names += name;
        return names;
    }

    PriceListServer prices;
    // Holds what the last callback received and is not cleared between refreshes, so it is only
    // meaningful after Refresh has returned true.
    PricingTool::Table delivered;
    std::string versionAtCallback;
};

TEST_F(PricingToolTest, FirstLaunchDownloadsTheTableAndTheNextWithTheSameVersionDoesNot) {
    // No version is stored yet, so the local one is 0.0.0. It differs from 2.1, which makes the
    // refresh ask for the table.
    ServeVersion(R"("2.1")");
    ServeTable(kTableAB);
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(Names(delivered), "AB");
    // The callback receives the same table that is published for lookups, not a separate copy.
    EXPECT_EQ(delivered, PricingTool::Instance()->Current());
    EXPECT_EQ(PricingTool::Instance()->serverPricingVersion, "2.1");
    EXPECT_EQ(LocalVersion(), "2.1");
    // The main thread stored the version before it ran the callback.
    EXPECT_EQ(versionAtCallback, "2.1");
    const auto requests = prices.Requests();
    // Exactly two requests in a fixed order: the version first, as its answer decides whether the
    // table is needed at all.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "getVersion");
    // GameVersion carries the locally stored version: 0.0.0 here, and 2.1 in the query after the
    // relaunch.
    EXPECT_EQ(requests[0].body, R"({"Action":"GetVersion","GameId":"runner-android-0001",)"
                                R"("UniqueIdentifier":"device-7","GameVersion":"0.0.0"})");
    EXPECT_EQ(requests[1].path, "getItemData");
    EXPECT_EQ(requests[1].body, R"({"Action":"GetAllItems","GameId":"runner-android-0001",)"
                                R"("UniqueIdentifier":"device-7","GameVersion":"0.0.0"})");
    EXPECT_EQ(requests[0].contentType, "application/json");
    EXPECT_EQ(requests[1].contentType, "application/json");
    // The cache holds the name-to-item object, read back as the same table.
    const auto cached = VXJsonHelper::Deserialize<ItemCollection::Map>(CacheText());
    ASSERT_TRUE(cached);
    // Reading the file back as a map shows that it is saved in the cache's own form and not as the
    // Items array that came in. The price of 5 under Price1 is reached as PriceOf(1).
    EXPECT_EQ(cached->size(), 2u);
    EXPECT_EQ(cached->at("A").PriceOf(1), 5);
    EXPECT_NE(CacheText().find(R"("Currency1":"Gems")"), std::string::npos);
    EXPECT_TRUE(logs.contains("Price list: older format, took the reply (2 items)")) << logs.text();

    // The stored version and the cache survive the relaunch while the tool in memory does not, so
    // the next table has to come from the file.
    Relaunch();
    // A different table is on offer, so a needless download would show up in the names and not
    // only in the request count.
    ServeTable(R"({"Items":[{"ItemName":"NOT_ASKED_FOR"}]})");
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(Names(delivered), "AB");
    // The server keeps counting across the relaunch. One table request and two version queries in
    // total mean that the second launch asked for the version only.
    EXPECT_EQ(prices.BodiesTo("getItemData").size(), 1u);
    ASSERT_EQ(prices.BodiesTo("getVersion").size(), 2u);
    EXPECT_EQ(prices.BodiesTo("getVersion")[1], R"({"Action":"GetVersion","GameId":"runner-android-0001",)"
                                                R"("UniqueIdentifier":"device-7","GameVersion":"2.1"})");
    EXPECT_TRUE(logs.contains("Price list: older format, took the cache (2 items)")) << logs.text();
}

TEST_F(PricingToolTest, EachOutcomeTakesTheRightTable) {
    // In each row, table holds the joined names expected from the callback, and versionAfter the
    // local version once the refresh is over.
    struct Case {
        const char* name;
        bool cached;
        bool shipped;
        int versionStatus;
        std::string versionBody;
        int tableStatus;
        std::string tableBody;
        std::string table;
        bool tableAskedFor;
        std::string versionAfter;
    };
    const std::string tableAB = PriceListServer::OlderReply(nlohmann::json(kTableAB).dump());
    const std::string version4 = PriceListServer::OlderReply(R"({"Version":4})");
    // One item without a name makes the whole table unusable; A is not kept by itself. The body is
    // a plain object and not a string around one, a form the tool also reads.
    const std::string noName = PriceListServer::OlderReply(R"({"Items":[{"ItemName":"A"},{"Order":1}]})");
    // An unknown server version does not stop the download: the table is asked for and used, but
    // the local version stays 0.0.0. The version 4 is stored only in the row where a usable table
    // with items came with it. The empty table is delivered as it is and leaves the version alone,
    // as does a fall back to the cache or the default.
    const Case cases[] = {
        {"a nameless item: the cache", true, true, 200, version4, 200, noName, "C", true, "0.0.0"},
        {"a nameless item, no cache: the shipped default", false, true, 200, version4, 200, noName, "DEF",
         true, "0.0.0"},
        {"a number as the version", false, false, 200, version4, 200, tableAB, "AB", true, "4"},
        {"empty version reply", true, true, 200, "", 200, tableAB, "AB", true, "0.0.0"},
        {"undecryptable version reply", true, true, 200, "garbage", 200, tableAB, "AB", true, "0.0.0"},
        {"version reply without a version", true, true, 200, PriceListServer::OlderReply(R"({"v":1})"), 200,
         tableAB, "AB", true, "0.0.0"},
        {"the table fails", true, true, 200, version4, 500, tableAB, "C", true, "0.0.0"},
        {"the table is empty", true, true, 200, version4, 200, "", "C", true, "0.0.0"},
        {"a table without items is used as it is", true, true, 200, version4, 200,
         PriceListServer::OlderReply(R"({"Items":[]})"), "", true, "0.0.0"},
        {"the server's version is the local one: the cache", true, true, 200,
         PriceListServer::OlderReply(R"({"Version":"0.0.0"})"), 200, tableAB, "C", false, "0.0.0"},
        {"an unreadable cache: the shipped default", true, true, 500, "", 500, "", "DEF", true, "0.0.0"},
        {"nothing anywhere", false, false, 500, "", 500, "", "none", true, "0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the cache file and the stored version survive a relaunch, so they are removed by
        // hand below. Otherwise the 4 saved by one row would match the next row's version and
        // suppress its download.
        Relaunch();
        fs::remove(CachePath());
        VXPlayerPref::DeleteKey(PricingTool::LocalVersionKey);
        // The row is picked by the start of its name, so renaming it would change its input. Its
        // text decrypts and is valid JSON, but the number 7 is no item, so the whole cache is
        // refused.
        if (c.cached) WriteCache(std::string(c.name).starts_with("an unreadable") ? "{\"C\":7}" : kCacheC);
        // The default is deleted first because a row that ships none would otherwise find the one
        // left by the row before.
        fs::remove(root / "data" / "MorvantaGamesData" / "pricing_tool_data" / "pricing_data_android.txt");
        if (c.shipped) Ship(kShippedD);
        prices.Serve("getVersion", c.versionStatus, c.versionBody);
        prices.Serve("getItemData", c.tableStatus, c.tableBody);
        // The server's record runs through all the rows, so the check compares the count before
        // and after this refresh and expects a difference of one or zero.
        const size_t tableRequests = prices.BodiesTo("getItemData").size();
        ASSERT_TRUE(Refresh());
        EXPECT_EQ(Names(delivered), c.table);
        EXPECT_EQ(prices.BodiesTo("getItemData").size() - tableRequests, c.tableAskedFor ? 1u : 0u);
        EXPECT_EQ(LocalVersion(), c.versionAfter);
        // The default is let go at the end of the refresh, including in the rows that used it.
        EXPECT_FALSE(PricingTool::Instance()->defaultPricingData);
    }
}

TEST_F(PricingToolTest, APublishedTableStaysWhenARefreshFindsNone) {
    ServeVersion("1");
    ServeTable(kTableAB);
    ASSERT_TRUE(Refresh());
    // This takes away the saved table, and no default was shipped. With both requests failing as
    // well, the published table is the only one left.
    fs::remove(CachePath());
    prices.Serve("getVersion", 500, "");
    prices.Serve("getItemData", 500, "");
    ASSERT_TRUE(Refresh());
    // The callback is handed the table that was kept and not an empty one, so the caller cannot
    // tell from the table alone that the refresh failed.
    EXPECT_EQ(Names(delivered), "AB");
    EXPECT_TRUE(logs.contains("Price list: older format, kept the published list (2 items)")) << logs.text();
}

TEST_F(PricingToolTest, EveryRefreshEndsWithItsCallback) {
    {
        SCOPED_TRACE("platform None: nothing is sent");
        WriteCache(kCacheC);
        ProjectManager::GetInstance()->platform = Plateform::None;
        // The missing platform ends the refresh before the cache is read, so the callback gets an
        // empty table although C was saved.
        ASSERT_TRUE(Refresh());
        EXPECT_FALSE(delivered);
        EXPECT_TRUE(prices.Requests().empty());
        EXPECT_TRUE(logs.contains("Please assign Plateform in VXPluginManager Script"));
        // The running state must be cleared on this path too, or the next call would join a
        // refresh that has already ended.
        EXPECT_FALSE(PricingTool::Instance()->IsRefreshing());
    }
    {
        SCOPED_TRACE("a second refresh while one runs is answered by its end");
        Relaunch();
        // The half-second delay holds the first refresh at its version query while the second call
        // comes in.
        prices.Serve("getVersion", 200, PriceListServer::OlderReply(R"({"Version":"9"})"), 0.5);
        ServeTable(kTableAB);
        int first = 0, second = 0;
        PricingTool::Instance()->Initialize([&](PricingTool::Table) { ++first; });
        PricingTool::Instance()->Initialize([&](PricingTool::Table) { ++second; });
        ASSERT_TRUE(testsupport::pumpUntil(
            *rt, [&] { return first && second; }, 10));
        rt->step(0.016);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        // A single version query for two callbacks shows that the second call did not start a
        // refresh of its own. The block above sent nothing, so it adds nothing to this count.
        EXPECT_EQ(prices.BodiesTo("getVersion").size(), 1u);
    }
}

TEST_F(PricingToolTest, AVersionReplyLaterThanItsWaitStillSetsTheServerVersion) {
    // The wait counts real time: the request paces the frames to the wall clock.
    prices.Serve("getVersion", 200, PriceListServer::OlderReply(R"({"Version":"5"})"), 11);
    ServeTable(kTableAB);
    // The wait for the version ends before the reply delayed by 11. The refresh then goes on
    // without a version, which is treated like a changed one, and downloads the table.
    ASSERT_TRUE(Refresh());
    EXPECT_TRUE(logs.contains("PricingTool.GetServerPricingVersion()->>Timeout Occur: -")) << logs.text();
    EXPECT_EQ(Names(delivered), "AB");
    // The request is still open when the callback has run, so the version is unknown at this point
    // and only a late reply can set it.
    EXPECT_FALSE(PricingTool::Instance()->serverPricingVersion);
    // Frames have to keep running after the refresh has ended, so that the late reply can still be
    // received and set the version.
    ASSERT_TRUE(testsupport::pumpUntil(
        *rt, [] { return PricingTool::Instance()->serverPricingVersion.has_value(); }, 5));
    EXPECT_EQ(PricingTool::Instance()->serverPricingVersion, "5");
    // The table was saved before the version was known, so the next refresh downloads it again.
    EXPECT_EQ(LocalVersion(), "0.0.0");
}

// Run under the sanitizers: lookups on the main thread while workers publish see whole tables.
TEST_F(PricingToolTest, LookupsWhileAWorkerPublishes) {
    ServeVersion(R"("1")");
    ServeTable(kTableAB);
    // The first round finds version 1 against the local 0.0.0 and downloads the table. After that
    // the stored version equals the server's, so the later rounds ask for the version only.
    for (int round = 0; round < 3; ++round) {
        bool called = false;
        PricingTool::Instance()->Initialize([&](PricingTool::Table) { called = true; });
        while (!called) {
            // The lookup is static and goes to whatever table is published at that moment. It is
            // empty before the first publication, and afterwards A must carry its full price of 5.
            if (auto item = ItemCollection::GetItem("A")) {
                EXPECT_EQ(item->PriceOf(1), 5);
            }
            rt->step(0.016);
            // Gives the worker real time between the frames, so that lookups and publications
            // overlap.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(Names(PricingTool::Instance()->Current()), "AB");
}

} // namespace
