/*
 * Runs the ad-network adapter, VXIronSourceManager, under the real mediation and checks both sides
 * of it: the calls it makes on the desktop SDK and the results that come back to the caller. The
 * fixture ships a configuration, starts the mediation and steps time until the SDK has started and
 * its first interstitial is loading. A show makes one current request in AdMediationManager, the
 * SDK's report completes it, and the callback then appends to the shared results and tags.
 * Preferences last across launches within a test, so tests that relaunch have to allow for counts
 * and ids stored earlier.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/AdNetwork/VXIronSourceManager.h"
#include "ads/AdNetwork/VXIronsourceAdQuality.h"
#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMediationManager.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/Mediation/VXAdMediationManager.h"
#include "ads/Mediation/VXAdRequest.h"
#include "services/GameBalancing/GameBalancingPlugin.h"

using adstest::AdsTest;
using json = nlohmann::ordered_json;

namespace {

// Retry lists fyber after ironsource although no adapter is registered for it, which gives the
// failover test a second SDK that cannot serve. The other placements used here have no entry and
// take the default order, which holds a single SDK.
json AdapterConfig() {
    return json{{"enabledAdSdk", {"IRONSOURCE"}},
                {"sdkKeys", {{"ironsourceAndroidKey", "app-key-7"}}},
                {"defaultSdkOrderForVideoRewardAds", {"IRONSOURCE"}},
                {"defaultSdkOrderForInterstitialAds", {"IRONSOURCE"}},
                {"placements",
                 {{{"name", "Retry"},
                   {"frequencyPerDay", {{"others", 2}}},
                   {"sdkOrder", {"ironsource", "fyber"}},
                   {"sdkPlacementKeys", {{"IRONSOURCE", "Retry_IS"}}}}}}};
}

// Reduces the log to operation names, so a test can compare the exact order of calls without their
// arguments.
std::vector<std::string> Operations(const platform::CallLog& calls) {
    std::vector<std::string> names;
    for (const auto& entry : calls.entries()) names.push_back(entry.operation);
    return names;
}

} // namespace

// The mediation started on a shipped configuration, the adapter over the ad-network stand-in.
class AdNetworkAdapter : public AdsTest {
protected:
    AdNetworkAdapter() { Start(AdapterConfig()); }

    // The file and country come before Initialize because it loads the shipped copy. The steps let
    // the SDK's start finish, after which the adapter loads an interstitial. Call it again after
    // Launch to bring the new launch up.
    void Start(const json& config, float age = 30) {
        ShipFile(AdMediationConfig::FILE_NAME, config.dump());
        SetCountry("India", "IN");
        VXAdMediationManager::Initialize(age);
        Step(2);
    }
    platform::DesktopAdNetworkSdk& sdk() { return services().desktopAds(); }
    // The tag tells which of several requests was answered. It is captured by value because the
    // callback runs after this function has returned.
    AdMediationManager::OnAdRequestResult Record(const std::string& tag = "") {
        return [this, tag](const AdRequestInfo& info) {
            results.push_back(info);
            tags.push_back(tag);
        };
    }
    std::vector<AdRequestInfo> results;
    std::vector<std::string> tags;
};

TEST_F(AdNetworkAdapter, StartsTheSdkOnceInOrderWithOneUserId) {
    ASSERT_NE(VXIronSourceManager::instance(), nullptr);
    // Adapters are found whatever the letter case; the configuration spells this one in capitals.
    EXPECT_EQ(AdMediationManager::GetSdkInstance("ironsource"), VXIronSourceManager::instance());
    // The callbacks, user id, tracking setting and segment all have to be in place before init,
    // and the first interstitial is requested only after it.
    EXPECT_EQ(Operations(sdk().calls()),
              (std::vector<std::string>{"setClientSideCallbacks", "setUserId", "setNetworkStateTracking",
                                        "setSegment", "init", "validateIntegration", "loadInterstitial"}));
    EXPECT_EQ(sdk().calls().last("setClientSideCallbacks")->args[0], "1");
    EXPECT_EQ(sdk().calls().last("setNetworkStateTracking")->args[0], "0");
    EXPECT_EQ(sdk().calls().last("init")->args[0], "app-key-7");
    const std::string guid = sdk().calls().last("setUserId")->args[0];
    EXPECT_TRUE(
        std::regex_match(guid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << guid;
    auto& quality = services().desktopAdQuality();
    ASSERT_EQ(quality.calls().count("init"), 1u);
    // The fourth argument is compared with itself and so left open; the app key, the shared user
    // id and the mode are what is checked.
    EXPECT_EQ(quality.calls().last("init")->args,
              (std::vector<std::string>{"app-key-7", guid, "live", quality.calls().last("init")->args[3]}));
    EXPECT_TRUE(quality.initialized());

    // A reload of the configuration neither makes a second adapter nor starts the SDK again.
    VXPlugins::GameBalancing::GameBalancingPlugin::OnFileDownloadComplete().Invoke(
        AdMediationConfig::FILE_NAME);
    VXAdMediationManager::Initialize(30);
    Step(2);
    EXPECT_EQ(sdk().calls().count("init"), 1u);
    EXPECT_EQ(rt->findObjectsOfType<VXIronSourceManager>().size(), 1u);
    // A different key is passed so that a second start, if it took effect, would show up in appKey
    // below.
    VXIronsourceAdQuality::Initialize("other", "", true);
    EXPECT_EQ(quality.calls().count("init"), 1u) << "a second start is ignored";
    EXPECT_EQ(VXIronsourceAdQuality::instance()->appKey, "app-key-7");

    // The next launch reads the stored id back.
    Launch();
    Start(AdapterConfig());
    // The id is made once and kept in the preferences, so the SDK sees the same user from launch
    // to launch.
    EXPECT_EQ(sdk().calls().last("setUserId")->args[0], guid);
}

TEST_F(AdNetworkAdapter, AgeSegmentTakesTheWholeAgeAgainstTheSafeAge) {
    struct Case {
        float age;
        int safeAge;
        const char* name;
        int segmentAge;
    };
    // The age is cut to a whole number before the comparison: 12.9 becomes 12, which is below 13.
    // An age of 14 against a safe age of 16 is also below, and the segment name still says 13
    // because the names are fixed text. A safe age of 0 falls back to 13, so 30 is above.
    const Case cases[] = {{12.9f, 13, "Age below 13", 12},
                          {14, 16, "Age below 13", 14},
                          {13, 13, "Age above 13", 13},
                          {30, 0, "Age above 13", 30}};
    for (const Case& c : cases) {
        json config = AdapterConfig();
        config["safeAgeForChildren"] = c.safeAge;
        // Sets the configuration and the stored age directly and then asks the adapter for its
        // segment, since a full restart would not start the SDK again.
        AdMediationConfig::Initialize(config.dump());
        VXPlayerPref::SetFloat(AdMediationManager::KEY_CURRENT_AGE, c.age);
        VXIronSourceManager::instance()->SetSegments();
        EXPECT_EQ(sdk().calls().last("setSegment")->args,
                  (std::vector<std::string>{c.name, std::to_string(c.segmentAge)}))
            << c.age;
    }
}

TEST_F(AdNetworkAdapter, EachOutcomeReachesTheCallerThroughTheMediation) {
    // One scripted outcome: script prepares the SDK before the show, and the remaining fields are
    // what the caller must be told.
    struct Case {
        const char* what;
        AdType type;
        std::function<void(platform::DesktopAdNetworkSdk&)> script;
        bool success, release;
        const char* currency;
        int quantity;
    };
    const Case cases[] = {
        {"video watched", AdType::AD_REWARD_VIDEO, [](auto& ads) { ads.setReward("Coins", 25); }, true, true,
         "Coins", 25},
        {"video fails to show", AdType::AD_REWARD_VIDEO,
         [](auto& ads) {
             ads.setShowError({520, "Show Fail"});
         },
         false, false, "", 0},
        {"no video filled", AdType::AD_REWARD_VIDEO, [](auto& ads) { ads.setRewardedFill(false); }, false,
         false, "", 0},
        {"interstitial closed", AdType::AD_INTERSTITIAL, [](auto&) {}, true, false, "", 0},
        {"interstitial fails to show", AdType::AD_INTERSTITIAL,
         [](auto& ads) {
             ads.setShowError({520, "Show Fail"});
         },
         false, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new launch per row starts the SDK's call log afresh. The interstitial count of 2 below
        // relies on that: one load at start and one after the ad ends.
        Launch();
        Start(AdapterConfig());
        c.script(sdk());
        Step();
        // The fixture's list lives on through Launch, so the previous row's result has to go.
        results.clear();
        // Neither placement is in the configuration, so both take the default order. With only one
        // SDK in it, a failure has nowhere to go next and reaches the caller at once.
        const char* placement = c.type == AdType::AD_INTERSTITIAL ? "Store" : "Boost";
        // The daily count survives a launch. Without this, the success in the first row would
        // leave Boost at 1, and the failing video after it would read 1 where 0 is expected.
        VXPlayerPref::DeleteKey(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_FOR_DAYS) + placement);
        if (c.type == AdType::AD_INTERSTITIAL)
            AdMediationManager::ShowInterstitialAd(placement, Record());
        else
            AdMediationManager::ShowVideoAd(placement, Record());
        Step(2);
        ASSERT_EQ(results.size(), 1u);
        const AdRequestInfo& info = results[0];
        EXPECT_EQ(info.IsRequestSuccessfull(), c.success);
        EXPECT_EQ(info.RequestFailed(), !c.success);
        EXPECT_EQ(info.ShouldReleaseReward(), c.release);
        EXPECT_EQ(info.RequestedSDK(), AdSdk::IRONSOURCE);
        EXPECT_NE(info.ToString().find(std::string("Currency: ") + c.currency +
                                       ", Quantity: " + std::to_string(c.quantity)),
                  std::string::npos)
            << info.ToString();
        // The request is cleared once it has been reported, on failure as well as on success.
        EXPECT_EQ(AdMediationManager::currentAdRequest(), nullptr);
        EXPECT_EQ(VXPlayerPref::GetInt(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_FOR_DAYS) + placement),
                  c.success ? 1 : 0)
            << "only a success counts";
        if (c.type == AdType::AD_INTERSTITIAL) {
            EXPECT_EQ(sdk().calls().count("loadInterstitial"), 2u)
                << "reloaded after the close or the failure";
        }
    }
}

TEST_F(AdNetworkAdapter, AFailingSdkThenAnUnregisteredOneGivesOneFailure) {
    sdk().setShowError({520, "Show Fail"});
    // The network fails first and the request moves on to fyber, which has no adapter. The caller
    // hears once, after the last SDK, and the result names that last one.
    AdMediationManager::ShowVideoAd("RETRY", Record());
    Step(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].RequestFailed());
    EXPECT_EQ(results[0].RequestedSDK(), AdSdk::FYBER);
    EXPECT_EQ(sdk().calls().last("showRewardedVideo")->args[0], "Retry_IS") << "the SDK's alias";
    EXPECT_TRUE(logs.contains("VXAdRequest.ProcessAdRequest()->>sdkInstance is null: Requested SDK = FYBER"));

    // The video handed to the SDK restarts the interstitial delay, although it failed.
    json spaced = AdapterConfig();
    // AdapterConfig has no spacing keys, which leaves the spacing rules off. They are loaded only
    // now, so the refusal below rests on a time recorded while they were still off.
    spaced["adMonetizationKeys"] = {{"interstitialDelayOnRewardedAdsInSec", 30}};
    AdMediationConfig::Initialize(spaced.dump());
    VXPlayerPref::SetInt(AdMonetizationManager::KEY_USER_SESSION_COUNT, 5);
    EXPECT_FALSE(AdMediationManager::IsInterstitialAdAvailable("Store"));
    EXPECT_TRUE(logs.contains(
        "AdMediationManager.CheckMonetization()->>Interstitial Delay After Reward Ad Not Expired"));
}

TEST_F(AdNetworkAdapter, CappedPlacementIsNotAvailableAndFailsAtOnce) {
    // Shows that the placement was ready before the cap, so the refusal afterwards comes from the
    // cap.
    ASSERT_TRUE(AdMediationManager::IsInterstitialAdAvailable("Main_Menu"));
    sdk().setCappedPlacement("Main_Menu", true);
    EXPECT_FALSE(AdMediationManager::IsInterstitialAdAvailable("Main_Menu"));
    // There is no Step before the check: the callback runs before this call returns. Callers must
    // therefore have their state ready before they ask for an ad.
    AdMediationManager::ShowInterstitialAd("Main_Menu", Record());
    ASSERT_EQ(results.size(), 1u) << "the adapter reports the failure inside the call";
    EXPECT_TRUE(results[0].RequestFailed());
    EXPECT_EQ(sdk().calls().count("showInterstitial"), 0u);
    EXPECT_TRUE(
        logs.contains("VXIronSourceManager.ShowInterstitialAds()->>No Interstitial Ad Available to display"));
}

TEST_F(AdNetworkAdapter, DailyCapStopsAPlacementAfterItsSuccesses) {
    for (int i = 0; i < 2; ++i) {
        // Checked before every show, so the cap can be seen to allow both ads and to refuse only
        // the third.
        ASSERT_TRUE(AdMediationManager::IsVideoAdAvailable("Retry")) << i;
        AdMediationManager::ShowVideoAd("Retry", Record());
        Step(2);
    }
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].IsRequestSuccessfull());
    // India has no entry under Retry, so the cap for others applies, and two successes use it up.
    EXPECT_FALSE(AdMediationManager::IsVideoAdAvailable("Retry")) << "cap of 2 for others";
    EXPECT_TRUE(AdMediationManager::IsVideoAdAvailable("Boost")) << "caps are per placement";
}

TEST_F(AdNetworkAdapter, VideoClosedWithoutRewardStaysCurrentUntilTheNextShowReplacesIt) {
    // The video now ends without a reward, and the SDK reports neither success nor failure for it.
    sdk().setWatchesToEnd(false);
    AdMediationManager::ShowVideoAd("Boost", Record("closed early"));
    Step(3);
    EXPECT_TRUE(results.empty()) << "no report for a video closed without its reward";
    // Asserted because the next line reads through the pointer. The request stays current since
    // nothing came to complete it.
    ASSERT_NE(AdMediationManager::currentAdRequest(), nullptr);
    EXPECT_EQ(AdMediationManager::currentAdRequest()->AdReqInfo()->PlacementKey(), "Boost");

    sdk().setWatchesToEnd(true);
    // The new request takes the place of the unanswered one, whose callback is dropped without
    // being called; hence the single tag.
    AdMediationManager::ShowVideoAd("Retry", Record("next"));
    Step(2);
    EXPECT_EQ(tags, std::vector<std::string>{"next"});
}

TEST_F(AdNetworkAdapter, OfTwoShowsInARowOnlyTheSecondCallsBack) {
    AdMediationManager::ShowInterstitialAd("Main_Menu", Record("first"));
    // No time passes between the two shows, so the first ad has not reported yet when its request
    // is replaced. The first report to arrive completes and clears the second request, and the
    // other finds none left.
    AdMediationManager::ShowVideoAd("Boost", Record("second"));
    Step(3);
    EXPECT_EQ(tags, std::vector<std::string>{"second"});
    EXPECT_TRUE(logs.contains("VXAdMediationManager.OnAdRequestSuccess()->> currentAdRequest is null"))
        << "the later report finds no request";
}

TEST_F(AdNetworkAdapter, PauseIsForwardedBetweenTheHooksAndOfferwallCreditsAreReported) {
    std::vector<std::string> hooks;
    auto start = VXMainThreadHelper::OnApplicationPauseStart.Add(
        [&](const std::string& name) { hooks.push_back("start " + name); });
    auto end = VXMainThreadHelper::OnApplicationPauseEnd.Add(
        [&](const std::string& name) { hooks.push_back("end " + name); });
    std::vector<std::pair<double, double>> credits;
    VXIronSourceManager::onOfferwallCreditEvent().Add(
        [&](double c, double t) { credits.emplace_back(c, t); });
    sdk().setOfferwallCredits({{"credits", "12.5"}});
    // Drops the calls made during start, so the exact list below covers the pause handling alone.
    sdk().calls().clear();

    VXIronSourceManager::instance()->onApplicationPause(true);
    VXIronSourceManager::instance()->onApplicationPause(false);
    Step();
    // The hooks are static and hold a reference to a local vector, so they have to be removed
    // before this function ends.
    VXMainThreadHelper::OnApplicationPauseStart.Remove(start);
    VXMainThreadHelper::OnApplicationPauseEnd.Remove(end);
    // Both pause changes are forwarded, and the offerwall credits are asked for once, after the
    // second, when the game has resumed.
    EXPECT_EQ(Operations(sdk().calls()), (std::vector<std::string>{"onApplicationPause", "onApplicationPause",
                                                                   "requestOfferwallCredits"}));
    // Two pause changes with a start and an end hook each make four entries.
    EXPECT_EQ(hooks.size(), 4u);
    EXPECT_EQ(hooks[0], "start VXIronSourceManager");
    EXPECT_EQ(credits, (std::vector<std::pair<double, double>>{{12.5, 0}})) << "no total reads as 0";
}

TEST_F(AdNetworkAdapter, BannerAndOfferwallOperationsForwardToTheSdk) {
    sdk().calls().clear();
    VXIronSourceManager::LoadBannerAd("Banner_Ingame", platform::AdNetworkBannerPosition::Top);
    VXIronSourceManager::DisplayBannerAd();
    VXIronSourceManager::HideBannerAd();
    VXIronSourceManager::DestroyBannerAd();
    VXIronSourceManager::SetAdvertiserTrackingEnabled(true);
    // The list is exact, so it also shows that setting advertiser tracking makes no call that this
    // SDK records.
    EXPECT_EQ(Operations(sdk().calls()),
              (std::vector<std::string>{"loadBanner", "displayBanner", "hideBanner", "destroyBanner"}));
    // The caller gives only a name and a position; the adapter adds the SMART size itself.
    EXPECT_EQ(sdk().calls().last("loadBanner")->args,
              (std::vector<std::string>{"Banner_Ingame", "SMART", "top"}));
    ASSERT_TRUE(VXIronSourceManager::IsOfferwallEnabled());
    VXIronSourceManager::ShowOfferWall();
    sdk().setOfferwallFill(false);
    VXIronSourceManager::ShowOfferWall();
    // The second request finds no offerwall filled, so it is logged and stops before the SDK,
    // leaving the count at 1.
    EXPECT_EQ(sdk().calls().count("showOfferwall"), 1u);
    EXPECT_TRUE(logs.contains("Offerwall is not enabled"));
}
