// The rewarded-video rows of the dispatcher on the main scene: each request by the network, the
// availability and the answer, the free power-up offer's buttons, the banner after the in-run videos
// and the video revive.
#include "DispatcherFixture.h"

#include "ads/AgeGate/AgeGateManager.h"
#include "progression/FreePowerUpPopUp.h"
#include "services/Utils/Debug.h"
#include "support/AdsOnline.h"
#include "support/VideoOutcomes.h"

namespace {

using dispatchertest::DispatcherInRun;
using Power = FreePowerUpPopUp::CurrentPowerUp;

// The fixture puts the game online with no free power-up offer pending, and the tests then press
// real buttons and read the result from the recorded ad and banner calls, the message popup and
// the game's flags. Reachability, the chosen power-up and the retry flag are changed by the tests,
// so the destructor puts them back.
class VideoRows : public DispatcherInRun {
protected:
    VideoRows() {
        AgeGate::AgeGateManager::Age(30);
        GameManager::m_freepowerupCount = 1; // no free power-up offer holds the runs up
        // The offline checks read their expected text from this instance, so one is created and
        // loaded when none exists yet.
        if (!PopupTexts::instance) GameObject::create("PopupTexts").addComponent<PopupTexts>().LoadTexts();
        step(3);
    }
    ~VideoRows() override {
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        FreePowerUpPopUp::m_PowerUp = Power::NONE;
        game->m_watchingRetryVideo = false;
    }
    platform::DesktopAdNetworkSdk& ads() { return platform::Services::current().desktopAds(); }
    // Counts over the whole call log, not since the last press, so a test must compare with an
    // earlier count or use a placement that has not been requested before. The emptiness test
    // guards the read of args[0].
    size_t requests(const std::string& placement) {
        size_t n = 0;
        for (const auto& e : ads().calls().entries())
            n += e.operation == "showRewardedVideo" && !e.args.empty() && e.args[0] == placement ? 1 : 0;
        return n;
    }
    // The in-run banner, by its ad unit.
    size_t inRunBanners() {
        size_t n = 0;
        // Looks for "ingame" in the second argument so that banners of other screens do not count.
        // at() throws if a showBanner entry has fewer than two arguments, instead of reading past
        // the end.
        for (const auto& e : platform::Services::current().desktopBanners().calls().entries())
            n += e.operation == "showBanner" && e.args.at(1).find("ingame") != std::string::npos ? 1 : 0;
        return n;
    }
    // Finds the button by its click type and presses it through the UI, so its wiring is tested
    // too. A failed ASSERT leaves only this helper, not the calling test.
    void press(ClickType type) {
        GUIClickEventReceiver& receiver = dispatchertest::testButton(*root, type);
        ASSERT_EQ(engine::ui::press(receiver.gameObject()), engine::ui::PressResult::Pressed);
    }
    // The flag and the remembered popup object are cleared along with the popups themselves, so
    // that a message from one press cannot be taken for the result of the next.
    void closePopups() {
        for (auto* popup : {&gui->FullyupgradePopup, &gui->ErrorPopUp}) (*popup)->setActive(false);
        GUIManager::ispopupOn = false;
        GUIManager::PopupObject.reset();
    }
    // Both halves are needed: the label of a hidden popup may still hold the text of an earlier
    // message.
    bool messageIs(const std::string& text) {
        return gui->FullyupgradePopup->activeSelf() && gui->FullyupgradePopupDescLabel->text() == text;
    }
    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so it covers the whole life of a test.
    testsupport::AdsOnline adsOnline;
};

// Each row goes through three states in order: offline, online without a video, online with one.
// The expected request counts are 0, 0 and 1; they can be absolute because each placement stands
// in the table once.
TEST_F(VideoRows, TheVideoRowsRequestOnlyOnlineAndWithAVideo) {
    const struct {
        ClickType type;
        const char* placement;
    } rows[] = {{ClickType::FreeCoins, VXAdSupportManager::FREE_COINS},
                {ClickType::DoubleCoinEndGame, VXAdSupportManager::COIN_MULTIPLIER},
                {ClickType::ReviveWatchVideo, VXAdSupportManager::RETRY}};
    const std::string offlineText = PopupTexts::instance->Store_Offline();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.placement);
        closePopups();
        engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
        press(row.type);
        EXPECT_TRUE(messageIs(offlineText));
        EXPECT_EQ(requests(row.placement), 0u);

        closePopups();
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        ads().setRewardedFill(false);
        step(2);
        press(row.type);
        EXPECT_TRUE(gui->FullyupgradePopup->activeSelf()) << "the no-video message";
        // Both refusals use the same popup, so only the text tells the missing video from the
        // missing network.
        EXPECT_FALSE(messageIs(offlineText));
        EXPECT_EQ(requests(row.placement), 0u);
        // With no request there is no answer to wait for, so a refused revive must not leave the
        // game marked as watching.
        EXPECT_FALSE(game->m_watchingRetryVideo);

        closePopups();
        ads().setRewardedFill(true);
        step(2);
        press(row.type);
        EXPECT_FALSE(gui->FullyupgradePopup->activeSelf());
        EXPECT_EQ(requests(row.placement), 1u);
        // Gives the requested video time to answer before the next row closes the popups and goes
        // offline.
        step(3);
    }
}

// The three buttons are pressed while offline and each still adds one request. The video is
// scripted to fail, which shows that the banner follows the answer and not the reward.
TEST_F(VideoRows, TheOfferButtonsRequestEvenOfflineAndTheBannerFollowsTheirAnswer) {
    const struct {
        ClickType type;
        Power power;
    } rows[] = {{ClickType::OnClickShieldBtn, Power::SHIELD},
                {ClickType::OnClickSpeedboost_btn, Power::SPEEDBOOST},
                {ClickType::OnClickMagnet_btn, Power::MAGNET}};
    startRun();
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.power));
        // The three buttons share one placement, so each row checks the growth of the count and
        // not its value.
        const size_t before = requests(VXAdSupportManager::BOOST);
        const size_t banners = inRunBanners();
        // Scripted before the press, because the press itself makes the request.
        testsupport::ScriptVideo(testsupport::VideoOutcome::Failed);
        press(row.type);
        EXPECT_EQ(FreePowerUpPopUp::m_PowerUp, row.power);
        EXPECT_EQ(requests(VXAdSupportManager::BOOST), before + 1);
        step(2);
        EXPECT_EQ(inRunBanners(), banners + 1);
        EXPECT_EQ(FreePowerUpPopUp::m_PowerUp, row.power) << "a failed video grants nothing";
    }

    // The random offer asks the network first, and without ads no banner follows.
    const size_t before = requests(VXAdSupportManager::BOOST);
    press(ClickType::FreePowerUpAdShow);
    // Reachability is still off from the rows above, so the count stands still here; the same
    // press once online adds exactly one.
    EXPECT_EQ(requests(VXAdSupportManager::BOOST), before);
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    // Ad removal stops the banner but not the rewarded video: the request below is still made,
    // while the banner count stays the same.
    data->SetAdRemoval(1);
    const size_t banners = inRunBanners();
    press(ClickType::FreePowerUpAdShow);
    EXPECT_EQ(requests(VXAdSupportManager::BOOST), before + 1);
    EXPECT_NE(FreePowerUpPopUp::m_PowerUp, Power::NONE);
    step(2);
    EXPECT_EQ(inRunBanners(), banners);
}

// Runs one crash and one revive offer for each scripted outcome. Only a paid video may bring the
// run back, and each case must end with the run over so that the next can start a new one.
TEST_F(VideoRows, AVideoReviveEndToEnd) {
    // The handler's lines go through the service layer's logger, on in either build here.
    const bool wasLogging = Debug::DebugLogEnabled();
    Debug::IsEditor(true);
    Debug::DebugLogEnabled(true);
    for (const auto& c : testsupport::VideoCases()) {
        if (c.outcome == testsupport::VideoOutcome::Unanswered) continue;
        SCOPED_TRACE(c.what);
        startRun();
        game->gameOver(GameOverType::Wall, false, {}, true);
        step(12);
        ASSERT_TRUE(game->IsReviveOfferOpen());
        testsupport::ScriptVideo(c.outcome);
        // Opened before the press to catch lines logged by the press itself, and local to the loop
        // body so that one case's lines cannot satisfy the next.
        engine::LogCapture log;
        press(ClickType::ReviveWatchVideo);
        // Checked before any step, since an answer clears the flag again.
        EXPECT_TRUE(game->m_watchingRetryVideo);
        step(2);
        const bool paid = c.outcome == testsupport::VideoOutcome::Paid;
        // A video closed early sends no answer at all; the return to the game ends the wait.
        const bool answered = c.outcome != testsupport::VideoOutcome::Skipped;
        EXPECT_EQ(log.contains("#### revive ad call back recieved watching video bool is True"), answered);
        if (answered) {
            EXPECT_FALSE(game->m_watchingRetryVideo);
            EXPECT_TRUE(log.contains(std::string("#### OnAdRequestResult.IsRequestSuccessfull:- ") +
                                     (paid ? "True" : "False")))
                << log.text();
        }
        // Long enough for an unpaid offer to run out; a paid run must still be going after the
        // same time.
        step(80);
        EXPECT_EQ(game->IsRunOver(), !paid)
            << "a paid video revives; any other answer lets the offer run out";
        if (paid) {
            // The revived run is crashed a second time, so the paid case also ends with the run
            // over.
            game->gameOver(GameOverType::Wall, false, {}, true);
            step(120);
        }
        ASSERT_TRUE(game->IsRunOver());
    }
    // The logging switch outlives this test, so it goes back to the value found at the start.
    Debug::DebugLogEnabled(wasLogging);
    Debug::IsEditor(false);
}

} // namespace
