// The rewarded-video rewards on the shipped main scene: each placement whose reward exists is paid,
// refused when the video failed, and, for the revive, refused when the video ends after the offer
// closed. Tests call the dispatcher the way the ad layer's callback does.
#include <gtest/gtest.h>

#include <string>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Startup/MainScene.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "progression/FreePowerUpPopUp.h"
#include "runner/LittleSolvaniManager.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "services/Analytics/VXPluginsNative.h"
#include "ui/GUIManager.h"
#include "ui/Panel/EndGamePanel.h"

namespace {

// RUNNER_SOURCE_DIR has to come from the build as a string; it leads the runtime to the data the
// game ships with instead of a test copy.
engine::RuntimeSettings shippedData() {
    engine::RuntimeSettings s;
    s.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    return s;
}

class VideoRewardTest : public ::testing::Test {
protected:
    // The popup flag, the two counters and the chosen power-up are static, so a value left by one
    // test would leak into the next. They are reset before the scene is built, so its start code
    // already sees them.
    VideoRewardTest() : rt(shippedData()) {
        engine::Prefs::setInt("tutorial", 0);
        GUIManager::ispopupOn = false;
        EndGamePanel::FreeCoinCount = 0;
        LittleSolvaniManager::Revive_Count = 0;
        FreePowerUpPopUp::m_PowerUp = FreePowerUpPopUp::CurrentPowerUp::NONE;
        MainScene::Build();
        // Ten frames of 0.1 s give the new scene one second to start before the singletons are
        // read.
        step(10);
        // Plain pointers that own nothing. The tests assert on them first, so a scene that did not
        // come up fails there and not in a null access.
        game = GameManager::instance.get();
        data = DataManager::instance.get();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step(0.1);
    }
    // An ASSERT in a void helper leaves only the helper, so after a failed start the failure is
    // recorded but the calling test carries on.
    void startRun() {
        game->restartGame(true);
        step(30);
        ASSERT_TRUE(game->gameActive);
    }

    // As a member it is built before the constructor body, so the preference write and the scene
    // build run with a live runtime.
    engine::Runtime rt;
    GameManager* game = nullptr;
    DataManager* data = nullptr;
};

TEST_F(VideoRewardTest, AFailedVideoGrantsNothingAndUsesNoAllowance) {
    ASSERT_TRUE(game && data);
    for (const char* placement : {"Boost", "Coin_multiplier", "Retry"}) {
        SCOPED_TRACE(placement);
        // Raised by hand so that the check after the callback proves a failed video lowers it too.
        GameManager::ShowRewardedVideoAd = true;
        const int coins = data->GetTotalCoins();
        const int tokens = data->GetReviveCount();
        game->OnIronSourceVideoGratified(placement, false);
        EXPECT_FALSE(GameManager::ShowRewardedVideoAd);
        EXPECT_EQ(data->GetTotalCoins(), coins);
        EXPECT_EQ(data->GetReviveCount(), tokens);
    }
    // Ten is the untouched allowance; one grant would leave 9, as the tests of paid videos show.
    EXPECT_EQ(game->Boost_count(), 10);
    EXPECT_EQ(game->Coin_multiplier_count(), 10);
    EXPECT_EQ(game->Retry_count(), 10);
    EXPECT_EQ(EndGamePanel::FreeCoinCount, 0);
    EXPECT_EQ(LittleSolvaniManager::Revive_Count, 0);
}

TEST_F(VideoRewardTest, TheFreePowerUpVideoResumesTheRunAndStartsTheChosenPowerUpAsTheCountdownEnds) {
    ASSERT_TRUE(game && data);
    startRun();
    GUIManager::instance->ShowFreePowerUpPopUp(true);
    ASSERT_TRUE(game->gamePaused);
    // Stands in for the player's choice in the popup; the reward reads this static to know what to
    // start.
    FreePowerUpPopUp::m_PowerUp = FreePowerUpPopUp::CurrentPowerUp::SPEEDBOOST;

    engine::LogCapture log;
    game->OnIronSourceVideoGratified("Boost", true);
    // The allowance is spent at the callback, before the countdown has run or the power-up is
    // active.
    EXPECT_EQ(game->Boost_count(), 9);
    EXPECT_TRUE(log.contains("Toast: POWER BOOTS ACTIVATED"));
    // 29 frames are 2.9 s and the two after them make 3.1 s, so the checks fall on either side of
    // the 3 s countdown without resting on the exact frame.
    step(29);
    EXPECT_TRUE(game->gamePaused) << "the 3-2-1 countdown is still running";
    EXPECT_NE(PowerUpManager::instance->activePowerUp, PowerUpTypes::SpeedIncrease);
    step(2);
    EXPECT_FALSE(game->gamePaused);
    EXPECT_EQ(PowerUpManager::instance->activePowerUp, PowerUpTypes::SpeedIncrease);
    // The choice is used up with the start, so it cannot be applied a second time.
    EXPECT_EQ(FreePowerUpPopUp::m_PowerUp, FreePowerUpPopUp::CurrentPowerUp::NONE);
}

TEST_F(VideoRewardTest, TheCoinDoublingVideoBanksTheRunsCoinsAndTokensASecondTime) {
    ASSERT_TRUE(game && data);
    // Set directly in place of playing a run. The video adds these amounts to the balances and
    // doubles the run's own counters: 120 becomes 240 and 3 becomes 6.
    data->levelCoins = 120;
    data->levelPremiumCoins = 3;
    const int coins = data->GetTotalCoins();
    const int tokens = data->GetReviveCount();
    // Empties the record so that the event found below can only stem from this video.
    VXPluginsNative::ClearCalls();
    game->OnIronSourceVideoGratified("Coin_multiplier", true);
    EXPECT_EQ(data->GetTotalCoins(), coins + 120);
    EXPECT_EQ(data->GetReviveCount(), tokens + 3);
    EXPECT_EQ(data->levelCoins, 240);
    EXPECT_EQ(data->levelPremiumCoins, 6);
    EXPECT_EQ(game->Coin_multiplier_count(), 9);
    EXPECT_EQ(EndGamePanel::FreeCoinCount, 1);
    ASSERT_TRUE(GUIManager::instance->endGameCoins && GUIManager::instance->endGamePremiumCoins);
    EXPECT_EQ(GUIManager::instance->endGameCoins->text(), "240");
    EXPECT_EQ(GUIManager::instance->endGamePremiumCoins->text(), "6");
    // The maker event carries what the video added and the balance after it.
    const auto sent = VXPluginsNative::LastCall("_SendEvent");
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->args.size(), 5u);
    // The arguments are the event name, the joined sub-event text, the currency name, the amount
    // and the balance.
    EXPECT_EQ(sent->args[0], "Watch_Ad");
    EXPECT_NE(sent->args[1].value_or("").find(";Source;"), std::string::npos);
    EXPECT_EQ(sent->args[2], "1");
    EXPECT_EQ(sent->args[3], "120");
    EXPECT_EQ(sent->args[4], std::to_string(coins + 120));
}

// Three videos in a row on the same game object: late, failed, paid. Each case sets the watching
// flag again because the one before must have cleared it, and the last relies on the offer still
// being open from the second.
TEST_F(VideoRewardTest, ARevivePaysOnlyWhileItsOfferIsOpen) {
    ASSERT_TRUE(game && data);
    startRun();
    GUIManager& gui = *GUIManager::instance;

    // The video ends after the offer has closed: a late reward revives nothing and uses nothing.
    game->isReviveActive = false;
    game->m_watchingRetryVideo = true;
    engine::LogCapture log;
    game->OnIronSourceVideoGratified("Retry", true);
    EXPECT_TRUE(log.contains("ended after the offer closed"));
    EXPECT_EQ(game->Retry_count(), 10);
    EXPECT_EQ(LittleSolvaniManager::Revive_Count, 0);
    EXPECT_FALSE(game->m_watchingRetryVideo) << "the countdown does not wait on a video that is over";

    // A failed video while the offer is open: the watching flag clears so the countdown runs on.
    game->isReviveActive = true;
    game->m_watchingRetryVideo = true;
    game->OnIronSourceVideoGratified("Retry", false);
    EXPECT_FALSE(game->m_watchingRetryVideo);
    EXPECT_EQ(game->Retry_count(), 10);

    // Paid while the offer is open.
    game->Retry_count(1);
    // With the allowance cut to 1, the grant takes the last one and the count must end at 0.
    ASSERT_TRUE(gui.revivePanel);
    // Opened by hand, so that finding it closed below is the work of the reward.
    gui.revivePanel->setActive(true);
    game->m_watchingRetryVideo = true;
    game->OnIronSourceVideoGratified("Retry", true);
    EXPECT_EQ(game->Retry_count(), 0);
    EXPECT_FALSE(game->m_watchingRetryVideo);
    EXPECT_EQ(LittleSolvaniManager::Revive_Count, 1);
    EXPECT_FALSE(gui.revivePanel->activeSelf());
}

TEST_F(VideoRewardTest, AReviveVideoHoldsTheCountdownAndOneThatNeverAnswersOnlyForALimitAfterFocusReturns) {
    ASSERT_TRUE(game && data);
    startRun();
    game->isReviveActive = true;
    // The elapsed time is now minus this value. To freeze the countdown the hold has to move the
    // value forward with the clock, which is why the difference is expected to stay at 1.
    game->reviveShownTime = engine::Time::time() - 1; // 1 s of the offer already gone
    game->m_watchingRetryVideo = true;
    // The countdown asks once per frame.
    auto frames = [&](int n) {
        bool held = true;
        for (int i = 0; i < n; ++i) {
            step();
            // The call stands left of && so that it still runs each frame after one false answer;
            // the result is true only if the hold lasted through every frame.
            held = game->RetryVideoHoldsCountdown() && held;
        }
        return held;
    };
    rt.setApplicationFocus(false); // the video is on screen
    // 200 frames are 20 s, far beyond the limit checked below, so time without focus does not
    // count towards it.
    EXPECT_TRUE(frames(200));
    rt.setApplicationFocus(true);
    EXPECT_TRUE(frames(50)) << "5 s of real time after focus returns";
    EXPECT_NEAR(engine::Time::time() - game->reviveShownTime, 1, 0.05) << "frozen while held";

    engine::LogCapture log;
    // The limit runs out within these two frames, between 5.0 and 5.2 s after focus came back.
    EXPECT_FALSE(frames(2));
    EXPECT_FALSE(game->m_watchingRetryVideo);
    EXPECT_TRUE(log.contains("the revive video gave no answer"));
    // At most 0.2 s passed since the freeze at 1 s, so about 1.2 s is expected and 1.5 leaves some
    // slack.
    EXPECT_LT(engine::Time::time() - game->reviveShownTime, 1.5f) << "the rest of the countdown is left";

    // An answer within the limit keeps the hold to the video's own length.
    game->m_watchingRetryVideo = true;
    // Focus has been back for over 5 s by now, so holding for 3 s more shows that a new video gets
    // a limit of its own.
    EXPECT_TRUE(frames(30));
    game->OnIronSourceVideoGratified("Retry", false);
    EXPECT_FALSE(game->RetryVideoHoldsCountdown());
}

TEST_F(VideoRewardTest, AnUnknownPlacementGrantsNothing) {
    ASSERT_TRUE(game && data);
    const int coins = data->GetTotalCoins();
    engine::LogCapture log;
    // The video counts as watched here, so the refusal comes from the name alone.
    game->OnIronSourceVideoGratified("Free_Coins_Doubler", true);
    EXPECT_TRUE(log.contains("#### UNKNOWN PLACEMENT"));
    EXPECT_EQ(data->GetTotalCoins(), coins);
}

TEST(VideoRewardTexts, PowerUpNamesAndTimerText) {
    EXPECT_EQ(GameManager::GetFreePowerUpName(1), "BODY ARMOUR");
    EXPECT_EQ(GameManager::GetFreePowerUpName(2), "POWER BOOTS");
    EXPECT_EQ(GameManager::GetFreePowerUpName(3), "COIN MAGNET");
    // 0 and 4 lie just outside the valid range of 1 to 3 and give an empty name.
    EXPECT_EQ(GameManager::GetFreePowerUpName(0), "");
    EXPECT_EQ(GameManager::GetFreePowerUpName(4), "");
    EXPECT_EQ(GameManager::GetTimerText(3600), "60 mins ");
    // Whole minutes, cut and not rounded: 119 s is 1 min 59 s and gives 1. The trailing space is
    // part of the text.
    EXPECT_EQ(GameManager::GetTimerText(119), "1 mins ");
}

} // namespace
