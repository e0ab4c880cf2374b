#pragma once
// The ad network's adapter: starts the SDK once with the configured app key, the installation's user
// id and the age segment, answers the mediation's availability and show calls, and turns the SDK's
// events into the mediation's success and failure reports. It relies on the SDK delivering its events
// on the main thread.
#include <string>
#include <vector>

#include "ads/Mediation/VXAdSDK.h"
#include "platform/AdNetworkSdk.h"
#include "services/EventList.h"

class VXIronSourceManager : public VXAdSDK {
public:
    static constexpr const char* CLASS_NAME = "VXIronSourceManager";
    static constexpr const char* KEY_GUID = "VX_IRONSOURCE_GUID";
    static constexpr const char* APP_KEY_NAME = "ironsourceAndroidKey";

    // Creates the adapter's object once; later calls do nothing.
    static void Initialize();
    // The adapter of the launch, or null before its object woke.
    static VXIronSourceManager* instance();
    // Credits of this offer and the total; nothing in the game listens.
    static EventList<double, double>& onOfferwallCreditEvent();

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    void PreloadVideoAd(const std::string& placement) override;
    void ShowVideoAd(const std::string& placement, AdRequestInfo& adRequestInfo) override;
    void PreloadInterstitialAds(const std::string& placement) override;
    void ShowInterstitialAds(const std::string& placement, AdRequestInfo& adRequestInfo) override;
    bool IsRewardVideoAvailable(const std::string& placement) override;
    bool IsInterstitialAvailable(const std::string& placement) override;

    // Hands the stored mediation age to the SDK as its segment.
    void SetSegments();

    // No caller in the game uses these.
    static void LoadBannerAd(const std::string& placement, platform::AdNetworkBannerPosition position);
    static void DisplayBannerAd();
    static void HideBannerAd();
    static void DestroyBannerAd();
    static bool IsOfferwallEnabled();
    static void ShowOfferWall();
    static void SetAdvertiserTrackingEnabled(bool enabled);

    // "VXIronSourceManager->" + operation + "->>" + message, with {n} filled from the arguments.
    static void Log(const std::string& operation, const std::string& format,
                    const std::vector<std::string>& args = {});

    // The SDK's events.
    void OnRewardedVideoAdOpenedEvent();
    void OnRewardedVideoShownFailEvent(const platform::AdError& error);
    void OnRewardedVideoAdRewardedEvent(const platform::AdReward& reward);
    void OnRewardedVideoAdClosedEvent();
    void OnRewardedVideoAvailabilityChangeEvent(bool available);
    void OnRewardedVideoStartEvent();
    void OnRewardedVideoEndEvent();
    void OnInterstitalAdOpenedEvent();
    void OnInterstitalAdSuccessEvent();
    void OnInterstitalShownFailEvent(const platform::AdError& error);
    void OnInterstitalAdCloseEvent();
    void OnInterstitalReadyEvent();
    void OfferwallClosedEvent();
    void OfferwallOpenedEvent();
    void OfferwallShowFailedEvent(const platform::AdError& error);
    void OfferwallAdCreditedEvent(const std::map<std::string, std::string>& credits);
    void GetOfferwallCreditsFailedEvent(const platform::AdError& error);
    void OfferwallAvailableEvent(bool available);
    void SegmentReceivedEvent(const std::string& segment);

private:
    // The stored user id, made once per installation.
    static std::string GetGUID();
};
