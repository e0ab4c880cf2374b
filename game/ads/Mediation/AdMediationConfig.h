#pragma once
// The ad mediation's configuration document "vx_ad_mediation_config.txt": which ad SDKs may run, for
// which ages and countries, their order per placement, their start-up keys, the daily caps and the
// interstitial spacing and tier gates. One loaded instance per launch, replaced whole at each load.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/Mediation/AdSdk.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXJsonHelper.h"

struct AdMonetizationKeys {
    std::int32_t interstitialDelayOnConsecutiveLaunch = 0;
    std::int32_t interstitialDelayInSec = 0;
    std::int32_t interstitialDelayOnRewardedAdsInSec = 0;
    std::int32_t interstitialDelayAfterLaunchInSec = 0;

    std::string ToString() const;
};
VX_JSON_RECORD(AdMonetizationKeys, interstitialDelayOnConsecutiveLaunch, interstitialDelayInSec,
               interstitialDelayOnRewardedAdsInSec, interstitialDelayAfterLaunchInSec)

// Country tiers and their gates. The maps are kept as the document writes them (tier name -> value,
// in document order): the order of the country map decides which tier a country falls in.
struct TierWiseAdMonetizationConfig {
    enum class Tier {
        TIER_1,
        TIER_2,
        TIER_3,
        TIER_4,
        TIER_5,
        TIER_6,
        TIER_7,
        TIER_8,
        TIER_9,
        TIER_10,
        OTHERS
    };

    static constexpr const char* KEY_FIRST_LAUNCH_DATE = "VX_Ad_First_Launch_Date";

    std::optional<nlohmann::ordered_json> countriesTierForRewardedAds;
    std::optional<nlohmann::ordered_json> countriesTierForInterstitialAds;
    std::optional<nlohmann::ordered_json> minDaysToShowInterstitialAds;
    std::optional<nlohmann::ordered_json> minDaysToShowRewardedAds;
    std::optional<nlohmann::ordered_json> minUserXPToShowInterstitialAds;
    std::optional<nlohmann::ordered_json> minUserXPToShowRewardedAds;
    std::optional<nlohmann::ordered_json> paidUserRangeToShowAds;

    // All three gates of the player's tier for the ad type: minimum days, spend range, experience.
    bool IsTierConditionsSatisfied(int spendAmount, AdType adType, int userXP) const;
    // The first tier whose list holds the player's country; a match under OTHERS lets the search go on.
    Tier GetUserTierBasedOnCountry(AdType adType) const;
    bool IsMinDaysExpiredToShowAds(Tier countryTier, AdType adType) const;
    bool CanShowAdToPaidUsers(AdType adType, Tier userTierForCountry, int spendAmount) const;
    bool IsMinXPLevelExpiredToShowAds(Tier countryTier, AdType adType, int userXP) const;
    // The tier's value, else the OTHERS value, else the empty value; a value of the wrong kind is logged
    // and gives the empty value.
    template <class T>
    static T GetValueFromDictByTier(const std::optional<nlohmann::ordered_json>& dict,
                                    Tier userTierForCountry, const std::string& logPrefix);

    // Stores now as the first-launch date when none is stored.
    static void SetFirstLaunchDate();
    // The stored first-launch date, or now when none is stored.
    static Util::DateTime GetFirstLaunchDate();

    std::string ToString() const;
};
VX_JSON_RECORD(TierWiseAdMonetizationConfig, countriesTierForRewardedAds, countriesTierForInterstitialAds,
               minDaysToShowInterstitialAds, minDaysToShowRewardedAds, minUserXPToShowInterstitialAds,
               minUserXPToShowRewardedAds, paidUserRangeToShowAds)

template <> struct VXEnumInfo<TierWiseAdMonetizationConfig::Tier> {
    using Tier = TierWiseAdMonetizationConfig::Tier;
    static constexpr std::pair<std::string_view, Tier> members[] = {
        {"TIER_1", Tier::TIER_1},   {"TIER_2", Tier::TIER_2}, {"TIER_3", Tier::TIER_3},
        {"TIER_4", Tier::TIER_4},   {"TIER_5", Tier::TIER_5}, {"TIER_6", Tier::TIER_6},
        {"TIER_7", Tier::TIER_7},   {"TIER_8", Tier::TIER_8}, {"TIER_9", Tier::TIER_9},
        {"TIER_10", Tier::TIER_10}, {"OTHERS", Tier::OTHERS}};
};

class VXAdPlacement {
public:
    // Used when reading the document.
    VXAdPlacement() = default;
    // A placement missing from the document: named after the game's placement, with the default SDK
    // order of its ad type when a configuration is loaded.
    VXAdPlacement(const std::string& placement, AdType adTypeEnum);

    std::optional<std::string> name;
    // Daily cap by country name (lower case after loading), "others" for every other country.
    std::optional<nlohmann::ordered_json> frequencyPerDay;
    std::optional<std::vector<std::string>> sdkOrder;
    std::optional<std::map<std::string, std::string>> sdkPlacementKeys;

    void ChangeFrequencyDictKeysToLower();
    // The daily cap for the lower-cased country (else "others") is reached today; a cap of 0 or less,
    // or none, never is.
    bool IsAdFrequencyReached(const std::string& userCountry) const;
    // Counts a success: today's count plus one, or 1 on a new local calendar day.
    void SetFrequencyValueForDays() const;
    int GetFrequencyValueForDays() const;
    static constexpr const char* KEY_FREQUENCY_COUNT_DATE = "VX_AD_FREQUENCY_COUNT_DATE_";
    static constexpr const char* KEY_FREQUENCY_COUNT_FOR_DAYS = "VX_AD_FREQUENCY_COUNT_FOR_DAYS_";
    // The placement name to hand to an SDK: its alias under the SDK name as given, else upper-cased,
    // else the game's placement name.
    std::string GetPlacementKeyForSDK(const std::string& sdkEnum, const std::string& placementName) const;

    std::string ToString() const;
};
VX_JSON_RECORD(VXAdPlacement, name, frequencyPerDay, sdkOrder, sdkPlacementKeys)

class AdMediationConfig {
public:
    static constexpr const char* FILE_NAME = "vx_ad_mediation_config.txt";
    static constexpr int DEFAULT_SAFE_AGE_FOR_CHILDREN = 13;

    bool shouldDisableAdSdksForAllCountries = false;
    std::int32_t safeAgeForChildren = 0;
    std::optional<std::vector<std::string>> sdkNotAllowedForChildrenList;
    std::optional<std::vector<std::string>> enabledCountryList;
    std::optional<std::vector<std::string>> disabledCountryList;
    std::optional<std::vector<std::string>> enabledAdSdk;
    std::optional<std::vector<std::string>> defaultSdkOrderForVideoRewardAds;
    std::optional<std::vector<std::string>> defaultSdkOrderForInterstitialAds;
    std::optional<std::map<std::string, std::string>> sdkKeys;
    std::optional<AdMonetizationKeys> adMonetizationKeys;
    std::optional<std::map<std::string, std::vector<std::string>>> enableAdSdkForCountry;
    std::optional<std::map<std::string, std::vector<std::string>>> disableAdSdkForCountry;
    std::optional<std::vector<VXAdPlacement>> placements;
    std::optional<TierWiseAdMonetizationConfig> tierWiseAdMonetizationConfig;

    // Parses the text and makes the result the loaded configuration, also when nothing could be read.
    static void Initialize(const std::optional<std::string>& configFileData);
    // Nothing for an empty or unreadable text.
    static std::shared_ptr<AdMediationConfig>
    CreateInstance(const std::optional<std::string>& configFileData);
    // The loaded configuration, normalised, or nothing before a readable document was loaded.
    static std::shared_ptr<AdMediationConfig> GetInstance();
    static std::shared_ptr<AdMediationConfig> Instance() { return GetInstance(); }

    // A copy: a reload never changes a placement already handed out.
    std::optional<VXAdPlacement> GetPlacementInfo(const std::string& placement) const;
    // The SDK key from the loaded configuration, else from the copy shipped in the build, else the default.
    static std::string GetConfigKeyForSDK(const std::string& key, const std::string& defaultValue);

    // A child (age at least 0 and below the safe age) must not see this SDK.
    bool IsSDKNotEnabledForChildren(AdSdk adSdk, float currentAge) const;
    // The per-SDK country lists allow this SDK in the player's country.
    bool IsSDKEnabledForCountry(AdSdk adSdk) const;

    std::string ToString() const;

private:
    void Normalise();
};
VX_JSON_RECORD(AdMediationConfig, shouldDisableAdSdksForAllCountries, safeAgeForChildren,
               sdkNotAllowedForChildrenList, enabledCountryList, disabledCountryList, enabledAdSdk,
               defaultSdkOrderForVideoRewardAds, defaultSdkOrderForInterstitialAds, sdkKeys,
               adMonetizationKeys, enableAdSdkForCountry, disableAdSdkForCountry, placements,
               tierWiseAdMonetizationConfig)
