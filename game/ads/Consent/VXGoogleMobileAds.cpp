/*
 * Runs the consent flow as a chain of callbacks. The caller's parameters are stored first, because
 * the update request and the final decision both read them; then the consent information is
 * updated, the form is shown if required, and the stored consent text is searched for the provider
 * id. An error in either SDK step becomes a false flag on the same path, so Decide still runs and
 * can answer true on other grounds. The last answer stays in the shared instance for later
 * readers.
 */
#include "ads/Consent/VXGoogleMobileAds.h"

#include <atomic>
#include <exception>
#include <memory>
#include <optional>

#include "engine/Runtime.h"
#include "platform/DevicePreferences.h"
#include "platform/NativeBridge.h"
#include "platform/Services.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Native/AndroidNativeManager.h"
#include "services/Utils/Debug.h"

namespace {

// Ties the instance to the current runtime: it is a member of this module, so it lives exactly as
// long as the module does.
struct ConsentState : engine::RuntimeModule {
    explicit ConsentState(engine::Runtime&) {}
    VXGoogleMobileAds instance;
};

// Values other than EEA and NotEEA, including ones outside the enum, become Disabled.
platform::DebugGeography ToSdk(DebugGeography geography) {
    switch (geography) {
    case DebugGeography::EEA:
        return platform::DebugGeography::Eea;
    case DebugGeography::NotEEA:
        return platform::DebugGeography::NotEea;
    default:
        return platform::DebugGeography::Disabled;
    }
}

// The consent SDK may answer more than once or from its own thread; the flow hands on one answer only.
std::function<void(bool)> Once(std::function<void(bool)> callback) {
    // The flag sits behind a shared_ptr because std::function copies its target. With a plain
    // captured flag, each copy of the wrapper could answer once.
    auto done = std::make_shared<std::atomic<bool>>(false);
    return [done, callback = std::move(callback)](bool flag) {
        // exchange reads and sets in one step, so if two threads answer together one gets false
        // and goes on, while the other gets true and returns.
        if (done->exchange(true)) return;
        if (callback) callback(flag);
    };
}

} // namespace

VXGoogleMobileAds& VXGoogleMobileAds::Instance() {
    return engine::Runtime::current().module<ConsentState>().instance;
}

void VXGoogleMobileAds::AskConsentForIronsource(const GoogleConsentParams& params,
                                                std::function<void(bool)> callback) {
    // Kept as a member because the later steps run in callbacks, when the caller's reference may
    // be gone.
    consentParams = params;
    // The answer must reach the main thread even when nothing has set the queue up yet.
    VXMainThreadHelper::CreateInstance();
    // Once wraps the hop to the main thread, so a repeated answer is dropped before it can queue a
    // second Decide. The callbacks hold a raw this, so the instance must outlive a pending
    // request.
    CheckForGoogleCMP(ADSDKGDPRIdentifier::Ironsource,
                      Once([this, callback = std::move(callback)](bool consentForSdk) {
                          VXMainThreadHelper::ExecuteActionOnMainThread(
                              [this, consentForSdk, callback] { Decide(consentForSdk, callback); });
                      }));
}

void VXGoogleMobileAds::CheckForGoogleCMP(ADSDKGDPRIdentifier identifier,
                                          std::function<void(bool)> callback) {
    platform::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = consentParams.IsMinor();
    // Debug settings only when test devices are given.
    if (consentParams.TestDeviceIds && !consentParams.TestDeviceIds->empty())
        request.debug =
            platform::ConsentDebugSettings{ToSdk(consentParams.DebugGeography), *consentParams.TestDeviceIds};
    // The identifier and callback are captured by value, since the answer may arrive after this
    // method has returned.
    platform::Services::current().consent().requestConsentInfoUpdate(
        request, [this, identifier, callback](const std::optional<platform::ConsentError>& error) {
            if (error) {
                Debug::LogFormat("VXGoogleMobileAds->OnConsentInfoUpdated->Error:{0}, ErrorCode:{1}",
                                 error->message, error->code);
                // The form is skipped, but false still goes on to Decide, which answers true if
                // the SDK reports that consent is not required.
                if (callback) callback(false);
                return;
            }
            OnConsentInfoUpdated(identifier, callback);
        });
}

void VXGoogleMobileAds::OnConsentInfoUpdated(ADSDKGDPRIdentifier identifier,
                                             std::function<void(bool)> callback) {
    platform::Services::current().consent().loadAndShowConsentFormIfRequired(
        [identifier, callback](const std::optional<platform::ConsentError>& error) {
            if (error) {
                Debug::LogFormat(
                    "VXGoogleMobileAds->LoadAndShowConsentFormIfRequired->Error:{0}, ErrorCode:{1}",
                    error->message, error->code);
                if (callback) callback(false);
                return;
            }
            // Read after the form step has ended without an error, because a choice made in the
            // form changes this text.
            const std::string consentText = ReadFromAndroidSharedPref();
            Debug::Log("VXGoogleMobileAds->->LoadAndShowConsentFormIfRequired->>Consent has been gathered, "
                       "IABTCF_AddtlConsent:" +
                       consentText);
            // For Ironsource the description table gives "2878". An identifier without a
            // description becomes an empty id, which IsProviderConsented rejects.
            const std::string identifierValue = Util::GetDescription(identifier).value_or("");
            const bool provided = IsProviderConsented(consentText, identifierValue);
            Debug::LogFormat(
                "VXGoogleMobileAds->->LoadAndShowConsentFormIfRequired->>Consent has been provided?{0}, "
                "identifierValue:{1}",
                provided, identifierValue);
            if (callback) callback(provided);
        });
}

// With "1~7.2878.9~dv.12" and id "2878", the first cut leaves "7.2878.9~dv.12" and the second
// "7.2878.9"; "7" differs, "2878" matches and the result is true. Id "28" would find nothing. A
// text without '~' is treated as the id list itself.
bool VXGoogleMobileAds::IsProviderConsented(std::string_view additionalConsent, std::string_view providerId) {
    // An empty id would otherwise match an empty entry, such as the one between the dots of
    // "7..9".
    if (providerId.empty()) return false;
    // "version~consented ids~dv.disclosed ids": only the consented ids count, each compared whole.
    std::string_view consented = additionalConsent;
    if (const size_t first = consented.find('~'); first != std::string_view::npos) {
        consented.remove_prefix(first + 1);
        if (const size_t second = consented.find('~'); second != std::string_view::npos)
            consented = consented.substr(0, second);
    }
    while (!consented.empty()) {
        const size_t dot = consented.find('.');
        // Without a further dot, find gives npos and substr takes the whole rest, so the last id
        // is compared before the loop breaks.
        if (consented.substr(0, dot) == providerId) return true;
        if (dot == std::string_view::npos) break;
        consented.remove_prefix(dot + 1);
    }
    return false;
}

std::string VXGoogleMobileAds::ReadFromAndroidSharedPref() {
    try {
        platform::NativeBridge& bridge = platform::NativeBridge::current();
        const platform::NativeValue activity = AndroidNativeManager::ActivityArg();
        const auto preferences = bridge.callStaticObject(platform::DevicePreferences::managerClass,
                                                         "getDefaultSharedPreferences", {activity});
        // Caught just below, so absent preferences are logged and end as an empty text, like a
        // failed bridge call. An empty text holds no ids and counts as no consent.
        if (!preferences) throw std::runtime_error("no default shared preferences");
        return bridge.callMethodString(*preferences, "getString",
                                       {std::string(ADDITIONAL_CONSENT_KEY), std::string()});
    } catch (const std::exception& e) {
        Debug::LogException(e);
        return {};
    }
}

// The SDK's status outranks the flag. NotRequired answers true even for a false flag; Obtained
// with no privacy options required passes the flag on; everything else, such as Obtained with
// privacy options required, takes the caller's setting for non-GDPR countries and ignores the
// flag.
void VXGoogleMobileAds::Decide(bool consentForSdk, const std::function<void(bool)>& callback) {
    const platform::ConsentSdk& sdk = platform::Services::current().consent();
    bool answer = false;
    if (sdk.consentStatus() == platform::ConsentStatus::NotRequired) {
        answer = true;
        Debug::Log("VXGoogleMobileAds->Returning for ConsentStatus.NotRequired");
    } else if (sdk.consentStatus() == platform::ConsentStatus::Obtained &&
               sdk.privacyOptionsRequirementStatus() == platform::PrivacyOptionsStatus::NotRequired) {
        answer = consentForSdk;
        Debug::Log("VXGoogleMobileAds->Returning for ConsentStatus.Obtained && "
                   "PrivacyOptionsRequirementStatus.NotRequired");
    } else {
        answer = consentParams.IsConsentRequiredForNonGDPRCountries;
        Debug::LogFormat("VXGoogleMobileAds->Returning for IsConsentRequiredForNonGDPRCountries:{0}", answer);
    }
    // Stored before the callback runs, so a callback that asks IsConsentObtained already sees this
    // answer.
    isConsentObtained = answer;
    if (callback) callback(answer);
}
