/*
 * Shows and hides the power-up buttons of a run. enablePowerUps rebuilds the set from
 * DataManager's counts, DisableAll clears it except for the button of a hover-board in use, and
 * ForceDisableHoverBoard hides that one without asking whether a ride is on.
 */
#include "ui/InGameRightPanel.h"

#include <utility>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "runner/PowerUps/PowerUpManager.h"

void InGameRightPanel::DisableAll() {
    for (engine::Handle<engine::GameObject>* button :
         {&shieldbtn, &magnetbtn, &speedboostbtn, &doublecoinbtn})
        if (engine::GameObject* object = button->get()) object->setActive(false);
    const PowerUpManager* powerUps = PowerUpManager::instance.get();
    const bool riding = powerUps && powerUps->activeSpecialPowerUp == SpecialPowerUpTypes::HoverBoard;
    // Without a PowerUpManager riding is false, so the board's button is then hidden like the
    // others.
    if (!riding)
        if (engine::GameObject* board = hoverBoardButton.get()) board->setActive(false);
}

void InGameRightPanel::enablePowerUps() {
    // Hiding comes first, so a button whose count fell to 0 disappears, and without a DataManager
    // none of the five stays up.
    for (engine::Handle<engine::GameObject>* button :
         {&shieldbtn, &magnetbtn, &speedboostbtn, &doublecoinbtn, &hoverBoardButton})
        if (engine::GameObject* object = button->get()) object->setActive(false);
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    const std::pair<engine::Handle<engine::GameObject>*, int> stock[] = {
        {&shieldbtn, data->GetShieldCount()},
        {&magnetbtn, data->GetMagnetCount()},
        {&speedboostbtn, data->GetSpeedBoostCount()},
        {&doublecoinbtn, data->GetCoinDoublerCount()},
        {&hoverBoardButton, data->GetHoverBoardCount()},
    };
    for (const auto& [button, count] : stock)
        if (engine::GameObject* object = button->get(); object && count > 0) object->setActive(true);
}

void InGameRightPanel::ForceDisableHoverBoard() {
    if (engine::GameObject* board = hoverBoardButton.get()) board->setActive(false);
}
