#pragma once
// The record of one ad request and its outcome, handed to the caller's result callback. A caller
// grants a reward only when both ShouldReleaseReward and IsRequestSuccessfull are set.
#include <functional>
#include <string>

#include "ads/Mediation/AdSdk.h"

class AdRequestInfo {
public:
    AdRequestInfo(AdType adTypeEnum, std::string placementKey, RequestType adRequestType);

    const std::string& PlacementKey() const { return placementKey; }
    AdSdk RequestedSDK() const { return requestedSdk; }
    void RequestedSDK(AdSdk value) { requestedSdk = value; }
    AdType AdTypeEnum() const { return adTypeEnum; }
    RequestType AdRequestType() const { return adRequestType; }
    bool IsRequestSuccessfull() const { return isRequestSuccessfull; }
    void IsRequestSuccessfull(bool value) { isRequestSuccessfull = value; }
    void Currency(std::string value) { currency = std::move(value); }
    void Quantity(int value) { quantity = value; }
    bool IsVGPRequested() const { return isVGPRequested; }
    void IsVGPRequested(bool value) { isVGPRequested = value; }
    bool ShouldReleaseReward() const { return shouldReleaseReward; }
    void ShouldReleaseReward(bool value) { shouldReleaseReward = value; }
    void IsRequestFailed(bool value) { isRequestFailed = value; }
    // Not one of the record's properties: tests read it.
    bool RequestFailed() const { return isRequestFailed; }

    // The form every log line about a request uses.
    std::string ToString() const;

private:
    std::string placementKey;
    AdSdk requestedSdk = AdSdk::NONE;
    AdType adTypeEnum;
    RequestType adRequestType;
    bool isRequestSuccessfull = false;
    std::string currency;
    int quantity = 0;
    bool isVGPRequested = false;
    bool shouldReleaseReward = false;
    bool isRequestFailed = false;
};

// The result callback of a show request (AdMediationManager::OnAdRequestResult).
using AdRequestResultCallback = std::function<void(const AdRequestInfo&)>;
