/*
 * Carries one ad request through its placement's list of SDK names. The constructor makes sure a
 * list is set where the configuration has one, and the availability check scans that list without
 * changing the request. Processing moves an index forward by one SDK per call and either hands the
 * ad to that SDK's adapter or, through the failure handler, calls itself for the next. Running off
 * the end reports the final failure to the mediation.
 */
#include "ads/Mediation/VXAdRequest.h"

#include <algorithm>
#include <cctype>

#include "ads/Mediation/AdMediationManager.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/Mediation/VXAdSDK.h"
#include "services/Utils/Debug.h"

VXAdRequest::VXAdRequest(std::shared_ptr<AdRequestInfo> adReqInfo,
                         std::shared_ptr<VXAdPlacement> placementInfo, AdRequestResultCallback callback)
    : adReqInfo(std::move(adReqInfo)), placementInfo(std::move(placementInfo)),
      callback(std::move(callback)) {
    const auto config = AdMediationConfig::GetInstance();
    if (!config || !this->placementInfo || !this->adReqInfo) return;
    // An order the placement already has is kept. The default is written into the shared placement
    // object, so other holders of that object see it too.
    if (this->placementInfo->sdkOrder && !this->placementInfo->sdkOrder->empty()) return;
    this->placementInfo->sdkOrder = this->adReqInfo->AdTypeEnum() == AdType::AD_INTERSTITIAL
                                        ? config->defaultSdkOrderForInterstitialAds
                                        : config->defaultSdkOrderForVideoRewardAds;
}

namespace {

// The order holds names in free letter case, while the enum is parsed from upper case. The
// unsigned char parameter matters because toupper is undefined for negative char values.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

bool VXAdRequest::IsAdAvailable(const std::string& placement) const {
    if (!placementInfo || !placementInfo->sdkOrder || placementInfo->sdkOrder->empty()) {
        Debug::Log("VXAdRequest.IsAdAvailable()->>SDk Order is Null, No Ad Available for placement: " +
                   placement);
        return false;
    }
    const float age = AdMediationManager::GetCurrentAgeFromPref();
    // Disabled SDKs and those without an adapter are passed over, as in ProcessAdRequest, and the
    // first SDK with an ad settles the answer. currentAdSdkOrderIndex is not touched.
    for (const std::string& name : *placementInfo->sdkOrder) {
        const AdSdk sdk = Util::ParseEnum<AdSdk>(Upper(name));
        if (!AdMediationManager::IsSDkEnabled(sdk, age)) continue;
        VXAdSDK* adapter = AdMediationManager::GetSdkInstance(sdk);
        if (!adapter) continue;
        const std::string sdkPlacement = placementInfo->GetPlacementKeyForSDK(name, placement);
        const bool available = adReqInfo->AdTypeEnum() == AdType::AD_INTERSTITIAL
                                   ? adapter->IsInterstitialAvailable(sdkPlacement)
                                   : adapter->IsRewardVideoAvailable(sdkPlacement);
        if (available) return true;
    }
    Debug::Log("VXAdRequest.IsAdAvailable()->>No Ad Available for placement: " + placement);
    return false;
}

void VXAdRequest::ProcessAdRequest() {
    // An adapter may report at once, and the final report drops this request from the mediation.
    const auto keepAlive = weak_from_this().lock();
    // The index starts at -1, so the first call tries entry 0. With two SDKs the calls see 0, then
    // 1, then 2, and 2 >= 2 ends the request. A missing order has size 0 and ends on the first
    // call.
    ++currentAdSdkOrderIndex;
    const int orderSize = placementInfo && placementInfo->sdkOrder ? int(placementInfo->sdkOrder->size()) : 0;
    if (currentAdSdkOrderIndex >= orderSize) {
        Debug::Log("VXAdRequest.ShowVideoAd()->>Index Greater Than SDK Order");
        AdMediationManager::OnAdRequestFailedFinal();
        return;
    }
    const AdSdk sdk = Util::ParseEnum<AdSdk>(Upper((*placementInfo->sdkOrder)[currentAdSdkOrderIndex]));
    adReqInfo->RequestedSDK(sdk);
    VXAdSDK* adapter = AdMediationManager::GetSdkInstance(sdk);
    if (!adapter) {
        Debug::Log("VXAdRequest.ProcessAdRequest()->>sdkInstance is null: Requested SDK = " + EnumName(sdk));
        // Goes back into ProcessAdRequest for the next SDK. The recursion is bounded, since each
        // round raises the index.
        OnAdRequestFailed();
        return;
    }
    if (!AdMediationManager::IsSDkEnabled(sdk, AdMediationManager::GetCurrentAgeFromPref())) {
        Debug::Log("VXAdRequest.ProcessAdRequest()->>sdk is disabled: Requested SDK = " + EnumName(sdk));
        OnAdRequestFailed();
        return;
    }
    Debug::Log("VXAdRequest.ProcessAdRequest()->>" + adReqInfo->ToString());
    const std::string sdkPlacement =
        placementInfo->GetPlacementKeyForSDK(EnumName(sdk), placementInfo->name.value_or(""));
    // The shown time is stamped before the adapter is called, so it is set even when the adapter
    // then reports a failure.
    if (adReqInfo->AdTypeEnum() == AdType::AD_INTERSTITIAL) {
        AdMonetizationManager::SetLastInterstitialAdShownTime();
        adapter->ShowInterstitialAds(sdkPlacement, *adReqInfo);
    } else {
        AdMonetizationManager::SetLastRewardedAdShownTime();
        adapter->ShowVideoAd(sdkPlacement, *adReqInfo);
    }
}

void VXAdRequest::OnAdRequestFailed() {
    Debug::Log("VXAdRequest.OnAdRequestFailed()->>" + adReqInfo->ToString());
    ProcessAdRequest();
}
