/*
 * Works between two copies of an upgrade's level: the one in the save data, looked up by id, and
 * the one cached in the record. The argument-free getCost and getDuration read the cache alone,
 * and incrementUpgradeLevel changes only the save data, so a refresh has to come between a
 * purchase and asking for the next price.
 */
#include "store/UpgradeDataItem.h"

#include <cctype>

#include "core/Data/DataManager.h"
#include "engine/Log.h"

namespace {

bool isLevel(int level) {
    return level >= 0 && level < UpgradeDataItem::UPGRADE_LEVELS;
}

} // namespace

int UpgradeDataItem::savedLevel() const {
    if (const DataManager* data = DataManager::instance.get()) return data->GetUpgradeLevel(id);
    engine::Log::warning("UpgradeDataItem: no save data; upgrade " + id + " reads level 0");
    return 0;
}

int UpgradeDataItem::getUpgradelevel() {
    currentUpgradeLevel = savedLevel();
    return currentUpgradeLevel;
}

void UpgradeDataItem::SetCurrentUpgradeLevel() {
    currentUpgradeLevel = savedLevel();
}

void UpgradeDataItem::incrementUpgradeLevel() {
    DataManager* data = DataManager::instance.get();
    if (!data) {
        engine::Log::error("UpgradeDataItem: no save data; upgrade " + id + " not raised");
        return;
    }
    const int level = data->GetUpgradeLevel(id);
    const int top = UPGRADE_LEVELS - 1;
    if (level >= top) return;
    // A negative saved level counts as 0, so -3 becomes 1 and not -2.
    data->SetUpgradeLevel(id, level < 0 ? 1 : level + 1);
}

std::string UpgradeDataItem::getCost() const {
    const int level = usableLevel();
    if (level >= UPGRADE_LEVELS - 1) return "-1";
    // With level 2 cached this is cost[3], the price of reaching level 3.
    return getCost(level + 1);
}

int UpgradeDataItem::getDuration() const {
    const int level = usableLevel();
    return level < UPGRADE_LEVELS ? GetDuration(level) : 0;
}

int UpgradeDataItem::GetDuration(int level) const {
    return isLevel(level) && static_cast<size_t>(level) < duration.size()
               ? duration[static_cast<size_t>(level)]
               : 0;
}

std::string UpgradeDataItem::getCost(int level) const {
    return isLevel(level) && static_cast<size_t>(level) < cost.size() ? cost[static_cast<size_t>(level)]
                                                                      : std::string();
}

void UpgradeDataItem::setProductName(const std::string& text) {
    name = text;
    // The cast keeps bytes above 127 from reaching toupper as negative values, for which its
    // behaviour is undefined.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void UpgradeDataItem::setCost(int level, const std::string& text) {
    // A level outside 0 to 5 is ignored without a log.
    if (isLevel(level)) cost[static_cast<size_t>(level)] = text;
}

void UpgradeDataItem::setDuration(int level, int seconds) {
    if (isLevel(level)) duration[static_cast<size_t>(level)] = seconds;
}
