/*
 * Drives local notifications, push registration and the resume handling of VXPushNotification
 * against the desktop notification service, and checks what crosses the native bridge. Scheduling
 * and cancelling take effect inside the call, while permission and registration answers need
 * frames to be stepped, one for each stage. The tests that need the push component call MakeHost
 * first, because native answers and pause events reach the game through it. State lives in static
 * service classes, which the base fixture resets around each test.
 */
#include <nlohmann/json.hpp>

#include "DevicesTestSupport.h"
#include "services/VXPluginsManager.h"

namespace {

const std::string kPush = AndroidPermissionUtil::PERMISSION_PUSH_NOTIFICATION;

class NotificationsTest : public DevicesTest {
protected:
    platform::DesktopNotificationService& notifications() { return services().desktopNotifications(); }

    // The plugin host's object with the push component, as the host's wake step leaves it.
    engine::GameObject& MakeHost() { return VXPluginsManager::Initialize()->gameObject(); }
};

// Follows one record from the call to the desktop service: refused for a delay that isn't
// positive, stored under its pnid, then removed by that same id.
TEST_F(NotificationsTest, LocalNotificationsNeedAPositiveDelayAndGetTheDefaultChannel) {
    PushNotificationData data;
    data.pnid = 1002;
    data.message = "One letter left!";
    data.pushData = "daily_word";

    // Zero and a negative value are the two sides of the refusal: neither may leave a scheduled
    // entry, and each logs the delay it was given.
    VXPushNotification::ScheduleLocalNotification(data, 0);
    VXPushNotification::ScheduleLocalNotification(data, -5);
    EXPECT_TRUE(notifications().scheduled().empty());
    EXPECT_TRUE(logs.contains("Not scheduling Local Notification, timeInMillis <= 0, timeInMillis:0"));
    EXPECT_TRUE(logs.contains("timeInMillis:-5"));

    VXPushNotification::ScheduleLocalNotification(data, 180000);
    const platform::LocalNotification* n = notifications().find(1002);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->delayMillis, 180000);
    // The whole text is compared, so field order, explicit nulls and the filled-in channel name
    // all matter. DataForDeveloper repeats pushData, here daily_word, although the test never sets
    // it.
    EXPECT_EQ(n->content,
              "{\"pnid\":1002,\"url\":null,\"pushData\":\"daily_word\",\"title\":null,\"message\":\"One letter left!\","
              "\"imageUrl\":null,\"msgToShare\":null,\"linkToShare\":null,\"channelName\":\"MorvantaGames\","
              "\"isLocalNotification\":false,\"isOpenedFromPush\":false,\"DataForDeveloper\":\"daily_word\"}");
    // No picture: nothing is passed on.
    const auto* call = LastNative("VXLocalNotification", "scheduleLocalNotification");
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->args.size(), 4u);
    // Argument 3 is the picture, and monostate is how the bridge shows that no value was given.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(call->args[3]));
    // 180000 would fit a smaller integer too, so the type is checked apart from the value: the
    // delay has to travel as 64 bits.
    EXPECT_TRUE(std::holds_alternative<int64_t>(call->args[2]));

    data.pnid = 1004;
    data.channelName = "Rewards";
    // One millisecond is the smallest delay that passes. A channel set by the caller must survive,
    // where the default would otherwise be filled in.
    VXPushNotification::ScheduleLocalNotification(data, 1, std::string("icons/level.png"));
    ASSERT_NE(notifications().find(1004), nullptr);
    EXPECT_EQ(nlohmann::json::parse(notifications().find(1004)->content)["channelName"], "Rewards");
    EXPECT_EQ(notifications().find(1004)->picturePath, "icons/level.png");

    // Cancelling goes by pnid, so the second notification, 1004, has to stay scheduled.
    VXPushNotification::CancelLocalNotification(1002);
    EXPECT_EQ(notifications().find(1002), nullptr);
    EXPECT_NE(notifications().find(1004), nullptr);
}

TEST_F(NotificationsTest, RecordsReadBackWithoutTheDeveloperCopy) {
    // The input gives pushData as a and DataForDeveloper as b. Reading back a for both shows that
    // the developer value is derived from pushData and the incoming copy is ignored. The empty
    // object still counts as a record, with its title unset.
    const auto parsed = PushNotificationData::ParseJson(
        "[{\"pnid\":7,\"title\":\"Hi\",\"pushData\":\"a\",\"DataForDeveloper\":\"b\",\"isOpenedFromPush\":true},{}]");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[0].pnid, 7);
    EXPECT_EQ((*parsed)[0].pushData, "a");
    EXPECT_EQ((*parsed)[0].DataForDeveloper(), "a");
    EXPECT_TRUE((*parsed)[0].isOpenedFromPush);
    EXPECT_FALSE((*parsed)[1].title.has_value());
    // Three inputs yield no list at all: empty text, a single object where an array is needed, and
    // a pnid of the wrong type. One bad field is enough to reject the whole array.
    EXPECT_FALSE(PushNotificationData::ParseJson(""));
    EXPECT_FALSE(PushNotificationData::ParseJson("{\"pnid\":1}"));
    EXPECT_FALSE(PushNotificationData::ParseJson("[{\"pnid\":\"seven\"}]"));
}

TEST_F(NotificationsTest, TheComponentJoinsTheHostOnceAndTellsTheNativeSideItIsInFront) {
    // Starts from the opposite state, so the later false proves that attaching the component
    // reported the game as being in front.
    plugin().gameInBackground = true;
    // With no host yet, the host is created first; its wake step attaches the component.
    VXPushNotification::AddScriptWithPluginManager();
    ASSERT_NE(VXPluginsManager::Instance(), nullptr);
    engine::GameObject& host = VXPluginsManager::Instance()->gameObject();
    VXPushNotification::AddScriptWithPluginManager();
    // The second call must find the component already on the host. A duplicate would receive each
    // pause event twice and fetch the saved payload again.
    EXPECT_EQ(host.getComponents<VXPushNotification>().size(), 1u);
    EXPECT_EQ(logs.count("Adding VXPushNotification Script with VXPluginManager Game Object"), 1u);
    EXPECT_FALSE(plugin().gameInBackground);
    EXPECT_EQ(NativeCalls("VXPushNotification", "getSavedPushPayloadData"), 1u);
}

// Registration runs in three stages: the call only prompts, the first frame delivers the grant and
// sends the native registration, and the second frame brings the id back to the handlers.
TEST_F(NotificationsTest, RegistrationAsksForTheNotificationPermissionFirst) {
    MakeHost();
    std::vector<std::string> ids;
    VXPushNotification::onPushNotificationRegistration.Add([&](const std::string& id) { ids.push_back(id); });
    permissions().setAnswer(kPush, true);

    VXPushNotification::RegisterForPushNotification("runner-android-0001", "http://127.0.0.1/push/");
    EXPECT_TRUE(logs.contains("Initialization of Push Notification"));
    EXPECT_TRUE(plugin().pushNotificationState);
    EXPECT_EQ(NativeCalls("PermissionManager", "askSelectivePermission"), 1u);
    // The native registration is held back until the permission has been answered.
    EXPECT_EQ(NativeCalls("VXPushNotification", "registerForGCM"), 0u);

    Frames(1); // the player grants it
    const auto* call = LastNative("VXPushNotification", "registerForGCM");
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->args.size(), 4u);
    EXPECT_EQ(platform::nativeArgString(call->args, 1), "000000000000");
    EXPECT_EQ(platform::nativeArgString(call->args, 2), "runner-android-0001");
    EXPECT_EQ(platform::nativeArgString(call->args, 3), "http://127.0.0.1/push/");

    Frames(1); // the push service answers from its own thread, through the main-thread queue
    EXPECT_EQ(ids, std::vector<std::string>{"desktop-push-registration"});
    EXPECT_TRUE(logs.contains("Registration Succeed : desktop-push-registration"));
    // The id is also kept after the event, so code that missed the event can still ask for it.
    EXPECT_EQ(VXPushNotification::GetPushNotificationToken(), "desktop-push-registration");

    // Granted already: no second prompt.
    VXPushNotification::RegisterForPushNotification();
    EXPECT_EQ(NativeCalls("PermissionManager", "askSelectivePermission"), 1u);
    EXPECT_EQ(NativeCalls("VXPushNotification", "registerForGCM"), 2u);
}

TEST_F(NotificationsTest, ARefusedPermissionEndsTheRegistration) {
    MakeHost();
    permissions().setAnswer(kPush, false);
    VXPushNotification::RegisterForPushNotification("g", "u");
    // One frame delivers the refusal. The second gives a registration sent by mistake the time to
    // show up in the call count.
    Frames(2);
    EXPECT_TRUE(logs.contains("Push Permission is not granted by user"));
    EXPECT_EQ(NativeCalls("VXPushNotification", "registerForGCM"), 0u);
}

TEST_F(NotificationsTest, AFailedRegistrationIsReportedWithAnEmptyId) {
    MakeHost();
    // With no id to hand out, the desktop push service answers as a failed registration.
    plugin().registrationId.clear();
    // Granting beforehand removes the prompt stage, so a single frame is enough for the
    // registration answer.
    permissions().setGranted(kPush, true);
    VXPushNotification::RegisterForPushNotification("g", "u");
    Frames(1);
    EXPECT_TRUE(logs.contains("Registration Failed"));
    // No handler was added in this test, and the answer must cope with that by logging.
    EXPECT_TRUE(logs.contains("onPushNotificationRegistration is Null"));
}

TEST_F(NotificationsTest, TheNightConfigurationReachesTheNativeSideWithoutBackslashes) {
    // Without the game variable there is no configuration, and the native side must not be called
    // with an empty one.
    VXPushNotification::UpdateNotificationConfigData();
    EXPECT_TRUE(logs.contains("UpdateNotificationConfigData()->>night config_data: null"));
    EXPECT_EQ(NativeCalls("VXPushNotification", "updateNotificationConfigData"), 0u);

    // The raw string holds real backslashes, as escaped JSON would. All of them are dropped, not
    // unescaped: \"start\" becomes "start", and the four between a and b vanish, which leaves ab.
    SetGameVariable("vx_night_push_config_data", R"({\"start\":22,\"end\":7,\"path\":\"a\\\\b\"})");
    VXPushNotification::UpdateNotificationConfigData();
    EXPECT_EQ(plugin().nightConfigData, R"({"start":22,"end":7,"path":"ab"})");
}

TEST_F(NotificationsTest, ResumingClearsTheTrayAndReportsWhatOpenedTheApp) {
    engine::GameObject& host = MakeHost();
    // The element is optional because a damaged payload is still reported, as an empty value, and
    // must be told apart from no report.
    std::vector<std::optional<std::vector<PushNotificationData>>> opened;
    VXPushNotification::onNotificationOpened.Add([&](const auto& n) { opened.push_back(n); });
    std::vector<std::string> pauseEvents;
    auto start = VXMainThreadHelper::OnApplicationPauseStart.Add([&](const std::string& t) { pauseEvents.push_back("start " + t); });
    auto end = VXMainThreadHelper::OnApplicationPauseEnd.Add([&](const std::string& t) { pauseEvents.push_back("end " + t); });

    rt.setApplicationPause(true);
    EXPECT_TRUE(plugin().gameInBackground);
    EXPECT_TRUE(logs.contains("Set App In BackGround from onPause: True"));

    // The payload is put in place while the game is paused, since the resume is what reads it.
    plugin().savedPushPayload = R"([{"pnid":1001,"message":"Your box is ready","isOpenedFromPush":true}])";
    rt.setApplicationPause(false);
    EXPECT_FALSE(plugin().gameInBackground);
    EXPECT_EQ(services().desktopNotifications().calls().count("clearShown"), 1u);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0]);
    EXPECT_EQ((*opened[0])[0].pnid, 1001);

    // A damaged payload is logged and reported as nothing.
    plugin().savedPushPayload = "[{\"pnid\":";
    // A second full pause cycle, so the damaged payload is read by a resume of its own.
    rt.setApplicationPause(true);
    rt.setApplicationPause(false);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_FALSE(opened[1]);
    EXPECT_TRUE(logs.contains("NotificationData from Native: [{\"pnid\":"));

    // Two cycles make four pause changes, and each one raises a start and an end: 2 x 2 = 4 of
    // both. Counting by name keeps out events raised by other components.
    const auto ours = std::count(pauseEvents.begin(), pauseEvents.end(), std::string("start VXPushNotification"));
    EXPECT_EQ(ours, 4);
    EXPECT_EQ(std::count(pauseEvents.begin(), pauseEvents.end(), std::string("end VXPushNotification")), 4);
    // These two handlers write to the local pauseEvents, so they are taken off before it goes out
    // of scope.
    VXMainThreadHelper::OnApplicationPauseStart.Remove(start);
    VXMainThreadHelper::OnApplicationPauseEnd.Remove(end);

    // Quitting has to report the background state as a pause does, although no pause comes first.
    host.getComponent<VXPushNotification>()->onApplicationQuit();
    EXPECT_TRUE(plugin().gameInBackground);
}

TEST_F(NotificationsTest, PushSwitchAndStateQueries) {
    // This query is not the one used below: on this platform it answers false and logs, whatever
    // the push state is.
    EXPECT_FALSE(VXPushNotification::IsNotificationEnabled());
    EXPECT_TRUE(logs.contains("This Flag is not valid for this platform"));
    VXPushNotification::SetPushNotificationState(true);
    EXPECT_TRUE(VXPushNotification::IsPushNotificationEnabled());
    // The game's own switch is still on here. The device setting alone is enough to turn the
    // result to false.
    services().desktopNotifications().setEnabled(false);
    EXPECT_FALSE(VXPushNotification::IsPushNotificationEnabled());

    RunInEditor();
    EXPECT_FALSE(VXPushNotification::IsPushNotificationEnabled());
    // The switch was already set once above, so the editor call is checked against this count and
    // not against zero.
    const size_t before = NativeCalls("VXPushNotification", "setPushNotificationState");
    VXPushNotification::SetPushNotificationState(false);
    VXPushNotification::RegisterForPushNotification("g", "u");
    EXPECT_EQ(NativeCalls("VXPushNotification", "setPushNotificationState"), before);
    EXPECT_EQ(NativeCalls("PermissionManager", "askSelectivePermission"), 0u);
}

} // namespace
