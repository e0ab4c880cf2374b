/*
 * Drives the ad calls of VXAdSupportManager and VXAdmobManager and checks what reaches the desktop
 * ad-network and banner SDKs, what is logged and what calls back. The fixture ships a one-network
 * configuration, sets a country and starts the mediation before a test body runs. Ad outcomes
 * arrive only as game time is stepped, so a show is followed by Step before its result is read.
 * Callbacks made by Record append to a shared results list, whose size tells whether a request
 * answered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/BannerSettings.h"
#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMediationManager.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/Mediation/VXAdMediationManager.h"
#include "ads/VXAdSupportManager.h"
#include "ads/VXAdmobManager.h"
#include "engine/GameObject.h"
#include "engine/render/GraphicsSettings.h"
#include "services/VXHostManager.h"

using adstest::AdsTest;
using json = nlohmann::ordered_json;

namespace {

// The scene object the service layer's routines run on.
struct RoutineHost : engine::Component {};

} // namespace

class AdFrontEnd : public AdsTest {
protected:
    // The file and the country must be in place before Initialize, which loads the shipped copy;
    // with no country the SDK checks answer false.
    AdFrontEnd() {
        // India has no entry of its own under Retry, so the cap of 1 for "others" applies to it.
        // Store and Boost have no placement entry and take the default SDK order.
        ShipFile(AdMediationConfig::FILE_NAME,
                 json{{"enabledAdSdk", {"IRONSOURCE"}},
                      {"defaultSdkOrderForVideoRewardAds", {"IRONSOURCE"}},
                      {"defaultSdkOrderForInterstitialAds", {"IRONSOURCE"}},
                      {"placements", {{{"name", "Retry"}, {"frequencyPerDay", {{"others", 1}}}}}}}
                     .dump());
        SetCountry("India", "IN");
        VXAdMediationManager::Initialize(30);
        Step(2);
    }
    platform::DesktopAdNetworkSdk& ads() { return services().desktopAds(); }
    platform::DesktopBannerSdk& banners() { return services().desktopBanners(); }
    // The callback captures the fixture and stores a copy of the info, so it stays readable after
    // the request has been cleared.
    AdMediationManager::OnAdRequestResult Record() {
        return [this](const AdRequestInfo& info) { results.push_back(info); };
    }
    std::vector<AdRequestInfo> results;
};

TEST_F(AdFrontEnd, AVideoWithNoneAvailableDoesNothingAtAll) {
    VXAdSupportManager::ShowVideoRewardAd(VXAdSupportManager::RETRY, Record());
    Step(2);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].ShouldReleaseReward() && results[0].IsRequestSuccessfull());

    // The daily cap of 1 is reached: no pause, no mediation request, no SDK call, no callback.
    ads().calls().clear();
    // Emptied so that the negative checks below speak of the second attempt alone; the first one
    // logged these same lines.
    logs.clear();
    EXPECT_FALSE(VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::RETRY));
    VXAdSupportManager::ShowVideoRewardAd(VXAdSupportManager::RETRY, Record());
    Step(2);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FALSE(logs.contains("VXAdSupportManager.ShowVideoRewardAd placement :-Retry"));
    EXPECT_FALSE(logs.contains("VXAdMediationManager.ProcessAdRequest()"));
    EXPECT_EQ(ads().calls().count("showRewardedVideo"), 0u);
    EXPECT_EQ(AdMediationManager::currentAdRequest(), nullptr);
}

TEST_F(AdFrontEnd, DefaultCallbackResumesAndReleasesOnlyWhatWasEarned) {
    VXAdSupportManager::ShowInterstitialAd(VXAdSupportManager::STORE);
    Step(2);
    // No callback is passed here, so the log is the only trace that the default one ran.
    EXPECT_TRUE(logs.contains("VXAdSupportManagerOnAdResult()->>Placementkey: Store"));
    EXPECT_FALSE(logs.contains("VXAdSupportManagerReleaseReward()")) << "no reward for an interstitial";
    VXAdSupportManager::ShowVideoRewardAd(VXAdSupportManager::BOOST);
    Step(2);
    EXPECT_TRUE(logs.contains("VXAdSupportManagerReleaseReward()->>Placementkey: Boost"));
}

TEST_F(AdFrontEnd, DelayedInterstitialWaitsInGameTimeAndDropsOneGoneUnavailable) {
    engine::GameObject& hostObject = engine::GameObject::create("Host");
    VXHostManager::Initialize(hostObject.addComponent<RoutineHost>());

    VXAdSupportManager::ShowInterstitialAd_Delay(VXAdSupportManager::MAIN_MENU, 3, Record());
    // One step is a tenth of a second: 29 steps make 2.9 s, and the two after them carry the wait
    // past 3 s.
    Step(29);
    EXPECT_EQ(ads().calls().count("showInterstitial"), 0u) << "2.9 s";
    Step(2);
    EXPECT_EQ(ads().calls().count("showInterstitial"), 1u);
    Step(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].IsRequestSuccessfull());

    // The interstitial stops being available during the wait: nothing is shown, nothing calls back.
    Step(2);
    ads().setCappedPlacement(VXAdSupportManager::MAIN_MENU, true);
    VXAdSupportManager::ShowInterstitialAd_Delay(VXAdSupportManager::MAIN_MENU, 3, Record());
    Step(35);
    // The call log was not cleared, so 1 is the show from the first half; 35 steps are 3.5 s, well
    // past the delay.
    EXPECT_EQ(ads().calls().count("showInterstitial"), 1u);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdFrontEnd, OneBannerAtATimeByPlacement) {
    VXAdmobManager& bannerManager = VXAdmobManager::Instance();
    Step();
    EXPECT_EQ(banners().calls().last("setPauseAppDuringFullScreenAds")->args[0], "1");
    EXPECT_EQ(banners().calls().last("initialize")->args[0], BannerSettings::Get().applicationId);
    EXPECT_EQ(&VXAdmobManager::Instance(), &bannerManager) << "made once";

    banners().calls().clear();
    bannerManager.ShowAdMobBanner("Banner_Ingame", platform::BannerPosition::Top);
    bannerManager.ShowAdMobBanner("Banner_Result", platform::BannerPosition::Top);
    Step();
    // The size query lands in the same call log, so it is filtered out to compare only the show
    // and destroy order.
    std::vector<std::string> operations;
    for (const auto& entry : banners().calls().entries())
        if (entry.operation != "anchoredAdaptiveBannerSize") operations.push_back(entry.operation);
    EXPECT_EQ(operations, (std::vector<std::string>{"showBanner", "destroyBanner", "showBanner"}));
    ASSERT_EQ(banners().banners().size(), 1u) << "never two banners";
    const auto& banner = banners().banners().begin()->second;
    EXPECT_EQ(banner.adUnitId, VXAdmobManager::AdUnitFor("Banner_Result"));
    // Rules out a name that was merely passed through, as happens to a name with no unit of its
    // own.
    EXPECT_NE(banner.adUnitId, "Banner_Result");
    EXPECT_EQ(banner.size.width, engine::Screen::width()) << "full-width adaptive banner";
    EXPECT_TRUE(logs.contains("Banner view loaded an ad with response : "));

    bannerManager.ShowAdMobBanner("custom-unit-9", platform::BannerPosition::Bottom);
    EXPECT_EQ(banners().calls().last("showBanner")->args[1], "custom-unit-9") << "any other name is the unit";
    EXPECT_EQ(banners().calls().last("showBanner")->args[2], "bottom");

    bannerManager.DestroyBannerAd();
    bannerManager.DestroyBannerAd();
    EXPECT_TRUE(banners().banners().empty());
    // The three are Banner_Ingame replaced by Banner_Result, that one replaced by custom-unit-9,
    // and the first explicit destroy.
    EXPECT_EQ(banners().calls().count("destroyBanner"), 3u) << "a second destroy only logs";
}
