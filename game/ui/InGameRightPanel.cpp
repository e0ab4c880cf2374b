#include "ui/InGameRightPanel.h"

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "runner/PowerUps/PowerUpManager.h"

void InGameRightPanel::DisableAll() {
    for (engine::Handle<engine::GameObject>* button :
         {&shieldbtn, &magnetbtn, &speedboostbtn, &doublecoinbtn})
        if (engine::GameObject* object = button->get()) object->setActive(false);
    const PowerUpManager* powerUps = PowerUpManager::instance.get();
    const bool riding = powerUps && powerUps->activeSpecialPowerUp == SpecialPowerUpTypes::HoverBoard;
    if (!riding)
        if (engine::GameObject* board = hoverBoardButton.get()) board->setActive(false);
}

void InGameRightPanel::start() {
    instance = this;
    if (engine::GameObject* board = hoverBoardButton.get())
        if (auto* button = board->getComponent<engine::ui::Button>())
            button->setHandler("ActivateHoverBoard", [this] { ActivateHoverBoard(); });
}

void InGameRightPanel::ActivateHoverBoard() {
    PowerUpManager* powerUps = PowerUpManager::instance.get();
    if (!powerUps || powerUps->activeSpecialPowerUp != SpecialPowerUpTypes::None) return;
    if (DataManager* data = DataManager::instance.get()) data->UpdateHoverBoardCount(-1);
    DisableAll();
    if (engine::GameObject* board = hoverBoardButton.get()) board->setActive(true);
    powerUps->ActivateSpecialPowerUp(SpecialPowerUpTypes::HoverBoard);
}
