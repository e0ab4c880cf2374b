#pragma once
// Asks the banner SDK's consent service for the player's consent to personalised ads, shows its form
// when one is required, and decides whether the ad network may personalise: its provider id must be
// in the additional-consent text the form leaves in the device's default shared preferences.
#include <functional>
#include <string>
#include <string_view>

#include "ads/Consent/GoogleConsentParams.h"
#include "services/Utils/Util.h"

class VXGoogleMobileAds {
public:
    // The SDKs whose consent can be asked; the description is the provider id in the consent text.
    enum class ADSDKGDPRIdentifier { None = 0, Ironsource = 1 };

    static constexpr const char* ADDITIONAL_CONSENT_KEY = "IABTCF_AddtlConsent";

    // The shared instance of the launch, created on first use.
    static VXGoogleMobileAds& Instance();

    // The whole flow for the ad network; the callback runs once, on the main thread, with the decision.
    void AskConsentForIronsource(const GoogleConsentParams& consentParams,
                                 std::function<void(bool)> callback);
    // The consent-information update; hands false to the callback on an error.
    void CheckForGoogleCMP(ADSDKGDPRIdentifier identifier, std::function<void(bool)> callback);

    // The provider's id is among the consented ids of an additional-consent text.
    static bool IsProviderConsented(std::string_view additionalConsent, std::string_view providerId);

    const GoogleConsentParams& ConsentParams() const { return consentParams; }
    bool IsConsentObtained() const { return isConsentObtained; }

private:
    void OnConsentInfoUpdated(ADSDKGDPRIdentifier identifier, std::function<void(bool)> callback);
    static std::string ReadFromAndroidSharedPref();
    // Runs on the main thread with the flag the flow handed over.
    void Decide(bool consentForSdk, const std::function<void(bool)>& callback);

    GoogleConsentParams consentParams;
    bool isConsentObtained = false;
};

template <> struct VXEnumInfo<VXGoogleMobileAds::ADSDKGDPRIdentifier> {
    using Id = VXGoogleMobileAds::ADSDKGDPRIdentifier;
    static constexpr std::pair<std::string_view, Id> members[] = {{"None", Id::None},
                                                                  {"Ironsource", Id::Ironsource}};
    static constexpr std::pair<Id, std::string_view> descriptions[] = {{Id::None, "-1"},
                                                                       {Id::Ironsource, "2878"}};
};
