/*
 * Checks how the mediation reports on ad requests it settles itself. Load installs a
 * configuration, Record supplies a callback that collects results, and the show calls must deliver
 * exactly one failure before they return. The remaining tests cover the text form of a request
 * record and the SDK order a placement receives.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMediationManager.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/Mediation/VXAdRequest.h"

using adstest::AdsTest;
using json = nlohmann::ordered_json;

// Requests that end inside the mediation, before any adapter is asked.
class MediationRequest : public AdsTest {
protected:
    void Load(const json& config) { AdMediationConfig::Initialize(config.dump()); }
    AdMediationManager::OnAdRequestResult Record() {
        // The callback writes into the fixture, so it must not run after the test has ended. That
        // holds here because the requests finish inside the show call.
        return [this](const AdRequestInfo& info) { results.push_back(info); };
    }
    std::vector<AdRequestInfo> results;
};

TEST_F(MediationRequest, RecordTextNamesEveryField) {
    AdRequestInfo info(AdType::AD_REWARD_VIDEO, "Retry", RequestType::AD_SHOW);
    EXPECT_EQ(info.RequestedSDK(), AdSdk::NONE);
    info.RequestedSDK(AdSdk::IRONSOURCE);
    info.Currency("Coins");
    info.Quantity(5);
    info.IsRequestSuccessfull(true);
    EXPECT_EQ(info.ToString(),
              "Placementkey: Retry, requestedSDK: IRONSOURCE, adType: AD_REWARD_VIDEO, "
              "AdRequestType: AD_SHOW, IsRequestSuccessfull: True, Currency: Coins, Quantity: "
              "5, IsVGP: False");
}

TEST_F(MediationRequest, RefusedRequestsCallBackWithTheFailureBeforeTheShowReturns) {
    SetCountry("India", "IN");
    struct Case {
        const char* what;
        json config; // null: an unreadable document
        AdType type;
        const char* line;
    };
    // Serves two cases. Its launch delay stops the interstitial, while a video is not subject to
    // spacing and runs on until the SDK order is exhausted.
    const json spaced = {{"enabledAdSdk", {"IRONSOURCE"}},
                         {"defaultSdkOrderForInterstitialAds", {"IRONSOURCE"}},
                         {"adMonetizationKeys", {{"interstitialDelayOnConsecutiveLaunch", 5}}}};
    // India has no entry of its own, so the cap of 1 under others applies.
    const json capped = {{"enabledAdSdk", {"IRONSOURCE"}},
                         {"placements", {{{"name", "Retry"}, {"frequencyPerDay", {{"others", 1}}}}}}};
    const Case cases[] = {
        {"no configuration", nullptr, AdType::AD_REWARD_VIDEO, nullptr},
        {"interstitial spacing", spaced, AdType::AD_INTERSTITIAL,
         "AdMediationManager.CheckMonetization()->>SessionCount are Less"},
        {"daily cap", capped, AdType::AD_REWARD_VIDEO, nullptr},
        {"no adapter for the order", spaced, AdType::AD_REWARD_VIDEO,
         "VXAdRequest.ShowVideoAd()->>Index Greater Than SDK Order"},
    };
    // The stored count stands only if its date is today. The date is taken from the same clock the
    // mediation uses, and the count of 1 then meets the cap.
    VXPlayerPref::SetString(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_DATE) + "Retry",
                            std::to_string(Util::GetMilliSeconds(AdMonetizationManager::LocalNow())));
    VXPlayerPref::SetInt(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_FOR_DAYS) + "Retry", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.config.is_null())
            Load(c.config);
        else
            AdMediationConfig::Initialize(std::string("not JSON"));
        // Emptied for each case, so the single result and the log line belong to this request.
        results.clear();
        logs.clear();
        if (c.type == AdType::AD_INTERSTITIAL)
            AdMediationManager::ShowInterstitialAd("Retry", Record());
        else
            AdMediationManager::ShowVideoAd("Retry", Record());
        ASSERT_EQ(results.size(), 1u) << "called back at once, once";
        EXPECT_TRUE(results[0].RequestFailed());
        EXPECT_FALSE(results[0].IsRequestSuccessfull());
        EXPECT_FALSE(results[0].ShouldReleaseReward());
        // A refused request must not stay behind as the current one.
        EXPECT_EQ(AdMediationManager::currentAdRequest(), nullptr);
        if (c.line) {
            EXPECT_TRUE(logs.contains(c.line)) << logs.text();
        }
        // The availability query must agree with the refusal in the same state.
        EXPECT_FALSE(c.type == AdType::AD_INTERSTITIAL
                         ? AdMediationManager::IsInterstitialAdAvailable("Retry")
                         : AdMediationManager::IsVideoAdAvailable("Retry"));
    }
}

TEST_F(MediationRequest, APlacementMissingFromTheConfigurationTakesTheDefaultOrder) {
    // Boost is absent from the configuration, while Retry is present with an empty order. Both
    // must end up with the default list.
    Load({{"defaultSdkOrderForVideoRewardAds", {"fyber", "ironsource"}},
          {"placements", {{{"name", "Retry"}, {"sdkOrder", json::array()}}}}});
    for (const char* placement : {"Boost", "Retry"}) {
        auto info = std::make_shared<AdRequestInfo>(AdType::AD_REWARD_VIDEO, placement, RequestType::AD_SHOW);
        auto found = AdMediationConfig::GetInstance()->GetPlacementInfo(placement);
        VXAdRequest request(info,
                            std::make_shared<VXAdPlacement>(
                                found ? *found : VXAdPlacement(placement, AdType::AD_REWARD_VIDEO)),
                            nullptr);
        // Constructing the request is what fills in the order. The names come out in upper case:
        // fyber becomes FYBER.
        EXPECT_EQ(*request.PlacementInfo()->sdkOrder, (std::vector<std::string>{"FYBER", "IRONSOURCE"}))
            << placement;
    }
}
