// The run's pause in the shipped main scene: game time standing still behind it, the 3-2-1 resume in
// real time, the pause menu opened by the application leaving, and the score and coins kept at a
// focus loss.
#include <gtest/gtest.h>

#include <vector>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "runner/Player/InputController.h"
#include "runner/Player/PlayerController.h"
#include "savedata/SaveDataTestSupport.h"
#include "ui/GUIManager.h"

namespace {

class PauseTest : public savedatatest::SaveDataTest {
protected:
    PauseTest() {
        Launch(StartupScenes::MAIN, nullptr, std::string(RUNNER_SOURCE_DIR) + "/data");
        game = GameManager::instance.get();
        gui = GUIManager::instance.get();
        EXPECT_TRUE(game && gui);
        dm().setTutorialState(false);
        Step(10);
    }

    // A run started as Restart starts one, past its start-up offers.
    void StartRun() {
        game->restartGame(true);
        for (int i = 0; i < 40 && game->GoAheadCoroutine.running(); ++i) Step();
        ASSERT_FALSE(game->GoAheadCoroutine.running());
        ASSERT_TRUE(game->gameActive);
        ASSERT_FALSE(game->gamePaused) << "no start-up offer pauses this run";
        announced.clear();
        game->onPauseGame.Add([this](bool paused) { announced.push_back(paused); });
    }

    bool shown(const engine::Handle<engine::GameObject>& object) const {
        return object && object->activeSelf();
    }
    // Which of the countdown's images is up: 3, 2, 1, or 0 for none.
    int countdownShown() const {
        int up = 0, count = 0;
        for (auto [image, n] :
             {std::pair{&game->countdown3, 3}, {&game->countdown2, 2}, {&game->countdown1, 1}})
            if (shown(*image)) up = n, ++count;
        return count > 1 ? -1 : up;
    }

    GameManager* game = nullptr;
    GUIManager* gui = nullptr;
    std::vector<bool> announced;
};

} // namespace

TEST_F(PauseTest, GameTimeStandsStillAndTheCountdownRunsInRealTime) {
    StartRun();
    PlayerController* hero = PlayerController::instance.get();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(game->countdown3 && game->countdown2 && game->countdown1 && game->postPauseBlocker)
        << "the scene hands the countdown its images";

    game->pauseGame(true, true, false);
    EXPECT_EQ(announced, std::vector<bool>{true});
    EXPECT_TRUE(game->gamePaused);
    EXPECT_TRUE(game->_gamePaused);
    EXPECT_EQ(gui->guiState, GUIState::Pause);
    EXPECT_FALSE(InputController::instance->enabled());
    EXPECT_EQ(engine::Time::timeScale(), 0);

    const float gameTime = engine::Time::time();
    const float distance = hero->totalMoveDistance;
    Step(10);
    EXPECT_EQ(engine::Time::time(), gameTime) << "no game time passes behind a pause";
    EXPECT_EQ(hero->totalMoveDistance, distance);

    // Resume: the event stays true for 3 s of real time, while game time still stands.
    game->pauseGame(false, true, true);
    EXPECT_EQ(gui->guiState, GUIState::InGame);
    EXPECT_TRUE(shown(game->postPauseBlocker));
    EXPECT_TRUE(shown(gui->countdownPanel));
    EXPECT_FALSE(shown(gui->pauseButton));
    EXPECT_EQ(countdownShown(), 3);
    const struct {
        int steps; // of 0.1 s since the resume
        int image;
    } timeline[] = {{5, 3}, {15, 2}, {25, 1}, {29, 1}};
    int stepped = 0;
    for (const auto& at : timeline) {
        Step(at.steps - stepped);
        stepped = at.steps;
        EXPECT_EQ(countdownShown(), at.image) << at.steps << " steps";
        EXPECT_TRUE(game->gamePaused) << at.steps << " steps";
        EXPECT_EQ(engine::Time::time(), gameTime) << at.steps << " steps";
    }
    EXPECT_EQ(announced, std::vector<bool>{true});
    Step(2);
    EXPECT_EQ(announced, (std::vector<bool>{true, false})) << "the resume is announced once, after 3 s";
    EXPECT_FALSE(game->gamePaused);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(InputController::instance->enabled());
    EXPECT_EQ(countdownShown(), 0);
    EXPECT_FALSE(shown(game->postPauseBlocker));
    EXPECT_FALSE(shown(gui->countdownPanel));
    EXPECT_TRUE(shown(gui->pauseButton));
    Step(3);
    EXPECT_GT(hero->totalMoveDistance, distance) << "the run goes on";

    // Without the countdown the resume is announced at once.
    game->pauseGame(true, true, false);
    game->pauseGame(false, true, false);
    EXPECT_EQ(announced, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseTest, LeavingARunPausedByThePlayerRestoresTime) {
    StartRun();
    game->pauseGame(true, true, false);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    game->restartGame(true);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "Restart from the pause menu lets time run again";
    EXPECT_FALSE(game->gamePaused);
}

TEST_F(PauseTest, LeavingTheApplicationDuringARunOpensThePauseMenuOnce) {
    StartRun();
    // A phone that leaves the game reports the focus loss and the pause together.
    rt->setApplicationFocus(false);
    rt->setApplicationPause(true);
    EXPECT_FALSE(game->gamePaused) << "the menu opens once 0.03 s of game time have passed";
    rt->setApplicationPause(false);
    rt->setApplicationFocus(true);
    Step();
    EXPECT_EQ(announced, (std::vector<bool>{false, true})) << "one pause menu for both callbacks";
    EXPECT_TRUE(game->gamePaused);
    EXPECT_EQ(gui->guiState, GUIState::Pause);
    EXPECT_TRUE(shown(gui->pausePanel));
    EXPECT_FALSE(shown(gui->inGameLeftPanel));
    EXPECT_FALSE(engine::Application::runInBackground());

    // Already paused: leaving again changes nothing.
    rt->setApplicationFocus(false);
    rt->setApplicationPause(true);
    Step(3);
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));

    // Outside a run nothing pauses.
    rt->setApplicationPause(false);
    rt->setApplicationFocus(true);
    game->backToMainMenu(false);
    Step(5);
    announced.clear();
    rt->setApplicationFocus(false);
    rt->setApplicationPause(true);
    Step(3);
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(game->gamePaused);
}

// The pair kept at a focus loss is never read back: while the game runs its own values are newer,
// and a pair left by an earlier run would hand that run's score to this one.
TEST_F(PauseTest, TheScoreAndCoinsKeptAtAFocusLossAreNeverRestored) {
    StartRun();
    DataManager& data = dm();
    data.score = 120.7f;
    data.levelCoins = 5;
    rt->setApplicationFocus(false);
    EXPECT_EQ(data.GetScoreOnPause(), 120);
    EXPECT_EQ(data.GetCoinsOnPause(), 5);
    rt->setApplicationFocus(true);
    EXPECT_EQ(data.score, 120.7f);
    EXPECT_EQ(data.levelCoins, 5);
    Step();
    game->pauseGame(false, true, false);

    // Later in the same run, and in the next one, a regained focus keeps the run's own values.
    data.score = 300;
    data.levelCoins = 9;
    rt->setApplicationFocus(true);
    EXPECT_EQ(data.score, 300);
    EXPECT_EQ(data.levelCoins, 9);

    game->restartGame(true);
    EXPECT_EQ(data.GetScoreOnPause(), 0) << "a run starts with no pair kept";
    EXPECT_EQ(data.GetCoinsOnPause(), 0);
    data.score = 40;
    data.levelCoins = 2;
    rt->setApplicationFocus(true);
    EXPECT_EQ(data.score, 40);
    EXPECT_EQ(data.levelCoins, 2);
}

TEST_F(PauseTest, AFocusLossWithNothingScoredWritesNothing) {
    StartRun();
    DataManager& data = dm();
    data.score = 0;
    data.levelCoins = 0;
    rt->setApplicationFocus(false);
    EXPECT_FALSE(engine::Prefs::hasKey("_OnPauseScore_"));
    EXPECT_FALSE(engine::Prefs::hasKey("_OnPauseCoins_"));
}

TEST_F(PauseTest, PausingDuringTheReviveOfferLeavesTheMusic) {
    StartRun();
    AudioManager* audio = AudioManager::instance.get();
    ASSERT_NE(audio, nullptr);
    engine::AudioSource* music = audio->backgroundAudio.get();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->clip());
    const std::string running = music->clip()->name();

    game->isReviveActive = true;
    game->pauseGame(true, true, false);
    EXPECT_EQ(music->clip()->name(), running);
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    game->pauseGame(false, true, false);
    game->isReviveActive = false;

    // Outside the offer the pause plays its own clip, or turns the run's music down.
    game->pauseGame(true, true, false);
    if (audio->Pause) {
        EXPECT_EQ(music->clip(), audio->Pause);
        EXPECT_FLOAT_EQ(music->volume(), 1);
    } else {
        EXPECT_FLOAT_EQ(music->volume(), 0.3f * 0.25f);
    }
    game->pauseGame(false, true, false);
    EXPECT_EQ(music->clip()->name(), running) << "the run's music is back";
}
