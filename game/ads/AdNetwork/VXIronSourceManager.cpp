/*
 * Connects the mediation layer with the ad network SDK in both directions. Initialize creates an
 * object whose component registers itself with AdMediationManager in awake, installs the listener
 * in onEnable and configures and launches the SDK in start. A show request either reaches the SDK
 * or fails at once through OnAdRequestFailed, and the outcome of a started show arrives later
 * through the event handlers. The adapter handle and the offerwall event live in a module of the
 * current engine runtime, which the static methods look up.
 */
#include "ads/AdNetwork/VXIronSourceManager.h"

#include <cstdio>
#include <random>

#include "ads/AdNetwork/VXIronsourceAdQuality.h"
#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMediationManager.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/Services.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXFormat.h"
#include "services/Utils/VXPlayerPref.h"

namespace {

// Held per engine runtime instead of in plain statics, so code running under another Runtime gets
// its own handle and its own event list.
struct AdapterState : engine::RuntimeModule {
    explicit AdapterState(engine::Runtime&) {}
    engine::Handle<VXIronSourceManager> instance;
    EventList<double, double> onOfferwallCreditEvent;
};
AdapterState& adapterState() {
    return engine::Runtime::current().module<AdapterState>();
}

// The service is looked up on each call and not cached, so the adapter uses whichever Services
// object is current at that moment.
platform::AdNetworkSdk& sdk() {
    return platform::Services::current().ads();
}

// Draws 32 random hexadecimal digits in groups of 8, 4, 4, 4 and 12, which makes 36 characters
// with the hyphens. No digit is reserved for a UUID version or variant, so treat the result as an
// opaque id.
std::string NewGuid() {
    std::random_device device;
    // Two draws of the device form one 64-bit seed. The cast has to come before the shift, because
    // shifting a 32-bit value by 32 bits is undefined.
    std::mt19937_64 generator((std::uint64_t(device()) << 32) ^ device());
    std::uniform_int_distribution<int> digit(0, 15);
    std::string guid;
    for (int group : {8, 4, 4, 4, 12}) {
        // The text is empty only before the first group, so hyphens end up between groups and not
        // in front.
        if (!guid.empty()) guid += '-';
        for (int i = 0; i < group; ++i) guid += "0123456789abcdef"[digit(generator)];
    }
    return guid;
}

// Reads a number from the SDK's text map and gives 0 when the key is absent, the text is not a
// number or the number is out of range. std::stod accepts a leading number, so "12.5x" reads as
// 12.5.
double Decimal(const std::map<std::string, std::string>& values, const char* key) {
    auto it = values.find(key);
    if (it == values.end()) return 0;
    try {
        return std::stod(it->second);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

void VXIronSourceManager::Log(const std::string& operation, const std::string& format,
                              const std::vector<std::string>& args) {
    // Leaving here saves the formatting, but callers have already built their argument strings by
    // then.
    if (!Debug::DebugLogEnabled()) return;
    std::string error;
    // Without arguments the format is taken literally, so braces in it are left alone. If
    // formatting fails, the line is still written with the error text in place of the message. For
    // example, GetGUID with the id "ab" logs "VXIronSourceManager->GetGUID->>GUID: ab".
    const auto text =
        args.empty() ? std::optional<std::string>(format) : VXFormat::Format(format, args, &error);
    Debug::Log(std::string(CLASS_NAME) + "->" + operation + "->>" + text.value_or("Exception: " + error));
}

void VXIronSourceManager::Initialize() {
    // The guard reads the handle that awake fills, so it takes effect once the component has
    // woken; awake repeats the check for a second component.
    if (instance()) return;
    engine::GameObject& object = engine::GameObject::create(platform::AdNetworkSdk::eventReceiverName);
    object.addComponent<VXIronSourceManager>();
}

// Uses currentOrNull, so it can be asked while no runtime exists and then returns null. The
// adapterState helper goes through current() instead and is meant for code that runs inside a
// runtime.
VXIronSourceManager* VXIronSourceManager::instance() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    return rt ? rt->module<AdapterState>().instance.get() : nullptr;
}

EventList<double, double>& VXIronSourceManager::onOfferwallCreditEvent() {
    return adapterState().onOfferwallCreditEvent;
}

// The base class wakes first, even for a duplicate component. Only the first component stores
// itself and registers; a later one returns early and never becomes the mediation's adapter.
void VXIronSourceManager::awake() {
    VXAdSDK::awake();
    if (adapterState().instance) return;
    // Stored before registering, so instance() already answers when the mediation receives the
    // adapter.
    adapterState().instance = this;
    AdMediationManager::RegisterAdSDK(AdSdk::IRONSOURCE, this);
}

void VXIronSourceManager::onDestroy() {
    // The comparison keeps a duplicate's destruction from clearing the handle of the component
    // that is really registered.
    if (adapterState().instance == this) adapterState().instance.reset();
}

// Builds the complete listener first and hands it over in one call. The callbacks capture a bare
// this, so they must not outlast the component; onDisable is what takes them away again.
void VXIronSourceManager::onEnable() {
    platform::AdNetworkListener l;
    l.rewardedOpened = [this] { OnRewardedVideoAdOpenedEvent(); };
    l.rewardedShowFailed = [this](const platform::AdError& e) { OnRewardedVideoShownFailEvent(e); };
    l.rewarded = [this](const platform::AdReward& r) { OnRewardedVideoAdRewardedEvent(r); };
    l.rewardedClosed = [this] { OnRewardedVideoAdClosedEvent(); };
    l.rewardedAvailabilityChanged = [this](bool a) { OnRewardedVideoAvailabilityChangeEvent(a); };
    l.rewardedStarted = [this] { OnRewardedVideoStartEvent(); };
    l.rewardedEnded = [this] { OnRewardedVideoEndEvent(); };
    l.interstitialOpened = [this] { OnInterstitalAdOpenedEvent(); };
    l.interstitialShown = [this] { OnInterstitalAdSuccessEvent(); };
    l.interstitialShowFailed = [this](const platform::AdError& e) { OnInterstitalShownFailEvent(e); };
    l.interstitialClosed = [this] { OnInterstitalAdCloseEvent(); };
    l.interstitialReady = [this] { OnInterstitalReadyEvent(); };
    l.offerwallClosed = [this] { OfferwallClosedEvent(); };
    l.offerwallOpened = [this] { OfferwallOpenedEvent(); };
    l.offerwallShowFailed = [this](const platform::AdError& e) { OfferwallShowFailedEvent(e); };
    l.offerwallCredited = [this](const std::map<std::string, std::string>& c) {
        OfferwallAdCreditedEvent(c);
    };
    l.offerwallCreditsFailed = [this](const platform::AdError& e) { GetOfferwallCreditsFailedEvent(e); };
    l.offerwallAvailable = [this](bool a) { OfferwallAvailableEvent(a); };
    l.segmentReceived = [this](const std::string& s) { SegmentReceivedEvent(s); };
    sdk().setListener(std::move(l));
}

void VXIronSourceManager::onDisable() {
    // An empty listener replaces the one from onEnable and so drops the callbacks that point at
    // this component.
    sdk().setListener({});
}

// The order matters: callbacks mode, user id, network tracking and segment are set before init, so
// the SDK starts with them in place. The first interstitial is requested here; later ones come
// from the close and show-failure handlers and from PreloadInterstitialAds.
void VXIronSourceManager::start() {
    const std::string appKey = AdMediationConfig::GetConfigKeyForSDK(APP_KEY_NAME, "");
    sdk().setClientSideCallbacks(true);
    sdk().setUserId(GetGUID());
    sdk().setNetworkStateTracking(false);
    SetSegments();
    sdk().init(appKey);
    // The integration check runs only when debug logging is on, and only after init.
    if (Debug::DebugLogEnabled()) sdk().validateIntegration();
    Log("Start", "AdvertiserId: {0}", {sdk().advertiserId()});
    sdk().loadInterstitial();
    // GetGUID now finds the id stored by the earlier call, so the ad SDK and the ad-quality
    // service get the same user id. The last argument turns test mode off.
    VXIronsourceAdQuality::Initialize(appKey, GetGUID(), false);
}

// An empty stored string counts as no id. A new id is saved before it is returned, which is what
// makes repeated calls agree.
std::string VXIronSourceManager::GetGUID() {
    std::string guid = VXPlayerPref::GetString(KEY_GUID);
    if (guid.empty()) {
        Log("GetGUID", "No user id stored, making a new one");
        guid = NewGuid();
        VXPlayerPref::SetString(KEY_GUID, guid);
    }
    Log("GetGUID", "GUID: {0}", {guid});
    return guid;
}

void VXIronSourceManager::SetSegments() {
    // The cast drops any fraction, so 12.9 would count as 12.
    const int age = static_cast<int>(AdMediationManager::GetCurrentAgeFromPref());
    const auto config = AdMediationConfig::GetInstance();
    // Without a loaded configuration the built-in default limit applies, so a segment is set in
    // either case.
    const int safeAge =
        config ? config->safeAgeForChildren : AdMediationConfig::DEFAULT_SAFE_AGE_FOR_CHILDREN;
    // The limit itself belongs to the upper segment: with a safe age of 13, an age of 12 gives
    // "Age below 13" and 13 gives "Age above 13".
    const std::string name = age < safeAge ? "Age below 13" : "Age above 13";
    sdk().setSegment(name, age);
    Log("SetSegments", "Segment: {0}, Age: {1}", {name, std::to_string(age)});
}

// A loaded video is not enough, since a capped placement refuses it: available and capped together
// give false. Both values are fetched before they are combined, so the log shows which one blocked
// the ad.
bool VXIronSourceManager::IsRewardVideoAvailable(const std::string& placement) {
    const bool available = sdk().isRewardedVideoAvailable();
    const bool capped = sdk().isPlacementCapped(placement);
    Log("IsRewardVideoAvailable", "Available: {0}, Capped: {1}, Placement: {2}",
        {VXFormat::ToText(available), VXFormat::ToText(capped), placement});
    return available && !capped;
}

// Same rule as for rewarded videos, with the readiness of the loaded interstitial as the first
// condition.
bool VXIronSourceManager::IsInterstitialAvailable(const std::string& placement) {
    const bool ready = sdk().isInterstitialReady();
    const bool capped = sdk().isPlacementCapped(placement);
    Log("IsInterstitialAvailable", "Ready: {0}, Capped: {1}, Placement: {2}",
        {VXFormat::ToText(ready), VXFormat::ToText(capped), placement});
    return ready && !capped;
}

void VXIronSourceManager::PreloadVideoAd(const std::string& placement) {
    // The SDK fetches rewarded videos by itself.
    Log("PreloadVideoAd", "Placement: {0}, Available: {1}",
        {placement, VXFormat::ToText(sdk().isRewardedVideoAvailable())});
}

void VXIronSourceManager::PreloadInterstitialAds(const std::string& placement) {
    Log("PreloadInterstitialAds", "Placement: {0}", {placement});
    // Loads only when nothing is ready, so repeated preloads do not replace a waiting ad. The
    // placement is just logged, because the load call takes none.
    if (!sdk().isInterstitialReady()) sdk().loadInterstitial();
}

void VXIronSourceManager::ShowVideoAd(const std::string& placement, AdRequestInfo&) {
    Log("ShowVideoAd", "Placement: {0}", {placement});
    // A started show is reported later by the SDK's events. Without an ad no event would follow,
    // so the failure is reported below right away and the mediation is not left waiting.
    if (IsRewardVideoAvailable(placement)) {
        sdk().showRewardedVideo(placement);
        return;
    }
    Debug::Log("VXIronSourceManager.ShowVideoAd()->>No Rewarded Ad Available to display");
    AdMediationManager::OnAdRequestFailed();
}

void VXIronSourceManager::ShowInterstitialAds(const std::string& placement, AdRequestInfo&) {
    Log("ShowInterstitialAds", "Placement: {0}", {placement});
    if (IsInterstitialAvailable(placement)) {
        sdk().showInterstitial(placement);
        return;
    }
    Debug::Log("VXIronSourceManager.ShowInterstitialAds()->>No Interstitial Ad Available to display");
    AdMediationManager::OnAdRequestFailed();
    // Comes after the failure report, so this request is over and the load serves a later one. If
    // the ad was ready but the placement capped, this loads nothing.
    PreloadInterstitialAds(placement);
}

// The two helper events bracket the SDK's own pause handling, so subscribers can tell when it
// begins and ends. They fire for pausing and resuming alike.
void VXIronSourceManager::onApplicationPause(bool paused) {
    if (VXMainThreadHelper::OnApplicationPauseStart.HasSubscribers())
        VXMainThreadHelper::OnApplicationPauseStart.Invoke(CLASS_NAME);
    sdk().onApplicationPause(paused);
    // Credits are asked for on resuming only; the answer arrives in OfferwallAdCreditedEvent or
    // GetOfferwallCreditsFailedEvent.
    if (!paused) sdk().requestOfferwallCredits();
    if (VXMainThreadHelper::OnApplicationPauseEnd.HasSubscribers())
        VXMainThreadHelper::OnApplicationPauseEnd.Invoke(CLASS_NAME);
}

void VXIronSourceManager::LoadBannerAd(const std::string& placement,
                                       platform::AdNetworkBannerPosition position) {
    sdk().loadBanner(placement, position);
}
void VXIronSourceManager::DisplayBannerAd() {
    sdk().displayBanner();
}
void VXIronSourceManager::HideBannerAd() {
    sdk().hideBanner();
}
void VXIronSourceManager::DestroyBannerAd() {
    sdk().destroyBanner();
}
bool VXIronSourceManager::IsOfferwallEnabled() {
    return sdk().isOfferwallAvailable();
}
void VXIronSourceManager::ShowOfferWall() {
    if (IsOfferwallEnabled())
        sdk().showOfferwall("");
    else
        Log("ShowOfferWall", "Offerwall is not enabled");
}
void VXIronSourceManager::SetAdvertiserTrackingEnabled(bool) {}

void VXIronSourceManager::OnRewardedVideoAdOpenedEvent() {
    Log("OnRewardedVideoAdOpenedEvent", "Called");
}
// Ends the request as failed. Unlike the interstitial handler it starts no load, since rewarded
// videos are fetched by the SDK itself.
void VXIronSourceManager::OnRewardedVideoShownFailEvent(const platform::AdError& error) {
    Log("OnRewardedVideoShownFailEvent", "Error: {0}, Code: {1}",
        {error.message, std::to_string(error.code)});
    AdMediationManager::OnAdRequestFailed();
}
// Passes on the name and amount exactly as the SDK reports them.
void VXIronSourceManager::OnRewardedVideoAdRewardedEvent(const platform::AdReward& reward) {
    Log("OnRewardedVideoAdRewardedEvent", "Reward: {0}, Amount: {1}",
        {reward.rewardName, std::to_string(reward.amount)});
    AdMediationManager::OnAdRequestSuccess(reward.rewardName, reward.amount, false);
}
void VXIronSourceManager::OnRewardedVideoAdClosedEvent() {
    // The reward event alone ends a rewarded request.
    Log("OnRewardedVideoAdClosedEvent", "Called");
}
// Forwards both gains and losses of availability, while the interstitial handler can only announce
// a ready ad.
void VXIronSourceManager::OnRewardedVideoAvailabilityChangeEvent(bool available) {
    Log("OnRewardedVideoAvailabilityChangeEvent", "Available: {0}", {VXFormat::ToText(available)});
    auto& event = AdMediationManager::OnAdAvailabilityChange();
    if (event.HasSubscribers()) event.Invoke(AdType::AD_REWARD_VIDEO, available);
}
void VXIronSourceManager::OnRewardedVideoStartEvent() {
    Log("OnRewardedVideoStartEvent", "Called");
}
void VXIronSourceManager::OnRewardedVideoEndEvent() {
    Log("OnRewardedVideoEndEvent", "Called");
}
void VXIronSourceManager::OnInterstitalAdOpenedEvent() {
    Log("OnInterstitalAdOpenedEvent", "Called");
}
void VXIronSourceManager::OnInterstitalAdSuccessEvent() {
    Log("OnInterstitalAdSuccessEvent", "Called");
}
void VXIronSourceManager::OnInterstitalShownFailEvent(const platform::AdError& error) {
    Log("OnInterstitalShownFailEvent", "Error: {0}, Code: {1}", {error.message, std::to_string(error.code)});
    AdMediationManager::OnAdRequestFailed();
    // Requests a replacement after the failed show, so a later request can find an ad.
    sdk().loadInterstitial();
}
// Closing is what completes an interstitial request, with an empty name and amount 0 because there
// is no reward. OnInterstitalAdSuccessEvent only logs, so one show is not counted twice.
void VXIronSourceManager::OnInterstitalAdCloseEvent() {
    Log("OnInterstitalAdCloseEvent", "Called");
    AdMediationManager::OnAdRequestSuccess("", 0, false);
    sdk().loadInterstitial();
}
void VXIronSourceManager::OnInterstitalReadyEvent() {
    Log("OnInterstitalReadyEvent", "Called");
    auto& event = AdMediationManager::OnAdAvailabilityChange();
    if (event.HasSubscribers()) event.Invoke(AdType::AD_INTERSTITIAL, true);
}
void VXIronSourceManager::OfferwallClosedEvent() {
    Log("OfferwallClosedEvent", "Called");
}
void VXIronSourceManager::OfferwallOpenedEvent() {
    Log("OfferwallOpenedEvent", "Called");
}
void VXIronSourceManager::OfferwallShowFailedEvent(const platform::AdError&) {
    Log("OfferwallShowFailedEvent", "Called");
}
// The amounts arrive as text. A map with credits "50" and totalCredits "200" invokes the event
// with 50 and 200, and an absent or unreadable entry becomes 0.
void VXIronSourceManager::OfferwallAdCreditedEvent(const std::map<std::string, std::string>& credits) {
    const double current = Decimal(credits, "credits");
    const double total = Decimal(credits, "totalCredits");
    Log("OfferwallAdCreditedEvent", "CurrentCredits:{0}, TotalCredit:{1}",
        {VXFormat::ToText(current), VXFormat::ToText(total)});
    auto& event = onOfferwallCreditEvent();
    if (event.HasSubscribers()) event.Invoke(current, total);
}
void VXIronSourceManager::GetOfferwallCreditsFailedEvent(const platform::AdError& error) {
    Log("GetOfferwallCreditsFailedEvent", "Error:{0}", {error.message});
}
// Nothing is remembered here; IsOfferwallEnabled asks the SDK afresh each time.
void VXIronSourceManager::OfferwallAvailableEvent(bool available) {
    Log("OfferwallAvailableEvent", "canShowOfferwall->>{0}", {VXFormat::ToText(available)});
}
void VXIronSourceManager::SegmentReceivedEvent(const std::string& segment) {
    Log("SegmentReceivedEvent", "Segment: {0}", {segment});
}
