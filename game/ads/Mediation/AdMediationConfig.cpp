/*
 * Loads the mediation document, keeps it for the current Runtime and answers questions about SDK
 * keys, placements, ages and countries. Initialize parses the text and replaces the stored object;
 * GetInstance hands out that shared object after filling absent parts and upper-casing the SDK
 * lists. Callers that go through GetInstance can therefore use the filled fields without testing
 * them, while an object straight from CreateInstance may still lack them. Placements are matched
 * without regard to case and given out as copies.
 */
#include "ads/Mediation/AdMediationConfig.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "ads/Mediation/AdMonetizationManager.h"
#include "engine/Runtime.h"
#include "services/Country/VXCountryUtil.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXPlayerPref.h"

namespace {

// The loaded configuration belongs to the launch: each Runtime starts without one.
struct ConfigState : engine::RuntimeModule {
    explicit ConfigState(engine::Runtime&) {}
    // Shared ownership lets a caller finish with the configuration it holds even when a reload
    // replaces this pointer.
    std::shared_ptr<AdMediationConfig> instance;
};
// Needs a running Runtime. GetInstance avoids this helper and uses currentOrNull, so it can answer
// with nothing when there is none.
ConfigState& configState() {
    return engine::Runtime::current().module<ConfigState>();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
// Creates the list when it is absent, so afterwards it can be read without a test; entries keep
// their order, which is the order of preference in the SDK order lists.
void UpperAll(std::optional<std::vector<std::string>>& list) {
    if (!list) list.emplace();
    for (auto& entry : *list) entry = Upper(entry);
}
// An absent list holds nothing. The comparison is exact, so the caller brings the value in the
// case that the list uses.
bool Contains(const std::optional<std::vector<std::string>>& list, const std::string& value) {
    return list && std::find(list->begin(), list->end(), value) != list->end();
}
// The per-SDK country maps are keyed by SDK name; the document may write it in any case.
const std::vector<std::string>*
CountriesFor(const std::optional<std::map<std::string, std::vector<std::string>>>& map,
             const std::string& sdkName) {
    // Expects sdkName in upper case, since only the key is converted. The result points into the
    // map and lives as long as the configuration does. With keys that differ only in case, the
    // first in map order wins.
    if (!map) return nullptr;
    for (const auto& [key, countries] : *map)
        if (Upper(key) == sdkName) return &countries;
    return nullptr;
}

template <class T> std::string ToJsonText(const T& record) {
    return VXJsonHelper::Serialize(record).value_or("");
}

} // namespace

std::string AdMonetizationKeys::ToString() const {
    return ToJsonText(*this);
}
std::string TierWiseAdMonetizationConfig::ToString() const {
    return ToJsonText(*this);
}
std::string VXAdPlacement::ToString() const {
    return ToJsonText(*this);
}
std::string AdMediationConfig::ToString() const {
    return ToJsonText(*this);
}

// Writes once: a stored value is left untouched, so later launches keep the first date. The date
// is stored as milliseconds in decimal text, the form that GetFirstLaunchDate reads back.
void TierWiseAdMonetizationConfig::SetFirstLaunchDate() {
    if (!VXPlayerPref::GetString(KEY_FIRST_LAUNCH_DATE).empty()) return;
    const std::int64_t now = Util::GetMilliSeconds(AdMonetizationManager::LocalNow());
    VXPlayerPref::SetString(KEY_FIRST_LAUNCH_DATE, std::to_string(now));
    Debug::Log("TierWiseAdMonetizationConfig.SetFirstLaunchDate()->>" + std::to_string(now));
}

Util::DateTime TierWiseAdMonetizationConfig::GetFirstLaunchDate() {
    const std::string stored = VXPlayerPref::GetString(KEY_FIRST_LAUNCH_DATE);
    // Now is returned but not stored, so until SetFirstLaunchDate has run the time since first
    // launch is about zero.
    if (stored.empty()) return AdMonetizationManager::LocalNow();
    return Util::GetDateFromMillis(stored);
}

VXAdPlacement::VXAdPlacement(const std::string& placement, AdType adTypeEnum) : name(placement) {
    // GetInstance has normalised the configuration, so the copied order is upper case and present,
    // though possibly empty. Without a configuration sdkOrder stays unset. Caps and aliases stay
    // unset in both cases.
    if (auto config = AdMediationConfig::GetInstance())
        sdkOrder = adTypeEnum == AdType::AD_INTERSTITIAL ? config->defaultSdkOrderForInterstitialAds
                                                         : config->defaultSdkOrderForVideoRewardAds;
}

// Prepares the caps for lookups by lower-case country name. For example {"Others": 5, "others": 3}
// becomes {"others": 3}. Anything that is not a JSON object is left as it was.
void VXAdPlacement::ChangeFrequencyDictKeysToLower() {
    if (!frequencyPerDay || !frequencyPerDay->is_object()) return;
    nlohmann::ordered_json lowered = nlohmann::ordered_json::object();
    // Keys that differ only in case: the later one wins.
    for (const auto& [key, value] : frequencyPerDay->items()) lowered[Lower(key)] = value;
    frequencyPerDay = std::move(lowered);
}

// With an alias stored under "ABC", asking for "abc" misses the first lookup and finds it by the
// second. The reverse fails: a key written "abc" is not found for "ABC", because the stored keys
// are not converted.
std::string VXAdPlacement::GetPlacementKeyForSDK(const std::string& sdkEnum,
                                                 const std::string& placementName) const {
    std::string answer = placementName;
    if (sdkPlacementKeys) {
        if (auto it = sdkPlacementKeys->find(sdkEnum); it != sdkPlacementKeys->end())
            answer = it->second;
        else if (auto up = sdkPlacementKeys->find(Upper(sdkEnum)); up != sdkPlacementKeys->end())
            answer = up->second;
    }
    Debug::Log("VXAdPlacement.GetPlacementKeyForSDK()->>SDK: " + sdkEnum + ", placement: " + placementName +
               ", alias: " + answer);
    return answer;
}

void AdMediationConfig::Initialize(const std::optional<std::string>& configFileData) {
    Debug::Log("AdMediationConfig.Initialize()->>Loading the ad mediation configuration");
    std::shared_ptr<AdMediationConfig> loaded = CreateInstance(configFileData);
    // An unreadable document drops the configuration loaded before: no SDK may run until a good one.
    configState().instance = loaded;
    // Done here once per load, on the same object that was just stored. Normalise does not repeat
    // it.
    if (loaded && loaded->placements)
        for (auto& placement : *loaded->placements) placement.ChangeFrequencyDictKeysToLower();
}

// Parses without touching the stored configuration, which lets GetConfigKeyForSDK read the shipped
// copy on the side. The result is not normalised, so its optional fields may be empty.
std::shared_ptr<AdMediationConfig>
AdMediationConfig::CreateInstance(const std::optional<std::string>& configFileData) {
    if (!configFileData || configFileData->empty()) return nullptr;
    auto parsed = VXJsonHelper::Deserialize<AdMediationConfig>(std::string_view(*configFileData));
    if (!parsed) return nullptr;
    return std::make_shared<AdMediationConfig>(std::move(*parsed));
}

std::shared_ptr<AdMediationConfig> AdMediationConfig::GetInstance() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!rt) return nullptr;
    std::shared_ptr<AdMediationConfig> config = rt->module<ConfigState>().instance;
    // Runs on every call and changes the shared object in place. Repeating it is harmless: filled
    // fields stay filled and upper-case text stays the same.
    if (config) config->Normalise();
    return config;
}

// Fills absent parts so that readers can dereference them. adMonetizationKeys is not filled and
// still needs a test, and sdkNotAllowedForChildrenList keeps the case of the document.
void AdMediationConfig::Normalise() {
    if (!enabledCountryList) enabledCountryList.emplace();
    if (!disabledCountryList) disabledCountryList.emplace();
    if (!sdkKeys) sdkKeys.emplace();
    if (!placements) placements.emplace();
    UpperAll(enabledAdSdk);
    UpperAll(defaultSdkOrderForVideoRewardAds);
    UpperAll(defaultSdkOrderForInterstitialAds);
    if (!tierWiseAdMonetizationConfig) tierWiseAdMonetizationConfig.emplace();
    // An absent, zero or negative age limit becomes 13, so the children's check cannot be switched
    // off by leaving the field out.
    if (safeAgeForChildren <= 0) safeAgeForChildren = DEFAULT_SAFE_AGE_FOR_CHILDREN;
    if (!sdkNotAllowedForChildrenList) sdkNotAllowedForChildrenList.emplace();
    if (!enableAdSdkForCountry) enableAdSdkForCountry.emplace();
    if (!disableAdSdkForCountry) disableAdSdkForCountry.emplace();
}

// Compares both names in lower case and returns the first match in document order; entries without
// a name are skipped.
std::optional<VXAdPlacement> AdMediationConfig::GetPlacementInfo(const std::string& placement) const {
    if (!placements) return std::nullopt;
    const std::string wanted = Lower(placement);
    for (const auto& entry : *placements)
        if (entry.name && Lower(*entry.name) == wanted) return entry;
    return std::nullopt;
}

std::string AdMediationConfig::GetConfigKeyForSDK(const std::string& key, const std::string& defaultValue) {
    std::string answer = defaultValue;
    try {
        const auto config = GetInstance();
        // Caught below in the same function: it logs the problem and leads to the default value,
        // so a caller sees no exception for a missing configuration.
        if (!config) throw std::runtime_error("AdMediationConfig is not loaded");
        // A key that is present wins even if its value is empty; the shipped file is read only
        // when the key itself is absent.
        if (auto it = config->sdkKeys->find(key); it != config->sdkKeys->end()) {
            answer = it->second;
        } else {
            const auto shipped =
                VXPlugins::GameBalancing::GameBalancingPlugin::GetDefaultFileData(FILE_NAME, false);
            if (!shipped) {
                Debug::Log(
                    std::string(
                        "AdMediationConfig GetSDKKey()->>No Ad mediation config file present in build, "
                        "FileName: ") +
                    FILE_NAME);
            } else if (auto copy = CreateInstance(shipped); copy && copy->sdkKeys) {
                if (auto found = copy->sdkKeys->find(key); found != copy->sdkKeys->end()) {
                    answer = found->second;
                    Debug::Log("AdMediationConfig GetSDKKey()->>Returning Value from default file");
                }
            }
        }
    } catch (const std::exception& e) {
        Debug::LogException(e);
        answer = defaultValue;
    }
    Debug::Log("AdMediationConfig GetSDKKey()->>Key: " + key + ", Value: " + answer);
    return answer;
}

bool AdMediationConfig::IsSDKNotEnabledForChildren(AdSdk adSdk, float currentAge) const {
    // With a safe age of 13, ages 0 and 12.5 count as a child, while 13 and -1 do not. Age 0 is
    // also what the manager reads when no age was saved.
    const bool child = currentAge >= 0 && currentAge < static_cast<float>(safeAgeForChildren);
    const bool barred = child && Contains(sdkNotAllowedForChildrenList, Lower(EnumName(adSdk)));
    Debug::Log("AdMediationConfig.IsSDKNotEnabledForChildren()->>SDK: " + EnumName(adSdk) +
               ", Age: " + VXFormat::ToText(currentAge) + ", Result: " + VXFormat::ToText(barred));
    return barred;
}

// Begins with yes and lets the disable list, then the enable list, change it. An SDK in neither
// map is allowed, but an unknown country is refused at once.
bool AdMediationConfig::IsSDKEnabledForCountry(AdSdk adSdk) const {
    const std::string code = VXCountryUtil::GetCountryCode();
    if (code.empty()) {
        Debug::Log("IsSDKEnabledForCountry->>User Country is null or empty so returning false");
        return false;
    }
    bool enabled = true;
    try {
        const std::string sdkName = EnumName(adSdk);
        // Example with country "US": a disable list holding "US" gives false, and an enable list
        // that also holds "US" turns it back to true. An enable list holding just "CA" gives false
        // whatever came before.
        if (const auto* disabled = CountriesFor(disableAdSdkForCountry, sdkName))
            if (std::find(disabled->begin(), disabled->end(), code) != disabled->end()) enabled = false;
        // A non-empty enable list names the only countries the SDK runs in, whatever the disable list says.
        if (const auto* only = CountriesFor(enableAdSdkForCountry, sdkName); only && !only->empty())
            enabled = std::find(only->begin(), only->end(), code) != only->end();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    Debug::Log("IsSDKEnabledForCountry->>SDK: " + EnumName(adSdk) + ", Country: " + code +
               ", Result: " + VXFormat::ToText(enabled));
    return enabled;
}
