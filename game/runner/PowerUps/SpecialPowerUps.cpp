/*
 * Turns a model's saved level into prices and durations without reading past the catalogue's
 * lists, and finds the list of models for a kind. The saved level itself is left unchanged.
 */
#include "runner/PowerUps/SpecialPowerUps.h"

#include <algorithm>

namespace {

int heldTo(int level, size_t levels) {
    return levels == 0 ? 0 : std::clamp(level, 0, static_cast<int>(levels) - 1);
}

} // namespace

int SpecialPowerUps::GetLevelInCatalogue() const {
    return heldTo(currentLevel, upgradeCost.size());
}

bool SpecialPowerUps::IsFullyUpgraded() const {
    // With five costs, level 3 gives 4 >= 5 and can still rise, while level 4 is full. An empty
    // list counts as full, which keeps GetNextUpgradeCost from indexing it.
    return static_cast<size_t>(GetLevelInCatalogue()) + 1 >= upgradeCost.size();
}

float SpecialPowerUps::GetNextUpgradeCost() const {
    if (IsFullyUpgraded()) return -1;
    return upgradeCost[static_cast<size_t>(GetLevelInCatalogue()) + 1];
}

float SpecialPowerUps::GetDuration() const {
    if (upgradeDuration.empty()) return 0;
    // Held to the durations' own count, since that list may differ in length from upgradeCost.
    return upgradeDuration[static_cast<size_t>(heldTo(currentLevel, upgradeDuration.size()))];
}

std::vector<SpecialPowerUps>* SpecialPowerUpSaveData::ItemsOf(SpecialPowerUpTypes kind) {
    switch (kind) {
    case SpecialPowerUpTypes::HoverBoard:
        return &hoverBoards;
    case SpecialPowerUpTypes::HeadStart:
        return &headStarts;
    case SpecialPowerUpTypes::MegaHeadStart:
        return &megaHeadStarts;
    default:
        return nullptr;
    }
}

const std::vector<SpecialPowerUps>* SpecialPowerUpSaveData::ItemsOf(SpecialPowerUpTypes kind) const {
    // The cast is sound because the other overload just picks a member and changes nothing.
    return const_cast<SpecialPowerUpSaveData*>(this)->ItemsOf(kind);
}
