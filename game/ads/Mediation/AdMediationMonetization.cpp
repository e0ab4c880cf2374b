/*
 * Puts an ad request through gates that stop at the first refusal, and answers whether the ad may
 * go ahead. The tier and spacing gates read the shared configuration and let the ad through when
 * their section of it is absent. The spacing gate holds the configured limits against the launch
 * count and the stored times from AdMonetizationManager. Those values are only read here, so they
 * must be saved elsewhere for the limits to have an effect.
 */
#include <chrono>

#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMediationManager.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/Mediation/VXAdRequest.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXFormat.h"

namespace {

// Both times come from the local clock of AdMonetizationManager; a UTC time passed in would shift
// the result by the zone offset. The result is negative when the stored time lies ahead of the
// clock, and then no delay of zero or more counts as expired.
double SecondsSince(Util::DateTime then) {
    return std::chrono::duration<double>(AdMonetizationManager::LocalNow() - then).count();
}

// Logs the measured and the configured value; holds when more has passed than configured.
bool DelayExpired(const char* what, double seconds, int configured, const char* failure) {
    Debug::Log(std::string("AdMediationManager.CheckMonetization()->>") + what + ": " +
               VXFormat::ToText(seconds) + ", configured: " + std::to_string(configured));
    // The comparison is strict: with 30 configured, 30.0 seconds is still refused and 30.5 passes.
    if (seconds > configured) return true;
    Debug::Log(failure);
    return false;
}

} // namespace

bool AdMediationManager::CheckAllMonetizationCondition(const VXAdRequest& adRequest, int spendAmount,
                                                       int userXP) {
    const AdType adType = adRequest.AdReqInfo()->AdTypeEnum();
    if (!CheckTierWiseAdMonetization(adType, spendAmount, userXP)) return false;
    if (!CheckAdMonetizationConditions(adType)) return false;
    // A request without a placement has no daily cap to test, so it passes once the first two
    // checks hold.
    const auto& placement = adRequest.PlacementInfo();
    return !placement || !placement->IsAdFrequencyReached(AdMonetizationManager::GetUserCountry());
}

bool AdMediationManager::CheckTierWiseAdMonetization(AdType adType, int spendAmount, int userXP) {
    const auto config = AdMediationConfig::GetInstance();
    if (!config || !config->tierWiseAdMonetizationConfig) {
        Debug::Log("AdMediationManager.CheckTierWiseAdMonetization()->>TierWiseAdMonetization is null");
        return true;
    }
    return config->tierWiseAdMonetizationConfig->IsTierConditionsSatisfied(spendAmount, adType, userXP);
}

bool AdMediationManager::CheckAdMonetizationConditions(AdType adType) {
    // Rewarded videos are exempt from the launch count and the delays, whatever the configuration
    // holds.
    if (adType == AdType::AD_REWARD_VIDEO) return true;
    const auto config = AdMediationConfig::GetInstance();
    // Types other than interstitial also end here and are let through, as is an interstitial with
    // no keys configured.
    if (adType != AdType::AD_INTERSTITIAL || !config || !config->adMonetizationKeys) {
        Debug::Log("AdMediationManager.CheckMonetization()->>Ad Monetization Keys are null");
        return true;
    }
    const AdMonetizationKeys& keys = *config->adMonetizationKeys;

    const int launches = AdMonetizationManager::GetUserSessionCount();
    Debug::Log("AdMediationManager.CheckMonetization()->>SessionCount: " + std::to_string(launches) +
               ", configured: " + std::to_string(keys.interstitialDelayOnConsecutiveLaunch));
    // The count must exceed the configured number: with 2 configured, a count of 2 is refused and
    // 3 is the first to pass. A missing count reads as 0, which is refused even when 0 is
    // configured.
    if (launches <= keys.interstitialDelayOnConsecutiveLaunch) {
        Debug::Log("AdMediationManager.CheckMonetization()->>SessionCount are Less");
        return false;
    }
    // The chain stops at the first delay that has not expired, so the later times are neither read
    // nor logged. An ad type that was never shown has a stored time that reads as 1970, which
    // leaves its delay long expired.
    return DelayExpired("LaunchDelay", SecondsSince(AdMonetizationManager::GetSessionStartTime()),
                        keys.interstitialDelayAfterLaunchInSec,
                        "AdMediationManager.CheckMonetization()->>Launch Delay Not Expired") &&
           DelayExpired("DelayAfterRewardAd",
                        SecondsSince(AdMonetizationManager::GetLastRewardedAdShownTime()),
                        keys.interstitialDelayOnRewardedAdsInSec,
                        "AdMediationManager.CheckMonetization()->>Interstitial Delay After Reward Ad Not "
                        "Expired") &&
           DelayExpired("DelayAfterInterstitialAd",
                        SecondsSince(AdMonetizationManager::GetLastInterstitialAdShownTime()),
                        keys.interstitialDelayInSec,
                        "AdMediationManager.CheckMonetization()->>Interstitial Delay After Interstitial Ad "
                        "Not Expired");
}
