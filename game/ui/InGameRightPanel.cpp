#include "ui/InGameRightPanel.h"

#include "engine/GameObject.h"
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
