#pragma once
// The loader of the authored tables the main scene hands to the save data: the static power-up and
// character tables and the data asset of milestones, add-on stages and box odds, both JSON files in
// data/SaveData/. Each document is checked whole when it is read, so a mistake is reported where the
// file is read, with the path of the value at fault; a document that fails the check is not used
// at all and the game goes on with empty tables (logged). The prices and durations of the upgradable
// power-ups are not in the static tables' document: they come from the store's upgrade table, the one
// source the run's timers and the store read too.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Data/DataHandler.h"
#include "core/Data/StaticData.h"
#include "store/UpgradeDataItem.h"

namespace DataTables {

constexpr const char* STATIC_DATA = "SaveData/StaticData";
constexpr const char* DATA_HANDLER = "SaveData/DataHandler";

// The templates the static tables may name: the character catalogue's characters and pursuer, and
// the world's pick-ups (power-ups, collectibles, festival items).
struct TemplateNames {
    std::set<std::string, std::less<>> characters, pursuers, pickups;
};
// The names in the current runtime's catalogues.
TemplateNames CurrentTemplateNames();

// Nothing, with the reason in `error`, when the text is not a valid document or names a template
// that is not in `templates`. A power-up without a pick-up names none ("").
std::optional<StaticDataTables> ReadStaticData(std::string_view text,
                                               const std::vector<UpgradeDataItem>& upgrades,
                                               const TemplateNames& templates, std::string& error);
// The upgrade table's records in row order.
std::optional<std::vector<UpgradeDataItem>> ReadUpgradeTable(std::string_view text, std::string& error);
std::optional<DataHandler> ReadDataHandler(std::string_view text, std::string& error);

// The shipped documents; empty tables (logged) when one is missing or invalid.
StaticDataTables LoadStaticData();
std::shared_ptr<DataHandler> LoadDataHandler();

} // namespace DataTables
