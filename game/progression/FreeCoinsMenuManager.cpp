/*
 * Loads the offers and draws one by weight. ReadData keeps the first copy that passes its check.
 * GetNextReward sums the eligible weights, takes a random number below that sum and lets Pick find
 * the entry it falls in, so the sum and the walk must use the same eligibility test. The drawn
 * offer is returned, not stored in CurrentReward; only CurrentCap is set along with it.
 */
#include "progression/FreeCoinsMenuManager.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "runner/Characters/CharacterManager.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/PluginsManager.h"

using Kind = PowerUpDataManager::eRewardType;

namespace {

// Tokens need a character still locked to receive them; the other offered kinds are eligible
// whatever the roster holds.
bool eligible(const FreeCoinsMenuReward& offer, bool capEligible) {
    return FreeCoinsMenuData::Offered(offer.Reward) && (offer.Reward != Kind::CAP || capEligible);
}

} // namespace

void FreeCoinsMenuManager::start() {
    CurrentReward.reset();
    ReadData();
}

void FreeCoinsMenuManager::ReadData() {
    const char* name = FreeCoinsMenuData::FileName;
    const std::optional<std::string> copies[] = {
        PluginsManager::GetFileData(name),
        VXPlugins::GameBalancing::GameBalancingPlugin::GetDefaultFileData(name, false)};
    const char* which[] = {"", "the copy in the build of "};
    for (int i = 0; i < 2; ++i) {
        // Text identical to the copy just refused would only be refused again.
        if (!copies[i] || (i == 1 && copies[1] == copies[0])) continue;
        engine::Log::warning("FreeCoinsMenuData JSON :" + *copies[i]);
        std::string why;
        std::optional<FreeCoinsMenuData> read = FreeCoinsMenuData::Read(*copies[i], why);
        if (!read) {
            engine::Log::error(std::string("FreeCoinsMenuManager: ") + which[i] + name + " is not used (" +
                               why + ")");
            continue;
        }
        // A list left empty by the dropped kinds still counts as read and ends the search; draws
        // then yield nothing.
        FreeCoinsData = std::move(*read);
        for (const FreeCoinsMenuReward& entry : FreeCoinsData.FreeCoinsMenuDataList) {
            engine::Log::warning("Reward Type : " + std::to_string(static_cast<int>(entry.Reward)));
            engine::Log::warning("Quantity : " + std::to_string(entry.Quantity));
            engine::Log::warning("Weightage : " + std::to_string(entry.weightage));
        }
        return;
    }
    engine::Log::warning(std::string("FreeCoinsMenuManager: ") + name +
                         " gives no offers; the build's own stay");
}

int FreeCoinsMenuManager::EligibleWeight(const std::vector<FreeCoinsMenuReward>& offers, bool capEligible) {
    // Weights have no upper check, so they are summed in 64 bits and capped: two of 2000000000
    // give 2147483647 instead of overflowing an int.
    long long sum = 0;
    for (const FreeCoinsMenuReward& offer : offers)
        if (eligible(offer, capEligible) && offer.weightage > 0) sum += offer.weightage;
    return static_cast<int>(std::min<long long>(sum, 0x7fffffff));
}

std::optional<size_t> FreeCoinsMenuManager::Pick(const std::vector<FreeCoinsMenuReward>& offers,
                                                 bool capEligible, int r) {
    std::optional<size_t> first;
    long long running = 0;
    for (size_t i = 0; i < offers.size(); ++i) {
        if (!eligible(offers[i], capEligible)) continue;
        if (!first) first = i;
        // Each entry owns a stretch of r as long as its weight. With weights 50, 30 and 20 and r =
        // 60, running goes 50, then 80, and index 1 is returned.
        running += std::max(offers[i].weightage, 0);
        if (r < running) return i;
    }
    // Reached when r is not below the sum, as with r = 0 and every weight 0.
    return first;
}

std::optional<FreeCoinsMenuReward> FreeCoinsMenuManager::GetNextReward() {
    CurrentCap = CharacterType::NONE;
    CharacterManager* roster = CharacterManager::instance.get();
    // Without a roster no CAP offer is eligible, which is why roster can be used unchecked once a
    // CAP offer is drawn.
    const bool capEligible = roster && !roster->IsAllCharacterUnlocked();
    const std::vector<FreeCoinsMenuReward>& offers = FreeCoinsData.FreeCoinsMenuDataList;
    const int total = EligibleWeight(offers, capEligible);
    const int r = total > 0 ? engine::Random::range(0, total) : 0;
    const std::optional<size_t> drawn = Pick(offers, capEligible, r);
    if (!drawn) return std::nullopt;
    if (offers[*drawn].Reward == Kind::CAP)
        CurrentCap = static_cast<CharacterType>(roster->GetNextCharacterToken());
    return offers[*drawn];
}

void FreeCoinsMenuManager::EmptyCapOfferFor(CharacterType unlocked) {
    // An offer of another character's tokens stays on show.
    if (CurrentReward && CurrentReward->Reward == Kind::CAP && CurrentCap == unlocked) CurrentReward.reset();
}
