/*
 * Decides from the player's country, spending, XP and days since first launch whether an ad type
 * may be shown. The country is first turned into a tier, and that tier then selects the limit in
 * each rule's dictionary through GetValueFromDictByTier. A limit that is missing or unreadable
 * becomes zero or an empty range, so gaps in the configuration loosen the rules instead of
 * blocking ads. The methods change no configuration, and every step logs what it found.
 */
#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <map>

#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXFormat.h"

namespace {

using Tier = TierWiseAdMonetizationConfig::Tier;
using SpendRange = std::map<std::string, long long>;

// Works byte by byte, so with the default C locale only ASCII letters change and accented letters
// must already match.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A key that is no tier name is no tier (the enumeration reader would give TIER_1 for it).
std::optional<Tier> TierFromName(std::string_view name) {
    for (const auto& [member, tier] : VXEnumInfo<Tier>::members)
        if (member == name) return tier;
    return std::nullopt;
}

bool ListHolds(const nlohmann::ordered_json& list, const std::string& country) {
    // A tier whose value is not an array lists no country, and entries that are not text are
    // skipped. The country must arrive in lower case, because only the list's side is lowered
    // here.
    if (!list.is_array()) return false;
    for (const auto& entry : list)
        if (entry.is_string() && Lower(entry.get<std::string>()) == country) return true;
    return false;
}

} // namespace

template <class T>
T TierWiseAdMonetizationConfig::GetValueFromDictByTier(const std::optional<nlohmann::ordered_json>& dict,
                                                       Tier userTierForCountry,
                                                       const std::string& logPrefix) {
    // The tier's own key wins, then the OTHERS key, then T{}, which is 0 for int and an empty map
    // for a range. With only "OTHERS": 2 in the dictionary, TIER_1 gets 2. A tier key that is
    // present but of the wrong type does not fall back to OTHERS: the conversion throws, the catch
    // logs it and T{} is returned.
    try {
        if (!dict || !dict->is_object()) {
            Debug::Log(logPrefix + " is null");
            return T{};
        }
        const std::string tier = EnumName(userTierForCountry);
        if (auto it = dict->find(tier); it != dict->end()) return it->template get<T>();
        Debug::Log(logPrefix + " does not contains " + tier + ", will search for OTHERS key");
        if (auto it = dict->find("OTHERS"); it != dict->end()) return it->template get<T>();
        Debug::Log(logPrefix + " does not contains OTHERS tier");
    } catch (const std::exception& e) {
        Debug::Log(logPrefix + "Exception Occured");
        Debug::LogException(e);
    }
    return T{};
}
// The template's body is visible in this source file only, so a value type used from elsewhere
// needs its own explicit instantiation here or the program will not link.
template int
TierWiseAdMonetizationConfig::GetValueFromDictByTier<int>(const std::optional<nlohmann::ordered_json>&, Tier,
                                                          const std::string&);
template SpendRange
TierWiseAdMonetizationConfig::GetValueFromDictByTier<SpendRange>(const std::optional<nlohmann::ordered_json>&,
                                                                 Tier, const std::string&);

bool TierWiseAdMonetizationConfig::IsTierConditionsSatisfied(int spendAmount, AdType adType,
                                                             int userXP) const {
    // The tier is looked up once and shared by the three rules, so they cannot judge the same
    // request by different tiers.
    const Tier tier = GetUserTierBasedOnCountry(adType);
    // All three are evaluated, so each logs its outcome.
    const bool days = IsMinDaysExpiredToShowAds(tier, adType);
    const bool spend = CanShowAdToPaidUsers(adType, tier, spendAmount);
    const bool xp = IsMinXPLevelExpiredToShowAds(tier, adType, userXP);
    return days && spend && xp;
}

TierWiseAdMonetizationConfig::Tier
TierWiseAdMonetizationConfig::GetUserTierBasedOnCountry(AdType adType) const {
    const std::string country = AdMonetizationManager::GetUserCountry();
    // Without a country no list can match, so the search is skipped and the OTHERS limits apply.
    if (country.empty()) {
        Debug::Log("TierWiseAdMonetizationConfig.GetUserTierBasedOnCountry()->>user country is null");
        return Tier::OTHERS;
    }
    // Every type other than interstitial uses the rewarded lists; the rules for days and XP choose
    // their dictionaries in the same way.
    const auto& dict =
        adType == AdType::AD_INTERSTITIAL ? countriesTierForInterstitialAds : countriesTierForRewardedAds;
    if (!dict || !dict->is_object())
        Debug::Log("TierWiseAdMonetizationConfig.GetUserTierBasedOnCountry()->>countriesTierDict is null");
    Tier found = Tier::OTHERS;
    if (dict && dict->is_object()) {
        for (const auto& [name, countries] : dict->items()) {
            const auto tier = TierFromName(name);
            if (!tier || !ListHolds(countries, country)) continue;
            // Tiers are visited in the order the configuration writes them, and the first named
            // tier that lists the country ends the search. A match under OTHERS does not: if
            // OTHERS lists a country and a later TIER_1 lists it too, the answer is TIER_1. A
            // country listed nowhere keeps OTHERS.
            found = *tier;
            if (found != Tier::OTHERS) break;
        }
    }
    Debug::Log("TierWiseAdMonetizationConfig.GetUserTierBasedOnCountry()->>Tier: " + EnumName(found) +
               ", Country: " + country);
    return found;
}

bool TierWiseAdMonetizationConfig::IsMinDaysExpiredToShowAds(Tier countryTier, AdType adType) const {
    const std::string prefix = "TierWiseAdMonetizationConfig.isMinDaysExpiredToShowAds()->>";
    try {
        // A missing limit comes back as 0, which holds from the first launch on.
        const int minDays = GetValueFromDictByTier<int>(
            adType == AdType::AD_INTERSTITIAL ? minDaysToShowInterstitialAds : minDaysToShowRewardedAds,
            countryTier, prefix + "config dict  ");
        const auto elapsed = AdMonetizationManager::LocalNow() - GetFirstLaunchDate();
        // Days are fractional spans of 86400 seconds, not calendar dates. With a minimum of 2, a
        // first launch 47 hours ago gives about 1.96 and is refused, while 48 hours gives 2.0 and
        // passes.
        const double days = std::chrono::duration<double, std::ratio<86400>>(elapsed).count();
        const bool expired = days >= minDays;
        Debug::LogFormat(prefix + "minDaysForTier:{0}, isMinDaysExpires:{1}, AdType:{2}, {3}", minDays,
                         expired, EnumName(adType), EnumName(countryTier));
        return expired;
    } catch (const std::exception& e) {
        Debug::LogException(e);
        return false;
    }
}

bool TierWiseAdMonetizationConfig::CanShowAdToPaidUsers(AdType adType, Tier userTierForCountry,
                                                        int spendAmount) const {
    const std::string prefix = "TierWiseAdMonetizationConfig.CanShowAdToPaidUsers()->>";
    try {
        // The tier's whole object is converted at once, so one text value among its entries makes
        // the conversion throw and leaves the range empty, as if none were configured.
        const SpendRange range = GetValueFromDictByTier<SpendRange>(
            paidUserRangeToShowAds, userTierForCountry, prefix + "paidUserRangeToShowAds dict ");
        const auto min = range.find("min");
        const auto max = range.find("max");
        bool answer = true;
        std::string outcome;
        // Both bounds are needed; with either one missing, spending does not restrict ads.
        if (min == range.end() || max == range.end()) {
            // The range splits players into three groups, with both bounds inside it. For min 100
            // and max 500, a spend of 99 gets all ads, 100 and 500 get rewarded videos only, and
            // 501 gets none.
            outcome = prefix + "paidRangeDict is null or no min and max value defined";
        } else if (min->second <= spendAmount && spendAmount <= max->second) {
            // Paying players inside the range see rewarded videos only.
            answer = adType == AdType::AD_REWARD_VIDEO;
            outcome = "Rewarded will show, min: " + std::to_string(min->second) +
                      ", max: " + std::to_string(max->second);
        } else if (spendAmount < max->second) {
            // The range test above has already failed, so with min no greater than max this spend
            // lies below min.
            outcome = "All Ads will show, min: " + std::to_string(min->second) +
                      ", max: " + std::to_string(max->second);
        } else {
            answer = false;
            outcome = "No Ad will show, min: " + std::to_string(min->second) +
                      ", max: " + std::to_string(max->second);
        }
        Debug::LogFormat(prefix + "AdType:{0}, UserTierCountry:{1}, SpendAmount:{2}, {3}", EnumName(adType),
                         EnumName(userTierForCountry), spendAmount, outcome);
        return answer;
    } catch (const std::exception& e) {
        Debug::LogException(e);
        // An error here allows the ad, whereas the rules for days and XP refuse it when they fail.
        return true;
    }
}

bool TierWiseAdMonetizationConfig::IsMinXPLevelExpiredToShowAds(Tier countryTier, AdType adType,
                                                                int userXP) const {
    const std::string prefix = "TierWiseAdMonetizationConfig.isMinXPLevelExpiredToShowAds()->>";
    try {
        // The lookup catches its own errors, so a wrongly typed limit arrives as 0 and does not
        // reach the catch below. Any XP of zero or more then passes.
        const int minXP = GetValueFromDictByTier<int>(
            adType == AdType::AD_INTERSTITIAL ? minUserXPToShowInterstitialAds : minUserXPToShowRewardedAds,
            countryTier, prefix + "config dict ");
        // The limit itself is enough: with a minimum of 10, an XP of 10 passes and 9 does not.
        const bool reached = userXP >= minXP;
        Debug::LogFormat(prefix + "minXPForTier:{0}, userXP:{1}, isMinXPExpired:{2}", minXP, userXP, reached);
        return reached;
    } catch (const std::exception& e) {
        Debug::LogException(e);
        return false;
    }
}
