#include "ads/Mediation/AdMediationManager.h"

#include <algorithm>

#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "engine/Runtime.h"
#include "services/Country/VXCountryUtil.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/PluginsManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXFormat.h"
#include "services/Utils/VXPlayerPref.h"

namespace {

// The class-wide fields of one launch (each Runtime is one launch).
struct MediationState : engine::RuntimeModule {
    explicit MediationState(engine::Runtime&) {}
    std::unique_ptr<AdMediationManager> instance;
    bool staticSetUpDone = false;
};

MediationState* mediationState() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    return rt ? &rt->module<MediationState>() : nullptr;
}

bool Contains(const std::optional<std::vector<std::string>>& list, const std::string& value) {
    return list && std::find(list->begin(), list->end(), value) != list->end();
}

} // namespace

void AdMediationManager::EnsureStaticSetUp() {
    MediationState* state = mediationState();
    if (!state || state->staticSetUpDone) return;
    state->staticSetUpDone = true;
    // Added once per launch and never removed: the event's other subscribers keep theirs.
    VXPlugins::GameBalancing::GameBalancingPlugin::OnFileDownloadComplete().Add(
        [](const std::string& fileName) { OnGameBalancingFileDownloadComplete(fileName); });
}

AdMediationManager* AdMediationManager::instance() {
    MediationState* state = mediationState();
    return state ? state->instance.get() : nullptr;
}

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
    if (!fileData || fileData->empty()) {
        Debug::Log("VXAdMediationManager.InitializeVXAdMediationPlugin()->> fileData is null or empty");
        return;
    }
    AdMediationConfig::Initialize(fileData);
    if (auto config = AdMediationConfig::GetInstance()) Log("Config: " + config->ToString());
    if (AdMediationManager* started = instance()) started->InitializeAdSdks();
}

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
    return VXPlayerPref::GetFloat(KEY_CURRENT_AGE, 0.0f);
}

bool AdMediationManager::IsSDkEnabled(AdSdk sdkEnum, float currentAge) {
    EnsureStaticSetUp();
    const std::string sdkName = EnumName(sdkEnum);
    const auto config = AdMediationConfig::GetInstance();
    if (!config) {
        Log("IsSDkEnabled->>AdMediationConfig is not initialize, SDK: {0}", {sdkName});
        return false;
    }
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
