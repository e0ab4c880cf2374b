#include "ads/Mediation/VXAdRequest.h"

VXAdRequest::VXAdRequest(std::shared_ptr<AdRequestInfo> adReqInfo,
                         std::shared_ptr<VXAdPlacement> placementInfo, AdRequestResultCallback callback)
    : adReqInfo(std::move(adReqInfo)), placementInfo(std::move(placementInfo)),
      callback(std::move(callback)) {
    const auto config = AdMediationConfig::GetInstance();
    if (!config || !this->placementInfo || !this->adReqInfo) return;
    if (this->placementInfo->sdkOrder && !this->placementInfo->sdkOrder->empty()) return;
    this->placementInfo->sdkOrder = this->adReqInfo->AdTypeEnum() == AdType::AD_INTERSTITIAL
                                        ? config->defaultSdkOrderForInterstitialAds
                                        : config->defaultSdkOrderForVideoRewardAds;
}
