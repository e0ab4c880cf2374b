/*
 * Turns offer text into a checked list and writes a record out as JSON. Read is lenient about
 * kinds and strict about numbers: an entry of a kind not on offer is dropped alone, while a bad
 * quantity or weight in an offered entry, or too long a list, refuses the whole text.
 */
#include "progression/FreeCoinsMenuData.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"

using Kind = PowerUpDataManager::eRewardType;

bool FreeCoinsMenuData::Offered(Kind kind) {
    return kind == Kind::COINS || kind == Kind::PREMIUM_CURRENCY || kind == Kind::CAP;
}

std::optional<FreeCoinsMenuData> FreeCoinsMenuData::Read(std::string_view text, std::string& why) {
    std::optional<FreeCoinsMenuData> read = VXJsonHelper::DeserializeExactNames<FreeCoinsMenuData>(text, why);
    if (!read) return std::nullopt;
    // Counted before the filtering, so entries that would be dropped count too: 65 are refused
    // even if few of them are on offer.
    if (read->FreeCoinsMenuDataList.size() > MaxEntries) {
        why = std::to_string(read->FreeCoinsMenuDataList.size()) + " offers, more than " +
              std::to_string(MaxEntries);
        return std::nullopt;
    }
    std::vector<FreeCoinsMenuReward> kept;
    for (size_t i = 0; i < read->FreeCoinsMenuDataList.size(); ++i) {
        const FreeCoinsMenuReward& entry = read->FreeCoinsMenuDataList[i];
        const std::string at = "FreeCoinsMenuDataList[" + std::to_string(i) + "]";
        // The kind comes before the numbers, so an entry not on offer cannot fail the file through
        // its quantity or weight.
        if (!Offered(entry.Reward)) {
            engine::Log::warning("FreeCoinsMenuData: " + at + " offers kind " +
                                 std::to_string(static_cast<int>(entry.Reward)) +
                                 ", which the menu neither shows nor grants; it is dropped");
            continue;
        }
        if (entry.Quantity <= 0 || entry.Quantity > MaxQuantity) {
            why = at + ".Quantity is outside 1.." + std::to_string(MaxQuantity);
            return std::nullopt;
        }
        if (entry.weightage < 0) {
            why = at + ".weightage is below 0";
            return std::nullopt;
        }
        kept.push_back(entry);
    }
    read->FreeCoinsMenuDataList = std::move(kept);
    why.clear();
    return read;
}

bool FreeCoinsMenuData::SaveJson() const {
    const std::optional<std::string> json = VXJsonHelper::Serialize(*this);
    const std::filesystem::path path = std::filesystem::path(engine::Application::dataPath()) / ProjectPath;
    std::error_code ec;
    // This overload reports a file system error in ec instead of throwing; the write below decides
    // the result.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (json && engine::writeFileAtomically(path.string(), *json + "\n")) return true;
    engine::Log::error("FreeCoinsMenuData: cannot write " + path.string());
    return false;
}
