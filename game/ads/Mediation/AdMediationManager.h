#pragma once
// The one door through which the game asks for ads. Its work is done by static operations over state
// that belongs to the launch; an instance exists only to start the ad SDKs once the player's consent
// has been asked.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/Mediation/AdRequestInfo.h"
#include "ads/Mediation/AdSdk.h"
#include "services/EventList.h"

class VXAdPlacement;
class VXAdRequest;
class VXAdSDK;

class AdMediationManager {
public:
    static constexpr const char* KEY_CURRENT_AGE = "VX_AD_MEDIATION_CURRENT_AGE";

    using OnAdRequestResult = AdRequestResultCallback;

    virtual ~AdMediationManager() = default;

    // Whether the loaded configuration lets this SDK run for a player of that age in the player's
    // country; false while no configuration is loaded. Logs its reason.
    static bool IsSDkEnabled(AdSdk sdkEnum, float currentAge);

    static float GetCurrentAgeFromPref();
    // The started manager, or null before the first start.
    static AdMediationManager* instance();

    // The adapters by SDK; an adapter registers when it wakes, and is kept only when the configuration
    // lists its SDK.
    static void RegisterAdSDK(AdSdk sdkEnum, VXAdSDK* adSdk);
    static VXAdSDK* GetSdkInstance(AdSdk adSdkEnum);
    // Any case; a name that is no SDK gives none.
    static VXAdSDK* GetSdkInstance(const std::string& sdkName);
    static std::string GetSDKKey(const std::string& key, const std::string& defaultValue);

    // The one show request in flight; a new show replaces it.
    static std::shared_ptr<VXAdRequest> currentAdRequest();
    // Raised by the adapters when an ad type becomes available or not.
    static EventList<AdType, bool>& OnAdAvailabilityChange();

    static bool IsVideoAdAvailable(const std::string& placement);
    static bool IsVideoAdAvailable(const std::string& placement, int spendAmount, int userXP);
    static bool IsInterstitialAdAvailable(const std::string& placement);
    static bool IsInterstitialAdAvailable(const std::string& placement, int spendAmount, int userXP);
    // The outcome reaches the callback; a request refused by the rules calls back before this returns.
    static void ShowVideoAd(const std::string& placement, OnAdRequestResult callback);
    static void ShowVideoAd(const std::string& placement, int spendAmount, int userXP,
                            OnAdRequestResult callback);
    static void ShowInterstitialAd(const std::string& placement, OnAdRequestResult callback);
    static void ShowInterstitialAd(const std::string& placement, int spendAmount, int userXP,
                                   OnAdRequestResult callback);

    // Reports of the adapters: the SDK tried last showed the ad and earned this, or did not show it.
    static void OnAdRequestSuccess(const std::string& currency, int quantity, bool isVGP);
    static void OnAdRequestFailed();

    // The tier rules, then the interstitial spacing, then the placement's daily cap; each runs only
    // when the ones before it hold.
    static bool CheckAllMonetizationCondition(const VXAdRequest& adRequest, int spendAmount, int userXP);
    static bool CheckTierWiseAdMonetization(AdType adType, int spendAmount, int userXP);
    static bool CheckAdMonetizationConditions(AdType adType);

    // "VXAdMediation->" followed by the message, with {n} filled from the arguments when there are any.
    static void Log(std::string_view message, const std::vector<std::string>& args = {});

protected:
    AdMediationManager() = default;
    static void InitializeAdMediation(std::unique_ptr<AdMediationManager> instance, float currentAge);
    virtual void InitializeAdSdks() = 0;

private:
    friend class VXAdRequest;
    static bool IsAdAvailable(const std::string& placement, AdType adTypeEnum, int spendAmount, int userXP);
    static void ProcessAdRequest(const std::shared_ptr<AdRequestInfo>& adReqInfo, OnAdRequestResult callback,
                                 int spendAmount, int userXP);
    static void OnAdRequestSuccessFinal();
    static void OnAdRequestFailedFinal();
    static std::shared_ptr<VXAdPlacement> PlacementFor(const std::string& placement, AdType adType);

    static void InitializeVXAdMediationPlugin();
    static void OnGameBalancingFileDownloadComplete(const std::string& fileName);
    static void SaveCurrentAgeIntoPref(float currentAge);
    // The class-wide set-up, the first time the class is used in a launch.
    static void EnsureStaticSetUp();
};
