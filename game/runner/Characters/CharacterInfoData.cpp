/*
 * Tests a roster before it is used and writes an authored one to disk. Check returns the text of
 * the first fault, and its order test is what lets CharacterManager use a list index as a type
 * value. SaveJson does not run Check.
 */
#include "runner/Characters/CharacterInfoData.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

std::string entryFault(size_t index, const std::string& what) {
    return "entry " + std::to_string(index) + " " + what;
}

// A number read from a file can be 1, which lies in the range but is no method, so the values are
// listed one by one.
bool isUnlockingMethod(UnlockingMethod method) {
    return method == UnlockingMethod::NONE || method == UnlockingMethod::GrindCurrency ||
           method == UnlockingMethod::PremiumCurrency;
}

} // namespace

std::string CharacterInfoData::Check(const CharacterInfoData& info) {
    if (info.CharTokenValueInGold < 0) return "a token is worth less than nothing";
    const auto& list = info.CharacterInfoList;
    if (list.empty()) return "it lists no character";
    if (list.size() > static_cast<size_t>(CharacterType::MAX))
        return "it lists " + std::to_string(list.size()) + " characters, more than there are";
    for (size_t i = 0; i < list.size(); ++i) {
        const Character& c = list[i];
        // Refuses gaps, duplicates and wrong order alike: type 3 at index 2 fails. A negative type
        // becomes a huge unsigned number and fails too.
        if (static_cast<size_t>(c.type) != i)
            return entryFault(i, "is of type " + std::to_string(static_cast<int>(c.type)) +
                                     ": entries go in type order, one per type");
        if (c.ReqCharToken < 0) return entryFault(i, "needs a negative number of tokens");
        if (c.UnlockAmount < 0) return entryFault(i, "has a negative price");
        if (!isUnlockingMethod(c.unlockBy))
            return entryFault(i,
                              "is paid by an unknown method " + std::to_string(static_cast<int>(c.unlockBy)));
        // The upper limit keeps the sum of weights in GetNextCharacterToken within an int for more
        // than two thousand entries.
        if (c.Weightage < 0 || c.Weightage > MaxWeightage)
            return entryFault(i, "has a token weight outside 0.." + std::to_string(MaxWeightage));
        const int linked = static_cast<int>(c.LinkedPowerup);
        if (linked < 0 || linked > static_cast<int>(PowerUpTypes::None))
            return entryFault(i, "links an unknown power-up " + std::to_string(linked));
        if (c.PowerupFrequency < 0 || c.PowerupFrequency > MaxPowerupFrequency)
            return entryFault(i, "asks for a power-up frequency outside 0.." +
                                     std::to_string(MaxPowerupFrequency));
    }
    return {};
}

bool CharacterInfoData::SaveJson() const {
    const auto json = VXJsonHelper::Serialize(*this);
    if (!json) return false;
    // AssetPath may end in a slash already; normalising removes the doubled one.
    const std::filesystem::path path = std::filesystem::path(AssetPath + "/" + FileName).lexically_normal();
    std::error_code ec;
    // With an error code this call does not throw for a folder it cannot make; the write below
    // then fails and is logged.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (engine::writeFileAtomically(path.string(), *json)) return true;
    engine::Log::error("CharacterInfoData: cannot write " + path.string());
    return false;
}
