/*
 * Treats a slot configuration as all or nothing: ReadFile gathers two candidate texts, Read parses
 * each, and Check must accept the whole result before it is returned. Every refusal leaves a
 * reason in why, which ReadFile logs before moving on to the next candidate.
 */
#include "progression/SpinWheelData.h"

#include "engine/Log.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/PluginsManager.h"

using Kind = PowerUpDataManager::eRewardType;

// The third number is the slot's weight; the ten weights add up to 100, so each reads as a
// percentage. A changed weight shifts the chances of all the others.
SpinWheelData SpinWheelData::BuiltIn() {
    SpinWheelData wheel;
    wheel.Data = {
        {Kind::COINS, 500, 20},         {Kind::SHIELD, 1, 10},          {Kind::COINS, 1000, 8},
        {Kind::HEADSTART, 1, 10},       {Kind::PREMIUM_CURRENCY, 1, 8}, {Kind::COIN_MAGNET, 1, 10},
        {Kind::COINS, 250, 20},         {Kind::SCORE_BOOSTER, 1, 8},    {Kind::MEGAHEADSTART, 1, 4},
        {Kind::PREMIUM_CURRENCY, 3, 2},
    };
    return wheel;
}

std::string SpinWheelData::Check(const SpinWheelData& wheel, bool capAllowed) {
    // The count comes first, since a wheel with fewer or more slots would not match the disc's ten
    // positions.
    if (wheel.Data.size() != SlotCount)
        return std::to_string(wheel.Data.size()) + " slots instead of " + std::to_string(SlotCount);
    for (size_t i = 0; i < wheel.Data.size(); ++i) {
        const SlotData& slot = wheel.Data[i];
        const std::string where = "slot " + std::to_string(i) + ": ";
        const int kind = static_cast<int>(slot.RewardType);
        // The kind comes from file data and may be any integer, so it is compared as a number
        // against the range from COINS to CAP.
        if (kind < static_cast<int>(Kind::COINS) || kind > static_cast<int>(Kind::CAP))
            return where + "reward kind " + std::to_string(kind) + " is not a prize";
        if (slot.RewardType == Kind::CAP && !capAllowed) return where + "a character token in the plain file";
        if (slot.Quantity < 1 || slot.Quantity > MaxQuantity)
            return where + "Quantity is outside 1.." + std::to_string(MaxQuantity);
        // Zero is accepted and keeps a slot from winning while another has weight. Ten slots at
        // the maximum sum to 10 million, well within an int.
        if (slot.Probablity < 0 || slot.Probablity > MaxProbablity)
            return where + "Probablity is outside 0.." + std::to_string(MaxProbablity);
    }
    return {};
}

std::optional<SpinWheelData> SpinWheelData::Read(std::string_view text, bool capAllowed, std::string& why) {
    std::optional<SpinWheelData> wheel = VXJsonHelper::DeserializeExactNames<SpinWheelData>(text, why);
    if (!wheel) return std::nullopt;
    why = Check(*wheel, capAllowed);
    if (!why.empty()) return std::nullopt;
    return wheel;
}

std::optional<SpinWheelData> SpinWheelData::ReadFile(bool allCharactersUnlocked) {
    // While a character is still locked the file with token slots is read, and only then does
    // Check let CAP through.
    const char* name = allCharactersUnlocked ? FileName : CapFileName;
    const bool capAllowed = !allCharactersUnlocked;
    const std::optional<std::string> copies[] = {
        PluginsManager::GetFileData(name),
        VXPlugins::GameBalancing::GameBalancingPlugin::GetDefaultFileData(name, false)};
    const char* which[] = {"", "the copy in the build of "};
    for (int i = 0; i < 2; ++i) {
        // A build copy identical to the one just refused would fail in the same way, so it is
        // skipped and the error is logged once. An absent copy is passed over without an error of
        // its own.
        if (!copies[i] || (i == 1 && copies[1] == copies[0])) continue;
        std::string why;
        if (auto wheel = Read(*copies[i], capAllowed, why)) return wheel;
        engine::Log::error(std::string("SpinWheelData: ") + which[i] + name + " is not used (" + why + ")");
    }
    engine::Log::warning(std::string("SpinWheelData: ") + name + " gives no slots; the wheel keeps its own");
    return std::nullopt;
}
