/*
 * Shows the next level, its multiplier and the coin bonus, then on continue leads to either a
 * badge screen or the level-up screen.
 */
#include "progression/LevelUpPopup.h"

#include <string>

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "progression/LevelUpManager.h"
#include "progression/MissionCompletePanel.h"
#include "ui/GUIManager.h"

void LevelUpPopup::onEnable() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    const int p = data->GetProgressionLevel();
    if (engine::ui::Label* level = CurrentLevel.get()) level->setText(std::to_string(p + 2));
    if (engine::ui::Label* multiplier = ScoreMultiplier.get())
        multiplier->setText("X" + std::to_string(MissionCompletePanel::Multiplier(p)));
    const LevelUpManager* levels = LevelUpManager::instance.get();
    // The bonus is read at the same unraised progression level as the labels above, since the
    // table is indexed by the level being left.
    if (engine::ui::Label* reward = RewardAmount.get())
        reward->setText(std::to_string(levels ? levels->GetBonusCoinsForCurrentLevel() : 0));
}

void LevelUpPopup::OnClickContinue() {
    GUIManager* gui = GUIManager::instance.get();
    DataManager* data = DataManager::instance.get();
    if (!gui || !data) {
        engine::Log::error("LevelUpPopup: no screens or save data to continue to");
        return;
    }
    gui->ShowLevelUpPopup(false);
    // When a badge is shown, the pause menu is left untouched and the level-up screen is not
    // opened from here.
    if (ShowNextBadge(*gui, *data)) return;
    gui->TogglePauseMenu(false);
    gui->showGUI(GUIState::LevelUp);
}

bool LevelUpPopup::ShowNextBadge(GUIManager& gui, DataManager& data) {
    // Thresholds compare with the level counted from 1, so stored level 24 gives 25 and reaches
    // the first badge.
    const int L = data.GetProgressionLevel() + 1;
    const struct {
        int level;
        bool (DataManager::*held)() const;
        void (DataManager::*give)(bool);
    } badges[] = {{25, &DataManager::GetBronzebadge, &DataManager::SetBronzeBadge},
                  {50, &DataManager::GetSilverbadge, &DataManager::SetSilverBadge},
                  {75, &DataManager::GetGoldbadge, &DataManager::SetGoldBadge},
                  {100, &DataManager::GetPlatinumBadge, &DataManager::SetPlatinumBadge}};
    // Ascending order makes the lowest missing badge win: at 60 with none held, this call gives
    // the 25 badge and the next call the 50 one.
    for (const auto& badge : badges)
        if (L >= badge.level && !(data.*badge.held)()) {
            gui.showGUI(GUIState::BadgeUnlock);
            (data.*badge.give)(true);
            return true;
        }
    return false;
}
