/*
 * Switches the revive panel together with the game's isReviveActive flag, and turns off the four
 * single-use item offers shown during a run.
 */
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "ui/GUIManager.h"

void GUIManager::ToggleRevivePanel(bool show) {
    // The flag follows show even when the panel is missing.
    if (GameManager* game = GameManager::instance.get()) game->isReviveActive = show;
    if (engine::GameObject* panel = revivePanel.get()) {
        if (show)
            activateObject(panel, true);
        else
            panel->setActive(false);
    }
}

void GUIManager::DisableSingleUseItems() {
    for (engine::Handle<engine::GameObject>* offer :
         {&inGameRightPanel_MegaHeadStart, &inGameRightPanel_HeadStart, &inGameRightPanel_Hoverboard,
          &inGameRightPanel_ScoreBooster})
        if (engine::GameObject* object = offer->get()) object->setActive(false);
}
