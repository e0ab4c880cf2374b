#pragma once
// The upgrade table of the main scene: one record per upgradable power-up, in the order magnet,
// doubler, shield, speed boost, jet pack, read from the upgrades document when it wakes and again
// each time the store or the upgrade screen opens. The store's upgrade rows (level boxes, prices,
// buy buttons) are drawn by the screens from these records; this holds the data side only.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "store/UpgradeDataItem.h"

class UpgradeData : public engine::Component {
public:
    // One display row per record.
    static constexpr int ROWS = 5;

    static inline engine::Handle<UpgradeData> instance;

    std::vector<UpgradeDataItem> upgradeDataItem;

    void awake() override;
    void onDestroy() override;

    // One frame later, every record's cached level is refreshed from the save data, which is what
    // the rows are then drawn from.
    void ShowUpgradeData();

    // The record's index of an upgradable power-up; -1 for the others.
    static int UpgradeRowOf(PowerUpTypes type);

private:
    engine::Routine ShowUpgradeDataRoutine();
};
