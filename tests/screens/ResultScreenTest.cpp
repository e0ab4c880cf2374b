// The result screen: its count-ups after a run and after the coin-doubling video, the interstitial
// gate, the coin-doubling offer, the friends board and the banner.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/VXAdmobManager.h"
#include "core/GameOverType.h"
#include "core/Narrative/PlayerDummy.h"
#include "engine/ui/Grid.h"
#include "platform/AdNetworkSdk.h"
#include "platform/BannerSdk.h"
#include "screens/DispatcherFixture.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/GameVariables/JsonSchema.h"
#include "support/AdsOnline.h"
#include "ui/Panel/CoinsRollingAnimation.h"
#include "ui/Panel/ScoreAnimation.h"

namespace {

using namespace dispatchertest;

// Drives the end-of-run panel through the dispatcher fixture. EndGamePanel's grant count and
// friend list, the game variable schema and the network reachability are global state that
// outlives a test, so the fixture puts them back and the tests stay independent of the order they
// run in.
class ResultScreen : public DispatcherInRun {
protected:
    ResultScreen() { EndGamePanel::FreeCoinCount = 0; }
    // Restores what a test may have left behind, including after an assertion that stopped it
    // halfway. The offline case, for instance, leaves the device unreachable until a later loop
    // pass sets it again.
    ~ResultScreen() override {
        EndGamePanel::FreeCoinCount = 0;
        EndGamePanel::FriendList().clear();
        VXPlugins::GameVariables::GameVariableAPI::state().jsonSchema = nullptr;
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    }
    EndGamePanel& panel() { return *EndGamePanel::instance; }
    // Builds a fresh schema holding this one variable and swaps it in for the current one, so
    // variables set by an earlier call are gone. A variable counts as unset when the schema
    // pointer is null, which differs from a variable set to an empty string.
    void setGameVariable(const char* name, const std::string& value) {
        auto schema = std::make_shared<VXPlugins::GameVariables::JsonSchema>();
        schema->gameVariables.emplace();
        (*schema->gameVariables)[name] = value;
        VXPlugins::GameVariables::GameVariableAPI::state().jsonSchema = schema;
    }
    static EndGamePanel::FriendEntry entry(const std::string& id, int score) {
        EndGamePanel::FriendEntry e;
        e.id = id;
        e.name = "Friend " + id;
        e.score = score;
        return e;
    }
    // Rows cleared by the panel may still hang under the grid while they wait to be destroyed, so
    // they are filtered out. Without the filter, a check made just after a redraw could count old
    // and new rows together.
    std::vector<engine::GameObject*> rows() {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : panel().leaderboardGrid->transform().children())
            if (!t->gameObject().isBeingDestroyed()) out.push_back(&t->gameObject());
        return out;
    }
    // Reads a label by its child position in the row: 0 is the name, 1 the score and 2 the rank.
    // Reordering the children of the row's template changes what these tests read.
    static std::string rowText(engine::GameObject& row, size_t part) {
        return row.transform().children()[part]->gameObject().getComponent<engine::ui::Label>()->text();
    }
    // The player's own row is marked by enabling the sprite at child 4. The test looks at the
    // component's enabled flag, not at whether the object is active.
    static bool highlighted(engine::GameObject& row) {
        return row.transform().children()[4]->gameObject().getComponent<engine::ui::Sprite>()->enabled();
    }

    // Ends a run by hitting a wall and checks that the result screen came up. The ASSERT returns
    // from this helper alone, so on failure the calling test is marked failed but still carries
    // on.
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
    // The expected text comes from getScore(false) instead of the 420 written above, so the test
    // holds even if the getter's result differs from the raw field.
    const std::string score = std::to_string(data->getScore(false));
    // Read before any step, so this is the count-up's starting value. Three steps later the label
    // must lie strictly between 0 and the final score, which proves that it runs gradually and
    // doesn't jump.
    EXPECT_EQ(text("EndGame/Score"), "0");
    step(3);
    const int midway = std::stoi(text("EndGame/Score"));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, data->getScore(false));
    step(10);
    EXPECT_EQ(text("EndGame/Score"), score);
    // The animation switches itself off once it reaches its target, so a finished label is no
    // longer rewritten each frame.
    EXPECT_FALSE(at("EndGame/Score")->getComponent<ScoreAnimation>()->enabled());
}

TEST_F(ResultScreen, TheDoublingVideoCountsTheRunAndTheBalancesAgain) {
    endRun();
    // Lets the count-ups of the opening finish before the coins are changed. Otherwise the midway
    // values read after the video could belong to the first animation.
    step(15);
    data->levelCoins = 150;
    data->levelPremiumCoins = 2;
    // The two counters were written straight into the data, so the labels learn of them through
    // these calls. The steps that follow let the labels settle on the new values before the
    // balance is taken as the baseline.
    gui->CoinUpdate();
    gui->TokenUpdate();
    step(15);
    const int balance = data->GetTotalCoins();
    ASSERT_EQ(text("EndGame/CurrentCoins"), std::to_string(balance));

    // Reports a finished doubling video. The run's 150 coins become 300 and its 2 tokens become 4,
    // while the balance grows by the extra 150 alone, and the grant is counted in FreeCoinCount.
    game->OnIronSourceVideoGratified("Coin_multiplier", true);
    EXPECT_EQ(EndGamePanel::FreeCoinCount, 1);
    // Two steps are enough to start the count-up but not to end it, so values still below 300 and
    // below the balance plus 150 show that the labels are animated again.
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

TEST_F(ResultScreen, TheInterstitialShowsOnceARunEndsNotOnAReturnOrWithAdsRemoved) {
    auto& ads = platform::Services::current().desktopAds();
    testsupport::AdsOnline online;
    step(3);
    Util::DateTime now = AdMonetizationManager::LocalNow();
    // Counts, over the whole call log, the interstitials requested for the result screen's
    // placement. The log keeps growing through the loop, so each case compares the count before
    // and after its own showing.
    const auto shownCount = [&ads] {
        size_t n = 0;
        for (const auto& e : ads.calls().entries())
            n += e.operation == "showInterstitial" && e.args[0] == VXAdSupportManager::RESULT_SCREEN ? 1 : 0;
        return n;
    };
    struct Case {
        const char* what;
        bool fromRun;      // the state was not the result screen yet
        bool returnToHere; // the screen manager's return target is this panel
        bool adsRemoved;
        size_t shown;
    };
    // Each case after the first changes a condition that should hold the ad back. The second one
    // relies on the state left by the first, which ended with guiState at EndGame.
    const Case cases[] = {{"a run ends", true, false, false, 1},
                          {"shown again on the result screen", false, false, false, 0},
                          {"back from a detour opened here", true, true, false, 0},
                          {"ads removed", true, false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Past the shipped spacing after any earlier ad.
        now += std::chrono::seconds(61);
        // The spacing between ads is measured against this local clock, so the test moves it
        // forward 61 seconds per case. Without that, a later case could show no ad because of the
        // spacing and pass for the wrong reason.
        AdMonetizationManager::SetLocalNow(now);
        data->SetAdRemoval(c.adsRemoved ? 1 : 0);
        if (c.fromRun) gui->guiState = GUIState::InGame;
        gui->CallBack_Object = c.returnToHere ? gui->endGamePanel.get() : nullptr;
        const size_t before = shownCount();
        // Hiding the panel first makes the next call a real activation, since the gate is
        // evaluated when the panel comes up and not while it stays open.
        gui->activateObject(gui->endGamePanel.get(), false);
        gui->activateObject(gui->endGamePanel.get(), true);
        step(2);
        EXPECT_EQ(shownCount() - before, c.shown);
        EXPECT_EQ(gui->guiState, GUIState::EndGame);
    }
    data->SetAdRemoval(0);
    gui->CallBack_Object = nullptr;
}

TEST_F(ResultScreen, TheDoublingButtonIsOfferedOnlyWhileAVideoMayBeWatched) {
    testsupport::AdsOnline online;
    step(3);
    ASSERT_TRUE(VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::COIN_MULTIPLIER));
    endRun();
    // The defaults describe the situation in which the button is offered. Each case below moves
    // one condition away from them, except the cap cases, which pair a grant already made with
    // different caps.
    struct Case {
        const char* what;
        bool online = true;
        bool video = true;
        int coins = 50;
        int granted = 0;
        const char* cap = nullptr; // "Free2XCount", unset when null
        int allowance = 10;
        bool shown = true;
    };
    // With one doubling granted, a cap of 2 still leaves room for another. An unset, empty or
    // unreadable cap such as "2x" gives no extra room, so the button stays hidden. The closing
    // case repeats the first to show that the refusals leave nothing behind.
    const Case cases[] = {{"all hold"},
                          {"offline", false, true, 50, 0, nullptr, 10, false},
                          {"no video", true, false, 50, 0, nullptr, 10, false},
                          {"no coins this run", true, true, 0, 0, nullptr, 10, false},
                          {"one granted, cap unset", true, true, 50, 1, nullptr, 10, false},
                          {"one granted, cap 2", true, true, 50, 1, "2", 10, true},
                          {"one granted, cap empty", true, true, 50, 1, "", 10, false},
                          {"one granted, cap not a number", true, true, 50, 1, "2x", 10, false},
                          {"no allowance left today", true, true, 50, 0, nullptr, 0, false},
                          {"all hold again", true, true, 50, 0, nullptr, 10, true}};
    auto& network = platform::Services::current().desktopAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Application::setInternetReachability(c.online
                                                         ? engine::NetworkReachability::ReachableViaLocalArea
                                                         : engine::NetworkReachability::NotReachable);
        network.setRewardedFill(c.video);
        data->levelCoins = c.coins;
        EndGamePanel::FreeCoinCount = c.granted;
        if (c.cap)
            setGameVariable("Free2XCount", c.cap);
        else
            VXPlugins::GameVariables::GameVariableAPI::state().jsonSchema = nullptr;
        game->Coin_multiplier_count(c.allowance);
        // All inputs must be in place before this call, because showing the screen is what
        // evaluates the offer. The two steps afterwards let the button reach its final visibility.
        gui->showGUI(GUIState::EndGame);
        step(2);
        EXPECT_EQ(shown("EndGame/DoubleCoin"), c.shown);
    }
}

TEST_F(ResultScreen, TheFriendsBoardDrawsTenRowsAndAppendsThePlayerBelowThem) {
    endRun();
    game->m_userID = "me";
    auto& friends = EndGamePanel::FriendList();
    // Twelve friends with falling scores, the player at index 10 with 1000 - 10 = 990. That is
    // rank 11, just outside the ten rows drawn, while the entry at index 11 is left out
    // altogether.
    for (int i = 0; i < 12; ++i) friends.push_back(entry(i == 10 ? "me" : std::to_string(i), 1000 - i));
    panel().LeaderboardGridObjects();
    const auto drawn = rows();
    ASSERT_EQ(drawn.size(), 11u);
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Rows are placed 120 units apart going down, so row 3 sits at -360. The player's appended
        // row continues the same spacing at -1200.
        EXPECT_EQ(drawn[i]->transform().localPosition().y, -120.0f * static_cast<float>(i));
        EXPECT_EQ(rowText(*drawn[i], 0), "Friend " + std::to_string(i));
        EXPECT_EQ(rowText(*drawn[i], 2), std::to_string(i + 1));
        EXPECT_FALSE(highlighted(*drawn[i]));
    }
    engine::GameObject& mine = *drawn[10];
    EXPECT_EQ(mine.transform().localPosition().y, -1200.0f);
    EXPECT_EQ(rowText(mine, 0), "Friend me");
    EXPECT_EQ(rowText(mine, 1), "990");
    EXPECT_EQ(rowText(mine, 2), "11");
    EXPECT_TRUE(highlighted(mine));
    EXPECT_TRUE(shown("EndGame/Leaderboard/Grid"));
    EXPECT_FALSE(shown("EndGame/PlayerData"));

    // Among the first ten the player's row is drawn in place, in the player's colour.
    friends.erase(friends.begin() + 10);
    // The list has twelve entries again, but the player is now at index 2. No appended row is
    // needed, so the board shrinks from eleven rows to ten.
    friends.insert(friends.begin() + 2, entry("me", 1200));
    gui->showGUI(GUIState::EndGame);
    step();
    EXPECT_TRUE(rows().empty()) << "a showing starts without the last one's rows";
    panel().LeaderboardGridObjects();
    const auto again = rows();
    ASSERT_EQ(again.size(), 10u);
    EXPECT_TRUE(highlighted(*again[2]));
    EXPECT_EQ(again[2]->transform().children()[0]->gameObject().getComponent<engine::ui::Label>()->color(),
              panel().activeLabelColor);
    // The neighbouring row's score label must keep the inactive colour, which proves that the
    // highlight belongs to the player's row and doesn't spill over to the next.
    EXPECT_EQ(again[3]->transform().children()[1]->gameObject().getComponent<engine::ui::Label>()->color(),
              panel().inActiveLabelColor);
}

TEST_F(ResultScreen, ThePlayersFriendScoreBelowThisRunIsRaisedToTheBest) {
    startRun();
    game->m_userID = "me";
    data->score = 300;
    auto& friends = EndGamePanel::FriendList();
    // The list is filled before the run ends, because ending the run is what raises the player's
    // entry. The player's 10 lies below the run's score, so it is replaced by the high score,
    // which is at least as large as this run's.
    friends = {entry("a", 50), entry("me", 10), entry("b", 5)};
    game->gameOver_2(GameOverType::Wall);
    ASSERT_TRUE(shown("EndGame"));
    EXPECT_EQ(friends[1].score, data->getHighScore());
    EXPECT_GE(data->getHighScore(), data->getScore(false));
    EXPECT_EQ(friends[0].score, 50) << "other players keep theirs";
    EXPECT_EQ(friends[2].score, 5);
}

TEST_F(ResultScreen, WithoutALoginTheBoardGivesWayToThePlayersOwnViewAfterItsWait) {
    endRun();
    EXPECT_TRUE(shown("EndGame/Leaderboard"));
    // Ten steps make a second, so 45 steps stop at 4.5 seconds with the board still up, and ten
    // more pass the five-second limit.
    step(45);
    EXPECT_TRUE(shown("EndGame/Leaderboard")) << "the board waits five seconds";
    step(10);
    EXPECT_TRUE(shown("EndGame/PlayerData"));
    EXPECT_FALSE(shown("EndGame/Leaderboard"));
    EXPECT_FALSE(shown("EndGame/Leaderboard/Loading"));
}

TEST_F(ResultScreen, TheResultBannerShowsWhileUpAndNeverWithAdsRemoved) {
    platform::BannerSdk& banners = platform::Services::current().banners();
    const std::string view = VXAdmobManager::AdUnitFor("Banner_Result");
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "ads removed" : "with ads");
        data->SetAdRemoval(removed ? 1 : 0);
        // Emptied before each showing so that the value checked below was written by this showing.
        // With ads removed it must stay empty, which a leftover from the first pass would spoil.
        game->BannerAdPlacement.clear();
        gui->showGUI(GUIState::EndGame);
        step(2);
        EXPECT_EQ(banners.isBannerVisible(view), !removed);
        EXPECT_EQ(game->BannerAdPlacement, removed ? "" : "Banner_Result");
        gui->activateObject(gui->endGamePanel.get(), false);
        step(1);
        EXPECT_FALSE(banners.isBannerVisible(view));
    }
    data->SetAdRemoval(0);
}

TEST_F(ResultScreen, TheSelectedCharactersDisplayHeroAloneStandsOnTheScreen) {
    endRun();
    int standing = 0;
    // The panel holds five display heroes. Counting the active ones and comparing each with the
    // selected character catches both a wrong hero and a second one left standing.
    for (const auto& dummy : panel().playerDummies) {
        ASSERT_TRUE(dummy);
        if (dummy->gameObject().activeInHierarchy()) {
            ++standing;
            EXPECT_EQ(dummy->characterType, CharacterManager::instance->CurrentSelChar());
        }
    }
    EXPECT_EQ(standing, 1);
    EXPECT_EQ(panel().playerDummies.size(), 5u);
}

TEST_F(ResultScreen, TheHomeAndShopLabelsFollowTheLanguage) {
    endRun();
    const auto sprite = [this](const char* path) { return at(path)->getComponent<engine::ui::Sprite>(); };
    // Hindi is applied first and English second, so the English checks also prove that the switch
    // back replaces the sprites instead of keeping the earlier ones.
    panel().EndPanelLabel_Hindi();
    EXPECT_EQ(sprite("EndGame/Home/Label/Icon")->spriteName(), "label_Home 1");
    EXPECT_EQ(sprite("EndGame/Home/Label/Icon")->width(), 110);
    EXPECT_EQ(sprite("EndGame/Store/Label")->spriteName(), "label_Shop 1");
    panel().EndPanelLabel_English();
    EXPECT_EQ(sprite("EndGame/Home/Label/Icon")->spriteName(), "label_Home");
    EXPECT_EQ(sprite("EndGame/Home/Label/Icon")->height(), 38);
    EXPECT_EQ(sprite("EndGame/Store/Label")->spriteName(), "label_Shop");
    EXPECT_EQ(sprite("EndGame/Store/Label")->width(), 91);
}

} // namespace
