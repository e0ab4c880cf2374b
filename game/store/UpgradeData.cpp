/*
 * Keeps the table of upgrade records and draws it onto the scene's rows. Waking publishes the
 * instance, sizes the table and has UpgradeXMLReader fill it; ShowUpgradeData later draws the
 * whole table and UpdateUgradeStatus a single row. Both go through drawBoxes, which reads the
 * saved level into the record before returning it, so it has to run before the record is asked for
 * its next price. Records and display rows are counted separately, and a record without a display
 * row is still refreshed.
 */
#include "store/UpgradeData.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Toggle.h"
#include "online/GPGSAchievement.h"
#include "online/GPGSManager.h"
#include "progression/AchievementManager.h"
#include "store/UpgradeXMLReader.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

namespace {

// Levels run from 0 to 5, so this is 5, equal to the number of boxes.
constexpr int TopLevel = UpgradeDataItem::UPGRADE_LEVELS - 1;

void activeRecursively(engine::GameObject* object, bool active) {
    if (object) InfiniteRunnerStarterPackUtility::ActiveRecursively(&object->transform(), active);
}

template <class T> T* at(const std::vector<engine::Handle<T>>& list, int k) {
    return k >= 0 && static_cast<size_t>(k) < list.size() ? list[static_cast<size_t>(k)].get() : nullptr;
}

} // namespace

void UpgradeData::awake() {
    // Set before the reading, because UpgradeXMLReader finds the table through it.
    instance = this;
    // A scene without rows (a build without the interface) still holds the five records.
    upgradeDataItem.assign(upgradeItemDisplay.empty() ? ROWS : upgradeItemDisplay.size(), UpgradeDataItem());
    // The table must have its size by now: the reader fills existing records and refuses a
    // document with more upgrades than there are records.
    UpgradeXMLReader::ReadUpgradesXML();
}

void UpgradeData::onDestroy() {
    // Leaves the handle alone when another table has registered since.
    if (instance == this) instance.reset();
}

void UpgradeData::ShowUpgradeData() {
    startRoutine("ShowUpgradeData", ShowUpgradeDataRoutine());
}

engine::Routine UpgradeData::ShowUpgradeDataRoutine() {
    co_await engine::nextFrame();
    for (int row = 0; row < static_cast<int>(upgradeDataItem.size()); ++row) {
        const int level = drawBoxes(row);
        if (static_cast<size_t>(row) >= upgradeItemDisplay.size()) continue;
        if (engine::ui::Label* price = upgradeItemDisplay[static_cast<size_t>(row)].Price.get())
            price->setText(upgradeDataItem[static_cast<size_t>(row)].getCost());
        showFullyUpgraded(row, level >= TopLevel);
    }
}

// The buy button is only hidden here: with `full` false it stays as it was, while the check mark
// follows the flag both ways. The row must have a display; the callers check that.
void UpgradeData::showFullyUpgraded(int row, bool full) {
    const UpgradeItemDisplay& display = upgradeItemDisplay[static_cast<size_t>(row)];
    if (full) {
        engine::ui::Button* buy = display.buyButton.get();
        activeRecursively(buy ? &buy->gameObject() : nullptr, false);
    }
    activeRecursively(display.checkMark.get(), full);
}

int UpgradeData::drawBoxes(int row) {
    if (row < 0 || static_cast<size_t>(row) >= upgradeDataItem.size()) return 0;
    UpgradeDataItem& record = upgradeDataItem[static_cast<size_t>(row)];
    // Refreshes the record's cache, so it comes before the return for rows without a display.
    const int level = record.getUpgradelevel();
    if (static_cast<size_t>(row) >= upgradeItemDisplay.size()) return level;
    const UpgradeItemDisplay& display = upgradeItemDisplay[static_cast<size_t>(row)];
    engine::ui::Grid* grid = display.Grid.get();
    const UpgradeLevelUI* boxes = display.upgradeLevelUI.get();
    if (!grid || !boxes) {
        engine::Log::error("UpgradeData: row " + std::to_string(row) + " has no level boxes in the scene");
        return level;
    }
    const auto& children = grid->gameObject().transform().children();
    // At level 2, boxes 0 and 1 are ticked in the completed tint, box 2 is unticked in the next
    // tint, and boxes 3 and 4 keep the tint they had. Only labels 1 and 2 carry text. At level 0
    // only label 0 does, at level 5 only label 4.
    for (int k = 0; k < BOXES; ++k) {
        engine::ui::Toggle* toggle =
            static_cast<size_t>(k) < children.size()
                ? children[static_cast<size_t>(k)]->gameObject().getComponent<engine::ui::Toggle>()
                : nullptr;
        engine::ui::Label* label = at(boxes->levelLabels, k);
        engine::ui::Sprite* tick = at(boxes->checkmarkSprites, k);
        const bool reached = k < level;
        if (toggle) toggle->setValue(reached);
        if (reached && tick) tick->setColor(completedTint);
        if (!reached && k == level && tick) tick->setColor(nextTint);
        if (!label) continue;
        if (k == level - 1 || k == level) {
            label->setText(std::to_string(record.GetDuration(k)) + " s");
            label->setColor(labelTint);
        } else {
            label->setText("");
        }
    }
    return level;
}

void UpgradeData::UpdateUgradeStatus(int row) {
    if (row < 0 || static_cast<size_t>(row) >= upgradeDataItem.size()) return;
    const int level = drawBoxes(row);
    if (level < TopLevel) {
        if (static_cast<size_t>(row) < upgradeItemDisplay.size())
            if (engine::ui::Label* price = upgradeItemDisplay[static_cast<size_t>(row)].Price.get())
                price->setText(upgradeDataItem[static_cast<size_t>(row)].getCost());
        return;
    }
    startRoutine("ShowFullyUpgraded" + std::to_string(row), ShowFullyUpgraded(row));
    if (GUIManager* gui = GUIManager::instance.get()) {
        gui->ShowFullyUpgradePopup(true);
        engine::ui::Label* desc = gui->FullyupgradePopupDescLabel.get();
        if (Fix3dTextCS* localiser = desc ? desc->gameObject().getComponent<Fix3dTextCS>() : nullptr)
            localiser->TextFixer("Upgraded");
        else
            engine::Log::error("UpgradeData: the message popup has no localised description");
    }
    const std::string achievement = AchievementOfRow(row);
    // Also guards the array index below: the rows with an achievement are just those with a slot,
    // 0 to 3, and for others PlayGamesSlotOfRow gives -1, which as an index would lie far outside.
    // The two functions must go on covering the same rows.
    if (achievement.empty()) return;
    if (AchievementManager* achievements = AchievementManager::instance.get())
        for (const Achievement& entry : achievements->achievements)
            if (entry.id == achievement) achievements->AchievementComplete(entry.id);
    if (GPGSManager* games = GPGSManager::Instance())
        games->UnlockAchievement(
            GPGSAchievement::AchievementArray[static_cast<size_t>(PlayGamesSlotOfRow(row))]);
}

engine::Routine UpgradeData::ShowFullyUpgraded(int row) {
    co_await engine::nextFrame();
    // UpdateUgradeStatus checked `row` against the records alone, so the display is checked here.
    if (static_cast<size_t>(row) < upgradeItemDisplay.size()) showFullyUpgraded(row, true);
}

// The numbers must follow the order of the upgrades in the document, since records are filled by
// position and not by id.
int UpgradeData::UpgradeRowOf(PowerUpTypes type) {
    switch (type) {
    case PowerUpTypes::CoinMagnet:
        return 0;
    case PowerUpTypes::DoubleCoin:
        return 1;
    case PowerUpTypes::Invincibility:
        return 2;
    case PowerUpTypes::SpeedIncrease:
        return 3;
    case PowerUpTypes::JetPack:
        return 4;
    default:
        return -1;
    }
}

std::string UpgradeData::AchievementOfRow(int row) {
    switch (row) {
    case 0:
        return "Upgrade_All_Magnet";
    case 1:
        return "Upgrade_All_DoubleCoin";
    case 2:
        return "Upgrade_All_Shield";
    case 3:
        return "Upgrade_All_SpeedBoost";
    default:
        return "";
    }
}

int UpgradeData::PlayGamesSlotOfRow(int row) {
    constexpr int slots[] = {7, 10, 5, 3};
    return row >= 0 && row < 4 ? slots[row] : -1;
}
