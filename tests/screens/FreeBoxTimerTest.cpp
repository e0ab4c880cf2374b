// The timed free box of the main menu: taking it through its button, the wait on the tamper-resistant
// clock across restarts and pauses, its popup and the speed-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ads/VXAdSupportManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Utils/DateTimeBinary.h"
#include "progression/MysteryBox.h"
#include "progression/MysteryBoxTimer.h"
#include "progression/PopUpMysteryBoxTimer.h"
#include "screens/DispatcherFixture.h"
#include "services/VXPluginsManager.h"
#include "support/AdsOnline.h"
#include "support/AnalyticsBridge.h"
#include "support/VideoOutcomes.h"

namespace {

using namespace dispatchertest;

// Times here are counted in ticks of 100 nanoseconds, so 10,000,000 make a second and an hour is
// 3600 * Second = 36,000,000,000.
constexpr int64_t Second = 10'000'000;
// 2026-01-01 00:00.
constexpr int64_t NewYear = 639028224000000000;

// The fixture holds the clock at a fixed moment, clears the timer's statics and shows the menu,
// after which time passes only when a test advances the clock. A press on the free box either
// gives a box and saves the end of the wait, or opens the popup while the wait runs. Tests read
// the state from the lock, the shown time and the saved end.
class FreeBoxTimerTest : public DispatcherInRun {
protected:
    FreeBoxTimerTest() {
        // With a zero offset local time equals UTC, so an end that is saved as local time decodes
        // to the same ticks in savedEnd().
        clock().setUtcOffsetSeconds(0);
        clock().set(NewYear);
        // These statics outlive a test, so a wait begun in an earlier one would otherwise lock the
        // box here.
        GameManager::GachaLock = false;
        GameManager::GACHAUnbiasedTimerEndTimeStamp = 0;
        MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::NONE;
        MysteryBoxTimer::TotalTimeRemaining = "0:00:00";
        MysteryBoxTimer::DifferenceInTime = 0;
        // The service layer's host: the notifications go through it.
        VXPluginsManager::Initialize();
        // Shown after the clock and the statics are set, so that the step below works from the new
        // values.
        gui->showGUI(GUIState::MainMenu);
        step();
    }
    ~FreeBoxTimerTest() override {
        GameManager::GachaLock = false;
        MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::NONE;
    }
    static platform::DesktopTamperResistantClock& clock() {
        return platform::Services::current().desktopClock();
    }
    void pressFreeBox() {
        ASSERT_EQ(engine::ui::press(at("MainMenu/FreeBox")), engine::ui::PressResult::Pressed);
    }
    MysteryBoxTimer& timer() { return *at("MainMenu/FreeBox")->getComponent<MysteryBoxTimer>(); }
    // Decodes the saved text back to plain ticks. std::stoll throws on text that is no number, so
    // an end must have been saved before this is called.
    int64_t savedEnd() const {
        return DateTimeBinary::DecodeTicks(std::stoll(engine::Prefs::getString("unbiasedTimerGacha")), 0);
    }
    // The main scene starting again over the saved values: a new button reads them.
    void relaunch() {
        // Only the values in memory are cleared. The saved ones stay, so the new timer has to
        // rebuild the lock and the remaining time from them.
        GameManager::GachaLock = false;
        GameManager::GACHAUnbiasedTimerEndTimeStamp = 0;
        engine::GameObject& button = engine::GameObject::create("FreeBox2");
        auto& fresh = button.addComponent<MysteryBoxTimer>();
        step();
        // The new timer must take over the static instance. After a relaunch tests go through the
        // instance, because timer() still finds the button on the menu.
        EXPECT_EQ(MysteryBoxTimer::instance.get(), &fresh);
    }
};

// Follows one box from the press to its opening: the press gives it at once, starts the wait and
// books the notification, and the box screen then uses the box up. A second press during the wait
// gives nothing.
TEST_F(FreeBoxTimerTest, TheFirstFreeBoxOpensAtOnceAndStartsTheWait) {
    EXPECT_FALSE(GameManager::GachaLock);
    EXPECT_EQ(MysteryBoxTimer::TotalTimeRemaining, "0:00:00");
    EXPECT_TRUE(timer()._Notification->enabled()) << "the ready badge";
    const int boxes = data->GetNumOfMysteryBoxCollected();

    pressFreeBox();
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), boxes + 1);
    EXPECT_EQ(gui->guiState, GUIState::TimerMysteryBox);
    EXPECT_EQ(gui->formerState, GUIState::MainMenu);
    EXPECT_EQ(MysteryBoxTimer::m_mysteryboxSource, MysteryBoxTimer::MysteryBoxSource::DAILYTIMER);
    EXPECT_EQ(MysteryBox::m_ChestSource, MysteryBox::eChestSource::FREE_BOX);
    EXPECT_TRUE(shown("MysteryBox"));
    EXPECT_FALSE(shown("MainMenu"));
    EXPECT_EQ(engine::Prefs::getInt("FirstTimeGacha", 0), 1);
    EXPECT_TRUE(GameManager::GachaLock);
    // The wait is 14400 seconds, four hours, counted from the moment of the press:
    // 639028224000000000 + 144000000000 ticks.
    EXPECT_EQ(savedEnd(), NewYear + 14400 * Second);
    const platform::LocalNotification* note = platform::Services::current().desktopNotifications().find(1001);
    ASSERT_NE(note, nullptr);
    // The same four hours in milliseconds, 14,400,000.
    EXPECT_EQ(note->delayMillis, 14400 * 1000);

    // Tapped open through the box screen's tap target until the screen goes back to the menu.
    for (int tap = 0; tap < 10 && gui->guiState != GUIState::MainMenu; ++tap) {
        // The number of taps needed is not fixed, so the loop ends at the menu. The limit of ten
        // makes a screen that never closes fail the check below instead of hanging the test.
        ASSERT_EQ(engine::ui::press(at("MysteryBox/TapTarget")), engine::ui::PressResult::Pressed);
        step(30);
    }
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);
    // Opening uses the box up, so the count is back at its value before the press.
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), boxes);
    EXPECT_EQ(MysteryBoxTimer::m_mysteryboxSource, MysteryBoxTimer::MysteryBoxSource::NONE);

    step();
    EXPECT_EQ(MysteryBoxTimer::TotalTimeRemaining, "4:00:00") << "the held clock has not moved";
    // One second off 14400 leaves 14399, shown as 3:59:59.
    clock().advanceSeconds(1);
    step();
    EXPECT_EQ(MysteryBoxTimer::TotalTimeRemaining, "3:59:59");
    // The countdown and the ready badge take turns: while the box is locked only the countdown is
    // enabled.
    EXPECT_TRUE(timer()._Timer->enabled());
    EXPECT_FALSE(timer()._Notification->enabled());

    pressFreeBox();
    EXPECT_TRUE(shown("MysteryBoxTimerPopup")) << "locked: the popup instead of a box";
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), boxes);
}

// Starts from a saved end one hour ahead, as if the box had been taken in an earlier session, and
// checks that the remaining time comes from the clock and that saved end.
TEST_F(FreeBoxTimerTest, TheWaitHoldsAcrossARestartAndAPause) {
    engine::Prefs::setInt("FirstTimeGacha", 1);
    MysteryBoxTimer::WriteTimestamp("unbiasedTimerGacha", NewYear + 3600 * Second);
    relaunch();
    EXPECT_TRUE(GameManager::GachaLock);
    EXPECT_EQ(MysteryBoxTimer::TotalTimeRemaining, "1:00:00");

    MysteryBoxTimer::instance->onApplicationPause(true);
    // The end in memory is wiped during the pause, so the resume must read it back from the saved
    // value. Half of the 3600 seconds has passed, which leaves 0:30:00.
    GameManager::GACHAUnbiasedTimerEndTimeStamp = 0;
    clock().advanceSeconds(1800);
    MysteryBoxTimer::instance->onApplicationPause(false);
    step();
    EXPECT_EQ(MysteryBoxTimer::TotalTimeRemaining, "0:30:00");

    // Passed while the game was closed: ready without a tap.
    clock().advanceSeconds(3600);
    // By now 1800 + 3600 = 5400 seconds have gone by, 1800 more than the wait. The text must stop
    // at zero and not go negative.
    relaunch();
    EXPECT_FALSE(GameManager::GachaLock);
    EXPECT_EQ(MysteryBoxTimer::TotalTimeRemaining, "0:00:00");
}

// The saved text is one 64-bit number that holds the ticks in its lower 62 bits and the kind of
// time in the top two.
TEST_F(FreeBoxTimerTest, TheSavedEndIsThePackedDateTimeSoEarlierSavesReadBack) {
    MysteryBoxTimer::WriteTimestamp("unbiasedTimerGacha", NewYear);
    const int64_t binary = std::stoll(engine::Prefs::getString("unbiasedTimerGacha"));
    EXPECT_EQ(DateTimeBinary::DecodeKind(binary), DateTimeBinary::Kind::Local);
    // A local moment of an earlier save, as the platform's date-time type packs it.
    engine::Prefs::setString(
        "unbiasedTimerGacha",
        std::to_string(static_cast<int64_t>(static_cast<uint64_t>(NewYear) | (uint64_t{2} << 62))));
    // Kind 2 in the top two bits sets the sign bit, so the saved text is a negative number.
    // Reading has to drop those bits to arrive at NewYear again.
    EXPECT_EQ(MysteryBoxTimer::ReadTimestamp("unbiasedTimerGacha", 0), NewYear);

    // Cleared so that the loop can see it raised: a value that holds no usable time gives the
    // caller's default, 42 here, and leaves GameFirstStart at 1.
    engine::Prefs::setInt("GameFirstStart", 0);
    for (const char* none : {"0", "not a number"}) {
        engine::Prefs::setString("unbiasedTimerGacha", none);
        EXPECT_EQ(MysteryBoxTimer::ReadTimestamp("unbiasedTimerGacha", 42), 42) << none;
        EXPECT_EQ(engine::Prefs::getInt("GameFirstStart", 0), 1);
    }
}

// No honest end can lie further ahead than one whole wait, so a saved end ten hours away is cut to
// four hours from now.
TEST_F(FreeBoxTimerTest, AnEndMoreThanOneWaitAheadIsBroughtBack) {
    engine::Prefs::setInt("FirstTimeGacha", 1);
    // The clock went back ten hours after the box was taken.
    MysteryBoxTimer::WriteTimestamp("unbiasedTimerGacha", NewYear + 10 * 3600 * Second);
    relaunch();
    step();
    EXPECT_EQ(MysteryBoxTimer::TotalTimeRemaining, "4:00:00");
    // The corrected end is saved as well, so a later restart does not meet the ten hours again.
    EXPECT_EQ(savedEnd(), NewYear + 14400 * Second);
}

// Calls the video's answer directly, without an ad, to check the arithmetic of the speed-up, its
// allowance and what happens when more is taken off than is left.
TEST_F(FreeBoxTimerTest, ASpeedUpTakesAnHourOffAndOnePastTheWaitEndsIt) {
    pressFreeBox();
    gui->showGUI(GUIState::MainMenu);
    // 14400 - 5400 leaves 9000 seconds, which is 2:30:00.
    clock().advanceSeconds(5400);
    step();
    ASSERT_EQ(MysteryBoxTimer::TotalTimeRemaining, "2:30:00");
    const int allowance = game->Speed_Up_MysteryBox_count();
    engine::LogCapture logs;
    game->OnIronSourceVideoGratified(VXAdSupportManager::SPEED_UP_MYSTERYBOX, true);
    step();
    EXPECT_EQ(MysteryBoxTimer::TotalTimeRemaining, "1:30:00");
    // The speed-up moves the saved end and not the clock: 14400 - 3600 = 10800 seconds after
    // NewYear, with 5400 gone, leaves 1:30:00.
    EXPECT_EQ(savedEnd(), NewYear + (14400 - 3600) * Second);
    EXPECT_EQ(game->Speed_Up_MysteryBox_count(), allowance - 1);
    EXPECT_TRUE(logs.contains("TIMER REDUCED BY  60 mins "));
    EXPECT_NE(platform::Services::current().desktopNotifications().find(1001), nullptr)
        << "the notification stays where it was";

    game->OnIronSourceVideoGratified(VXAdSupportManager::SPEED_UP_MYSTERYBOX, false);
    step();
    EXPECT_EQ(MysteryBoxTimer::TotalTimeRemaining, "1:30:00") << "a failed video changes nothing";

    // Two hours are taken off the 5400 seconds left, so the end falls in the past and the box is
    // ready at once.
    game->SpeedUpMysteryBox(2 * 3600);
    step();
    EXPECT_FALSE(GameManager::GachaLock);
    EXPECT_TRUE(timer()._Notification->enabled());
}

// Runs each scripted video outcome through the popup's own button. Each one asks for a video, but
// only the paid one may shorten the wait, use up the allowance and log the reduction.
TEST_F(FreeBoxTimerTest, ThePopupsVideoSpeedsTheWaitUpOnlyWhenPaid) {
    testsupport::AdsOnline adsOnline;
    testsupport::AnalyticsBridge bridge;
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    auto& ads = platform::Services::current().desktopAds();
    ads.setRewardedFill(true);
    if (!ads.isInitialized()) ads.init("app-key");
    step(2);
    game->Speed_Up_MysteryBox_count(5);
    // The first press takes the free box and starts the wait; the second, further down, finds it
    // locked and opens the popup.
    pressFreeBox();
    gui->showGUI(GUIState::MainMenu);
    clock().advanceSeconds(5400);
    step();
    pressFreeBox();
    ASSERT_TRUE(shown("MysteryBoxTimerPopup"));
    // Carried from case to case, because the popup stays open and the clock is held. It drops to
    // 1:30:00 at the paid case and keeps that value for the cases after it.
    std::string remaining = "2:30:00";
    for (const auto& c : testsupport::VideoCases()) {
        SCOPED_TRACE(c.what);
        const bool paid = c.outcome == testsupport::VideoOutcome::Paid;
        testsupport::ScriptVideo(c.outcome);
        step();
        ASSERT_EQ(MysteryBoxTimer::TotalTimeRemaining, remaining);
        ASSERT_TRUE(shown("MysteryBoxTimerPopup/SpeedUp"));
        const int allowance = game->Speed_Up_MysteryBox_count();
        // Counted afresh for each case, as the log keeps the requests of the earlier ones.
        const size_t shows = ads.calls().count("showRewardedVideo");
        engine::LogCapture logs;
        ASSERT_EQ(engine::ui::press(*at("MysteryBoxTimerPopup/SpeedUp")), engine::ui::PressResult::Pressed);
        step(3);
        EXPECT_EQ(ads.calls().count("showRewardedVideo"), shows + 1);
        const auto* watched = platform::Services::current().desktopAnalytics().last("Watch_Ad");
        ASSERT_NE(watched, nullptr);
        EXPECT_EQ(watched->params["PlacementName"], "Speed_Up_MysteryBox");
        if (paid) remaining = "1:30:00";
        EXPECT_EQ(MysteryBoxTimer::TotalTimeRemaining, remaining);
        EXPECT_EQ(game->Speed_Up_MysteryBox_count(), allowance - (paid ? 1 : 0));
        EXPECT_EQ(logs.contains("TIMER REDUCED BY  60 mins "), paid);
    }
}

TEST_F(FreeBoxTimerTest, ThePopupShowsTheBannerAtTheBottomWhileOpenUnlessAdsAreRemoved) {
    auto& banners = platform::Services::current().desktopBanners();
    // Gives the ad unit of the first live banner, or "none", so a missing banner compares as plain
    // text.
    const auto current = [&banners]() -> std::string {
        return banners.banners().empty() ? "none" : banners.banners().begin()->second.adUnitId;
    };
    // The box is taken first so that the presses in the loop find it locked and open the popup.
    pressFreeBox();
    gui->showGUI(GUIState::MainMenu);
    step();
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "ads removed" : "ads on");
        data->SetAdRemoval(removed ? 1 : 0);
        // The live banner, the remembered placement and the call log are all cleared, so the round
        // with ads removed cannot pass or fail on what the first round left.
        VXAdmobManager::Instance().DestroyBannerAd();
        game->BannerAdPlacement.clear();
        banners.calls().clear();
        pressFreeBox();
        ASSERT_TRUE(shown("MysteryBoxTimerPopup"));
        EXPECT_EQ(current(), removed ? "none" : VXAdmobManager::AdUnitFor("Banner_PopUps"));
        EXPECT_EQ(game->BannerAdPlacement, removed ? "" : "Banner_PopUps");
        if (!removed) {
            ASSERT_NE(banners.calls().last("showBanner"), nullptr);
            EXPECT_EQ(banners.calls().last("showBanner")->args[2], "bottom");
        }
        ASSERT_EQ(engine::ui::press(*at("MysteryBoxTimerPopup/Close")), engine::ui::PressResult::Pressed);
        EXPECT_FALSE(shown("MysteryBoxTimerPopup"));
        // Closing the popup takes its banner away; with ads removed there was none to begin with.
        EXPECT_EQ(current(), "none");
    }
    data->SetAdRemoval(0);
}

TEST_F(FreeBoxTimerTest, ThePopupCountsDownAndClosesItselfAtZero) {
    pressFreeBox();
    gui->showGUI(GUIState::MainMenu);
    // Stops three seconds short of the end, so the popup opens at 0:00:03.
    clock().advanceSeconds(14400 - 3);
    step();
    pressFreeBox();
    ASSERT_TRUE(shown("MysteryBoxTimerPopup"));
    auto* popup = at("MysteryBoxTimerPopup")->getComponent<PopUpMysteryBoxTimer>();
    EXPECT_EQ(popup->timerText->text(), "0:00:03");
    EXPECT_EQ(popup->timerReductionText->text(), "60 mins ");
    EXPECT_EQ(game->BannerAdPlacement, "Banner_PopUps");
    // Two single seconds bring it to 0:00:01 with the popup still open; the third, after the loop,
    // must close it and lift the lock without a press.
    for (int second = 0; second < 2; ++second) {
        clock().advanceSeconds(1);
        step(10);
        EXPECT_TRUE(shown("MysteryBoxTimerPopup")) << second;
    }
    EXPECT_EQ(popup->timerText->text(), "0:00:01");
    clock().advanceSeconds(1);
    step(10);
    EXPECT_FALSE(shown("MysteryBoxTimerPopup"));
    EXPECT_FALSE(GameManager::GachaLock);
}

TEST_F(FreeBoxTimerTest, ThePopupsOkAndTheBoxRewardPanelsCloseAreGivenTheirCommands) {
    pressFreeBox();
    gui->showGUI(GUIState::MainMenu);
    step();
    // Opened directly rather than by a press on the box, as this test is about the close buttons
    // and not about the way in.
    gui->ShowMysterBoxTimerPopup(true);
    step();
    ASSERT_EQ(engine::ui::press(at("MysteryBoxTimerPopup/Close")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("MysteryBoxTimerPopup"));

    gui->ShowMysteryBoxRewardPanel();
    step();
    // The command is checked before the press, so a wrong wiring shows up apart from a panel that
    // fails to close.
    EXPECT_EQ(at("MysteryBoxReward/Close")->getComponent<GUIClickEventReceiver>()->clickType,
              ClickType::CloseMysteryBoxReward);
    ASSERT_EQ(engine::ui::press(at("MysteryBoxReward/Close")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(GUIManager::IsmysteryboxRewardPanelOpen);
}

} // namespace
