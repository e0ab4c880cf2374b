// The storage-permission prompt, on its own (no scene chain loads it), over the desktop permission
// service; and the reminder wrapper over the desktop notification service.
#include "DevicesTestSupport.h"
#include "core/Notifications/LocalPushNotification.h"
#include "core/Permissions/MarshMallowManager.h"
#include "engine/Prefs.h"
#include "services/DeviceInfo/DesktopDeviceUtility.h"
#include "services/DeviceInfo/DeviceInfoManager.h"

namespace {

const std::string kStorage = AndroidPermissionUtil::PERMISSION_WRITE_EXTERNAL_STORAGE;

// Fixture for the prompt: a test sets the API level, calls Build and then steps frames, so the
// manager starts with the device already described. splashLoads counts how often the manager has
// moved on to the next scene.
class StoragePromptTest : public DevicesTest {
protected:
    StoragePromptTest() {
        // The manager keeps its granted and gone-to-settings flags in static members, which
        // outlive a test's runtime. They are reset here and again in the destructor so that no
        // test inherits them.
        MarshMallowManager::ResetForNewLaunch();
        rt.registerScene("Prompt", [](engine::Scene&) {});
        rt.registerScene("Splash", [this](engine::Scene&) { ++splashLoads; });
        rt.loadScene("Prompt");
        // Loading may need several frames, so this steps until the scene is active and gives up
        // after ten instead of looping for good.
        for (int i = 0; i < 10 && rt.activeScene().name() != "Prompt"; ++i) Frames(1);
    }
    ~StoragePromptTest() override { MarshMallowManager::ResetForNewLaunch(); }

    void SetApiLevel(int level) {
        DesktopDeviceUtility::Install().apiLevel = level;
        // Changing the device alone is not enough: the device info is reset and initialised again
        // so that it picks up the new level.
        DeviceInfoAndroid::ResetForNewLaunch();
        DeviceInfoAndroid::Initialize();
    }
    // The prompt's scene: the manager, and its popup with the message panel as first child.
    void Build() {
        engine::GameObject& root = engine::GameObject::create("Marshmallow");
        manager = &root.addComponent<MarshMallowManager>();
        engine::GameObject& popupObject = engine::GameObject::create("Popup");
        popupObject.transform().setParent(&root.transform());
        engine::GameObject& panel = engine::GameObject::create("Panel");
        panel.transform().setParent(&popupObject.transform());
        // The panel starts hidden, so finding it active later means that the prompt itself showed
        // it.
        panel.setActive(false);
        popup = &popupObject.addComponent<MarshmallowPopUp>();
        popup->Popup_Desc = &panel.addComponent<engine::ui::Label>();
        engine::GameObject& button = engine::GameObject::create("Yes");
        button.transform().setParent(&panel.transform());
        popup->Yes_btn = &button.addComponent<engine::ui::Button>();
        popup->Yesbtn_label = &button.addComponent<engine::ui::Label>();
        engine::GameObject& bg = engine::GameObject::create("Bg");
        bg.transform().setParent(&popupObject.transform());
        popup->m_bg = &bg;
        manager->m_marshmallowpopup = popup;
        manager->GameName = "Runner";
        // The local references hide the members of the same name, hence the explicit this. The
        // fixture keeps plain pointers to these objects and does not delete them.
        this->panel = &panel;
        this->button = &button;
    }
    // The phone's answer to an old-style request, as the native side hands it over.
    void Answer(bool canShowRationale) {
        // The answer carries the permission's name and the rationale flag but no outcome. A false
        // flag therefore fits both a grant and a final refusal, and the manager has to look up the
        // permission itself to tell them apart.
        AndroidPermissionUtil::InvokePermissioRequestCallback(
            "{\"permission\":\"" + kStorage +
            "\",\"canShowRationalDialog\":" + (canShowRationale ? "true" : "false") + "}");
    }
    size_t OldStyleRequests() { return NativeCalls("Util", "requestForPermission"); }

    int splashLoads = 0;
    MarshMallowManager* manager = nullptr;
    MarshmallowPopUp* popup = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* button = nullptr;
};

TEST_F(StoragePromptTest, NoQuestionBelowAndroid6) {
    // Android asks for permissions at run time from API level 23 on, so 22 is the highest level at
    // which no question is due.
    SetApiLevel(22);
    Build();
    Frames(4);
    EXPECT_EQ(splashLoads, 0) << "waits 0.5 s";
    Frames(8);
    EXPECT_EQ(splashLoads, 1);
    EXPECT_EQ(OldStyleRequests(), 0u);
    // The fallback of -1 differs from the expected 0, so reading 0 proves that the key was written
    // and is not simply missing.
    EXPECT_EQ(engine::Prefs::getInt("ExternalGranted", -1), 0);
    EXPECT_EQ(engine::Prefs::getInt("LocationGranted", -1), 0);
}

TEST_F(StoragePromptTest, NoQuestionWithThePermissionHeld) {
    SetApiLevel(30);
    // Granted before Build, so the manager finds the permission held from its first frame. Level
    // 30 would otherwise lead to the question.
    permissions().setGranted(kStorage, true);
    Build();
    // The same six frames are enough to show the panel in the test that does ask, so a hidden
    // panel here is not just a matter of looking too early.
    Frames(6);
    EXPECT_FALSE(panel->activeSelf()) << "no message panel when the permission is held";
    Frames(6);
    EXPECT_EQ(splashLoads, 1);
    EXPECT_EQ(OldStyleRequests(), 0u);
}

TEST_F(StoragePromptTest, AskingTwiceLoadsTheNextSceneOnce) {
    SetApiLevel(30);
    Build();
    Frames(6);
    ASSERT_TRUE(popup->gameObject().activeSelf());
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(popup->Yesbtn_label->text(), "Ok");
    EXPECT_EQ(
        popup->Popup_Desc->text(),
        "To play Runner we need to access the following - \nSTORAGE: For saving game data & progression.");

    EXPECT_EQ(engine::ui::press(*button), engine::ui::PressResult::Pressed);
    // The button is a child of the panel, so the panel is made active again before the second
    // press, which sends a second request.
    panel->setActive(true);
    engine::ui::press(*button);
    EXPECT_EQ(OldStyleRequests(), 2u);
    const auto* call = LastNative("Util", "requestForPermission");
    ASSERT_NE(call, nullptr);
    // Argument 2 is the explanation text and argument 3 the label of the button that goes on; the
    // label in argument 4 is checked in the refusal test.
    EXPECT_EQ(platform::nativeArgString(call->args, 2), MarshMallowManager::RATIONALE);
    EXPECT_EQ(platform::nativeArgString(call->args, 3), "Next");

    // The grant has to come before the answer, because the manager reads the permission's state
    // when the answer arrives.
    permissions().setGranted(kStorage, true);
    Answer(false);
    Frames(4);
    EXPECT_EQ(splashLoads, 1);
    EXPECT_EQ(engine::Prefs::getInt("ExternalGranted"), 1);
    EXPECT_TRUE(MarshMallowManager::ExternalGranted);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(StoragePromptTest, RefusedForGoodTheButtonLeadsToTheSettingsAndAReturnAsksAgain) {
    SetApiLevel(30);
    Build();
    Frames(6);
    engine::ui::press(*button);
    // The system may still explain: nothing changes.
    Answer(true);
    EXPECT_EQ(popup->Yesbtn_label->text(), "Ok");
    // The permission is still not granted and the system will not explain again, so asking is of
    // no more use and the button changes its role to opening the settings.
    Answer(false);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(popup->Yesbtn_label->text(), "App Settings");
    EXPECT_EQ(popup->Popup_Desc->text(),
              "To play Runner, please go to \nSettings - Apps -Runner- Permissions \nto grant "
              "access to Storage Permission: \nPhotos / Media / Files");

    engine::ui::press(*button);
    EXPECT_TRUE(MarshMallowManager::hasUserGoneToSettings);
    EXPECT_EQ(permissions().calls().count("openAppSettings"), 1u);
    // Pause and resume play the user's trip to the settings and back. The resume clears the flag,
    // and the request read below is the latest one sent.
    manager->onApplicationPause(true);
    manager->onApplicationPause(false);
    EXPECT_FALSE(MarshMallowManager::hasUserGoneToSettings);
    const auto* call = LastNative("Util", "requestForPermission");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(platform::nativeArgString(call->args, 4), "Exit");
    // The permission was never granted in this test, so the prompt must not have moved on.
    EXPECT_EQ(splashLoads, 0);
}

class RemindersTest : public DevicesTest {
protected:
    const platform::DesktopNotificationService& Tray() { return services().desktopNotifications(); }
    size_t Pending(int id) {
        size_t n = 0;
        // The comparison binds before the addition, so each note with this id adds 1 and the
        // others add 0.
        for (const auto& note : Tray().scheduled()) n += note.id == id;
        return n;
    }
};

TEST_F(RemindersTest, DelaysComeFromTheConfigurationOnlyOnline) {
    // Both variables are set before the first call to Instance, so that the values are there when
    // the reminders read them.
    SetGameVariable("localpushDC", "600");
    SetGameVariable("localpushLevelup", "not a number");
    LocalPushNotification* reminders = LocalPushNotification::Instance();
    ASSERT_NE(reminders, nullptr);
    EXPECT_EQ(reminders->DailyChallenge_1WordPnsTime, 600);
    // Text that is no number leaves the default of 180 in place instead of giving 0.
    EXPECT_EQ(reminders->LevelUp_PnsTimer, 180);

    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    // Running awake again while offline brings back the default: the 600 read earlier is dropped
    // although the variable still holds it.
    reminders->awake();
    EXPECT_EQ(reminders->DailyChallenge_1WordPnsTime, 180);
}

TEST_F(RemindersTest, TheOneLetterReminderIsCancelledBeforeItIsScheduledAgain) {
    LocalPushNotification* reminders = LocalPushNotification::Instance();
    reminders->RemindOneLetterLeft();
    reminders->RemindOneLetterLeft();
    EXPECT_EQ(Pending(1002), 1u);
    const auto* note = services().desktopNotifications().find(1002);
    ASSERT_NE(note, nullptr);
    // The default of 180 seconds, handed to the notification service as 180 x 1000 milliseconds.
    EXPECT_EQ(note->delayMillis, 180000);
    const auto record = nlohmann::json::parse(note->content);
    EXPECT_EQ(record["message"], "Just 1 more letter to complete your Daily Challenge. Hurry!");
    EXPECT_EQ(record["pushData"], "Data For Developer Message");
    // One cancel for each of the two calls, so the first call cancels too, with nothing pending
    // yet.
    EXPECT_EQ(NativeCalls("VXLocalNotification", "cancelLocalNotification"), 2u);
}

TEST_F(RemindersTest, TheNewChallengeReminderIsSkippedOffline) {
    LocalPushNotification* reminders = LocalPushNotification::Instance();
    // This delay is already in milliseconds and passes through unchanged: 3600000 is one hour.
    reminders->RemindNewDailyChallenge(3600000);
    ASSERT_EQ(Pending(1003), 1u);
    EXPECT_EQ(services().desktopNotifications().find(1003)->delayMillis, 3600000);

    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    reminders->RemindNewDailyChallenge(7200000);
    EXPECT_EQ(Pending(1003), 0u) << "cancelled, and not scheduled again without the server's time";
    // The test has scheduled nothing under this id and checks nothing afterwards; the call only
    // has to return normally.
    reminders->CancelNotification(1004);
}

} // namespace
