/*
 * Rebuilds the profile panel from the save data each time it is enabled. The statistics file is
 * read first, then the level and stars are drawn, then fillValues() stores the numbers as text
 * beside the descriptions and fillRows() copies both into the labels. Rows are matched by index
 * alone, so the order of the values, the descriptions and the scene's labels must agree. Without
 * save data the panel is left as it was.
 */
#include "progression/ProfileManager.h"

#include <array>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "progression/LevelUpManager.h"
#include "progression/StatsXMLReader.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

namespace {

constexpr int StarsPerRow = 5;
constexpr size_t RowCount = 11;

engine::GameObject* child(engine::GameObject& parent, size_t index) {
    const auto& children = parent.transform().children();
    // An index past the last child gives null, so callers can walk a fixed number of stars even if
    // the scene holds fewer.
    return index < children.size() ? &children[index]->gameObject() : nullptr;
}

void fill(engine::GameObject& star) {
    star.setActive(true);
    auto* sprite = star.getComponent<engine::ui::Sprite>();
    // A star without a sprite is shown but can be neither filled nor made to pulse.
    if (!sprite) return;
    sprite->setSpriteName("star");
    if (auto* pulse = star.getComponent<engine::ui::TweenScale>()) {
        pulse->setEnabled(true);
        // Restarted from the beginning so that stars filled in the same pass pulse together.
        pulse->resetToBeginning();
    }
}

// Row's stars from `shown` on are hidden, those below `full` filled, the rest shown empty.
void drawRow(engine::GameObject& row, int shown, int full) {
    row.setActive(true);
    for (int k = 0; k < StarsPerRow; ++k) {
        engine::GameObject* star = child(row, static_cast<size_t>(k));
        if (!star) continue;
        // Hiding is tested before filling, so surplus earned stars never reveal hidden ones: shown
        // 3 and full 5 gives three filled and two hidden. A negative full fills none.
        if (k >= shown)
            star->setActive(false);
        else if (k < full)
            fill(*star);
        else
            star->setActive(true);
    }
    // Laid out last, once it is settled which stars are active.
    if (auto* grid = row.getComponent<engine::ui::Grid>()) grid->reposition();
}

void keepPlace(engine::ui::Label* label, float x) {
    if (!label) return;
    engine::Transform& t = label->transform();
    const engine::Vector3 p = t.localPosition();
    // Only x is pinned; the row's own height and depth are kept.
    t.setLocalPosition({x, p.y, p.z});
}

} // namespace

void ProfileManager::activateObject(engine::GameObject* obj, bool flag) {
    InfiniteRunnerStarterPackUtility::ActiveRecursively(obj ? &obj->transform() : nullptr, flag);
}

void ProfileManager::onEnable() {
    // Must come before fillRows(), which takes its descriptions from what this reads.
    StatsXMLReader::ReadStatsXML();
    DataManager* data = DataManager::instance.get();
    if (!data) {
        engine::Log::error("ProfileManager: no save data; the profile keeps its texts");
        return;
    }
    if (engine::ui::Label* level = currentLevel.get())
        level->setText(std::to_string(data->GetProgressionLevel() + 1));
    const LevelUpManager* levels = LevelUpManager::instance.get();
    // Without a level manager the requirement is 0, which hides the stars of both rows.
    updateStarsGrid(currentStarGrid.get(), levels ? levels->GetNumberOfStarsRequiredforCurrenLevel() : 0,
                    data->GetStarCount());
    fillValues();
    fillRows();
    if (GUIClickEventReceiver* back = BackButton.get()) back->clickType = ClickType::BackFromProfile;
    if (engine::ui::Grid* badges = BadgeGrid.get()) badges->gameObject().setActive(false);
    if (engine::ui::ScrollView* scroll = scrollView.get()) scroll->resetPosition();
}

void ProfileManager::fillValues() {
    // Dereferenced unchecked: onEnable() has already returned if there is no save data.
    const DataManager& data = *DataManager::instance;
    const GUIManager* gui = GUIManager::instance.get();
    const int lap = gui ? gui->distanceforlap : 0;
    // The position in this list is the row number, so a new statistic has to go in at the same
    // place as its description. The third and fifth entries are fixed at 0, and whole division
    // turns 150 into 2 in the entry divided by 60.
    const std::array<int, RowCount> values = {
        data.getHighScore(),
        data.TotalMissionCoins,
        0,
        data.GetTotalEarnedCoins(),
        0,
        data.GetTotalTimePlayerSurvived() / 60,
        data.getPlayCount(),
        data.GetTotalDistanceCovered(),
        data.GetTotalMissionsCompleted(),
        data.GetTotalSpentCoins(),
        lap != 0 ? data.GetRunOnlyDistance() / lap : 0,
    };
    // Stops at the shorter list, so a description beyond these values keeps the value it had.
    for (size_t i = 0; i < values.size() && i < statsData.size(); ++i)
        statsData[i].SetValue(std::to_string(values[i]));
}

void ProfileManager::fillRows() {
    // The sizes are unsigned; this test keeps the subtraction below from wrapping round.
    if (statistics.size() > statsData.size())
        engine::Log::warning("ProfileManager: " + std::to_string(statistics.size() - statsData.size()) +
                             " rows have no label; they keep their text");
    for (size_t i = 0; i < statistics.size() && i < statsData.size(); ++i) {
        engine::ui::Label* description = statistics[i].statDescription.get();
        engine::ui::Label* value = statistics[i].value.get();
        if (!description || !value) {
            engine::Log::warning("ProfileManager: row " + std::to_string(i) + " lacks a label");
            // Only the incomplete row is skipped; later rows keep their own index and are still
            // filled.
            continue;
        }
        const std::string& text = statsData[i].GetDescription();
        description->setText(Fix3dTextCS::Arabic(text, description), text);
        value->setText(statsData[i].GetValue());
        keepPlace(description, -50);
        keepPlace(value, 270);
    }
}

void ProfileManager::updateStarsGrid(engine::ui::Grid* grid, int required, int earned) {
    if (!grid) {
        engine::Log::error("ProfileManager: the star grid is not set");
        return;
    }
    engine::GameObject* rows[2] = {child(grid->gameObject(), 0), child(grid->gameObject(), 1)};
    if (!rows[0] || !rows[1]) {
        engine::Log::error("ProfileManager: the star grid has fewer than two rows");
        return;
    }
    // Stars filled on an earlier showing still carry the "star" sprite, and drawRow() never sets
    // the empty one, so all are emptied first.
    for (engine::GameObject* row : rows)
        for (size_t k = 0; k < StarsPerRow; ++k)
            if (engine::GameObject* star = child(*row, k))
                if (auto* sprite = star->getComponent<engine::ui::Sprite>())
                    sprite->setSpriteName("star_empty");
    // Up to five stars fit in one row; from six on, both are used.
    const bool twoRows = required >= 6;
    if (!twoRows) {
        rows[1]->setActive(false);
        drawRow(*rows[0], required, earned);
    } else {
        // The first row takes the odd star: 7 required splits into 4 and 3. With 5 earned, the
        // first row is full and the second gets 5 - 4 = 1; with 2 earned, the second gets -2,
        // which fills none.
        const int first = required / 2 + (required % 2);
        drawRow(*rows[0], first, earned);
        drawRow(*rows[1], required - first, earned - first);
    }
    grid->reposition();
    // After the whole grid's layout, which would otherwise stack the two rows its own way.
    if (twoRows) {
        rows[0]->transform().setLocalPosition({0, 120, 0});
        rows[1]->transform().setLocalPosition({0, -20, 0});
    }
}
