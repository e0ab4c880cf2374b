// The location permission flow over the desktop permission service and location class.
#include "DevicesTestSupport.h"

namespace {

// Every request in these tests concerns this one permission, so the fixture is told to grant or
// refuse it by this name.
const std::string kFine = AndroidPermissionUtil::PERMISSION_FINE_LOCATION;

// An Answer is the pair in callback order, service first and permission second: {true, false}
// means the service is on but the player refused.
class LocationTest : public DevicesTest {
protected:
    using Answer = std::pair<bool, bool>;
    // Each answer is appended rather than overwritten, so a test can tell one answer from two. The
    // callback keeps a reference to the vector, which has to live until the answer has arrived.
    void Ask(std::vector<Answer>& into) {
        LocationPopupParams params;
        params.permissionDisabledMsg = "Location helps find events near you";
        VXLocationManager::AskForLocationPermissionAndService(params, [&into](bool service, bool granted) {
            into.push_back({service, granted});
        });
    }
};

TEST_F(LocationTest, TheCallbackGetsTheRealAnswer) {
    const struct {
        bool grant;
        bool serviceOn;
        Answer expected;
        int updatesStarted;
    } cases[] = {
        {true, true, {true, true}, 1}, {false, true, {true, false}, 0}, {false, false, {false, false}, 0}};
    // A grant with the service on gives {true, true} and starts updates once. The two refusals
    // report the service as it is and start none.
    for (const auto& c : cases) {
        // The first case leaves the permission granted, so it is withdrawn here to make the next
        // case prompt again.
        permissions().setGranted(kFine, false);
        permissions().setAnswer(kFine, c.grant);
        plugin().locationServiceEnabled = c.serviceOn;
        plugin().locationUpdatesStarted = 0;
        std::vector<Answer> got;
        Ask(got);
        const auto* call = LastNative("PermissionManager", "askSelectivePermission");
        ASSERT_NE(call, nullptr);
        // Only one message was set, and both text arguments of the prompt are expected to carry
        // it.
        EXPECT_EQ(platform::nativeArgString(call->args, 3), "Location helps find events near you");
        EXPECT_EQ(platform::nativeArgString(call->args, 4), "Location helps find events near you");
        Frames(1);
        EXPECT_EQ(got, std::vector<Answer>{c.expected}) << c.grant << c.serviceOn;
        EXPECT_EQ(plugin().locationUpdatesStarted, c.updatesStarted);
    }
    EXPECT_TRUE(
        logs.contains("VXLocationManager.RequestLocationPermission_Callback()->>Permission: " + kFine));
    EXPECT_TRUE(
        logs.contains("VXLocationManager.AskForLocationPermission()->>Is location permission grantedTrue"));
}

TEST_F(LocationTest, AGrantWithTheServiceOffWaitsForTheSettingsAndAnswersOnce) {
    permissions().setAnswer(kFine, true);
    plugin().locationServiceEnabled = false;
    std::vector<Answer> got;
    Ask(got);
    Frames(2);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(VXLocationPermission::isLocationServiceAsked);

    plugin().locationServiceEnabled = true;
    // The first resume finds the service on and answers. The second resume has no waiting request
    // left, so the list must still hold one entry.
    VXLocationManager::instance()->onApplicationPause(true);
    VXLocationManager::instance()->onApplicationPause(false);
    VXLocationManager::instance()->onApplicationPause(false);
    EXPECT_EQ(got, (std::vector<Answer>{{true, true}}));
    EXPECT_FALSE(VXLocationPermission::isLocationServiceAsked);

    // The native service answer does the same for the next request.
    plugin().locationServiceEnabled = false;
    // The permission is still granted and got still holds the first answer, which is why the next
    // one is at index 1.
    Ask(got);
    Frames(1);
    NativeMessageReceiver::SendMessage(VXLocationManager::OBJECT_NAME, "OnLocationServiceNativeCallback", "");
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], (Answer{false, true}));
}

TEST_F(LocationTest, TwoRequestsInARowEachHearBackOnce) {
    permissions().setAnswer(kFine, true);
    std::vector<Answer> first, second;
    // The second native answer is ready after one frame, before the first one after two. The
    // earliest answer still goes to the oldest request, so first fills before second.
    permissions().setTiming(platform::AnswerTiming::afterFrames(2));
    Ask(first);
    permissions().setTiming(platform::AnswerTiming::nextFrame());
    Ask(second);
    Frames(1);
    EXPECT_EQ(first, (std::vector<Answer>{{true, true}})) << "answers go first in, first out";
    EXPECT_TRUE(second.empty());
    Frames(2);
    EXPECT_EQ(second, (std::vector<Answer>{{true, true}}));
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(VXLocationPermission::PendingRequests(), 0u);
}

TEST_F(LocationTest, TheEditorAnswersAtOnceAndOtherMessagesAreLogged) {
    EXPECT_EQ(VXLocationManager::GetUserLocation().ToString(), VXLocation{}.ToString());
    ASSERT_NE(engine::GameObject::find(VXLocationManager::OBJECT_NAME), nullptr);
    NativeMessageReceiver::SendMessage(VXLocationManager::OBJECT_NAME,
                                       "OnIOSLocationPermissionNativeCallback", "");
    EXPECT_TRUE(logs.contains(
        "VXLocationManager.OnIOSLocationPermissionNativeCallback()->>Unknown Platform: Android"));
    VXLocationPermission::CallGameCallback();
    EXPECT_TRUE(logs.contains("VXLocationManager.CallGameCallback()->>Callback is null"));

    RunInEditor();
    std::vector<Answer> got;
    Ask(got);
    // No frame is stepped between asking and this check: the editor's answer must come inside the
    // call itself.
    EXPECT_EQ(got, (std::vector<Answer>{{true, true}}));
    EXPECT_EQ(NativeCalls("PermissionManager", "askSelectivePermission"), 0u);
}

} // namespace
