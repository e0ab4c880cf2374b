// The missions, levels and rewards family's screens: the box reward panel, the day reward, and the
// daily word panel during a run.
#include <gtest/gtest.h>

#include "screens/DispatcherFixture.h"

namespace {

using namespace dispatchertest;

const engine::Color Green{0, 1, 0, 1};

TEST_F(Dispatcher, TheBoxRewardPanelRaisesTheOverlayAndKeepsItsOpenFlag) {
    gui->ShowMysteryBoxRewardPanel();
    EXPECT_TRUE(GUIManager::IsmysteryboxRewardPanelOpen);
    EXPECT_TRUE(shown("MysteryBoxReward"));
    engine::ui::Sprite* overlay = UIManager::Instance()->Blacktilt.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_EQ(overlay->depth(), 100);
    gui->HideMysteryBoxRewardPanel();
    EXPECT_FALSE(GUIManager::IsmysteryboxRewardPanelOpen);
    EXPECT_FALSE(shown("MysteryBoxReward"));
    EXPECT_EQ(overlay->depth(), 0);
}

TEST_F(Dispatcher, TheDayRewardSpriteFollowsTheDaysCompleted) {
    const struct {
        int days;
        const char* sprite;
    } cases[] = {{0, "safe"}, {1, "bag"}, {3, "bag"}, {4, "safeBox_silver"}, {9, "safeBox_silver"}};
    for (const auto& c : cases) {
        data->SetTotalDaysForDailyChallenge(c.days);
        EXPECT_EQ(gui->CurrentDayReward(), c.sprite) << c.days;
    }
}

// The daily word: the word the track lays, green letters as they are picked, and the completion.
TEST_F(DispatcherInRun, PickedLettersTurnGreenLeftToRightOncePerPick) {
    data->SetActiveDailyChallengeWord_En("BOOK");
    game->DailyChallengeWord = "BOOK";
    ASSERT_EQ(game->GetDailyChallengeWord(), "BOOK");
    const struct {
        const char* picked;
        std::vector<bool> green;
    } cases[] = {{"", {false, false, false, false}},  {"O", {false, true, false, false}},
                 {"OO", {false, true, true, false}},  {"KOB", {true, true, false, true}},
                 {"OOO", {false, true, true, false}}, {"Z", {false, false, false, false}}};
    for (const auto& c : cases) {
        data->SetActiveDailyChallengePickedUpWord(c.picked);
        gui->HandleDailyChallengePanel(true);
        for (size_t i = 0; i < 4; ++i) {
            auto* label = at("DailyChallengeLetters/Word/Letters/Letter " + std::to_string(i))
                              ->getComponent<engine::ui::Label>();
            EXPECT_EQ(label->text(), std::string(1, "BOOK"[i])) << c.picked;
            EXPECT_EQ(label->color() == Green, c.green[i]) << c.picked << " letter " << i;
        }
    }
    // The second-language slot holds no word: the panel still shows the word being collected.
    data->SetDailyChallengeLanguage("Ar");
    data->SetActiveDailyChallengePickedUpWord("K");
    gui->HandleDailyChallengePanel(true);
    auto* last = at("DailyChallengeLetters/Word/Letters/Letter 3")->getComponent<engine::ui::Label>();
    EXPECT_EQ(last->text(), "K");
    EXPECT_EQ(last->color(), Green);

    EXPECT_TRUE(shown("DailyChallengeLetters"));
    EXPECT_EQ(GUIManager::PopupObject.get(), at("DailyChallengeLetters"));
    EXPECT_TRUE(GUIManager::ispopupOn);
    gui->HandleDailyChallengePanel(false);
    EXPECT_FALSE(shown("DailyChallengeLetters"));
    EXPECT_FALSE(GUIManager::ispopupOn);
}

TEST_F(DispatcherInRun, AWordLongerThanThePanelShowsWhatFits) {
    engine::LogCapture logs;
    data->SetActiveDailyChallengeWord_En("ABCDEFGHIJKLM");
    game->DailyChallengeWord = "ABCDEFGHIJKLM";
    data->SetActiveDailyChallengePickedUpWord("M");
    gui->HandleDailyChallengePanel(true);
    EXPECT_EQ(at("DailyChallengeLetters/Word/Letters/Letter 10")->getComponent<engine::ui::Label>()->text(),
              "K");
    EXPECT_TRUE(logs.contains("boxes"));
}

TEST_F(DispatcherInRun, ACompletedWordShowsItsRewardAfterThreeSecondsOfPlay) {
    GameObject& grid = GameObject::create("Letters");
    auto& letters = grid.addComponent<engine::ui::Grid>();
    GameObject& row = GameObject::create("Row");
    row.transform().setParent(&grid.transform());
    for (int i = 0; i < 3; ++i) GameObject::create("Letter").transform().setParent(&row.transform());
    InfiniteObjectGenerator::instance->DailyChallengeGrid = &letters;
    data->SetTotalDaysForDailyChallenge(2);
    startRun();

    gui->waitforDailyChallengeCompletePanel();
    engine::Time::setTimeScale(0);
    step(40);
    EXPECT_FALSE(shown("DailyChallengeNotification")) << "a stopped world holds it back";
    engine::Time::setTimeScale(1);
    step(31);
    EXPECT_TRUE(shown("DailyChallengeNotification"));
    EXPECT_TRUE(at("DailyChallengeLetters/Complete")->activeSelf());
    EXPECT_EQ(at("DailyChallengeLetters/Reward")->getComponent<engine::ui::Sprite>()->spriteName(), "bag");
    EXPECT_FALSE(at("DailyChallengeLetters/Calendar")->activeSelf());
    for (const auto& letter : row.transform().children()) EXPECT_FALSE(letter->gameObject().activeSelf());
}

} // namespace
