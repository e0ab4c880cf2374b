#pragma once
// Banners, one at a time, by banner placement name, on the banner SDK. Banners do not pass through the
// ad mediation. Lives on a persistent object of its own, made on first use.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "platform/BannerSdk.h"
#include "services/EventList.h"

class VXAdmobManager : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "VXAdmobManager";

    static void Initialize();
    static VXAdmobManager& Instance();
    // The manager when one has been made; nothing is made here (a screen hidden at teardown asks).
    static VXAdmobManager* Existing();

    // Replaces the current banner by one for the placement's ad unit (any other name is the unit id).
    void ShowAdMobBanner(const std::string& placement, platform::BannerPosition position);
    void DestroyBannerAd();
    // The ad unit of a banner placement.
    static std::string AdUnitFor(const std::string& placement);
    // Raised with the banner view each time a banner has loaded an ad.
    static inline EventList<const std::string&> OnBannerAdLoadedEvent;

    void start() override;
    void onDestroy() override;

private:
    std::optional<std::string> bannerView;
};
