#pragma once
// What a consent request asks with: the player's age, the age from which a player may consent, the
// answer for regions where the consent SDK decides nothing, and the consent SDK's debug settings.
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct GoogleConsentParams {
    int PlayerAge = 0;
    int MinimumAgeForConsent = 0;
    bool IsConsentRequiredForNonGDPRCountries = false;
    std::optional<std::vector<std::string>> TestDeviceIds;
    ::DebugGeography DebugGeography = ::DebugGeography::Disabled;

    GoogleConsentParams() = default;
    GoogleConsentParams(int playerAge, int minimumAgeForConsent, bool isConsentRequiredForNonGDPRUsers,
                        std::optional<std::vector<std::string>> testDeviceIds,
                        ::DebugGeography debugGeography)
        : PlayerAge(playerAge), MinimumAgeForConsent(minimumAgeForConsent),
          IsConsentRequiredForNonGDPRCountries(isConsentRequiredForNonGDPRUsers),
          TestDeviceIds(std::move(testDeviceIds)), DebugGeography(debugGeography) {}

    // Below the age of consent: the request is tagged as coming from a minor.
    bool IsMinor() const { return PlayerAge < MinimumAgeForConsent; }
};
