// The current price list's refresh against a loopback server: what is sent, which list is taken
// from the reply, the cache or the shipped default, what the cache holds afterwards, and that the
// callback always comes back on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "remoteconfig/RemoteConfigSupport.h"
#include "services/Utils/Util.h"
#include "store/PriceListServer.h"
#include "store/Pricing/Pricing.h"

namespace {

namespace fs = std::filesystem;
using remoteconfig::ReadText;
using remoteconfig::WriteText;

// These texts serve both as input and as the expected printout of a list, so they have to match
// the printed form exactly: items in name order, and versions with a decimal part such as 1.0.
constexpr const char* kCacheOneTwo =
    R"({"serverItemVersion":1.0,"items":{"ONE":{"0":{"itemOrder":1}},"TWO":{"0":{"itemOrder":2}}}})";
constexpr const char* kShipped = R"({"serverItemVersion":0.5,"items":{"SHIPPED":{"0":{"itemOrder":9}}}})";

class PricingRefreshTest : public remoteconfig::RemoteConfigTest {
protected:
    // The server is a member, so it is already running when this body asks for its address. The
    // root folder belongs to the base class and exists before either.
    PricingRefreshTest() {
        EXPECT_TRUE(prices.Started());
        PointAt(prices.CurrentUrl());
        Pricing::ResetForNewLaunch();
    }
    ~PricingRefreshTest() override { Pricing::ResetForNewLaunch(); }

    // Changes only the current format's address. The loaded project is dropped afterwards, since
    // otherwise the old address would stay in use.
    void PointAt(const std::string& url) {
        const fs::path config =
            root / "data" / "MorvantaGamesData" / "vx_plugins_config_info" / "vx_game_info.json";
        auto project = remoteconfig::json::parse(ReadText(config));
        project["pricingToolUrl_v2"] = url;
        WriteText(config, project.dump());
        ProjectManager::ResetForNewLaunch();
    }

    static std::string Encode(const std::string& json) {
        return pricingtest::PriceListServer::CurrentReply(json);
    }
    // Gives a body that decrypts but does not inflate, which lets a test reach the failure between
    // decrypting and parsing.
    static std::string Raw(const std::string& plain) { return pricingtest::PriceListServer::Raw(plain); }
    // Sets the answer for later requests and replaces the previous one, so a test can switch from
    // a good reply to a failing one between two refreshes.
    void Serve(int status, std::string body, double delay = 0) {
        prices.Serve("getItemData2.0", status, std::move(body), delay);
    }
    std::vector<std::string> Bodies() { return prices.BodiesTo("getItemData2.0"); }

    fs::path CachePath() const {
        // The two parts are simply joined and no separator is added here.
        return fs::path(VXHostManager::GetVXPluginsDataFolderPath() + Pricing::CacheFileName);
    }
    // The cache file is encrypted JSON without the compression that a reply carries, so an encoded
    // reply cannot be written here in its place.
    void WriteCache(const std::string& json) { WriteText(CachePath(), *CryptoUtil::EncryptData(json)); }
    // The two failures stay apart: an empty text means that no file exists, "undecryptable" that
    // one exists but cannot be read. A row expecting "" therefore checks that nothing was written.
    std::string CacheText() {
        if (!fs::exists(CachePath())) return "";
        return CryptoUtil::DecryptData(ReadText(CachePath())).value_or("undecryptable");
    }
    // Puts a shipped default under the root. Unless a test calls this, there is no default to fall
    // back on.
    void Ship(const std::string& text) {
        WriteText(root / "data" / "MorvantaGamesData" / "pricing_tool_data" / "pricing_data_android_v2.txt",
                  text);
    }

    // Runs one refresh to its callback; false when the callback never came.
    bool Refresh(int timeout = 20) {
        bool called = false;
        Pricing::Instance()->RefreshPricingItems([&] { called = true; }, timeout);
        const bool done = testsupport::pumpUntil(
            *rt, [&] { return called; }, 15);
        // One more frame after the callback, so that work still due on the main thread can run
        // before the caller looks at the state or the counts.
        rt->step(0.016);
        return done;
    }
    std::string CurrentText() {
        const auto list = Pricing::Instance()->Current();
        // "none" stands for no published list at all, which differs from the printout of a list
        // without items.
        return list ? list->ToString() : "none";
    }

    // Destroyed only after the fixture's destructor body has run, so the price list is reset while
    // the server still exists.
    pricingtest::PriceListServer prices;
};

TEST_F(PricingRefreshTest, AValidReplyReplacesTheCacheAndItsVersionIsSentNext) {
    WriteCache(kCacheOneTwo);
    const std::string reply =
        R"({"userCohortIds":[4],"serverItemVersion":3.0,"items":{"NEW":{"0":{"itemOrder":5}}}})";
    Serve(200, Encode(reply));
    ASSERT_TRUE(Refresh());
    EXPECT_TRUE(Pricing::Instance()->IsInitialized());
    // The reply has no merge flag, so it replaces the cached list as a whole: ONE and TWO are gone
    // and only NEW remains, in memory and in the cache.
    EXPECT_EQ(CurrentText(), reply);
    EXPECT_EQ(CacheText(), reply);
    ASSERT_TRUE(Refresh());
    const auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    // The version sent is the one in the cache at that moment: 1.0 from the file written above,
    // then 3.0 once the first reply has been saved.
    EXPECT_EQ(bodies[0], R"({"gameId":"runner-android-0001","serverItemVersion":1.0,"deviceId":"device-7"})");
    EXPECT_EQ(bodies[1], R"({"gameId":"runner-android-0001","serverItemVersion":3.0,"deviceId":"device-7"})");
    EXPECT_EQ(prices.Requests()[0].path, "getItemData2.0");
    EXPECT_EQ(prices.Requests()[0].contentType, "application/json");
    EXPECT_TRUE(logs.contains("Price list: current format, took the reply (1 items)")) << logs.text();
}

TEST_F(PricingRefreshTest, EachOutcomeTakesTheRightListAndLeavesTheRightCache) {
    const std::string mergeReply =
        R"({"userCohortIds":[8],"serverItemVersion":2.0,"shouldMergeWithLocalData":true,)"
        R"("items":{"TWO":{"0":{"itemOrder":22}},"THREE":{"0":{"itemOrder":3}}}})";
    // The merge keeps ONE from the cache, overwrites TWO (order 2 becomes 22) and adds THREE. The
    // version and the cohorts come from the reply, and the merge flag is dropped, so the saved
    // list reads like an ordinary one.
    const std::string merged =
        R"({"userCohortIds":[8],"serverItemVersion":2.0,"items":{"ONE":{"0":{"itemOrder":1}},)"
        R"("THREE":{"0":{"itemOrder":3}},"TWO":{"0":{"itemOrder":22}}}})";
    // With no cache to merge into, the reply is used alone and its flag stays in the text. TWO was
    // sent before THREE but is printed after it, because items come out in name order.
    const std::string mergeAlone =
        R"({"userCohortIds":[8],"serverItemVersion":2.0,"shouldMergeWithLocalData":true,)"
        R"("items":{"THREE":{"0":{"itemOrder":3}},"TWO":{"0":{"itemOrder":22}}}})";
    // A null logLine means that the row checks no log text. In cacheAfter, an empty text means
    // that no cache file may exist.
    struct Case {
        const char* name;
        bool cached;
        int status;
        std::string body;
        double delay;
        std::string list;
        std::string cacheAfter;
        const char* logLine;
    };
    // Every rejected reply falls back to the cached list and leaves the file as it was. A good
    // body does not help when the status is 500 or when it comes after 3 against a time-out of 1.
    // In the last row the shipped default is published but not saved, so the cache stays absent.
    const Case cases[] = {
        {"merge into the cache", true, 200, Encode(mergeReply), 0, merged, merged, nullptr},
        {"merge without a cache", false, 200, Encode(mergeReply), 0, mergeAlone, mergeAlone,
         "MergeServerDataWithLocalData->>Unable to Parse Local Pricing Data"},
        {"error flag", true, 200, Encode(R"({"error":true,"items":{"X":{}}})"), 0, kCacheOneTwo, kCacheOneTwo,
         "ServerItemCollection has error"},
        {"undecryptable", true, 200, "not a cipher text at all", 0, kCacheOneTwo, kCacheOneTwo,
         "unable to decrypted server data"},
        {"uninflatable", true, 200, Raw("plain, not zlib"), 0, kCacheOneTwo, kCacheOneTwo,
         "ServerItemCollection is null"},
        {"not JSON", true, 200, Encode("<xml/>"), 0, kCacheOneTwo, kCacheOneTwo,
         "ServerItemCollection is null"},
        {"empty body", true, 200, "", 0, kCacheOneTwo, kCacheOneTwo, "Server response is null"},
        {"error status", true, 500, Encode(mergeReply), 0, kCacheOneTwo, kCacheOneTwo,
         "Server response is null"},
        {"later than the time-out", true, 200, Encode(mergeReply), 3, kCacheOneTwo, kCacheOneTwo,
         "Server response is null"},
        {"no cache: the shipped default", false, 500, "", 0, kShipped, "", "Now parsing local pricing data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pricing::ResetForNewLaunch();
        Launch();
        // The folder outlives the loop's resets, so the previous row's cache has to go before this
        // row sets up its own. Removing a missing file is no error.
        fs::remove(CachePath());
        if (c.cached) WriteCache(kCacheOneTwo);
        // The default is there in every row, so the cached rows also prove that the cache is
        // preferred to it.
        Ship(kShipped);
        Serve(c.status, c.body, c.delay);
        // Cleared after the set-up and just before the refresh, so a line from an earlier row
        // cannot satisfy this row's check.
        logs.clear();
        // The short time-out of 1 is what makes the reply delayed by 3 arrive too late; the other
        // rows answer at once.
        ASSERT_TRUE(Refresh(1));
        EXPECT_EQ(CurrentText(), c.list);
        EXPECT_EQ(CacheText(), c.cacheAfter);
        if (c.logLine) {
            EXPECT_TRUE(logs.contains(c.logLine)) << logs.text();
        }
        // The refresh let go of what it held.
        EXPECT_FALSE(Pricing::Instance()->localPricingDataCollection);
        // The cached and default lists are only working data for one refresh. If they stayed, a
        // later refresh could meet stale lists.
        EXPECT_FALSE(Pricing::Instance()->defaultPricingData);
    }
}

TEST_F(PricingRefreshTest, WithNothingAnywhereTheCallbackStillArrives) {
    {
        SCOPED_TRACE("unreachable, no cache, no default");
        testsupport::RefusingPort refusing;
        PointAt("http://127.0.0.1:" + std::to_string(refusing.port()) + "/v2/");
        // With no reply, no cache and no default there is nothing to publish. The callback still
        // arrives, so whoever waits for it must check IsInitialized before relying on a list.
        ASSERT_TRUE(Refresh());
        EXPECT_FALSE(Pricing::Instance()->IsInitialized());
        EXPECT_FALSE(Pricing::Instance()->GetItem("ONE"));
        EXPECT_TRUE(logs.contains("No default data found for pricing at path: "
                                  "MorvantaGamesData/pricing_tool_data/pricing_data_android_v2.txt"));
        EXPECT_TRUE(logs.contains("Price list: current format, took none (0 items)"));
    }
    {
        SCOPED_TRACE("offline: nothing is sent");
        Pricing::ResetForNewLaunch();
        // The address leads to the working server again. Having no bodies below then means that no
        // request was made, and not that it went to the wrong place.
        PointAt(prices.CurrentUrl());
        Launch();
        WriteCache(kCacheOneTwo);
        engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
        ASSERT_TRUE(Refresh());
        EXPECT_EQ(CurrentText(), kCacheOneTwo);
        EXPECT_TRUE(Bodies().empty());
    }
    {
        SCOPED_TRACE("platform None");
        Pricing::ResetForNewLaunch();
        Launch();
        WriteCache(kCacheOneTwo);
        // Set after the launch on the live project. This stops the refresh before it looks at the
        // cache, so nothing is published although a readable cache was written.
        ProjectManager::GetInstance()->platform = Plateform::None;
        ASSERT_TRUE(Refresh());
        EXPECT_FALSE(Pricing::Instance()->IsInitialized());
        EXPECT_TRUE(logs.contains("Please assign Plateform in VXPluginManager Script"));
        EXPECT_TRUE(Bodies().empty());
        // The early exit has to clear the running state too. A refresh asked for while one is
        // running only waits for that one's end, so a state left set would block later refreshes.
        EXPECT_FALSE(Pricing::Instance()->IsRefreshing());
    }
}

TEST_F(PricingRefreshTest, AValidPublishedListStaysWhenARefreshFindsNothing) {
    const std::string reply = R"({"serverItemVersion":3.0,"items":{"NEW":{"0":{"itemOrder":5}}}})";
    Serve(200, Encode(reply));
    ASSERT_TRUE(Refresh());
    // With the cache gone and no default shipped, the second refresh finds no list. The one
    // already published is then kept and not replaced by nothing.
    fs::remove(CachePath());
    Serve(500, "");
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(CurrentText(), reply);
    EXPECT_TRUE(logs.contains("the published list stays"));
}

TEST_F(PricingRefreshTest, RequestBodiesWithoutCacheOrDevice) {
    // Both sources of the device id answer with an empty string, so no id can be found. The device
    // information is then reset and initialized again to pick up these answers.
    for (const char* method : {"getVendorId", "getAndroidId"})
        platform::NativeBridge::current().registerMethod(
            "DeviceUtility", method,
            [](const platform::NativeArgs&) { return platform::NativeValue(std::string()); });
    DeviceInfoAndroid::ResetForNewLaunch();
    DeviceInfoAndroid::Initialize();
    // A failing status keeps the first refresh from saving a cache, so the first body really shows
    // the case without one.
    Serve(500, "");
    ASSERT_TRUE(Refresh());
    WriteCache(R"({"serverItemVersion":7.25,"items":{}})");
    ASSERT_TRUE(Refresh());
    const auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    // Without a cache the version sent is -1.0, and an empty device id leaves its key out of the
    // body. The second body shows that a cache without items still supplies its version, 7.25.
    EXPECT_EQ(bodies[0], R"({"gameId":"runner-android-0001","serverItemVersion":-1.0})");
    EXPECT_EQ(bodies[1], R"({"gameId":"runner-android-0001","serverItemVersion":7.25})");
}

TEST_F(PricingRefreshTest, ASecondRefreshWhileOneRunsIsAnsweredByItsEnd) {
    // The delay keeps the first refresh under way while the second is asked for in the same frame.
    Serve(200, Encode(R"({"items":{"A":{"0":{}}}})"), 0.5);
    int first = 0, second = 0;
    Pricing::Instance()->RefreshPricingItems([&] { ++first; }, 5);
    Pricing::Instance()->RefreshPricingItems([&] { ++second; }, 5);
    ASSERT_TRUE(testsupport::pumpUntil(
        *rt, [&] { return first && second; }, 10));
    rt->step(0.016);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Both callbacks ran exactly once, yet only one request was sent: the second call joined the
    // first and did not queue another download. The extra frame above would expose a callback that
    // ran twice.
    EXPECT_EQ(Bodies().size(), 1u);
}

// Run under the sanitizers: lookups on the main thread while workers publish see whole lists.
TEST_F(PricingRefreshTest, LookupsWhileAWorkerPublishes) {
    // The currencies value is itself JSON inside a string, so the price of 4 is only found once
    // that inner text has been parsed too.
    Serve(200, Encode(R"({"items":{"A":{"0":{"currencies":"{\"Gems\":4}"}}}})"));
    // The first round reads while there is no list yet, the later ones while an existing list is
    // being replaced.
    for (int round = 0; round < 3; ++round) {
        bool called = false;
        Pricing::Instance()->RefreshPricingItems([&] { called = true; }, 5);
        while (!called) {
            // An empty result is fine before the first publication. Once an item is found it must
            // be complete, so any price other than 4 fails.
            if (auto item = Pricing::Instance()->GetItem("A")) {
                EXPECT_EQ(item->GetPrice("Gems"), 4);
            }
            rt->step(0.016);
            // The short sleep gives the worker real time between frames, so lookups fall before,
            // during and after its publication.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_TRUE(Pricing::Instance()->IsInitialized());
}

} // namespace
