/*
 * Exercises the permission requests, the old and new answer formats, toasts and dialog buttons,
 * and the message channel that carries native answers back to the game. A request creates a
 * receiver object, the native side sends text to it by object and operation name, and the handler
 * hears the parsed result. The receiver goes once nothing waits for it: instance() is cleared with
 * the answer, while the object itself may last until the next frame. Handlers are static members,
 * so a test that replaces one does so before it sends or asks.
 */
#include <thread>

#include "DevicesTestSupport.h"
#include "services/NativeMessages/NativeMessageReceiver.h"
#include "services/Permissions/AndroidUtil.h"

namespace {

const std::string kCamera = "android.permission.CAMERA";
const std::string kAudio = "android.permission.RECORD_AUDIO";
const std::string kPush = AndroidPermissionUtil::PERMISSION_PUSH_NOTIFICATION;

class PermissionsTest : public DevicesTest {
protected:
    // The base constructor has already reset the permission state when this body runs, so the
    // handler is set after the reset. It writes to this fixture and is replaced by tests that need
    // another one.
    PermissionsTest() {
        AndroidPermissionUtil::onAllRequiredPermissionGrantedCallback = [this](bool ok) { outcomes.push_back(ok); };
    }
    // Looks the object up by name, which is how native messages find it too. Null means it has
    // been destroyed, not just that instance() was cleared.
    engine::GameObject* Receiver() { return engine::GameObject::find(AndroidPermissionUtil::GAME_OBJECT_NAME); }

    // One entry for each answer, so a missing answer and a repeated one both show up in the
    // comparison.
    std::vector<bool> outcomes;
};

TEST_F(PermissionsTest, OptionalPermissionsAlreadySettledAnswerTrueAtOnceWithoutAskingTheNativeSide) {
    permissions().setGranted(kCamera, true);
    // Refused for good: it can no longer be asked.
    permissions().setAnswer(kAudio, false, false);
    // The refusal becomes final only when a request has been answered, so one is made directly on
    // the service and a frame is stepped.
    permissions().request({kAudio}, {});
    Frames(1);

    AndroidPermissionUtil::AskOnlyOptionalPermissions(std::vector<std::string>{kCamera, kAudio});

    // Both names are removed from the list, one as granted and one as no longer askable. With
    // nothing left to ask, the answer comes inside the call and no receiver is created.
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(NativeCalls("PermissionManager", "askOnlyOptionalPermissions"), 0u);
    EXPECT_EQ(Receiver(), nullptr);
    EXPECT_TRUE(logs.contains("Removing: " + kCamera));
    EXPECT_TRUE(logs.contains("Removing: " + kAudio));
    EXPECT_TRUE(logs.contains("AndroidPermissionUtil.AskOnlyOptionalPermissions()->>Already Asked Once"));
}

TEST_F(PermissionsTest, OptionalPermissionsWithoutAListAskTheNativeManagerAndItsAnswerEndsTheReceiver) {
    // With no list from the caller, the permissions to ask for come from the native side's own
    // configuration.
    plugin().optionalPermissions = {kCamera};
    permissions().setAnswer(kCamera, true);

    AndroidPermissionUtil::AskOnlyOptionalPermissions();

    const auto* call = LastNative("PermissionManager", "askOnlyOptionalPermissions");
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->args.size(), 3u);
    // The fallback unset would appear if the argument were missing, so this tells a missing
    // argument from one that was sent.
    EXPECT_EQ(platform::nativeArgString(call->args, 1, "unset"), "");
    EXPECT_TRUE(platform::nativeArgBool(call->args, 2));
    ASSERT_NE(Receiver(), nullptr);
    // The receiver exists before the answer does: it has to be there to be found by name when the
    // message comes.
    EXPECT_TRUE(outcomes.empty());

    Frames(1);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_TRUE(permissions().isGranted(kCamera));
    EXPECT_TRUE(logs.contains("AndroidPermissionUtil.OnAllRequiredPermissionGrantedCallback()->>Called"));
    EXPECT_EQ(AndroidPermissionUtil::instance(), nullptr);
    EXPECT_EQ(Receiver(), nullptr);
}

TEST_F(PermissionsTest, OptionalPermissionsListIsSentAsJsonWithoutTheSettledOnes) {
    permissions().setGranted(kCamera, true);
    AndroidPermissionUtil::AskOnlyOptionalPermissions(std::vector<std::string>{kCamera, kAudio});
    const auto* call = LastNative("PermissionManager", "askOnlyOptionalPermissions");
    ASSERT_NE(call, nullptr);
    // The camera is already granted and dropped, so a list of two goes out as a JSON array of one.
    EXPECT_EQ(platform::nativeArgString(call->args, 1), "[\"" + kAudio + "\"]");
    // The player refuses, but the permissions are optional: the game goes on.
    Frames(1);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(permissions().isGranted(kAudio));
}

// The comparison is exact. Different letter case, a trailing space, empty text and unrelated JSON
// all count as not granted.
TEST_F(PermissionsTest, OnlyTheStartGameAnswerCountsAsGranted) {
    struct Case {
        std::string answer;
        bool expected;
    };
    const Case cases[] = {{"StartGameFromAndroid", true},
                          {"", false},
                          {"startgamefromandroid", false},
                          {"StartGameFromAndroid ", false},
                          {"{\"not\":\"an answer\"}", false}};
    for (const auto& c : cases) {
        outcomes.clear();
        // An answer ends its receiver, so each case needs a new one before it can send.
        AndroidPermissionUtil::Initialize();
        ASSERT_TRUE(NativeMessageReceiver::SendMessage(AndroidPermissionUtil::GAME_OBJECT_NAME,
                                                       "OnAllRequiredPermissionGrantedCallback", c.answer));
        EXPECT_EQ(outcomes, std::vector<bool>{c.expected}) << "answer '" << c.answer << "'";
        // The instance is cleared during the message itself, but the object is checked only after
        // a frame, when its destruction has taken effect.
        EXPECT_EQ(AndroidPermissionUtil::instance(), nullptr);
        Frames(1);
        EXPECT_EQ(Receiver(), nullptr);
    }
}

TEST_F(PermissionsTest, AnAnswerWithoutAHandlerIsLoggedAndStillEndsTheReceiver) {
    // Replaces the handler from the fixture's constructor. Without one, the answer must still
    // clean up the receiver.
    AndroidPermissionUtil::onAllRequiredPermissionGrantedCallback = nullptr;
    AndroidPermissionUtil::Initialize();
    NativeMessageReceiver::SendMessage(AndroidPermissionUtil::GAME_OBJECT_NAME, "OnAllRequiredPermissionGrantedCallback",
                                       "StartGameFromAndroid");
    EXPECT_TRUE(logs.contains("PluginsManager.OnAllRequiredPermissionGrantedCallback()->>callback is null"));
    Frames(1);
    EXPECT_EQ(Receiver(), nullptr);
}

// The first answer ends its receiver while the handler is already asking again. If the new request
// were tied to the ending receiver, its answer would have nowhere to go.
TEST_F(PermissionsTest, ARequestMadeFromInsideTheAnswerGetsAFreshReceiverAndItsOwnAnswer) {
    plugin().optionalPermissions = {kCamera};
    int asked = 0;
    AndroidPermissionUtil::onAllRequiredPermissionGrantedCallback = [&](bool ok) {
        outcomes.push_back(ok);
        // The counter lets only the first answer ask again. Without it every answer would start
        // another request.
        if (++asked == 1) AndroidPermissionUtil::AskOnlyOptionalPermissions();
    };
    AndroidPermissionUtil::AskOnlyOptionalPermissions();
    Frames(1);
    ASSERT_EQ(outcomes.size(), 1u);
    // One answer has been delivered and a receiver is present, so it must belong to the second
    // request.
    ASSERT_NE(AndroidPermissionUtil::instance(), nullptr);
    Frames(2);
    // Two entries, one for each request, and the second receiver is gone as well.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(Receiver(), nullptr);
}

// Unlike the optional requests, a refusal here is passed on as false.
TEST_F(PermissionsTest, AllPermissionsOnStartNeedTheRequiredOnes) {
    plugin().requiredPermissions = {kPush};
    // Granted already: no native request at all.
    permissions().setGranted(kPush, true);
    AndroidPermissionUtil::AskAndroidPermissionsOnStart();
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(NativeCalls("PermissionManager", "askPermissions"), 0u);

    // The entry from the first half is removed, so the comparison below sees only the answer to
    // the real prompt.
    outcomes.clear();
    permissions().setGranted(kPush, false);
    permissions().setAnswer(kPush, false);
    AndroidPermissionUtil::AskAndroidPermissionsOnStart();
    EXPECT_EQ(NativeCalls("PermissionManager", "askPermissions"), 1u);
    Frames(1);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(PermissionsTest, SelectiveAnswersPairWithTheirRequestsByPermission) {
    std::vector<std::string> got;
    // The camera dialog is answered after the notification one.
    permissions().setTiming(platform::AnswerTiming::afterFrames(2));
    permissions().setAnswer(kCamera, false);
    AndroidPermissionUtil::RequestSelectiveAndroidPermission(
        "edu", "settings", kCamera, [&](const std::optional<std::vector<PermissionData>>& answer) {
            // A failed ASSERT leaves only this lambda. The name is then not added to got, and the
            // comparison further down fails too.
            ASSERT_TRUE(answer && answer->size() == 1u);
            EXPECT_EQ((*answer)[0].name, kCamera);
            got.push_back("camera");
        });
    permissions().setTiming(platform::AnswerTiming::nextFrame());
    permissions().setAnswer(kPush, true);
    AndroidPermissionUtil::RequestSelectiveAndroidPermission(
        "Explain", "Open settings", kPush, [&](const std::optional<std::vector<PermissionData>>& answer) {
            ASSERT_TRUE(answer && answer->size() == 1u);
            EXPECT_EQ((*answer)[0].name, kPush);
            EXPECT_EQ((*answer)[0].displayableName, "POST_NOTIFICATIONS");
            EXPECT_TRUE((*answer)[0].hasAskedAlready);
            got.push_back("push");
        });
    // The last call is the notification request. Its arguments 1 and 2 name the object and
    // operation the native side answers to, so they must match what the receiver registers under.
    const auto* call = LastNative("PermissionManager", "askSelectivePermission");
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->args.size(), 6u);
    EXPECT_EQ(platform::nativeArgString(call->args, 1), "VXPermissionPluginObject");
    EXPECT_EQ(platform::nativeArgString(call->args, 2), "OnSelectivePermissionRequestCallback");
    EXPECT_EQ(platform::nativeArgString(call->args, 3), "Explain");
    EXPECT_EQ(platform::nativeArgString(call->args, 4), "Open settings");
    EXPECT_EQ(platform::nativeArgString(call->args, 5), kPush);

    // After one frame only the notification answer has come. Pairing by order would have handed it
    // to the camera handler, whose name check would fail.
    Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"push"});
    EXPECT_TRUE(logs.contains("OnSelectivePermissionRequestCallback()->>Called, ReceivedNativeJson: [{"));
    // The camera request still waits: its receiver stays.
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"push", "camera"}));
    EXPECT_EQ(AndroidPermissionUtil::PendingSelectiveRequests(), 0u);
    // The last answer leaves nothing pending, and one more frame lets the receiver object go.
    Frames(1);
    EXPECT_EQ(Receiver(), nullptr);
}

TEST_F(PermissionsTest, SelectiveRequestsForOnePermissionAreAnsweredFirstInFirstOut) {
    std::vector<int> got;
    // Nothing answers by itself here, so the test decides which answer is sent and when.
    permissions().setTiming(platform::AnswerTiming::never());
    AndroidPermissionUtil::RequestSelectiveAndroidPermission("a", "b", kCamera,
                                                             [&](const auto&) { got.push_back(1); });
    AndroidPermissionUtil::RequestSelectiveAndroidPermission("a", "b", kCamera,
                                                             [&](const auto&) { got.push_back(2); });
    // The name alone is enough to match a request, and the remaining fields may be left out.
    const std::string answer = "[{\"name\":\"" + kCamera + "\"}]";
    NativeMessageReceiver::SendMessage(AndroidPermissionUtil::GAME_OBJECT_NAME,
                                       "OnSelectivePermissionRequestCallback", answer);
    EXPECT_EQ(got, std::vector<int>{1});
    ASSERT_NE(AndroidPermissionUtil::instance(), nullptr) << "the second request still waits";
    // An answer that names nothing pending goes to the oldest request.
    NativeMessageReceiver::SendMessage(AndroidPermissionUtil::GAME_OBJECT_NAME,
                                       "OnSelectivePermissionRequestCallback", "not json");
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    // No request is left after the second answer, so the receiver ends now and not after the
    // first.
    EXPECT_EQ(AndroidPermissionUtil::instance(), nullptr);
}

TEST_F(PermissionsTest, ADamagedSelectiveAnswerReachesTheHandlerAsNothing) {
    // Empty text, text that isn't JSON, an object in place of an array, and an array whose
    // isRequired has the wrong type. All four must reach the handler once, with no value.
    const char* answers[] = {"", "not json", "{\"name\":\"x\"}", "[{\"name\":\"x\",\"isRequired\":\"yes\"}]"};
    for (const char* text : answers) {
        logs.clear();
        int calls = 0;
        bool empty = false;
        AndroidPermissionUtil::Initialize();
        // Sets the single static handler directly instead of making a request, so nothing is
        // queued and the answer has to fall to this handler.
        AndroidPermissionUtil::selectivePermissionRequestCallback = [&](const std::optional<std::vector<PermissionData>>& a) {
            ++calls;
            empty = !a.has_value();
        };
        NativeMessageReceiver::SendMessage("VXPermissionPluginObject", "OnSelectivePermissionRequestCallback", text);
        EXPECT_EQ(calls, 1) << text;
        EXPECT_TRUE(empty) << text;
        if (*text == '\0') {
            EXPECT_TRUE(logs.contains("ReceivedNativeJson: Null"));
        }
        // Lets the ended receiver be destroyed before the next round creates one under the same
        // name.
        Frames(1);
    }
}

TEST_F(PermissionsTest, QueriesFollowTheDevice) {
    permissions().setGranted(kCamera, true);
    EXPECT_TRUE(AndroidPermissionUtil::IsPermissionGranted(kCamera));
    EXPECT_FALSE(AndroidPermissionUtil::IsPermissionGranted(kAudio));
    // A granted permission can't be asked for again, while one that was never answered can.
    EXPECT_FALSE(AndroidPermissionUtil::CanAskForPermission(kCamera));
    EXPECT_TRUE(AndroidPermissionUtil::CanAskForPermission(kAudio));
    // The empty list follows the usual logic: all of nothing is true, any of nothing is false. A
    // caller with no permissions to check therefore passes the first test and fails the second.
    EXPECT_TRUE(AndroidPermissionUtil::IsAllPermissionsGranted({}));
    EXPECT_FALSE(AndroidPermissionUtil::IsAnyPermissionsGranted({}));
    EXPECT_FALSE(AndroidPermissionUtil::IsAllPermissionsGranted({kCamera, kAudio}));
    EXPECT_TRUE(AndroidPermissionUtil::IsAnyPermissionsGranted({kAudio, kCamera}));
    EXPECT_TRUE(AndroidPermissionUtil::IsPermissionExistInManifest(kCamera));

    const std::string fine = AndroidPermissionUtil::PERMISSION_FINE_LOCATION;
    permissions().setGranted(fine, true);
    EXPECT_TRUE(AndroidPermissionUtil::IsLocationPermissionGranted());
    // The grant is still set, yet a permission that isn't declared counts neither as granted nor
    // as askable.
    permissions().setDeclared(fine, false);
    EXPECT_FALSE(AndroidPermissionUtil::IsLocationPermissionGranted());
    EXPECT_FALSE(AndroidPermissionUtil::CanAskLocationPermissionFromUser());

    AndroidPermissionUtil::OpenAppSettings();
    AndroidPermissionUtil::CancelOpenedDialog();
    EXPECT_EQ(permissions().calls().count("openAppSettings"), 1u);
    EXPECT_EQ(permissions().calls().count("cancelDialog"), 1u);
}

// The older request path reports one record through an event. A rationale for a permission that is
// granted by then is logged but not raised, while an exit click is raised.
TEST_F(PermissionsTest, OldStyleAnswersSkipTheRationaleOfAGrantedPermission) {
    std::vector<PermissionData> raised;
    AndroidPermissionUtil::OnPermissionRequestCallback.Add([&](const PermissionData& d) { raised.push_back(d); });
    permissions().setGranted(kCamera, true);
    AndroidPermissionUtil::RequestPermissionForAndroid(kCamera, "why", "ok", "no", "later");
    EXPECT_TRUE(AndroidPermissionUtil::usedOldMethod);

    AndroidPermissionUtil::InvokePermissioRequestCallback(
        "{\"permission\":\"" + kCamera + "\",\"canShowRationalDialog\":\"True\",\"isRationalAsked\":true}");
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(logs.contains("PermissionData: {\"permission\":\"" + kCamera + "\""));

    // The flag arrives as the text "true", not as a JSON boolean, and must still be read as true.
    // Flags left out of the message read as false.
    AndroidPermissionUtil::InvokePermissioRequestCallback("{\"permission\":\"" + kCamera + "\",\"isExitClicked\":\"true\"}");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_TRUE(raised[0].isExitClicked);
    EXPECT_FALSE(raised[0].canShowRationalDialog);
    EXPECT_FALSE(AndroidPermissionUtil::usedOldMethod);

    // A damaged answer still ends the request, as an empty record.
    AndroidPermissionUtil::InvokePermissioRequestCallback("{broken");
    // The count goes from one to two: broken text raises the event too, so a listener isn't left
    // waiting.
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1].permission, "");
}

TEST_F(PermissionsTest, EditorAnswersWithoutTheNativeSide) {
    // Switches the platform before the first query, because the editor is recorded when the device
    // information is installed.
    RunInEditor();
    EXPECT_FALSE(AndroidPermissionUtil::IsPermissionExistInManifest(kCamera));
    // The two answers differ on purpose of the check: the manifest query says no and the asking
    // query says yes, both without a native call.
    EXPECT_TRUE(AndroidPermissionUtil::CanAskPermissionFromUser(kCamera));
    AndroidUtil::ShowToast("hello", ToastDuration::LENGTH_LONG, ToastPosition::CENTER_BOTTOM);
    EXPECT_TRUE(services().desktopToasts().shown().empty());
    EXPECT_EQ(NativeCalls("PermissionManager", "isPermissionExistInManifest"), 0u);
}

TEST_F(PermissionsTest, ToastsAndDialogButtons) {
    AndroidUtil::ShowToast("Can't go back", ToastDuration::LENGTH_LONG, ToastPosition::CENTER_BOTTOM);
    AndroidUtil::ShowToast("Saved", ToastDuration::LENGTH_SHORT, ToastPosition::CENTER_TOP);
    const auto& shown = services().desktopToasts().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Can't go back");
    EXPECT_EQ(shown[0].length, platform::ToastLength::Long);
    EXPECT_EQ(shown[1].length, platform::ToastLength::Short);

    // Matching is by exact lower-case text. Positive with a capital letter and empty text both
    // fall back to NONE.
    const std::pair<const char*, DialogButton> names[] = {{"positive", DialogButton::POSITIVE},
                                                          {"negative", DialogButton::NEGATIVE},
                                                          {"neutral", DialogButton::NEUTRAL},
                                                          {"Positive", DialogButton::NONE},
                                                          {"", DialogButton::NONE}};
    for (const auto& [text, button] : names) EXPECT_EQ(AndroidUtil::ParseStringToDialogButton(text), button) << text;

    AndroidUtil::InvokeNativeDialogCallback(DialogButton::POSITIVE); // no handler: nothing happens
    std::vector<DialogButton> clicked;
    AndroidUtil::callback = [&](DialogButton b) { clicked.push_back(b); };
    AndroidUtil::InvokeNativeDialogCallback(DialogButton::NEGATIVE);
    // The handler writes to the local clicked, so it is cleared as soon as the one call is done.
    AndroidUtil::callback = nullptr;
    EXPECT_EQ(clicked, std::vector<DialogButton>{DialogButton::NEGATIVE});
}

// A receiver of the message channel for the tests below.
class EchoReceiver : public NativeMessageReceiver {
public:
    // The operation name registered here is what a sender must give together with the object's
    // name. The handler captures this, so it is valid only as long as the component.
    EchoReceiver() {
        RegisterOperation("Echo", [this](const std::string& m) { received.push_back(m); });
    }
    std::vector<std::string> received;
};

TEST_F(PermissionsTest, MessagesToMissingObjectsOrOperationsAreLogged) {
    // The two failures are told apart by their log lines: first no object has the name, then the
    // object exists but has no such operation. Both return false.
    EXPECT_FALSE(NativeMessageReceiver::SendMessage("Nobody", "Echo", "x"));
    EXPECT_TRUE(logs.contains("NativeMessage: no object named Nobody"));
    auto& echo = engine::GameObject::create("Echo").addComponent<EchoReceiver>();
    EXPECT_FALSE(NativeMessageReceiver::SendMessage("Echo", "Missing", "x"));
    EXPECT_TRUE(logs.contains("has no receiver for Missing"));
    EXPECT_TRUE(echo.received.empty());
}

TEST_F(PermissionsTest, MessagesFromOtherThreadsArriveOnTheMainThreadInOrder) {
    auto& echo = engine::GameObject::create("Echo").addComponent<EchoReceiver>();
    // The worker only queues its messages. Delivery waits for a frame of the main thread, so
    // receivers need no locking of their own.
    std::thread worker([] {
        for (int i = 0; i < 3; ++i) NativeMessageReceiver::SendMessageFromAnyThread("Echo", "Echo", std::to_string(i));
    });
    // Joining first means all three messages are queued before the check, so an empty list shows
    // that none was delivered on the worker thread.
    worker.join();
    EXPECT_TRUE(echo.received.empty());
    // A single frame delivers the whole queue, in the order the messages were sent.
    Frames(1);
    EXPECT_EQ(echo.received, (std::vector<std::string>{"0", "1", "2"}));
}

} // namespace
