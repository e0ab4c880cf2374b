#pragma once
// An ad network's adapter: what the mediation asks of every ad SDK. Its object lives across scene
// loads. The placement handed in is the SDK's own name for the placement.
#include <string>

#include "ads/Mediation/AdRequestInfo.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

class VXAdSDK : public engine::Component {
public:
    void awake() override { gameObject().dontDestroyOnLoad(); }

    virtual void PreloadVideoAd(const std::string& placement) = 0;
    virtual void ShowVideoAd(const std::string& placement, AdRequestInfo& adRequestInfo) = 0;
    virtual void PreloadInterstitialAds(const std::string& placement) = 0;
    virtual void ShowInterstitialAds(const std::string& placement, AdRequestInfo& adRequestInfo) = 0;
    virtual bool IsRewardVideoAvailable(const std::string& placement) = 0;
    virtual bool IsInterstitialAvailable(const std::string& placement) = 0;
};
