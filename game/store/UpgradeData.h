#pragma once
// The upgrade table of the main scene and its five display rows: one record per upgradable
// power-up, in the order magnet, doubler, shield, speed boost, jet pack, read from the upgrades
// document when it wakes and again each time the store or the upgrade screen opens. Each row shows
// the level boxes (ticks and the "N s" labels), the next price, and the buy button or, once fully
// upgraded, the check mark.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "store/UpgradeDataItem.h"
#include "store/UpgradeLevelUI.h"

class UpgradeData : public engine::Component {
public:
    // One display row per record.
    static constexpr int ROWS = 5;
    // Level boxes of a row: box k is ticked once level k + 1 is reached.
    static constexpr int BOXES = UpgradeDataItem::UPGRADE_LEVELS - 1;

    // One row of the screen, set in the scene.
    struct UpgradeItemDisplay {
        engine::Handle<engine::ui::Label> Title;
        engine::Handle<engine::ui::Label> Description;
        engine::Handle<engine::ui::Label> Price;
        // Child k carries the toggle of level box k.
        engine::Handle<engine::ui::Grid> Grid;
        engine::Handle<engine::ui::Button> buyButton;
        engine::Handle<engine::GameObject> checkMark;
        engine::Handle<UpgradeLevelUI> upgradeLevelUI;
    };

    static inline engine::Handle<UpgradeData> instance;

    // Set in the scene: a reached level's tick, the next level's tick, a duration label.
    engine::Color completedTint = engine::Color::green();
    engine::Color nextTint = engine::Color::yellow();
    engine::Color labelTint = engine::Color::white();
    // Set in the scene; not written here.
    engine::Handle<engine::ui::Label> currentCoins;
    std::vector<UpgradeItemDisplay> upgradeItemDisplay;

    std::vector<UpgradeDataItem> upgradeDataItem;

    void awake() override;
    void onDestroy() override;

    // One frame later, draws every row from the saved levels.
    void ShowUpgradeData();
    // Redraws one row after a purchase; at the top level also the popup and the row's achievement.
    void UpdateUgradeStatus(int row);

    // The record's index of an upgradable power-up; -1 for the others.
    static int UpgradeRowOf(PowerUpTypes type);
    // The achievement a row completes at the top level; empty for the jet pack.
    static std::string AchievementOfRow(int row);
    // Its slot among the games service's ids; -1 for none.
    static int PlayGamesSlotOfRow(int row);

private:
    engine::Routine ShowUpgradeDataRoutine();
    engine::Routine ShowFullyUpgraded(int row);
    // The boxes of one row; the saved level refreshes the record's cache. The level drawn.
    int drawBoxes(int row);
    void showFullyUpgraded(int row, bool full);
};
