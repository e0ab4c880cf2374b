/*
 * Reads the catalogue of special items from text, refuses one that breaks a rule, and keeps each
 * model's level and lock state in Prefs. ReadDataFromPlugin hands a text to UseCatalogue, which
 * parses it, runs Check and moves the result into data as a whole, so a refused text changes
 * nothing. LoadAllCurrentLevels and LoadAllStatus must run after data is replaced, or the models
 * keep the levels and states that came with the text. SaveData and ReadDataFromLocalFile work on
 * the copy at ProjectCopyPath instead.
 */
#include "runner/PowerUps/SpecialPowerUpData.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/PluginsManager.h"

using engine::Prefs;

namespace {

// Added to a model's name to form the key of its lock state, while the level is kept under the
// bare name: a model named Alpha uses "Alpha" and "Alpha status". The leading space is part of the
// key, so changing this text would lose saved unlocks.
constexpr const char* StatusSuffix = " status";
// None is left out because ItemsOf gives null for it and the loops over this list dereference the
// result unchecked. A kind missing here is neither checked, loaded nor saved.
constexpr SpecialPowerUpTypes Kinds[] = {SpecialPowerUpTypes::HoverBoard, SpecialPowerUpTypes::HeadStart,
                                         SpecialPowerUpTypes::MegaHeadStart};

const char* listName(SpecialPowerUpTypes kind) {
    switch (kind) {
    case SpecialPowerUpTypes::HoverBoard:
        return "hoverBoards";
    case SpecialPowerUpTypes::HeadStart:
        return "headStarts";
    default:
        return "megaHeadStarts";
    }
}

// The index counts from 0, so the third head start without durations reads "headStarts[2] has no
// durations".
std::string itemFault(SpecialPowerUpTypes kind, size_t index, const std::string& what) {
    return std::string(listName(kind)) + "[" + std::to_string(index) + "] " + what;
}

template <class Each> void forEachItem(SpecialPowerUpSaveData& data, Each each) {
    for (SpecialPowerUpTypes kind : Kinds)
        for (SpecialPowerUps& item : *data.ItemsOf(kind)) each(item);
}

} // namespace

bool SpecialPowerUpData::SafeCheck(const SpecialPowerUpSaveData* document) {
    if (!document) return false;
    for (SpecialPowerUpTypes kind : Kinds)
        if (document->ItemsOf(kind)->empty()) return false;
    // A refill time of 0 or below would leave the hover-board button empty for good.
    return document->hoverBoardRefillDuration > 0;
}

std::string SpecialPowerUpData::Check(const SpecialPowerUpSaveData* document) {
    if (!document) return "it is missing";
    for (SpecialPowerUpTypes kind : Kinds)
        if (document->ItemsOf(kind)->empty()) return std::string("it lists no ") + listName(kind);
    // A missing document and empty lists have returned above, so the refill time is the one
    // condition of SafeCheck that can still fail here, and the message can name it.
    if (!SafeCheck(document)) return "the hover-board refills in no time";
    if (document->hoverBoardPrice < 0 || document->headStartPrice < 0 || document->megaHeadStartPrice < 0)
        return "an item has a negative price";
    for (SpecialPowerUpTypes kind : Kinds) {
        const std::vector<SpecialPowerUps>& items = *document->ItemsOf(kind);
        for (size_t i = 0; i < items.size(); ++i) {
            const SpecialPowerUps& item = items[i];
            if (item.name.empty()) return itemFault(kind, i, "has no name to save its level under");
            if (item.unlockCost < 0) return itemFault(kind, i, "has a negative unlock cost");
            for (float cost : item.upgradeCost)
                if (cost < 0) return itemFault(kind, i, "has a negative upgrade cost");
            if (item.upgradeDuration.empty()) return itemFault(kind, i, "has no durations");
            for (float seconds : item.upgradeDuration)
                if (seconds < 0) return itemFault(kind, i, "has a negative duration");
            const int linked = static_cast<int>(item.linkedPowerUp);
            // The number was read from text and may match no enumerator. None is the highest value
            // accepted, so a model without a link passes, and a power-up numbered above None would
            // be refused.
            if (linked < 0 || linked > static_cast<int>(PowerUpTypes::None))
                return itemFault(kind, i, "links an unknown power-up " + std::to_string(linked));
        }
    }
    return {};
}

// The text in which goes right before the file name in the log line, so it is either empty or ends
// in a space. On false, data is as it was before the call.
bool SpecialPowerUpData::UseCatalogue(const std::optional<std::string>& text, const char* which) {
    std::string fault;
    if (!text) {
        fault = "it is missing";
    } else if (auto read = VXJsonHelper::DeserializeExactNames<SpecialPowerUpSaveData>(*text)) {
        fault = Check(&*read);
        if (fault.empty()) {
            data = std::move(*read);
            return true;
        }
    } else {
        fault = "it does not read";
    }
    engine::Log::error(std::string("SpecialPowerUpData: ") + which + FileName + " is not used (" + fault +
                       ")");
    return false;
}

// The && asks for the copy in the build after the first text was refused, not when there was no
// text. The last error is logged when both were refused.
void SpecialPowerUpData::ReadDataFromPlugin() {
    const std::optional<std::string> text = PluginsManager::GetFileData(FileName);
    if (!text) {
        engine::Log::warning(std::string("SpecialPowerUpData: no ") + FileName +
                             "; the authored catalogue stays");
    } else if (!UseCatalogue(text, "") &&
               !UseCatalogue(
                   VXPlugins::GameBalancing::GameBalancingPlugin::GetDefaultFileData(FileName, false),
                   "the copy in the build of ")) {
        engine::Log::error("SpecialPowerUpData: the authored catalogue stays");
    }
}

// The level is taken as saved, without holding it to the catalogue; a model never saved starts at
// 0.
void SpecialPowerUpData::LoadAllCurrentLevels() {
    forEachItem(data, [](SpecialPowerUps& item) { item.currentLevel = Prefs::getInt(item.name, 0); });
}

void SpecialPowerUpData::LoadAllStatus() {
    for (SpecialPowerUpTypes kind : Kinds) {
        std::vector<SpecialPowerUps>& items = *data.ItemsOf(kind);
        for (size_t i = 0; i < items.size(); ++i) {
            // Only a saved 1 unlocks; anything else a damaged save holds stays locked.
            const bool unlocked = i == 0 || Prefs::getInt(items[i].name + StatusSuffix, 0) == 1;
            items[i].status =
                unlocked ? SpecialPowerUpSelectionStates::unLocked : SpecialPowerUpSelectionStates::locked;
        }
    }
}

void SpecialPowerUpData::SaveLevel(const SpecialPowerUps& item) const {
    Prefs::setInt(item.name, item.currentLevel);
}

// Writes 1 for unLocked and 0 for locked, and LoadAllStatus tests for that 1, so the enumerators'
// numbers are part of the save format.
void SpecialPowerUpData::SaveStatus(const SpecialPowerUps& item) const {
    Prefs::setInt(item.name + StatusSuffix, static_cast<int>(item.status));
}

void SpecialPowerUpData::SaveAllCurrentLevels() const {
    for (SpecialPowerUpTypes kind : Kinds)
        for (const SpecialPowerUps& item : *data.ItemsOf(kind)) SaveLevel(item);
}

void SpecialPowerUpData::SaveAllStatus() const {
    for (SpecialPowerUpTypes kind : Kinds)
        for (const SpecialPowerUps& item : *data.ItemsOf(kind)) SaveStatus(item);
}

// AssetPath may end in a slash or not: normalising turns the double slash that the join can make
// into one.
std::string SpecialPowerUpData::ProjectCopyPath() const {
    return std::filesystem::path(AssetPath + "/" + FileName).lexically_normal().string();
}

bool SpecialPowerUpData::SaveData() const {
    const auto json = VXJsonHelper::Serialize(data);
    const std::filesystem::path path = ProjectCopyPath();
    std::error_code ec;
    // A failure to make the folders is left in ec and not reported here; the write that follows
    // then fails and is logged.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (json && engine::writeFileAtomically(path.string(), *json)) return true;
    engine::Log::error("SpecialPowerUpData: cannot write " + path.string());
    return false;
}

// Replaces the models' currentLevel and status too, with what the file holds, so the player's own
// must be loaded again afterwards.
bool SpecialPowerUpData::ReadDataFromLocalFile() {
    const std::string path = ProjectCopyPath();
    const std::optional<std::string> text = engine::readFile(path);
    if (auto read = VXJsonHelper::DeserializeExactNames<SpecialPowerUpSaveData>(text)) {
        data = std::move(*read);
        return true;
    }
    engine::Log::error("SpecialPowerUpData: " + path + " does not read; the catalogue stays");
    return false;
}
