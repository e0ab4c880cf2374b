/*
 * Fills in the level-up screen and gives each panel's button its click type whenever the panel is
 * enabled, skipping handles that are not set.
 */
#include "progression/LevelUpPanel.h"

#include <string>

#include "core/Data/DataManager.h"
#include "engine/ui/Label.h"
#include "progression/MissionCompletePanel.h"
#include "ui/GUIClickEventReceiver.h"

void LevelUpPanel::onEnable() {
    if (DataManager* data = DataManager::instance.get()) {
        const int p = data->GetProgressionLevel();
        // The stored level counts from 0 and the label shows the level being reached: stored 0 is
        // level 1, so 2 is shown.
        if (engine::ui::Label* level = _Level.get()) level->setText(std::to_string(p + 2));
        if (engine::ui::Label* multiplier = _ScoreMultiplier.get())
            multiplier->setText("X" + std::to_string(MissionCompletePanel::Multiplier(p)));
    }
    if (GUIClickEventReceiver* collect = Collectbtn.get()) collect->clickType = ClickType::LevelUpCollect;
}

void NextLevelPanel::onEnable() {
    if (GUIClickEventReceiver* next = NextLevel.get()) next->clickType = ClickType::LevelNextNext;
}

void MissionPanel::onEnable() {
    if (GUIClickEventReceiver* back = backButton.get()) back->clickType = ClickType::BackFromMissions;
}
