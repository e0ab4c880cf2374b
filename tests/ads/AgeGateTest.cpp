/*
 * Tests for the age gate: the stored ages that decide who counts as a minor, and the screen on
 * which a player picks an age. The manager tests call its functions directly and check both the
 * answer and the stored setting. The screen tests build the real screen, drive it by presses,
 * pointer calls or direct scrolling, and step frames before they read the label or the confirm
 * buttons. Confirming hands the chosen age to the manager and hides the screen, and permission
 * prompts are counted from the calls recorded by the native bridge. Settings survive a relaunch
 * inside one test, so later cases may start from values that earlier ones stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "AdsTestSupport.h"
#include "ads/AgeGate/AgeGateManager.h"
#include "ads/AgeGate/AgeGateScreen.h"
#include "ads/AgeGate/HoldableButton.h"
#include "ads/Mediation/AdMediationConfig.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIDump.h"

using adstest::AdsTest;
using AgeGate::AgeGateManager;
using AgeGate::AgeScroller;
using AgeGate::HoldableButton;

namespace {

// Reads the record of the current runtime's bridge. The permission test expects 0 after a row that
// expects 1, so its count depends on the Launch() between them starting a new record.
size_t CallsOf(const char* member) {
    size_t n = 0;
    for (const auto& call : platform::NativeBridge::current().calls())
        if (call.member == member) ++n;
    return n;
}

} // namespace

class AgeGateManagerTest : public AdsTest {};

// The ages are read before anything is stored, so -1 stands for "no age yet" and falls below the
// default legal age of 13.
TEST_F(AgeGateManagerTest, FreshInstallIsAMinorUntilAnAgeIsStored) {
    EXPECT_EQ(AgeGateManager::Age(), -1);
    EXPECT_EQ(AgeGateManager::LegalAge(), 13);
    EXPECT_TRUE(AgeGateManager::IsMinor());
    EXPECT_TRUE(logs.contains("Age: -1, LegalAge: 13"));

    struct Case {
        float age;
        bool minor;
    };
    // The comparison is strict and does not round: 12.9 is still below 13, while exactly 13 is no
    // longer a minor.
    for (Case c : {Case{12, true}, Case{12.9f, true}, Case{13, false}, Case{40, false}}) {
        AgeGateManager::Age(c.age);
        EXPECT_EQ(AgeGateManager::IsMinor(), c.minor) << c.age;
    }
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat(AgeGateManager::USER_AGE_KEY, 0), 40)
        << "stored as a decimal number";
    AgeGateManager::LegalAge(18);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat(AgeGateManager::LEGAL_AGE_KEY, 0), 18);
}

// Launch() saves the settings and then resets the service layer, so the 15 and 16 expected
// afterwards can come only from the store.
TEST_F(AgeGateManagerTest, CachesBelongToTheLaunchAndAreReadOnce) {
    AgeGateManager::Age(15);
    AgeGateManager::LegalAge(16);
    Launch();
    EXPECT_EQ(AgeGateManager::Age(), 15) << "read back from the store";
    EXPECT_EQ(AgeGateManager::LegalAge(), 16);
    // This writes to the store behind the manager's back. Were the age read again, 30 against 16
    // would make an adult; the cached 15 keeps the player a minor.
    engine::Prefs::setFloat(AgeGateManager::USER_AGE_KEY, 30);
    EXPECT_EQ(AgeGateManager::Age(), 15) << "cached after the first read";
    EXPECT_TRUE(AgeGateManager::IsMinor());
}

TEST_F(AgeGateManagerTest, AStoredLegalAgeOfMinusOneUsesTheRemoteValueOrThirteen) {
    struct Case {
        const char* what;
        bool online;
        nlohmann::ordered_json remote;
        float expected;
    };
    const Case cases[] = {
        {"online with a whole number", true, 18, 18},
        {"online with a text number", true, "17", 17},
        {"online, not a whole number", true, "sixteen", 13},
        {"online, empty", true, "", 13},
        {"offline", false, 18, 13},
    };
    // All rows share one save folder, so each pass has to put the -1 back before the manager is
    // first asked in that launch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        if (!c.online) Offline();
        SetGameVariables({{"Legal_Age", c.remote}});
        engine::Prefs::setFloat(AgeGateManager::LEGAL_AGE_KEY, -1);
        // Half a year under the expected limit, then exactly on it: for the text "17" that is
        // 16.5, a minor, then 17, not a minor. IsMinor() is asked before LegalAge(), so it has to
        // resolve the -1 by itself.
        AgeGateManager::Age(c.expected - 0.5f);
        EXPECT_TRUE(AgeGateManager::IsMinor());
        EXPECT_EQ(AgeGateManager::LegalAge(), c.expected);
        AgeGateManager::Age(c.expected);
        EXPECT_FALSE(AgeGateManager::IsMinor());
    }
}

// Fixture for the screen tests. The screen pointer is set by Build() and is not owned here, so
// after Launch() or destroy() build again before using it.
class AgeScreen : public AdsTest {
protected:
    AgeScroller& Build(bool webSync = false) {
        AgeGate::AgeScreenSettings settings;
        settings.webSync = webSync;
        settings.links = {{"Privacy", "https://legal.example.test/privacy"}};
        AgeScroller& scroller = AgeGate::BuildAgeScreen(settings);
        screen = &scroller.gameObject();
        return scroller;
    }
    // The lookup result is dereferenced unchecked: the screen must be built already, and the named
    // object must carry a HoldableButton.
    HoldableButton& Button(const char* name) {
        return *engine::GameObject::find(std::string(name))->getComponent<HoldableButton>();
    }
    engine::GameObject& Object(const char* name) { return *engine::GameObject::find(name); }
    // Passes the configuration as JSON text. An array holding KELM becomes
    // {"enabledAdSdk":["KELM"]}.
    void Enable(const nlohmann::ordered_json& enabledSdks) {
        SetCountry("India", "IN");
        AdMediationConfig::Initialize(nlohmann::ordered_json{{"enabledAdSdk", enabledSdks}}.dump());
    }

    engine::GameObject* screen = nullptr;
};

TEST_F(AgeScreen, StartsAtZeroWithOnlyTheDisabledConfirmShown) {
    AgeScroller& s = Build();
    Step();
    EXPECT_EQ(s.SliderAge(), 0);
    EXPECT_EQ(s.ageText->text(), "0");
    EXPECT_FALSE(s.activeButton->activeSelf());
    EXPECT_TRUE(s.disabledButton->activeSelf());
    EXPECT_EQ(engine::ui::press(Object("ConfirmDisabled")), engine::ui::PressResult::NotPressable);

    // A press is a full tap, down and up, which is why the age moves by one and no direction stays
    // held afterwards.
    EXPECT_EQ(engine::ui::press(Object("Plus")), engine::ui::PressResult::Pressed);
    Step();
    EXPECT_EQ(s.SliderAge(), 1);
    EXPECT_TRUE(s.activeButton->activeSelf());
    EXPECT_FALSE(s.disabledButton->activeSelf());
    EXPECT_EQ(s.HeldDirection(), 0) << "a tap releases";
}

TEST_F(AgeScreen, APressStepsAtOnceAndHoldingRepeatsEveryFifthOfASecond) {
    AgeScroller& s = Build();
    Step();
    HoldableButton& plus = Button("Plus");
    // Enter has to come before down, because a press is ignored unless the pointer is already over
    // the button.
    plus.OnPointerEnter();
    plus.OnPointerDown();
    EXPECT_EQ(s.SliderAge(), 1) << "at once";
    // Ten frames of 0.1 s hold five intervals of 0.2 s, so 1 from the press plus 5 repeats gives
    // 6.
    Step(10, 0.1); // one second held
    EXPECT_EQ(s.SliderAge(), 6) << "the first step, then one per 0.2 s";
    // Dragging off the held button stops the repeat.
    plus.OnPointerExit();
    Step(10, 0.1);
    EXPECT_EQ(s.SliderAge(), 6);
    EXPECT_FALSE(plus.pointerEntered);
    // A press without the pointer over the button does nothing.
    plus.OnPointerDown();
    EXPECT_EQ(s.SliderAge(), 6);

    // Long frames give at most one step each.
    HoldableButton& minus = Button("Minus");
    minus.OnPointerEnter();
    minus.OnPointerDown();
    // Each frame spans five repeat intervals but may move the age just once, so one step on the
    // press and three on the frames take 6 down to 2.
    Step(3, 1.0);
    EXPECT_EQ(s.SliderAge(), 6 - 1 - 3);
    minus.OnPointerUp();
    Step(3, 1.0);
    EXPECT_EQ(s.SliderAge(), 2);
}

TEST_F(AgeScreen, ValueStaysInsideZeroToSixtyFiveAndTheTopReadsSixtyFivePlus) {
    AgeScroller& s = Build();
    s.Scroll(-1);
    EXPECT_EQ(s.SliderAge(), 0);
    // Five more steps than the range holds, so the value has to stop at 65 instead of running on
    // to 70.
    for (int i = 0; i < 70; ++i) s.Scroll(1);
    s.Scroll(5); // only -1 and +1 act
    Step();
    EXPECT_EQ(s.SliderAge(), 65);
    EXPECT_EQ(s.ageText->text(), "65+");
    s.Scroll(-1);
    Step();
    EXPECT_EQ(s.ageText->text(), "64");
}

TEST_F(AgeScreen, TapSoundFollowsTheSoundSetting) {
    AgeScroller& s = Build();
    s.ButtonDown(1);
    EXPECT_TRUE(s.tapSfx->isPlaying()) << "no \"sfx\" key: sounds play";
    // Stopped by hand so that a sound heard after the next ButtonDown could come only from that
    // call.
    s.tapSfx->stop();
    engine::Prefs::setInt("sfx", 0);
    s.ButtonDown(1);
    EXPECT_FALSE(s.tapSfx->isPlaying());
    EXPECT_FALSE(AgeScroller::GetSFXState());
    engine::Prefs::setInt("sfx", 1);
    EXPECT_TRUE(AgeScroller::GetSFXState());

    // A sound must be playing before the pause, since the test checks that the same sound is
    // paused and then carries on.
    s.ButtonDown(1);
    rt->setApplicationPause(true);
    EXPECT_TRUE(s.tapSfx->isPaused());
    rt->setApplicationPause(false);
    EXPECT_TRUE(s.tapSfx->isPlaying());
}

TEST_F(AgeScreen, ConfirmStoresTheAgeAndRunsTheMinorCallbacks) {
    AgeScroller& s = Build();
    int minorCalls = 0;
    // The listener is added before the confirm press, as the callbacks run during that press.
    // Twelve steps give age 12, one below the default limit of 13.
    s.OnMinorAgeSelection.AddListener([&] { ++minorCalls; });
    for (int i = 0; i < 12; ++i) s.Scroll(1);
    Step();
    EXPECT_EQ(engine::ui::press(Object("Confirm")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(AgeGateManager::Age(), 12);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat(AgeGateManager::USER_AGE_KEY, 0), 12);
    EXPECT_TRUE(logs.contains("User Age is 12"));
    EXPECT_EQ(minorCalls, 1);
    EXPECT_FALSE(screen->activeSelf()) << "the licence screen follows";
    EXPECT_EQ(CallsOf("askOnlyOptionalPermissions"), 0u);
}

TEST_F(AgeScreen, AnAdultIsAskedTheOptionalPermissionsOnlyWhenThePartnerSdkIsEnabled) {
    struct Case {
        const char* what;
        bool configured;
        const char* enabledSdk;
        int age;
        size_t prompts;
    };
    const Case cases[] = {
        {"no configuration loaded", false, "", 20, 0},
        {"partner disabled", true, "IRONSOURCE", 20, 0},
        {"partner enabled, adult", true, "KELM", 13, 1},
        {"partner enabled, minor without callbacks", true, "KELM", 12, 0},
    };
    // A fresh launch per row keeps the configuration and the recorded prompts of one row out of
    // the next. The adult row uses 13, the lowest age that is not a minor.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        if (c.configured) Enable(nlohmann::ordered_json::array({c.enabledSdk}));
        AgeScroller& s = Build();
        for (int i = 0; i < c.age; ++i) s.Scroll(1);
        Step();
        s.SelectAge();
        EXPECT_EQ(AgeGateManager::Age(), c.age);
        EXPECT_EQ(CallsOf("askOnlyOptionalPermissions"), c.prompts);
        EXPECT_FALSE(screen->activeSelf());
        // The prompt leaves its callback behind. It is called with a refusal to show that the flow
        // accepts this answer too.
        if (c.prompts) {
            ASSERT_TRUE(AndroidPermissionUtil::onAllRequiredPermissionGrantedCallback);
            AndroidPermissionUtil::onAllRequiredPermissionGrantedCallback(false); // the answer is ignored
        }
    }
}

TEST_F(AgeScreen, WebSyncTakesTheRemoteLegalAgeWhenOnline) {
    SetGameVariables({{"Legal_Age", 16}});
    Build(false);
    EXPECT_EQ(AgeGateManager::LegalAge(), 13) << "without webSync the screen reads nothing";
    // The first screen is removed before the second is built, so that lookups by name and the
    // screen pointer concern one screen.
    screen->destroy();
    Build(true);
    EXPECT_EQ(AgeGateManager::LegalAge(), 16);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat(AgeGateManager::LEGAL_AGE_KEY, 0), 16);

    // The 16 taken over above is in the save folder and outlives the launch, so the offline build
    // must keep it although the remote value now says 18.
    Launch();
    Offline();
    SetGameVariables({{"Legal_Age", 18}});
    Build(true);
    EXPECT_EQ(AgeGateManager::LegalAge(), 16) << "offline: the stored legal age stays";
    Launch();
    // A remote text that is no number leaves 16 in place. It does not fall back to the default of
    // 13, because a legal age is already stored.
    SetGameVariables({{"Legal_Age", "adult"}});
    Build(true);
    EXPECT_EQ(AgeGateManager::LegalAge(), 16) << "not a whole number: the stored legal age stays";
}

// The label given in the settings is also the object's name, which is how the press finds it.
TEST_F(AgeScreen, LinkButtonsOpenTheirPages) {
    Build();
    EXPECT_EQ(engine::ui::press(Object("Privacy")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(services().desktopUrls().opened(),
              std::vector<std::string>{"https://legal.example.test/privacy"});
}

// The throwing callback is added first, so the second can run only if Invoke() catches the
// exception for each callback separately. The event's name is set because the log line quotes it.
TEST(SerializableEvent, ACallbackThatThrowsIsLoggedAndTheOthersRun) {
    engine::LogCapture logs;
    AgeGate::SerializableEvent event;
    event.name = "OnMinorAgeSelection";
    int ran = 0;
    event.AddListener([] { throw std::runtime_error("boom"); });
    event.AddListener([&] { ++ran; });
    event.Invoke();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(logs.contains("SerializableEvent OnMinorAgeSelection: callback failed: boom"));
}
