// The run and navigation commands: presses by click type during a run, revives, leaving and
// restarting, and back from the menu's screens.
#include <gtest/gtest.h>

#include "screens/DispatcherFixture.h"

namespace {

using namespace dispatchertest;

TEST_F(Dispatcher, BackFromTheProfileReturnsToSettingsUnlessAPopupIsUp) {
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    press(receiver, ClickType::Stats);
    EXPECT_EQ(gui->guiState, GUIState::Stats);
    EXPECT_TRUE(shown("Stats"));
    press(receiver, ClickType::BackFromProfile);
    EXPECT_FALSE(shown("Stats"));
    EXPECT_TRUE(shown("Settings"));
    EXPECT_EQ(gui->guiState, GUIState::Settings);

    // The first half ended on the settings screen. It is hidden so that the check below can tell
    // whether the second back press opens it.
    gui->hideSettings();
    press(receiver, ClickType::Stats);
    gui->ShowErrorPopUp();
    press(receiver, ClickType::BackFromProfile);
    // The state moves to Settings although the screen stays closed, so state and screen do not
    // agree while a popup is up.
    EXPECT_EQ(gui->guiState, GUIState::Settings);
    EXPECT_FALSE(shown("Settings")) << "the settings screen does not open over a popup";
    EXPECT_FALSE(shown("Stats"));
}

TEST_F(DispatcherInRun, RestartPressedByClickTypeStartsTheNextRun) {
    gui->showGUI(GUIState::EndGame);
    ASSERT_TRUE(shown("EndGame/Restart"));
    // Opening on the missions tab taps too.
    const int taps = sound.taps();
    // The static Press looks for a button by its command, so it depends on what is on screen: the
    // same call further down finds nothing once the run has begun.
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::Restart), engine::ui::PressResult::Pressed);
    EXPECT_TRUE(game->gameActive);
    EXPECT_EQ(gui->guiState, GUIState::InGame);
    // The tap count is compared with the one taken after the screen opened, so exactly one sound
    // belongs to this press.
    EXPECT_EQ(sound.taps(), taps + 1);
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::Restart), engine::ui::PressResult::NotFound)
        << "the result screen is gone";
}

TEST_F(DispatcherInRun, PauseAndResumeThroughTheirButtons) {
    startRun();
    EXPECT_EQ(engine::ui::press(at("PauseButton")), engine::ui::PressResult::Pressed);
    EXPECT_TRUE(game->gamePaused);
    EXPECT_TRUE(shown("Pause"));
    // Pausing also takes the left part of the in-run display away.
    EXPECT_FALSE(at("InGameLeft")->activeSelf());

    EXPECT_EQ(engine::ui::press(at("Pause/Resume")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("Pause"));
    EXPECT_TRUE(game->gamePaused) << "the 3-2-1 countdown runs first";
    // Resume only starts the countdown. The game stays paused until it has run out, which these 35
    // frames cover.
    step(35);
    EXPECT_FALSE(game->gamePaused);
}

TEST_F(DispatcherInRun, PauseOverAPopupOnlyClearsTheFlag) {
    startRun();
    gui->ShowErrorPopUp();
    // The press is accepted and heard, but the popup flag diverts it. The flag is cleared while
    // the popup stays up, so a second press would no longer be held back by it.
    EXPECT_EQ(engine::ui::press(at("PauseButton")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_TRUE(shown("Error"));
    EXPECT_FALSE(game->gamePaused);
    EXPECT_EQ(sound.taps(), 1);
}

TEST_F(DispatcherInRun, PlayOverAPopupOnlyPlaysTheSound) {
    ASSERT_TRUE(shown("MainMenu/Play"));
    gui->ShowErrorPopUp();
    // Taken before the press, because this count is static and carries over from earlier runs.
    const int runs = GameManager::TotalGamesPlayed;
    EXPECT_EQ(engine::ui::press(at("MainMenu/Play")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(GameManager::TotalGamesPlayed, runs);
    EXPECT_FALSE(gui->GameStarted);
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_EQ(sound.taps(), 1);

    // Only the flag is cleared; the popup is still on screen. Play now works, so it goes by the
    // flag and not by what is visible.
    GUIManager::ispopupOn = false;
    EXPECT_EQ(engine::ui::press(at("MainMenu/Play")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(GameManager::TotalGamesPlayed, runs + 1);
    EXPECT_TRUE(gui->GameStarted);
    EXPECT_FALSE(at("MainMenu")->activeSelf());
}

TEST_F(DispatcherInRun, TheHoverBoardButtonStartsARideThroughItsOwnHandler) {
    // Two boards, so that one is left after the first ride. The second press is then refused
    // because of the running ride and not for want of a board.
    data->UpdateHoverBoardCount(2);
    startRun();
    // The fixture's hero has no board of its own; a ride needs one to stand on.
    PlayerController::instance->_HoverBoard = &GameObject::create("Board");
    GameObject* board = at("InGameRight/HoverBoard");
    ASSERT_NE(board, nullptr);
    // The button has no click receiver, so it cannot be reached by command and is pressed as an
    // object.
    EXPECT_EQ(board->getComponent<GUIClickEventReceiver>(), nullptr);
    // Both the group and the button are activated, since a button under an inactive parent is not
    // active in the scene. One frame follows before the press.
    at("InGameRight")->setActive(true);
    board->setActive(true);
    step();
    EXPECT_EQ(engine::ui::press(board), engine::ui::PressResult::Pressed);
    EXPECT_EQ(PowerUpManager::instance->activeSpecialPowerUp, SpecialPowerUpTypes::HoverBoard);
    EXPECT_EQ(data->GetHoverBoardCount(), 1);
    EXPECT_TRUE(board->activeSelf());
    engine::ui::press(board);
    EXPECT_EQ(data->GetHoverBoardCount(), 1) << "no second ride while one runs";
}

// The same button leads to two places: without a run it shows the menu, during one it opens the
// pause menu and leaves the run paused.
TEST_F(DispatcherInRun, BackFromSettingsPausesARunAndOtherwiseShowsTheMenu) {
    gui->showGUI(GUIState::Settings);
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::BackFromSettings), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("Settings"));
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);
    EXPECT_TRUE(shown("MainMenu"));

    startRun();
    gui->showGUI(GUIState::Settings);
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::BackFromSettings), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("Settings"));
    EXPECT_TRUE(game->gamePaused);
    EXPECT_TRUE(shown("Pause"));
}

// ---- the run commands: revives, leaving and restarting ---------------------------------------------

struct RunCommands : DispatcherInRun {
    // The revive count and the achievement mark are kept in the preferences, so both are zeroed
    // for each test. The native records are cleared so that events() starts empty.
    RunCommands() {
        engine::Prefs::setInt(GUIClickEventReceiver::ReviveUsedKey, 0);
        engine::Prefs::setInt(GUIClickEventReceiver::ReviveAchievementId, 0);
        VXPluginsNative::ClearCalls();
    }
    // Ends the run on a wall and waits for the revive offer.
    void crash() {
        // Twelve frames after the crash the offer is open. The assertions end only this helper, so
        // a test goes on after a failure here.
        game->gameOver(GameOverType::Wall, false, {}, true);
        step(12);
        ASSERT_TRUE(game->IsReviveOfferOpen());
        ASSERT_TRUE(shown("Revive"));
    }
    GUIClickEventReceiver& button(ClickType type) { return testButton(*root, type); }
    void press(GUIClickEventReceiver& receiver, ClickType type) { pressAs(receiver, type); }
    // The data takes a change and not a balance, so the difference is passed: with 5 held and 2
    // wanted, -3.
    void tokens(int balance) { data->UpdateReviveCount(balance - data->GetReviveCount()); }
    // Returns every event of that name in the order sent, each as exactly 15 fields: the name at
    // 0, the sub-event at 1, the ten parameters at 2 to 11, and the three trailing arguments at 12
    // to 14. An index here is one higher than the position inside the joined text.
    std::vector<std::vector<std::string>> events(const std::string& name) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : VXPluginsNative::Calls())
            if (call.entryPoint == "_SendEvent" && !call.args.empty() && call.args[0] == name) {
                // The record joins the sub-event and the ten parameters: split them out again.
                std::vector<std::string> fields{name};
                std::string joined = call.args.size() > 1 ? call.args[1].value_or("") : "";
                // Stops at twelve fields and ignores the rest of the joined text. Setting the
                // position to the semicolon works because the loop's own increment steps past it,
                // so "a;;b" still yields an empty middle field.
                for (size_t at = 0; fields.size() < 12; ++at) {
                    const size_t end = joined.find(';', at);
                    fields.push_back(joined.substr(at, end == std::string::npos ? end : end - at));
                    if (end == std::string::npos) break;
                    at = end;
                }
                // A short record is padded with empty fields, so the trailing arguments keep their
                // places.
                fields.resize(12);
                for (size_t i = 2; i < 5; ++i)
                    fields.push_back(i < call.args.size() ? call.args[i].value_or("") : "");
                out.push_back(fields);
            }
        return out;
    }
};

TEST_F(RunCommands, AReviveWithEnoughTokensSpendsThemAndTheRunGoesOn) {
    startRun();
    crash();
    // Exactly the price is the smallest balance that is enough, and it must leave 0.
    tokens(game->ReviveNeedCount);
    // Read before the press, so the expected event does not depend on what the revive does to the
    // price.
    const int need = game->ReviveNeedCount;
    ASSERT_GT(need, 0);
    EXPECT_EQ(engine::ui::press(at("Revive/Revive")), engine::ui::PressResult::Pressed);
    step(3);
    EXPECT_TRUE(game->gameActive);
    EXPECT_FALSE(game->IsReviveOfferOpen());
    EXPECT_FALSE(shown("Revive"));
    EXPECT_FALSE(shown("RevivePopup"));
    EXPECT_EQ(data->GetReviveCount(), 0);
    // Only a revive that went through is counted. The achievement further down is given by this
    // count.
    EXPECT_EQ(engine::Prefs::getInt(GUIClickEventReceiver::ReviveUsedKey, 0), 1);
    const auto revives = events("Revive_Popup");
    ASSERT_EQ(revives.size(), 1u);
    EXPECT_EQ(revives[0][1], "Revive");
    EXPECT_EQ(revives[0][3], std::to_string(need)) << "the balance before the spend";
    EXPECT_EQ(revives[0][11], "Sink");
    // Fields 12 to 14 are the currency as sent, the amount spent and the balance left. Field 3
    // above holds the balance before, which equals the price here.
    EXPECT_EQ(revives[0][12], "3");
    EXPECT_EQ(revives[0][13], std::to_string(need));
    EXPECT_EQ(revives[0][14], "0") << "the token balance after the spend, not the lifetime count";
    EXPECT_EQ(events("Run_Obstacle_Revives").size(), 1u);
}

TEST_F(RunCommands, OneTokenShortOpensTheRevivePopupAndNoGoesBackToTheOffer) {
    startRun();
    crash();
    tokens(game->ReviveNeedCount - 1);
    const int before = data->GetReviveCount();
    EXPECT_EQ(engine::ui::press(at("Revive/Revive")), engine::ui::PressResult::Pressed);
    step();
    // The popup replaces the offer: the offer is closed and the game paused, but the run is not
    // over. The revive panel is remembered in CallBack_Object as the place to return to.
    EXPECT_FALSE(game->IsReviveOfferOpen());
    EXPECT_FALSE(game->gameActive);
    EXPECT_TRUE(game->gamePaused);
    EXPECT_TRUE(shown("RevivePopup"));
    EXPECT_EQ(gui->CallBack_Object.get(), gui->revivePanel.get());
    EXPECT_EQ(data->GetReviveCount(), before);
    EXPECT_EQ(engine::Prefs::getInt(GUIClickEventReceiver::ReviveUsedKey, 0), 0);
    // The same 40 frames end the run at the bottom of this test, once the offer is back. Here they
    // must not.
    step(40);
    EXPECT_FALSE(game->IsRunOver()) << "the offer's countdown is stopped while the popup is up";

    EXPECT_EQ(engine::ui::press(at("RevivePopup/No")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("RevivePopup"));
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_FALSE(game->gamePaused) << "a paused run would hold the offer back for good";
    EXPECT_FALSE(shown("Pause"));
    // As after a crash, the offer needs these frames to open again.
    step(12);
    EXPECT_TRUE(game->IsReviveOfferOpen());
    EXPECT_TRUE(shown("Revive"));
    step(40);
    EXPECT_TRUE(game->IsRunOver()) << "its countdown runs again";
}

TEST_F(RunCommands, YesOpensTheCoinStoreAndResumeReturnsToTheOffer) {
    startRun();
    crash();
    // With no tokens at all the revive button opens the popup that leads to the store.
    tokens(0);
    engine::ui::press(at("Revive/Revive"));
    ASSERT_TRUE(shown("RevivePopup"));
    EXPECT_EQ(engine::ui::press(at("RevivePopup/Yes")), engine::ui::PressResult::Pressed);
    // This flag marks the trip to the store as part of a revive. The resume below sees it, goes
    // back to the offer and clears it.
    EXPECT_TRUE(gui->isReviveUsed);
    EXPECT_FALSE(shown("RevivePopup"));
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_TRUE(at("Store")->activeSelf());
    // A store panel may not have registered itself, so its tab is checked only if there is one.
    if (StorePanel* store = StorePanel::instance.get()) {
        EXPECT_EQ(store->m_estore, StorePanel::eStore::COINS);
    }

    // Back from the store to the pause menu, then its resume.
    gui->activateObject(at("Store"), false);
    gui->TogglePauseMenu(true);
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::Resume), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(gui->isReviveUsed);
    EXPECT_FALSE(shown("Pause"));
    // An ordinary resume stays paused until its countdown ends. This one unpauses at once, because
    // the offer needs the game running to open.
    EXPECT_FALSE(game->gamePaused);
    step(12);
    EXPECT_TRUE(game->IsReviveOfferOpen());
    EXPECT_TRUE(shown("Revive"));
    EXPECT_TRUE(events("Run_Pause").empty()) << "a return to the offer is no resume of the run";
}

TEST_F(RunCommands, NoThanksEndsTheOfferAtOnce) {
    startRun();
    crash();
    EXPECT_EQ(engine::ui::press(at("Revive/NoThanks")), engine::ui::PressResult::Pressed);
    // Two frames are far fewer than the 40 in which the offer is known to run out, so it is the
    // button that ends the run.
    step(2);
    EXPECT_FALSE(game->IsReviveOfferOpen());
    EXPECT_TRUE(game->IsRunOver());
}

TEST_F(RunCommands, TheTwentyFifthTokenReviveUnlocksTheAchievement) {
    startRun();
    // Starting from 23, the first round brings the count to 24 and the second to 25, one on each
    // side of the unlock.
    engine::Prefs::setInt(GUIClickEventReceiver::ReviveUsedKey, 23);
    const struct {
        int used;
        bool unlocked;
    } steps[] = {{24, false}, {25, true}};
    for (const auto& s : steps) {
        crash();
        // The price is read again in each round, so the balance is enough even if it has changed.
        tokens(game->ReviveNeedCount);
        engine::ui::press(at("Revive/Revive"));
        step(3);
        // The next round crashes this same run, so it must be going again first.
        ASSERT_TRUE(game->gameActive);
        EXPECT_EQ(engine::Prefs::getInt(GUIClickEventReceiver::ReviveUsedKey, 0), s.used);
        EXPECT_EQ(engine::Prefs::getInt(GUIClickEventReceiver::ReviveAchievementId, 0) == 1, s.unlocked)
            << s.used;
    }
}

TEST_F(RunCommands, AReviveWithNoOfferOpenGrantsNothing) {
    startRun();
    tokens(5);
    // The offer's own button is not on screen without an offer, so a separate one carries the
    // command. Five tokens are held, which leaves the missing offer as the reason for the refusal.
    GUIClickEventReceiver& receiver = button(ClickType::Revive);
    ASSERT_EQ(engine::ui::press(receiver.gameObject()), engine::ui::PressResult::Pressed);
    step(2);
    EXPECT_EQ(data->GetReviveCount(), 5);
    EXPECT_EQ(engine::Prefs::getInt(GUIClickEventReceiver::ReviveUsedKey, 0), 0);
    EXPECT_TRUE(events("Revive_Popup").empty());
}

TEST_F(RunCommands, ResumeSendsAnEmptyLapWhileTheLeaveRunPopupCarriesIt) {
    startRun();
    GUIClickEventReceiver& receiver = button(ClickType::Pause);
    press(receiver, ClickType::Pause);
    press(receiver, ClickType::Resume);
    press(receiver, ClickType::MainMenuPopUp);
    // Three presses make two events: pausing sends none, resuming sends the first and the
    // leave-run popup the second.
    const auto pauses = events("Run_Pause");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0][4], "");
    EXPECT_EQ(pauses[0][8], "Resume");
    // The expected lap is whatever the receiver worked out itself. The check below rules out that
    // both are merely empty.
    EXPECT_EQ(pauses[1][4], receiver.lapPercentage);
    EXPECT_FALSE(pauses[1][4].empty());
    EXPECT_EQ(pauses[0][7], std::to_string(GameManager::TotalGamesPlayed));
    EXPECT_TRUE(shown("MainMenuPopUp"));
}

TEST_F(RunCommands, HomeAndRestartLeaveTheRunWithItsCountersReset) {
    startRun();
    // Each counter is given a value other than zero, so that finding zero later proves a reset.
    data->setLevelPremiumCoins(7);
    EndGamePanel::FreeCoinCount = 3;
    game->bossFightCount = 2;
    GUIClickEventReceiver& receiver = button(ClickType::MainMenu);
    press(receiver, ClickType::MainMenu);
    // Leaving is not done within the press, so frames pass before the run is checked.
    step(10);
    EXPECT_FALSE(game->gameActive);
    EXPECT_EQ(data->getLevelPremiumCoins(), 0);
    EXPECT_EQ(EndGamePanel::FreeCoinCount, 0);
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);

    const int runs = GameManager::TotalGamesPlayed;
    const int number = data->RunNumber();
    // Set again because going home has just cleared it, so Restart has to do its own reset.
    EndGamePanel::FreeCoinCount = 3;
    // Moves the hero sideways and off the ground. The new run must bring x and y back to 0.
    PlayerController::instance->transform().setPosition({2, 1, 40});
    press(receiver, ClickType::Restart);
    step();
    EXPECT_TRUE(game->gameActive);
    // The count of 2 was set before going home and is checked only now, after the restart.
    EXPECT_EQ(game->bossFightCount, 0);
    EXPECT_EQ(GameManager::TotalGamesPlayed, runs + 1);
    EXPECT_EQ(data->RunNumber(), number + 1);
    EXPECT_EQ(EndGamePanel::FreeCoinCount, 0);
    const engine::Vector3 at = PlayerController::instance->transform().position();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, 0);
    const auto starts = events("Run_Start");
    // One event although two runs were played: the fixture's startRun() leaves none, so this one
    // belongs to the Restart press.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0][7], std::to_string(runs + 1));
}

TEST_F(RunCommands, LeavingThroughThePopupRestoresTheClockAndClosesIt) {
    startRun();
    gui->ShowMainMenuPopUp();
    // The clock is stopped after the popup is up. Leaving must set it to 1 again, or the frames
    // below would pass without any game time.
    engine::Time::setTimeScale(0);
    EXPECT_EQ(engine::ui::press(at("MainMenuPopUp/Yes")), engine::ui::PressResult::Pressed);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(shown("MainMenuPopUp"));
    EXPECT_FALSE(GUIManager::ispopupOn);
    step(10);
    EXPECT_FALSE(game->gameActive);
}

TEST_F(RunCommands, QuitAsksOnceAndTheBackKeyOffersTheQuitPopup) {
    GUIClickEventReceiver& receiver = button(ClickType::QuitMenuPopUp);
    gui->ShowErrorPopUp();
    press(receiver, ClickType::QuitMenuPopUp);
    EXPECT_FALSE(shown("Error")) << "a popup on screen is closed first";
    EXPECT_FALSE(shown("QuitPopUp"));
    // The first press was used up on closing the error popup and cleared the way. Only this second
    // one asks.
    press(receiver, ClickType::QuitMenuPopUp);
    EXPECT_TRUE(shown("QuitPopUp"));

    // Set by hand to make sure that quitting clears the flag whatever it was before.
    GUIManager::ispopupOn = true;
    press(receiver, ClickType::QuitGame);
    EXPECT_TRUE(game->killInitiated);
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(RunCommands, TheTutorialToggleFollowsTheShownFlag) {
    GUIClickEventReceiver& receiver = button(ClickType::ToggleTutorial);
    // Both values are tried on the same receiver, so the pending flag has to be written each time
    // and not only switched on: shown gives not pending, not shown gives pending.
    for (bool showTutorial : {true, false}) {
        game->showTutorial = showTutorial;
        press(receiver, ClickType::ToggleTutorial);
        EXPECT_EQ(game->isTutorialPending, !showTutorial);
    }
}

} // namespace
