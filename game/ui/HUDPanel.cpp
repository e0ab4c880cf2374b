/*
 * Copies the coin, revive and mystery-box counts from DataManager into the bar's labels when the
 * component is enabled and whenever Updatelabels is called; it keeps no balance of its own, so a
 * change made elsewhere shows only after the next call.
 */
#include "ui/HUDPanel.h"

#include <string>

#include "core/Data/DataManager.h"
#include "engine/ui/Label.h"
#include "ui/GUIClickEventReceiver.h"

void HUDPanel::onEnable() {
    Updatelabels();
    if (GUIClickEventReceiver* button = TimerMysteryBox.get())
        button->clickType = ClickType::OnClickTimerMysteryBox;
}

void HUDPanel::Updatelabels() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    if (engine::ui::Label* label = _coinlabel.get()) label->setText(std::to_string(data->GetTotalCoins()));
    if (engine::ui::Label* label = premiumcurrencylabel.get())
        label->setText(std::to_string(data->GetReviveCount()));
    if (engine::ui::Label* label = safeBoxInventorylabel.get())
        label->setText(std::to_string(data->GetNumOfMysteryBoxCollected()));
}
