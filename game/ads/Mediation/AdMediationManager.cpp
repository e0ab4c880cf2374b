/*
 * Drives ad mediation for one launch: it loads the configuration, decides which SDKs may run,
 * keeps the registered ones and carries one show request at a time to its result. Starting saves
 * the age, installs the manager, loads the document and then calls InitializeAdSdks; a later
 * download of that document repeats the load and the call. A show request is checked, stored as
 * current and processed, and the SDK side reports back through OnAdRequestSuccess or
 * OnAdRequestFailed. The final handlers take the request out of the slot before they call its
 * callback.
 */
#include "ads/Mediation/AdMediationManager.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/Mediation/VXAdRequest.h"
#include "ads/Mediation/VXAdSDK.h"
#include "engine/Runtime.h"
#include "services/Country/VXCountryUtil.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/PluginsManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXFormat.h"
#include "services/Utils/VXPlayerPref.h"

namespace {

// The class-wide fields of one launch (each Runtime is one launch).
struct MediationState : engine::RuntimeModule {
    explicit MediationState(engine::Runtime&) {}
    std::unique_ptr<AdMediationManager> instance;
    bool staticSetUpDone = false;
    // Handles rather than owning pointers: registering an SDK does not keep it alive, and a lookup
    // after its end can yield null.
    std::map<AdSdk, engine::Handle<VXAdSDK>> adSdkDict;
    // The single slot for a show request. Results carry no request id, so an outcome reported by
    // an SDK is credited to whatever is here at that moment.
    std::shared_ptr<VXAdRequest> currentAdRequest;
    EventList<AdType, bool> onAdAvailabilityChange;
};

// Gives null when no Runtime is current, so the static entry points can be called outside a
// launch; each caller tests for it.
MediationState* mediationState() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    return rt ? &rt->module<MediationState>() : nullptr;
}

// Exact comparison. The enabledAdSdk list is upper-cased by the configuration, so the enum's name
// matches it however the document spells it.
bool Contains(const std::optional<std::vector<std::string>>& list, const std::string& value) {
    return list && std::find(list->begin(), list->end(), value) != list->end();
}

} // namespace

// Called from several entry points, since any of them may be the first used in a launch. Without a
// Runtime it does nothing and a later call tries again.
void AdMediationManager::EnsureStaticSetUp() {
    MediationState* state = mediationState();
    if (!state || state->staticSetUpDone) return;
    // Set before subscribing, so a second call cannot add the listener twice and make one download
    // reload everything twice.
    state->staticSetUpDone = true;
    // Added once per launch and never removed: the event's other subscribers keep theirs.
    VXPlugins::GameBalancing::GameBalancingPlugin::OnFileDownloadComplete().Add(
        [](const std::string& fileName) { OnGameBalancingFileDownloadComplete(fileName); });
}

AdMediationManager* AdMediationManager::instance() {
    MediationState* state = mediationState();
    return state ? state->instance.get() : nullptr;
}

// Formats only when arguments are given. A message without them is logged as it stands, which is
// what lets the configuration's JSON, full of braces, pass through without being read as
// placeholders.
void AdMediationManager::Log(std::string_view message, const std::vector<std::string>& args) {
    if (!Debug::DebugLogEnabled()) return;
    if (args.empty()) {
        Debug::Log("VXAdMediation->" + std::string(message));
        return;
    }
    std::string error;
    if (auto text = VXFormat::Format(message, args, &error))
        Debug::Log("VXAdMediation->" + *text);
    else
        Debug::Log("VXAdMediation->Exception: " + error);
}

// Takes ownership of the new manager and replaces the previous one. The steps are ordered: the age
// is saved and the instance installed before the configuration loads, because loading ends by
// calling InitializeAdSdks on the installed instance.
void AdMediationManager::InitializeAdMediation(std::unique_ptr<AdMediationManager> newInstance,
                                               float currentAge) {
    EnsureStaticSetUp();
    MediationState* state = mediationState();
    if (!state) return;
    // The launch is counted at the first start only; later starts just reload.
    if (!state->instance) {
        AdMonetizationManager::SetSessionStartTime();
        AdMonetizationManager::SaveUserSessionCount();
        TierWiseAdMonetizationConfig::SetFirstLaunchDate();
    }
    SaveCurrentAgeIntoPref(currentAge);
    state->instance = std::move(newInstance);
    InitializeVXAdMediationPlugin();
}

void AdMediationManager::InitializeVXAdMediationPlugin() {
    const auto fileData = PluginsManager::GetFileData(AdMediationConfig::FILE_NAME);
    // Missing or empty data leaves the loaded configuration and the SDKs as they are. This differs
    // from text that is present but unreadable, for which Initialize drops the old configuration.
    if (!fileData || fileData->empty()) {
        Debug::Log("VXAdMediationManager.InitializeVXAdMediationPlugin()->> fileData is null or empty");
        return;
    }
    AdMediationConfig::Initialize(fileData);
    if (auto config = AdMediationConfig::GetInstance()) Log("Config: " + config->ToString());
    // Reached even when the text could not be parsed; IsSDkEnabled then refuses each SDK because
    // there is no configuration. With no manager installed yet, the configuration is loaded and
    // nothing is started.
    if (AdMediationManager* started = instance()) started->InitializeAdSdks();
}

// The event reports other files too, so the name is compared first. A match runs the same load as
// the start, without counting a session or changing the saved age.
void AdMediationManager::OnGameBalancingFileDownloadComplete(const std::string& fileName) {
    if (fileName != AdMediationConfig::FILE_NAME) return;
    Debug::Log(
        "VXAdMediationManager.OnGameBalancingFileDownloadComplete()->>File Downloaded from server, Now "
        "Reinitialize again");
    InitializeVXAdMediationPlugin();
}

void AdMediationManager::SaveCurrentAgeIntoPref(float currentAge) {
    VXPlayerPref::SetFloat(KEY_CURRENT_AGE, currentAge);
}

float AdMediationManager::GetCurrentAgeFromPref() {
    // Reads 0 when no age was saved, which the children's check treats as a child, so an unknown
    // age gets the stricter rule.
    return VXPlayerPref::GetFloat(KEY_CURRENT_AGE, 0.0f);
}

// Refusals come first: no configuration, not in the enabled list, barred for children, barred in
// this country by the SDK's own lists, or everything switched off. Only then are the general
// country lists read. The age comes from the caller, not from the saved value.
bool AdMediationManager::IsSDkEnabled(AdSdk sdkEnum, float currentAge) {
    EnsureStaticSetUp();
    const std::string sdkName = EnumName(sdkEnum);
    const auto config = AdMediationConfig::GetInstance();
    if (!config) {
        Log("IsSDkEnabled->>AdMediationConfig is not initialize, SDK: {0}", {sdkName});
        return false;
    }
    // An empty list enables nothing; it does not mean that every SDK is allowed.
    if (!config->enabledAdSdk || config->enabledAdSdk->empty()) {
        Log("IsSDkEnabled->>AdMediationConfig.enabledAdSdk list is null or empty");
        return false;
    }
    if (!Contains(config->enabledAdSdk, sdkName)) {
        Log("IsSDkEnabled->>AdMediationConfig.enabledAdSdk not contains sdk, Returning False");
        return false;
    }
    if (config->IsSDKNotEnabledForChildren(sdkEnum, currentAge)) {
        Log("IsSDkEnabled->>IsSDKNotEnabledForChildren->>True, returning False");
        return false;
    }
    if (!config->IsSDKEnabledForCountry(sdkEnum)) {
        Log("IsSDkEnabled->>IsSDKEnabledForCountry->>False");
        return false;
    }
    // Tested ahead of the general country lists, so a country in enabledCountryList cannot get
    // round the global switch.
    if (config->shouldDisableAdSdksForAllCountries) {
        Log("IsSDkEnabled->>shouldDisableAdSdksForAllCountries->>True, Returning False");
        return false;
    }
    const std::string country = VXCountryUtil::GetCountryCode();
    if (country.empty()) {
        Log("IsSDkEnabled->>EnabledInCountry->>User Country is null or empty");
    } else if (!config->enabledCountryList->empty() && Contains(config->enabledCountryList, country)) {
        Log("IsSDkEnabled->>EnabledInCountry->>True, Returning True");
        return true;
    }
    if (country.empty()) {
        Log("IsSDkEnabled->>DisabledInCountry->>User Country is null or empty");
    } else if (!config->disabledCountryList->empty() && Contains(config->disabledCountryList, country)) {
        Log("IsSDkEnabled->>DisabledInCountry->>{0}, Returning False", {VXFormat::ToText(true)});
        return false;
    }
    Log("IsSDkEnabled->>True");
    return true;
}

// Accepts an SDK only while a configuration is loaded that lists it, so loading must come before
// registering. Age and country are not tested here; that is the work of IsSDkEnabled. Registering
// the same SDK again replaces the earlier handle.
void AdMediationManager::RegisterAdSDK(AdSdk sdkEnum, VXAdSDK* adSdk) {
    EnsureStaticSetUp();
    MediationState* state = mediationState();
    const auto config = AdMediationConfig::GetInstance();
    const std::string sdkName = EnumName(sdkEnum);
    if (!state || !config || !Contains(config->enabledAdSdk, sdkName)) {
        Debug::Log("VXAdMediationManager.RegisterAdSDK()->>" + sdkName + " is disabled from Config file");
        return;
    }
    state->adSdkDict[sdkEnum] = engine::Handle<VXAdSDK>(adSdk);
    Debug::Log("VXAdMediationManager.RegisterAdSDK()->>" + sdkName + " is registered");
}

// Null means that the SDK was not registered, that its object is gone or that no Runtime is
// current; the caller cannot tell these apart.
VXAdSDK* AdMediationManager::GetSdkInstance(AdSdk adSdkEnum) {
    MediationState* state = mediationState();
    if (!state) return nullptr;
    auto it = state->adSdkDict.find(adSdkEnum);
    return it == state->adSdkDict.end() ? nullptr : it->second.get();
}

// Upper-cases the text before parsing because the enum names are in upper case, so "abc" and "ABC"
// lead to the same entry.
VXAdSDK* AdMediationManager::GetSdkInstance(const std::string& sdkName) {
    std::string upper = sdkName;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return GetSdkInstance(Util::ParseEnum<AdSdk>(upper));
}

std::string AdMediationManager::GetSDKKey(const std::string& key, const std::string& defaultValue) {
    return AdMediationConfig::GetConfigKeyForSDK(key, defaultValue);
}

std::shared_ptr<VXAdRequest> AdMediationManager::currentAdRequest() {
    MediationState* state = mediationState();
    return state ? state->currentAdRequest : nullptr;
}

// Returns a reference, so unlike the other accessors it cannot answer with nothing and needs a
// current Runtime. Subscribers belong to that Runtime's state and do not carry over to the next.
EventList<AdType, bool>& AdMediationManager::OnAdAvailabilityChange() {
    return engine::Runtime::current().module<MediationState>().onAdAvailabilityChange;
}

// Does not return null. A placement in the document is copied, so a running request keeps its
// settings across a reload; an unknown one gets the default SDK order for its ad type and no daily
// cap.
std::shared_ptr<VXAdPlacement> AdMediationManager::PlacementFor(const std::string& placement, AdType adType) {
    const auto config = AdMediationConfig::GetInstance();
    if (config)
        if (auto found = config->GetPlacementInfo(placement)) return std::make_shared<VXAdPlacement>(*found);
    Debug::Log(
        "VXAdMediationManager.IsAdAvailable()->>Placement is not exist in ad mediation config file, Using "
        "defualt settings, Placement is: " +
        placement);
    return std::make_shared<VXAdPlacement>(placement, adType);
}

bool AdMediationManager::IsVideoAdAvailable(const std::string& placement) {
    // The short forms pass 0 for spend and experience, so the tier checks treat the player as
    // having neither.
    return IsVideoAdAvailable(placement, 0, 0);
}
bool AdMediationManager::IsVideoAdAvailable(const std::string& placement, int spendAmount, int userXP) {
    return IsAdAvailable(placement, AdType::AD_REWARD_VIDEO, spendAmount, userXP);
}
bool AdMediationManager::IsInterstitialAdAvailable(const std::string& placement) {
    return IsInterstitialAdAvailable(placement, 0, 0);
}
bool AdMediationManager::IsInterstitialAdAvailable(const std::string& placement, int spendAmount,
                                                   int userXP) {
    return IsAdAvailable(placement, AdType::AD_INTERSTITIAL, spendAmount, userXP);
}

// Asks the same monetization questions as a show, but with a temporary request that has no
// callback and is not put in the slot. Checking availability therefore leaves a show in progress
// undisturbed.
bool AdMediationManager::IsAdAvailable(const std::string& placement, AdType adTypeEnum, int spendAmount,
                                       int userXP) {
    if (Util::IsEditor()) return false;
    if (placement.empty()) {
        Debug::Log("VXAdMediationManager.IsAdAvailable()->>Placement is null or empty");
        return false;
    }
    if (!AdMediationConfig::GetInstance()) {
        Debug::Log("VXAdMediationManager.IsAdAvailable()->>AdMediationConfig is null");
        return false;
    }
    // Marked as a preload, so this request is distinct from a show, the one type that can release
    // a reward.
    auto info = std::make_shared<AdRequestInfo>(adTypeEnum, placement, RequestType::AD_PRELOAD);
    VXAdRequest request(info, PlacementFor(placement, adTypeEnum), nullptr);
    if (!CheckAllMonetizationCondition(request, spendAmount, userXP)) return false;
    return request.IsAdAvailable(placement);
}

void AdMediationManager::ShowVideoAd(const std::string& placement, OnAdRequestResult callback) {
    ShowVideoAd(placement, 0, 0, std::move(callback));
}
void AdMediationManager::ShowVideoAd(const std::string& placement, int spendAmount, int userXP,
                                     OnAdRequestResult callback) {
    ProcessAdRequest(
        std::make_shared<AdRequestInfo>(AdType::AD_REWARD_VIDEO, placement, RequestType::AD_SHOW),
        std::move(callback), spendAmount, userXP);
}
void AdMediationManager::ShowInterstitialAd(const std::string& placement, OnAdRequestResult callback) {
    ShowInterstitialAd(placement, 0, 0, std::move(callback));
}
void AdMediationManager::ShowInterstitialAd(const std::string& placement, int spendAmount, int userXP,
                                            OnAdRequestResult callback) {
    ProcessAdRequest(
        std::make_shared<AdRequestInfo>(AdType::AD_INTERSTITIAL, placement, RequestType::AD_SHOW),
        std::move(callback), spendAmount, userXP);
}

// Either starts the request or fails it. In the editor, without a configuration or when a
// monetization condition is not met, the caller still gets its callback, at once and before this
// function returns. Without a current Runtime there is no state to work with and nothing is
// called.
void AdMediationManager::ProcessAdRequest(const std::shared_ptr<AdRequestInfo>& adReqInfo,
                                          OnAdRequestResult callback, int spendAmount, int userXP) {
    MediationState* state = mediationState();
    if (!state) return;
    Debug::Log("VXAdMediationManager.ProcessAdRequest()->>" + adReqInfo->ToString());
    const std::string& placement = adReqInfo->PlacementKey();
    const AdType adType = adReqInfo->AdTypeEnum();
    bool allowed = !Util::IsEditor() && AdMediationConfig::GetInstance();
    if (allowed) {
        if (placement.empty())
            Debug::Log("VXAdMediationManager.ProcessAdRequest()->>Placement is null or empty");
        // The callback is copied, not moved, because the failing path below needs it for the
        // request it builds.
        auto request = std::make_shared<VXAdRequest>(adReqInfo, PlacementFor(placement, adType), callback);
        allowed = CheckAllMonetizationCondition(*request, spendAmount, userXP);
        if (allowed) {
            // A request still in flight is dropped: it never calls back.
            state->currentAdRequest = request;
            if (!placement.empty()) request->ProcessAdRequest();
            return;
        }
        Debug::Log("VXAdMediationManager.ProcessAdRequest()->>Monetization conditions failed: " +
                   adReqInfo->ToString());
    }
    // Puts a request in the slot just so that the usual failure handler can mark it and call back.
    // This also replaces a request still waiting there, even though the new one is refused.
    state->currentAdRequest = std::make_shared<VXAdRequest>(
        adReqInfo, std::make_shared<VXAdPlacement>(placement, adType), callback);
    OnAdRequestFailedFinal();
}

// One SDK's failure is not yet the final one: the request itself decides what follows.
// OnAdRequestFailedFinal is the step that ends it and informs the caller.
void AdMediationManager::OnAdRequestFailed() {
    MediationState* state = mediationState();
    if (!state || !state->currentAdRequest) return;
    // The local copy keeps the request alive during the call, in case handling the failure empties
    // or refills the slot.
    const auto request = state->currentAdRequest;
    Debug::Log("VXAdMediationManager.OnAdRequestFailed()->>" + request->AdReqInfo()->ToString());
    request->OnAdRequestFailed();
}

// Records what the SDK reported about the reward before finishing, since the callback receives
// this same info object. A report that arrives when no request is current is logged and dropped.
void AdMediationManager::OnAdRequestSuccess(const std::string& currency, int quantity, bool isVGP) {
    MediationState* state = mediationState();
    if (!state || !state->currentAdRequest) {
        Debug::Log("VXAdMediationManager.OnAdRequestSuccess()->> currentAdRequest is null");
        return;
    }
    AdRequestInfo& info = *state->currentAdRequest->AdReqInfo();
    info.Currency(currency);
    info.Quantity(quantity);
    info.IsVGPRequested(isVGP);
    OnAdRequestSuccessFinal();
}

void AdMediationManager::OnAdRequestSuccessFinal() {
    MediationState* state = mediationState();
    if (!state || !state->currentAdRequest || !state->currentAdRequest->Callback()) return;
    // Moving empties the slot before the callback runs, so the callback may start another ad
    // without having its request overwritten or cleared here. The local pointer keeps the finished
    // request alive until the end.
    const auto request = std::move(state->currentAdRequest);
    AdRequestInfo& info = *request->AdReqInfo();
    info.IsRequestFailed(false);
    // Both conditions are needed: a shown rewarded video releases the reward, while an
    // interstitial or a preload succeeds without one.
    if (info.AdRequestType() == RequestType::AD_SHOW && info.AdTypeEnum() == AdType::AD_REWARD_VIDEO)
        info.ShouldReleaseReward(true);
    info.IsRequestSuccessfull(true);
    // Counted before the callback, so an availability check made from inside it already sees
    // today's new count. Only successes count towards the daily cap.
    if (request->PlacementInfo())
        request->PlacementInfo()->SetFrequencyValueForDays();
    else
        Debug::Log("VXAdPlacement.SetFrequencyValue()->>unable to set frequency, PlacementInfo is null");
    Debug::Log("VXAdMediationManager.OnAdRequestSuccessFinal()->>" + info.ToString());
    request->Callback()(info);
}

// Ends a request as failed, whether it was refused before starting or its SDKs gave up. The daily
// count is left alone, so a failed attempt uses up none of the cap.
void AdMediationManager::OnAdRequestFailedFinal() {
    MediationState* state = mediationState();
    if (!state || !state->currentAdRequest) {
        Debug::Log("VXAdMediationManager.OnAdRequestFailedFinal()->>CurrentAdRequest ref is null");
        return;
    }
    const auto request = std::move(state->currentAdRequest);
    state->currentAdRequest.reset();
    request->AdReqInfo()->IsRequestFailed(true);
    Debug::Log("VXAdMediationManager.OnAdRequestFailedFinal()->>" + request->AdReqInfo()->ToString());
    // Called last, after the slot is empty and the info is marked, so the callback may ask for a
    // new ad straight away. A request without a callback is still cleared.
    if (request->Callback()) request->Callback()(*request->AdReqInfo());
}
