#pragma once
// The one door through which the game asks for ads. Its work is done by static operations over state
// that belongs to the launch; an instance exists only to start the ad SDKs once the player's consent
// has been asked.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/Mediation/AdSdk.h"

class VXAdRequest;

class AdMediationManager {
public:
    static constexpr const char* KEY_CURRENT_AGE = "VX_AD_MEDIATION_CURRENT_AGE";

    virtual ~AdMediationManager() = default;

    // Whether the loaded configuration lets this SDK run for a player of that age in the player's
    // country; false while no configuration is loaded. Logs its reason.
    static bool IsSDkEnabled(AdSdk sdkEnum, float currentAge);

    static float GetCurrentAgeFromPref();
    // The started manager, or null before the first start.
    static AdMediationManager* instance();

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
    static void InitializeVXAdMediationPlugin();
    static void OnGameBalancingFileDownloadComplete(const std::string& fileName);
    static void SaveCurrentAgeIntoPref(float currentAge);
    // The class-wide set-up, the first time the class is used in a launch.
    static void EnsureStaticSetUp();
};
