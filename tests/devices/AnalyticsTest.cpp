/*
 * Checks what the analytics layer hands to the native library, reading the calls that
 * VXPluginsNative records. An event joins its fields into one text separated by semicolons and
 * arrives as a _SendEvent call; the bridge object adds the start-up, pause and quit calls around
 * it. The device-id tests share a compressed preference that survives a relaunch, and they must
 * run frames until a delayed check has finished. Firebase events and log lines take routes of
 * their own and are checked at the end.
 */
#include <nlohmann/json.hpp>

#include "DevicesTestSupport.h"
#include "services/VXPluginsManager.h"
#include "services/Analytics/VXAEvent.h"
#include "services/Analytics/VXFirebaseManager.h"
#include "services/Analytics/VXPluginsCPPManager.h"
#include "services/Utils/VXStringExtension.h"

namespace {

class AnalyticsTest : public DevicesTest {
protected:
    std::optional<std::string> Arg(const VXPluginsNative::Call& call, size_t i) {
        // An argument passed as null and one that was not passed both come back as nullopt, so a
        // test for absence cannot tell them apart.
        return i < call.args.size() ? call.args[i] : std::nullopt;
    }
    // Searches the whole record, which a relaunch does not empty, so a count covers all launches
    // of the test since the last clear.
    std::vector<VXPluginsNative::Call> Events(const std::string& name) {
        std::vector<VXPluginsNative::Call> out;
        for (const auto& c : VXPluginsNative::Calls())
            if (c.entryPoint == "_SendEvent" && c.args[0] == name) out.push_back(c);
        return out;
    }
    // The device-id routine waits 500 ms of real time.
    void RunDeviceIdCheck() {
        VXAEvent::SendDeviceIdChangedVXAEvent();
        // Six frames carry the routine past its wait, while four would not; a test below checks
        // both.
        Frames(6);
    }
};

TEST_F(AnalyticsTest, TheSubEventTextJoinsTheSubEventAndAllTwentyFiveParameters) {
    VXAEvent bare;
    bare.name = "Run_End";
    bare.subEvent = "Quit";
    // Each parameter brings its own semicolon even when empty, so the positions stay fixed for the
    // receiver.
    EXPECT_EQ(bare.AppendSemiColonsInSubEvent(), "Quit" + std::string(25, ';'));

    VXAEvent country;
    country.name = "Player_Data";
    country.param_1 = "India";
    country.param_2 = "IN";
    country.currencyName = "coins";
    country.currencyValue = "10";
    country.accountBalance = "250";
    country.Send();
    const auto sent = VXPluginsNative::LastCall("_SendEvent");
    ASSERT_TRUE(sent);
    EXPECT_EQ(Arg(*sent, 0), "Player_Data");
    // Two filled parameters use two of the 25 separators, which leaves 23.
    EXPECT_EQ(Arg(*sent, 1), ";India;IN" + std::string(23, ';'));
    EXPECT_EQ(Arg(*sent, 2), "coins");
    EXPECT_EQ(Arg(*sent, 3), "10");
    EXPECT_EQ(Arg(*sent, 4), "250");
    EXPECT_EQ(country.ToString(),
              "EventName:Player_Data, SubEvent:;India;IN" + std::string(23, ';') +
                  ", CurrencyName: coins, CurrencyValue:10, AccountBalance250");

    // The ordered type keeps the keys as they were written; the plain json type would sort them
    // and the check of the first key would mean nothing.
    const auto json = nlohmann::ordered_json::parse(country.ToJsonString());
    // 25 parameters plus name, sub-event, currency name, currency value and balance make 30, so
    // networkState is left out.
    EXPECT_EQ(json.size(), 30u);
    EXPECT_EQ(json.begin().key(), "param_1");
    EXPECT_FALSE(json.contains("networkState"));
    EXPECT_EQ(country.networkState, "online");
}

TEST_F(AnalyticsTest, AnEventGoesThroughTheHostToTheNativeLibrary) {
    VXAEvent e;
    e.name = "X";
    e.Send();
    const auto sent = VXPluginsNative::LastCall("_SendEvent");
    ASSERT_TRUE(sent);
    EXPECT_EQ(Arg(*sent, 0), "X");
    // With no sub-event and no parameters the text is still sent, as bare separators.
    EXPECT_EQ(Arg(*sent, 1), std::string(25, ';'));
}

TEST_F(AnalyticsTest, TheBridgeWakesWithTheConfigurationLoggerStateAndSavedPlayerId) {
    // Saved before the bridge wakes, because the id is handed to the library during waking.
    VXPlayerPref::SetString("VX_PLUGINS_PB_USER_ID_FOR_VXA", "pb-42");
    VXPluginsCPPManager::Initialize();
    // The repeated call must find the existing object and not create another.
    VXPluginsCPPManager::Initialize();
    ASSERT_NE(VXPluginsCPPManager::Instance(), nullptr);
    EXPECT_EQ(rt.findObjectsOfType<VXPluginsCPPManager>().size(), 1u);
    EXPECT_NE(engine::GameObject::find("VXPluginsCPPManager"), nullptr);

    EXPECT_EQ(Arg(*VXPluginsNative::LastCall("_SetDebugFlag"), 0), "1");
    const auto init = VXPluginsNative::LastCall("_InitializePluginsManagerWithBlockedDevices");
    ASSERT_TRUE(init);
    ASSERT_TRUE(Arg(*init, 0));
    EXPECT_NE(Arg(*init, 0)->find("\"gameIdAndroid\""), std::string::npos);
    EXPECT_FALSE(Arg(*init, 1)); // no blocked-devices list in this build
    EXPECT_EQ(NativeCalls("Util", "setContext"), 1u);
    EXPECT_EQ(Arg(*VXPluginsNative::LastCall("_SetPBUserId"), 0), "pb-42");
    EXPECT_TRUE(logs.contains("SetSavedPBUserIdToNative()->>Setting to nativepb-42"));

    rt.setApplicationPause(true);
    rt.setApplicationPause(false);
    EXPECT_EQ(VXPluginsNative::CallCount("_OnPause"), 1u);
    EXPECT_EQ(VXPluginsNative::CallCount("_OnResume"), 1u);

    // An empty id is neither saved nor sent. The two calls counted below are pb-42 at waking and
    // pb-43 here.
    VXPluginsCPPManager::SetPBUserId("");
    VXPluginsCPPManager::SetPBUserId("pb-43");
    EXPECT_EQ(VXPlayerPref::GetString("VX_PLUGINS_PB_USER_ID_FOR_VXA"), "pb-43");
    EXPECT_EQ(VXPluginsNative::CallCount("_SetPBUserId"), 2u);
}

TEST_F(AnalyticsTest, AnalyticsStartPassesTheConfigurationWithoutBackslashes) {
    // In this raw string the backslashes are real characters, as in an escaped value; they have to
    // be gone before the library gets the text.
    SetGameVariable("VX_PLUGINS_VXA_CONFIG_DATA", R"({\"batch\":10,\"flush\":\"30\"})");
    VXPluginsManager::Initialize(); // picks the game id the analytics start passes on
    VXPluginsCPPManager::Initialize();
    VXPluginsCPPManager::InitializeVXAnalytics();
    const auto init = VXPluginsNative::LastCall("_InitializeVXA");
    ASSERT_TRUE(init);
    EXPECT_EQ(Arg(*init, 0), "runner-android-0001");
    EXPECT_EQ(Arg(*init, 1), "http://127.0.0.1/vxa/check/");
    EXPECT_EQ(Arg(*init, 3), R"({"batch":10,"flush":"30"})");
    // The headers go first.
    const auto calls = VXPluginsNative::Calls();
    // Finds the first call of an entry point. Both searches run over the one local copy, so the
    // iterators can be compared as positions in time.
    auto at = [&](const char* entry) {
        return std::find_if(calls.begin(), calls.end(), [&](const auto& c) { return c.entryPoint == entry; });
    };
    ASSERT_NE(at("_SetCustomHeadersForVXA"), calls.end());
    EXPECT_LT(at("_SetCustomHeadersForVXA"), at("_InitializeVXA"));
    EXPECT_EQ(Arg(*at("_SetCustomHeadersForVXA"), 0), "{}");

    // In the editor nothing reaches the library.
    VXPluginsNative::ClearCalls();
    // The start above filled the record, which is why it was cleared before the switch to the
    // editor.
    RunInEditor();
    VXPluginsCPPManager::InitializeVXAnalytics();
    VXPluginsCPPManager::SendVXAEvent("a", "b", "", "", "");
    EXPECT_TRUE(VXPluginsNative::Calls().empty());
}

TEST_F(AnalyticsTest, ANewDeviceIdIsReportedOnceWithEveryIdSeen) {
    VXPluginsCPPManager::Initialize();
    RunDeviceIdCheck();
    // A first launch has no earlier id to differ from: the id is stored under key 1 and no event
    // goes out.
    EXPECT_TRUE(Events("Device_Ids").empty());
    const auto saved = VXAEvent::GetDeviceIdsFromPref();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, (VXAEvent::DeviceIds{{"1", "device-one"}}));
    // Stored compressed.
    EXPECT_EQ(VXStringExtension::DecompressToString(VXPlayerPref::GetString("VX_Plugins_VXA_Device_ID")),
              "{\"1\":\"device-one\"}");

    // The stored ids outlive the relaunch, so device-two is new next to device-one and both are
    // sent, in the order they were first seen.
    RelaunchWithDeviceId("device-two");
    RunDeviceIdCheck();
    auto events = Events("Device_Ids");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Arg(events[0], 1), ";device-one;device-two" + std::string(23, ';'));

    // Seen before: nothing more.
    RelaunchWithDeviceId("device-one");
    RunDeviceIdCheck();
    RelaunchWithDeviceId("device-two");
    RunDeviceIdCheck();
    EXPECT_EQ(Events("Device_Ids").size(), 1u);
}

TEST_F(AnalyticsTest, TheDeviceIdCheckWaitsHalfASecondOfRealTime) {
    VXPluginsCPPManager::Initialize();
    RelaunchWithDeviceId("device-two");
    // Written straight into the preference so that the very first check already meets a changed
    // id.
    VXPlayerPref::SetString("VX_Plugins_VXA_Device_ID", *VXStringExtension::CompressToString("{\"1\":\"device-one\"}"));
    // With game time stopped, a wait counted in scaled time would never end, so an event can only
    // come from a real-time wait.
    engine::Time::setTimeScale(0);
    VXAEvent::SendDeviceIdChangedVXAEvent();
    Frames(4);
    EXPECT_TRUE(Events("Device_Ids").empty());
    Frames(2);
    EXPECT_EQ(Events("Device_Ids").size(), 1u);
}

TEST_F(AnalyticsTest, DamagedSavedIdsAreLoggedAndStartAgain) {
    // Text that cannot be decoded counts as no saved ids: the check stores the current id under
    // key 1 again, and as on a first launch sends nothing.
    VXPlayerPref::SetString("VX_Plugins_VXA_Device_ID", "%%% not base64 %%%");
    RunDeviceIdCheck();
    EXPECT_TRUE(Events("Device_Ids").empty());
    EXPECT_EQ(VXAEvent::GetDeviceIdsFromPref(), (VXAEvent::DeviceIds{{"1", "device-one"}}));

    // This text unpacks and parses, but an array has no keys to read ids from, so the read gives
    // nothing back.
    VXPlayerPref::SetString("VX_Plugins_VXA_Device_ID", *VXStringExtension::CompressToString("[1,2]"));
    EXPECT_FALSE(VXAEvent::GetDeviceIdsFromPref());
    EXPECT_TRUE(logs.contains("saved ids are not a JSON object"));
}

TEST_F(AnalyticsTest, MoreIdsThanParametersCannotBeSent) {
    nlohmann::ordered_json many = nlohmann::ordered_json::object();
    // Keys 1 to 25 fill every parameter an event has. The current device becomes number 26, for
    // which no field exists, and the error ends up in the log instead of reaching the caller.
    for (int i = 1; i <= 25; ++i) many[std::to_string(i)] = "old-" + std::to_string(i);
    VXPlayerPref::SetString("VX_Plugins_VXA_Device_ID", *VXStringExtension::CompressToString(many.dump()));
    RunDeviceIdCheck();
    EXPECT_TRUE(Events("Device_Ids").empty());
    EXPECT_TRUE(logs.contains("Exception:VXAEvent has no field param_26"));
    // The new id was still written before the failure.
    EXPECT_EQ(VXAEvent::GetDeviceIdsFromPref()->at("26"), "device-one");
}

TEST_F(AnalyticsTest, FirebaseEventsReachTheAnalyticsService) {
    VXFirebaseManager::LogFirebaseAnalyticEvent("", nlohmann::ordered_json{{"a", 1}});
    EXPECT_TRUE(logs.contains("eventName is null or empty, not sending to Firebase"));
    VXFirebaseManager::LogFirebaseAnalyticEvent("run_end", nlohmann::ordered_json{{"score", 1200}, {"mode", "classic"}});
    VXFirebaseManager::LogFirebaseAnalyticEvent("launch", std::nullopt);
    const auto& analytics = services().desktopAnalytics();
    // Two events from three calls: the one with the empty name was dropped before the service.
    ASSERT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(analytics.last("run_end")->params, (nlohmann::json{{"score", 1200}, {"mode", "classic"}}));
    EXPECT_TRUE(analytics.last("launch")->params.empty());
}

TEST_F(AnalyticsTest, LogLinesHandedToTheLibraryGoToTheEngineLog) {
    // The count keeps growing across tests, so only the difference is checked. The null line below
    // counts as printed as well.
    const size_t before = VXPluginsNative::PrintedLineCount();
    _PrintNativeLog("VXLogs->A->B->>hello");
    _PrintNativeLog(nullptr);
    EXPECT_EQ(VXPluginsNative::PrintedLineCount() - before, 2u);
    EXPECT_TRUE(logs.contains("VXLogs->A->B->>hello"));
    Debug::Log("through the logger");
    EXPECT_NE(VXPluginsNative::LastPrintedLine().find("->>through the logger"), std::string::npos)
        << "the service layer's logger prints through the native library";
    VXPluginsCPPManager::Initialize();
    // Calls the quit handler directly, since the runtime itself does not quit within a test.
    engine::GameObject::find("VXPluginsCPPManager")->getComponent<VXPluginsCPPManager>()->onApplicationQuit();
    EXPECT_EQ(VXPluginsNative::CallCount("_OnApplicationQuit"), 1u);
}

} // namespace
