#pragma once
// One request walking its placement's SDK order, one SDK at a time, until an SDK shows the ad or the
// order is used up.
#include <memory>

#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdRequestInfo.h"

class VXAdRequest : public std::enable_shared_from_this<VXAdRequest> {
public:
    // A placement without an order gets the configuration's default order for the record's ad type.
    VXAdRequest(std::shared_ptr<AdRequestInfo> adReqInfo, std::shared_ptr<VXAdPlacement> placementInfo,
                AdRequestResultCallback callback);

    const std::shared_ptr<AdRequestInfo>& AdReqInfo() const { return adReqInfo; }
    const std::shared_ptr<VXAdPlacement>& PlacementInfo() const { return placementInfo; }
    const AdRequestResultCallback& Callback() const { return callback; }

    // Whether an SDK of the order has an ad of the record's type for the placement.
    bool IsAdAvailable(const std::string& placement) const;
    // Tries the next SDK of the order; ends the request with the final failure past the last.
    void ProcessAdRequest();
    // The SDK tried last did not show: the next one is tried.
    void OnAdRequestFailed();

private:
    std::shared_ptr<AdRequestInfo> adReqInfo;
    std::shared_ptr<VXAdPlacement> placementInfo;
    int currentAdSdkOrderIndex = -1;
    AdRequestResultCallback callback;
};
