/*
 * Shows one banner at a time through the platform's banner SDK. A single manager component is made
 * on demand on an object that survives scene loads, and its handle is kept in the current engine
 * runtime. When the component starts, it initializes the SDK with the configured application id.
 * Showing a banner first destroys the old one, then resolves the ad unit, installs the listener
 * and asks the SDK for the new view; a loaded ad is announced through a static event.
 */
#include "ads/VXAdmobManager.h"

#include "ads/BannerSettings.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/GraphicsSettings.h"
#include "platform/Services.h"
#include "services/Utils/Debug.h"

namespace {

// Kept as a runtime module instead of a plain global, so the manager belongs to the runtime that
// is current.
struct AdmobState : engine::RuntimeModule {
    explicit AdmobState(engine::Runtime&) {}
    engine::Handle<VXAdmobManager> instance;
};
AdmobState& admobState() {
    return engine::Runtime::current().module<AdmobState>();
}

platform::BannerSdk& sdk() {
    return platform::Services::current().banners();
}

} // namespace

void VXAdmobManager::Initialize() {
    // Makes repeated calls harmless, which lets Instance call this each time.
    if (admobState().instance) return;
    engine::GameObject& object = engine::GameObject::create(OBJECT_NAME);
    admobState().instance = &object.addComponent<VXAdmobManager>();
    Debug::Log("VXAdmobManager()->>Initialize End");
    object.dontDestroyOnLoad();
}

VXAdmobManager& VXAdmobManager::Instance() {
    Initialize();
    return *admobState().instance;
}

VXAdmobManager* VXAdmobManager::Existing() {
    return admobState().instance.get();
}

void VXAdmobManager::onDestroy() {
    // Clears the handle only if it still refers to this object, so destroying another instance
    // leaves the registered one in place.
    if (admobState().instance == this) admobState().instance.reset();
}

void VXAdmobManager::start() {
    Debug::Log("VXAdmobManager()->>Start");
    // Only iOS honours this option.
    sdk().setPauseAppDuringFullScreenAds(true);
    sdk().initialize(BannerSettings::Get().applicationId, [](const std::string& status) {
        Debug::Log("VXAdmobManager()->>Initialized, status: " + status);
    });
}

// The first matching entry wins; an unlisted name comes back unchanged and is used as the unit id.
std::string VXAdmobManager::AdUnitFor(const std::string& placement) {
    for (const auto& [name, unit] : BannerSettings::Get().bannerUnitIds)
        if (name == placement) return unit;
    return placement;
}

void VXAdmobManager::ShowAdMobBanner(const std::string& placement, platform::BannerPosition position) {
    // Must run before bannerView is overwritten, because the old view can only be destroyed by its
    // old name.
    DestroyBannerAd();
    const std::string adUnitId = AdUnitFor(placement);
    Debug::Log("VXAdmobManager()->>Placement" + adUnitId);
    const platform::BannerSize size = sdk().anchoredAdaptiveBannerSize(engine::Screen::width());
    // The callbacks capture nothing, so they hold no pointer to this component and may run after
    // it is gone.
    platform::BannerListener listener;
    listener.loaded = [](const std::string& view) {
        Debug::Log("Banner view loaded an ad with response : " + view);
        OnBannerAdLoadedEvent.Invoke(view);
    };
    listener.loadFailed = [](const std::string&, const std::string& error) {
        Debug::LogException("Banner view failed to load an ad with error : " + error);
    };
    listener.paid = [](const std::string&, std::int64_t value, const std::string& currency) {
        Debug::LogFormat("Banner view paid {0} {1}.", value, currency);
    };
    listener.impression = [](const std::string&) { Debug::Log("Banner view recorded an impression."); };
    listener.clicked = [](const std::string&) { Debug::Log("Banner view was clicked."); };
    listener.opened = [](const std::string&) { Debug::Log("Banner view full screen content opened."); };
    listener.closed = [](const std::string&) { Debug::Log("Banner view full screen content closed."); };
    // Set before showBanner, so events raised during that call already reach the new listener.
    sdk().setListener(std::move(listener));
    // The ad unit id doubles as the view's name, which DestroyBannerAd later hands back to the
    // SDK.
    bannerView = adUnitId;
    Debug::Log("VXAdmobManager()->>ShowAdMobBanner()");
    sdk().showBanner(*bannerView, adUnitId, position, size);
}

void VXAdmobManager::DestroyBannerAd() {
    Debug::Log("VXAdmobManager()->>DestroyBannerAd()");
    if (!bannerView) return;
    sdk().destroyBanner(*bannerView);
    bannerView.reset();
}
