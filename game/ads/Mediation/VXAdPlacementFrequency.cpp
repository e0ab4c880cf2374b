/*
 * Limits how often an ad placement counts as usable within one local day. Two preferences per
 * placement hold the state, a timestamp in milliseconds and a count, each keyed by a prefix plus
 * the placement's name. Recording a use writes them, and the cap check compares them with the
 * limit for the player's country; both treat a count from another day as void.
 */
#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>

#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXFormat.h"
#include "services/Utils/VXPlayerPref.h"

namespace {

// Flooring to whole days compares dates, not elapsed time: 23:59 and 00:01 two minutes later
// differ, while 00:01 and 23:59 of one date match.
bool SameLocalDay(Util::DateTime a, Util::DateTime b) {
    return std::chrono::floor<std::chrono::days>(a) == std::chrono::floor<std::chrono::days>(b);
}

} // namespace

// Returns the stored count without looking at its date, so callers first check that the stored
// date is today.
int VXAdPlacement::GetFrequencyValueForDays() const {
    return VXPlayerPref::GetInt(std::string(KEY_FREQUENCY_COUNT_FOR_DAYS) + name.value_or(""), 0);
}

bool VXAdPlacement::IsAdFrequencyReached(const std::string& userCountry) const {
    if (!frequencyPerDay || !frequencyPerDay->is_object()) {
        Debug::Log("VXAdPlacement.IsAdFrequencyReached()->>frequency dict is null");
        return false;
    }
    std::string country = userCountry;
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An empty country, or one without an entry of its own, falls back to "others".
    auto entry = country.empty() ? frequencyPerDay->end() : frequencyPerDay->find(country);
    if (entry == frequencyPerDay->end()) entry = frequencyPerDay->find("others");
    int cap = 0;
    if (entry != frequencyPerDay->end() && entry->is_number())
        cap = entry->get<int>();
    else
        Debug::Log("VXAdPlacement.IsAdFrequencyReached()->>No value found for frequency setting to 0");

    const std::string dateKey = std::string(KEY_FREQUENCY_COUNT_DATE) + name.value_or("");
    const std::string stored = VXPlayerPref::GetString(dateKey);
    const bool today =
        !stored.empty() && SameLocalDay(Util::GetDateFromMillis(stored), AdMonetizationManager::LocalNow());
    const int count = today ? GetFrequencyValueForDays() : 0;
    // With a cap of 3, a count of 2 still passes and a count of 3 is reached. A cap of 0, also the
    // result of a missing or non-numeric entry, never blocks.
    const bool reached = cap > 0 && count >= cap;
    Debug::Log("VXAdPlacement.IsAdFrequencyReached()->>Country: " + country +
               ", Cap: " + std::to_string(cap) + ", Count: " + std::to_string(count) +
               ", Reached: " + VXFormat::ToText(reached));
    return reached;
}

void VXAdPlacement::SetFrequencyValueForDays() const {
    try {
        const std::string placement = name.value_or("");
        const std::string dateKey = std::string(KEY_FREQUENCY_COUNT_DATE) + placement;
        const std::string countKey = std::string(KEY_FREQUENCY_COUNT_FOR_DAYS) + placement;
        const Util::DateTime now = AdMonetizationManager::LocalNow();
        const std::string stored = VXPlayerPref::GetString(dateKey);
        // The first use of a day starts the count at 1, not 0, because this call is itself a use.
        if (stored.empty() || !SameLocalDay(Util::GetDateFromMillis(stored), now)) {
            Debug::Log("VXAdPlacement.SetFrequencyValue()->>reseting date");
            VXPlayerPref::SetString(dateKey, std::to_string(Util::GetMilliSeconds(now)));
            VXPlayerPref::SetInt(countKey, 1);
            return;
        }
        VXPlayerPref::SetInt(countKey, GetFrequencyValueForDays() + 1);
    } catch (const std::exception& e) {
        Debug::Log(std::string("VXAdPlacement.SetFrequencyValue()->>Exception occured") + e.what());
    }
}
