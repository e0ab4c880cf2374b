#pragma once
// The screen manager of the main scene: it records the screen state, switches screens through
// showGUI, holds the one popup slot and the in-run labels that the save data keeps current. Its
// loading routine puts the world behind the main menu once the texts are read. So far the panels it
// switches are the main menu, the run-start offers and the free power-up popup; the other screens
// only record their state.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Label.h"
#include "ui/GUIState.h"

class GUIManager : public engine::Component {
public:
    static inline engine::Handle<GUIManager> instance;
    // The one modal popup on screen.
    static inline engine::Handle<engine::GameObject> PopupObject;
    static inline bool ispopupOn = false;

    GUIState guiState = GUIState::MainMenu;
    // A run has been started from the menu; showing the menu clears it.
    bool GameStarted = false;
    // The friend to beat in this run, or -1.
    int playerindex = -1;

    // Set in the scene. The coin and token labels each carry a scale tween that pulses on a change.
    engine::Handle<engine::ui::Label> inGameScore;
    engine::Handle<engine::ui::Label> inGameCoins;
    engine::Handle<engine::ui::Label> inGameCurrency;
    engine::Handle<engine::GameObject> mainMenuPanel;
    engine::Handle<engine::GameObject> FreePowerUpPopUp;
    // The run-start offers of the three boosters, and the hover-board's.
    engine::Handle<engine::GameObject> inGameRightPanel_MegaHeadStart;
    engine::Handle<engine::GameObject> inGameRightPanel_HeadStart;
    engine::Handle<engine::GameObject> inGameRightPanel_ScoreBooster;
    engine::Handle<engine::GameObject> inGameRightPanel_Hoverboard;

    void awake() override { instance = this; }
    void start() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void showGUI(GUIState state);
    // Shows or hides a panel with all its descendants; nothing for a missing panel.
    void activateObject(engine::GameObject* obj, bool activate);
    // Opens the free power-up offer, which pauses the run behind it.
    void ShowFreePowerUpPopUp(bool activate);
    // The run-start offer of the boosters in stock.
    void ShowStartupPowerUp();
    // Index of the friend to beat, or -1 (no friend list yet).
    int GetNextFriend() const { return -1; }

    void setInGameScore(int score);
    void setInGameCoinCount(int coins);
    void setInGameCurrencyCount(int currency);

private:
    engine::Routine LoadUI();
    engine::Routine PlayInitialCameraSequence();
    engine::Routine StartGame();
    engine::Routine ShowInGameRightpanel();
    void hideStartupOffers();
};
