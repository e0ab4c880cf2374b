// The result screen: its count-ups after a run and after the coin-doubling video.
#include <gtest/gtest.h>

#include <string>

#include "core/GameOverType.h"
#include "screens/DispatcherFixture.h"
#include "ui/Panel/CoinsRollingAnimation.h"
#include "ui/Panel/ScoreAnimation.h"

namespace {

using namespace dispatchertest;

class ResultScreen : public DispatcherInRun {
protected:
    ResultScreen() { EndGamePanel::FreeCoinCount = 0; }
    ~ResultScreen() override { EndGamePanel::FreeCoinCount = 0; }

    void endRun() {
        startRun();
        game->gameOver_2(GameOverType::Wall);
        ASSERT_TRUE(shown("EndGame"));
    }
    std::string text(const std::string& path) { return at(path)->getComponent<engine::ui::Label>()->text(); }
};

TEST_F(ResultScreen, TheRunsScoreCountsUpWhenTheScreenOpens) {
    startRun();
    data->score = 420;
    game->gameOver_2(GameOverType::Wall);
    ASSERT_TRUE(shown("EndGame"));
    const std::string score = std::to_string(data->getScore(false));
    EXPECT_EQ(text("EndGame/Score"), "0");
    step(3);
    const int midway = std::stoi(text("EndGame/Score"));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, data->getScore(false));
    step(10);
    EXPECT_EQ(text("EndGame/Score"), score);
    EXPECT_FALSE(at("EndGame/Score")->getComponent<ScoreAnimation>()->enabled());
}

TEST_F(ResultScreen, TheDoublingVideoCountsTheRunAndTheBalancesAgain) {
    endRun();
    step(15);
    data->levelCoins = 150;
    data->levelPremiumCoins = 2;
    gui->CoinUpdate();
    gui->TokenUpdate();
    step(15);
    const int balance = data->GetTotalCoins();
    ASSERT_EQ(text("EndGame/CurrentCoins"), std::to_string(balance));

    game->OnIronSourceVideoGratified("Coin_multiplier", true);
    EXPECT_EQ(EndGamePanel::FreeCoinCount, 1);
    step(2);
    const int coinsMidway = std::stoi(text("EndGame/Coins"));
    EXPECT_LT(coinsMidway, 300) << "the run's coins count up again";
    EXPECT_LT(std::stoi(text("EndGame/CurrentCoins")), balance + 150) << "so does the balance";
    step(15);
    EXPECT_EQ(text("EndGame/Coins"), "300");
    EXPECT_EQ(text("EndGame/Tokens"), "4");
    EXPECT_EQ(text("EndGame/CurrentCoins"), std::to_string(balance + 150));
    EXPECT_EQ(text("EndGame/CurrentPremiumCoins"), std::to_string(data->GetReviveCount()));
    EXPECT_FALSE(at("EndGame/Coins")->getComponent<CoinsRollingAnimation>()->enabled());
}

} // namespace
