/*
 * Checks the rules that decide whether an ad may be shown: interstitial spacing, daily caps by
 * country, country tiers, spend ranges and minimum days since the first launch. The fixture pins
 * the local clock to a fixed noon, and At moves it, so elapsed times are exact. Tests load a
 * configuration, put counters and time stamps into the preferences, and then ask either a single
 * rule or, through Allowed, all conditions together. Configuration, clock and preferences are
 * shared state, so loops over cases reset what an earlier case left behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "AdsTestSupport.h"
#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMediationManager.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/Mediation/VXAdRequest.h"

using adstest::AdsTest;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using Tier = TierWiseAdMonetizationConfig::Tier;

namespace {

// 2026-03-10 12:00 on the local clock.
Util::DateTime Noon() {
    // Noon leaves twelve hours to midnight on both sides, so the short offsets used for spacing
    // stay within the same day.
    return Util::DateTime(std::chrono::local_days(std::chrono::year(2026) / 3 / 10)) + 12h;
}

} // namespace

class MonetizationRules : public AdsTest {
protected:
    MonetizationRules() { At(Noon()); }

    void At(Util::DateTime now) { AdMonetizationManager::SetLocalNow(now); }
    void Load(const json& config) { AdMediationConfig::Initialize(config.dump()); }
    // Installs the tiers as the active configuration and also returns a copy of them. A test can
    // therefore query the copy directly or go through Allowed, which reads the installed one.
    TierWiseAdMonetizationConfig Tiers(const json& tiers) {
        Load(json{{"tierWiseAdMonetizationConfig", tiers}});
        return *AdMediationConfig::GetInstance()->tierWiseAdMonetizationConfig;
    }
    // Runs all monetization conditions on a preload request without showing anything. A placement
    // that is not configured is replaced by a bare one with the given name and type, so only the
    // general rules apply to it.
    bool Allowed(const std::string& placement, AdType type) {
        auto config = AdMediationConfig::GetInstance();
        auto found = config ? config->GetPlacementInfo(placement) : std::nullopt;
        auto info = std::make_shared<AdRequestInfo>(type, placement, RequestType::AD_PRELOAD);
        VXAdRequest request(
            info, std::make_shared<VXAdPlacement>(found ? *found : VXAdPlacement(placement, type)), nullptr);
        return AdMediationManager::CheckAllMonetizationCondition(request, 0, 0);
    }
};

TEST_F(MonetizationRules, InterstitialSpacingIsTestedInOrderAndStrictly) {
    // Four rules in the order they are tested: launch count, time since the start, time since a
    // rewarded ad, time since an interstitial. Each value must be exceeded, not just met.
    Load(json{{"adMonetizationKeys",
               {{"interstitialDelayOnConsecutiveLaunch", 1},
                {"interstitialDelayAfterLaunchInSec", 60},
                {"interstitialDelayOnRewardedAdsInSec", 30},
                {"interstitialDelayInSec", 45}}}});
    struct Case {
        const char* what;
        int launches;
        // sinceStart is dereferenced without a test, so every case has to give it. An empty value
        // in the other two means that no such ad was shown.
        std::optional<std::chrono::milliseconds> sinceStart, sinceVideo, sinceInterstitial;
        bool allowed;
        const char* line;
    };
    // The cases come in pairs around a limit: 60 s after the start is refused and 60001 ms
    // allowed, a video 30 s ago is refused and 31 s allowed. To reach the interstitial rule, its
    // cases keep the video at 31 s, just past the rule before it.
    const Case cases[] = {
        {"first launch",
         1,
         10min,
         {},
         {},
         false,
         "AdMediationManager.CheckMonetization()->>SessionCount are Less"},
        {"second launch", 2, 10min, {}, {}, true, nullptr},
        {"60 s after the start",
         2,
         60s,
         {},
         {},
         false,
         "AdMediationManager.CheckMonetization()->>Launch Delay Not Expired"},
        {"just past 60 s", 2, 60001ms, {}, {}, true, nullptr},
        {"video 30 s ago",
         2,
         10min,
         30s,
         {},
         false,
         "AdMediationManager.CheckMonetization()->>Interstitial Delay After Reward Ad Not Expired"},
        {"video 31 s ago", 2, 10min, 31s, {}, true, nullptr},
        {"interstitial 45 s ago", 2, 10min, 31s, 45s, false,
         "AdMediationManager.CheckMonetization()->>Interstitial Delay After Interstitial Ad Not Expired"},
        {"interstitial 46 s ago", 2, 10min, 31s, 46s, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VXPlayerPref::SetInt(AdMonetizationManager::KEY_USER_SESSION_COUNT, c.launches);
        // Without this, the time stamps of an earlier case would still hold back a case that has
        // none.
        for (const char* key : {AdMonetizationManager::KEY_LAST_REWARDED_SHOWN_TIME,
                                AdMonetizationManager::KEY_LAST_INTERSTITIAL_SHOWN_TIME})
            VXPlayerPref::DeleteKey(key);
        // Past events are staged by setting the clock back, letting the ordinary setter store the
        // time, and returning to noon before the check.
        At(Noon() - *c.sinceStart);
        AdMonetizationManager::SetSessionStartTime();
        if (c.sinceVideo) {
            At(Noon() - *c.sinceVideo);
            AdMonetizationManager::SetLastRewardedAdShownTime();
        }
        if (c.sinceInterstitial) {
            At(Noon() - *c.sinceInterstitial);
            AdMonetizationManager::SetLastInterstitialAdShownTime();
        }
        At(Noon());
        logs.clear();
        EXPECT_EQ(AdMediationManager::CheckAdMonetizationConditions(AdType::AD_INTERSTITIAL), c.allowed);
        if (c.line) {
            EXPECT_TRUE(logs.contains(c.line)) << logs.text();
        }
        EXPECT_TRUE(AdMediationManager::CheckAdMonetizationConditions(AdType::AD_REWARD_VIDEO))
            << "videos are never spaced";
    }

    // Without spacing keys nothing is held back.
    Load(json::object());
    // A count of 0 would fail the launch rule above, so being allowed shows that the rule is not
    // applied.
    VXPlayerPref::SetInt(AdMonetizationManager::KEY_USER_SESSION_COUNT, 0);
    EXPECT_TRUE(AdMediationManager::CheckAdMonetizationConditions(AdType::AD_INTERSTITIAL));
    EXPECT_TRUE(logs.contains("AdMediationManager.CheckMonetization()->>Ad Monetization Keys are null"));
}

TEST_F(MonetizationRules, DailyCapByCountryWithOthersAndNoCap) {
    struct Case {
        const char* what;
        json frequency;
        std::string country;
        int countToday;
        bool reached;
    };
    // A country's own entry takes precedence over others: India at 2 is below its cap of 3,
    // although others is already passed at 1. Names match in any letter case, and a cap of 0 or
    // less means no limit.
    const Case cases[] = {
        {"country cap reached", {{"India", 3}, {"OTHERS", 1}}, "India", 3, true},
        {"below the country cap", {{"India", 3}, {"OTHERS", 1}}, "India", 2, false},
        {"others for another country", {{"India", 3}, {"OTHERS", 1}}, "Brazil", 1, true},
        {"others for an unknown country", {{"others", 2}}, "", 2, true},
        {"cap 0 is no cap", {{"india", 0}}, "India", 50, false},
        {"negative cap is no cap", {{"india", -1}}, "India", 50, false},
        {"no others entry is no cap", {{"india", 3}}, "Brazil", 50, false},
        {"no map is no cap", nullptr, "India", 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json placement = {{"name", "Retry"}};
        // For the null case the key is left out altogether instead of being written as null.
        if (!c.frequency.is_null()) placement["frequencyPerDay"] = c.frequency;
        Load(json{{"placements", {placement}}});
        // Named countries share one code, so the cap has to be found by name.
        SetCountry(c.country, c.country.empty() ? "" : "XX");
        // Dated today, since a count from another day would start again and the cap would not be
        // reached.
        VXPlayerPref::SetString(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_DATE) + "Retry",
                                std::to_string(Util::GetMilliSeconds(Noon())));
        VXPlayerPref::SetInt(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_FOR_DAYS) + "Retry",
                             c.countToday);
        // The lookup ignores case, yet the count is stored under Retry. A cap can only be reached
        // here if the counter is read under the configured spelling.
        EXPECT_EQ(!Allowed("RETRY", AdType::AD_REWARD_VIDEO), c.reached);
    }
}

TEST_F(MonetizationRules, DailyCountRestartsAtLocalMidnight) {
    Load(json{{"placements", {{{"name", "Retry"}, {"frequencyPerDay", {{"India", 3}}}}}}});
    SetCountry("India", "IN");
    // A copy of the placement is enough, because the count lives in the preferences where Allowed
    // reads it too.
    const VXAdPlacement retry = *AdMediationConfig::GetInstance()->GetPlacementInfo("Retry");
    // 23:58 on the same day, two minutes before midnight.
    const Util::DateTime lateEvening = Noon() + 11h + 58min;
    At(lateEvening);
    // With a cap of 3, the counts 0, 1 and 2 still allow an ad. The third showing raises the count
    // to 3 and closes the day.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Allowed("Retry", AdType::AD_REWARD_VIDEO)) << i;
        retry.SetFrequencyValueForDays();
    }
    EXPECT_EQ(retry.GetFrequencyValueForDays(), 3);
    EXPECT_FALSE(Allowed("Retry", AdType::AD_REWARD_VIDEO)) << "a fourth on the same day";
    At(lateEvening + 1min + 59s);
    EXPECT_FALSE(Allowed("Retry", AdType::AD_REWARD_VIDEO)) << "23:59:59 is still that day";

    // Midnight exactly. Only two minutes have passed since the last showing, so it is the calendar
    // day that counts and not a span of 24 hours.
    At(lateEvening + 2min);
    EXPECT_TRUE(Allowed("Retry", AdType::AD_REWARD_VIDEO)) << "the next day";
    // The first showing of the new day sets the count to 1 instead of 4 and moves the stored date
    // forward.
    retry.SetFrequencyValueForDays();
    EXPECT_EQ(retry.GetFrequencyValueForDays(), 1);
    EXPECT_TRUE(logs.contains("VXAdPlacement.SetFrequencyValue()->>reseting date"));
    EXPECT_EQ(VXPlayerPref::GetString(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_DATE) + "Retry"),
              std::to_string(Util::GetMilliSeconds(lateEvening + 2min)));
}

TEST_F(MonetizationRules, TierSearchGoesOnPastOthersAndPrefersTheTemporaryCountry) {
    // The order of the keys matters and is kept by ordered_json. India matches OTHERS first, but
    // the search goes on, passes over TIER_X as no known tier, skips the null entry and stops at
    // TIER_3, ahead of the TIER_1 that also lists it.
    const json tiers = {{"countriesTierForRewardedAds",
                         {{"OTHERS", {"india", "chile"}},
                          {"TIER_X", {"India", "Brazil"}},
                          {"TIER_3", {nullptr, "INDIA"}},
                          {"TIER_1", {"india", "brazil"}}}}};
    struct Case {
        const char* what;
        std::string lookedUp, temporary;
        AdType type;
        Tier tier;
    };
    const Case cases[] = {
        {"OTHERS match goes on to the first real tier", "India", "", AdType::AD_REWARD_VIDEO, Tier::TIER_3},
        {"only an OTHERS match", "Chile", "", AdType::AD_REWARD_VIDEO, Tier::OTHERS},
        {"a key that is no tier is passed over", "Brazil", "", AdType::AD_REWARD_VIDEO, Tier::TIER_1},
        {"no match", "France", "", AdType::AD_REWARD_VIDEO, Tier::OTHERS},
        {"no country", "", "", AdType::AD_REWARD_VIDEO, Tier::OTHERS},
        {"rewarded-only tiers say nothing of interstitials", "India", "", AdType::AD_INTERSTITIAL,
         Tier::OTHERS},
        {"the temporary country wins", "France", "Brazil", AdType::AD_REWARD_VIDEO, Tier::TIER_1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCountry(c.lookedUp, c.lookedUp.empty() ? "" : "XX");
        // Written for each case, so the temporary country of one case does not reach the next.
        SetGameVariables({{AdMonetizationManager::VARIABLE_COUNTRY_TEMP, c.temporary}});
        EXPECT_EQ(Tiers(tiers).GetUserTierBasedOnCountry(c.type), c.tier);
    }

    // The daily cap reads the same country.
    Load(json{{"placements", {{{"name", "Boost"}, {"frequencyPerDay", {{"brazil", 1}, {"others", 9}}}}}}});
    SetCountry("France", "FR");
    SetGameVariables({{AdMonetizationManager::VARIABLE_COUNTRY_TEMP, "BRAZIL"}});
    // Raises today's count to 1. That meets the cap for Brazil but is far below the 9 for others,
    // so a refusal proves that the temporary country was used and not France.
    AdMediationConfig::GetInstance()->GetPlacementInfo("Boost")->SetFrequencyValueForDays();
    EXPECT_FALSE(Allowed("Boost", AdType::AD_REWARD_VIDEO));
}

TEST_F(MonetizationRules, TierValuesFallBackToOthers) {
    // India falls in TIER_2, which the rewarded map does not list, so the OTHERS value of 3
    // applies. A level equal to the minimum is enough: 2 is refused and 3 passes.
    const auto tiers = Tiers({{"countriesTierForRewardedAds", {{"TIER_2", {"india"}}}},
                              {"minUserXPToShowRewardedAds", {{"TIER_1", 5}, {"OTHERS", 3}}},
                              {"minUserXPToShowInterstitialAds", {{"TIER_2", "many"}}}});
    SetCountry("India", "IN");
    const Tier tier = tiers.GetUserTierBasedOnCountry(AdType::AD_REWARD_VIDEO);
    EXPECT_EQ(tier, Tier::TIER_2);
    EXPECT_FALSE(tiers.IsMinXPLevelExpiredToShowAds(tier, AdType::AD_REWARD_VIDEO, 2)) << "OTHERS value 3";
    EXPECT_TRUE(tiers.IsMinXPLevelExpiredToShowAds(tier, AdType::AD_REWARD_VIDEO, 3));
    EXPECT_TRUE(logs.contains("TierWiseAdMonetizationConfig.isMinXPLevelExpiredToShowAds()->>config dict  "
                              "does not contains TIER_2, "
                              "will search for OTHERS key"));
    // A value of the wrong kind is logged and counts as 0.
    EXPECT_TRUE(tiers.IsMinXPLevelExpiredToShowAds(tier, AdType::AD_INTERSTITIAL, 0));
    EXPECT_TRUE(logs.contains(
        "TierWiseAdMonetizationConfig.isMinXPLevelExpiredToShowAds()->>config dict Exception Occured"));
}

TEST_F(MonetizationRules, SpendRangesForTheSpendOfZero) {
    // The outcome depends on where a spend of 0 lies. Inside the range, bounds included, only
    // videos are allowed; below it, every type; above it, none. A range without a maximum, or no
    // range at all, restricts nothing.
    struct Case {
        const char* what;
        json range;
        bool video, interstitial;
    };
    const Case cases[] = {
        {"range from 0: videos only", {{"min", 0}, {"max", 100}}, true, false},
        {"range from below 0 reaching 0", {{"min", -5}, {"max", 0}}, true, false},
        {"range from 1: every type", {{"min", 1}, {"max", 100}}, true, true},
        {"range ending below 0: none", {{"min", -10}, {"max", -1}}, false, false},
        {"no max: every type", {{"min", 0}}, true, true},
        {"no range: every type", nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as an empty object, so the case without a range still loads a tier configuration,
        // only one with no rules.
        json tiers = json::object();
        if (!c.range.is_null()) tiers["paidUserRangeToShowAds"] = {{"OTHERS", c.range}};
        Tiers(tiers);
        // Neither Boost nor Store is configured, so no daily cap interferes and the spend range
        // decides.
        EXPECT_EQ(Allowed("Boost", AdType::AD_REWARD_VIDEO), c.video);
        EXPECT_EQ(Allowed("Store", AdType::AD_INTERSTITIAL), c.interstitial);
    }
}

TEST_F(MonetizationRules, MinimumDaysCountFractionsFromTheFirstLaunch) {
    // Elapsed time is compared as a fraction of days: 36 hours are 1.5 days, which passes a
    // minimum of 1 but not of 2. Exactly 24 hours meet a minimum of 1.
    struct Case {
        const char* what;
        int minDays;
        std::optional<std::chrono::milliseconds> sinceFirstLaunch;
        bool allowed;
    };
    const Case cases[] = {
        {"one day less a second", 1, 24h - 1s, false},
        {"one day", 1, 24h, true},
        {"a day and a half is not two", 2, 36h, false},
        {"no first-launch date counts 0 days", 1, {}, false},
        {"no minimum", 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tiers = Tiers({{"minDaysToShowRewardedAds", {{"OTHERS", c.minDays}}}});
        // The case without a date follows one dated 36 hours back. If that date remained, it would
        // satisfy the minimum of 1 and the case would wrongly be allowed.
        VXPlayerPref::DeleteKey(TierWiseAdMonetizationConfig::KEY_FIRST_LAUNCH_DATE);
        if (c.sinceFirstLaunch) {
            // The date is stored with the clock set back, then noon is restored so that the wanted
            // span has passed.
            At(Noon() - *c.sinceFirstLaunch);
            TierWiseAdMonetizationConfig::SetFirstLaunchDate();
        }
        At(Noon());
        EXPECT_EQ(tiers.IsMinDaysExpiredToShowAds(Tier::OTHERS, AdType::AD_REWARD_VIDEO), c.allowed);
        // Only the rewarded map is loaded, and a missing map means no minimum for that type.
        EXPECT_TRUE(tiers.IsMinDaysExpiredToShowAds(Tier::OTHERS, AdType::AD_INTERSTITIAL))
            << "the interstitial map is absent";
    }
}
