// The store and wardrobe commands; their rows come with the store's screens.
#include "core/GameManager.h"
#include "core/Utils/UIManager.h"
#include "engine/GameObject.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

bool GUIClickEventReceiver::storeAndWardrobe() {
    notBuiltYet();
    return true;
}

void GUIClickEventReceiver::GotoSpecificPanel() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    const engine::GameObject* target = gui->CallBack_Object.get();
    const auto is = [target](const engine::Handle<engine::GameObject>& panel) {
        return target && target == panel.get();
    };
    if (is(gui->endGamePanel)) {
        gui->showGUI(GUIState::EndGame);
    } else if (is(gui->revivePanel)) {
        if (GameManager* game = GameManager::instance.get()) {
            game->pauseGame(true, false, false);
            // The offer's delay and countdown run on game time, which the pause stops.
            if (gui->isReviveUsed) liftPauseForOffer();
            game->sRevivePanel_Show();
        }
    } else if (is(gui->pausePanel)) {
        gui->TogglePauseMenu(true);
        gui->showGUI(GUIState::Pause);
    } else if (is(gui->missionCompletedPanel)) {
        gui->showGUI(GUIState::MissionComplete);
    } else if (is(gui->upgradesPanel)) {
        gui->showGUI(GUIState::Upgrade);
    } else if (is(gui->storePanel)) {
        // Back to the store's own first page: the store stays up.
        gui->showGUI(GUIState::Store);
        return;
    } else if (is(gui->specialPowerUpPanel)) {
        gui->showGUI(GUIState::SpecialPowerUp);
    } else {
        if (UIManager* ui = UIManager::Instance()) ui->SetActiveBlackTilt(false);
        gui->activateObject(gui->mainMenuPanel.get(), true);
    }
    gui->activateObject(gui->storePanel.get(), false);
}
