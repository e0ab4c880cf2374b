#pragma once
// The banner SDK's consent flow: update the consent information, show the consent form when one is
// required, then report the consent status. The form stores its additional-consent text in the
// device's default shared preferences ("IABTCF_AddtlConsent"), where the game reads it back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/AnswerQueue.h"
#include "platform/CallLog.h"
#include "platform/DevicePreferences.h"

namespace platform {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
enum class PrivacyOptionsStatus { Unknown, Required, NotRequired };
enum class DebugGeography { Disabled = 0, Eea = 1, NotEea = 2 };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debug;
};

struct ConsentError {
    int code = 0;
    std::string message;
};

class ConsentSdk {
public:
    using Done = std::function<void(const std::optional<ConsentError>&)>;
    virtual ~ConsentSdk() = default;
    virtual void requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) = 0;
    // Answers when the form is dismissed, or at once (later frame) when none is needed.
    virtual void loadAndShowConsentFormIfRequired(Done done) = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual PrivacyOptionsStatus privacyOptionsRequirementStatus() const = 0;
};

class DesktopConsentSdk : public ConsentSdk {
public:
    static constexpr const char* additionalConsentKey = "IABTCF_AddtlConsent";

    DesktopConsentSdk(AnswerQueue& answers, DevicePreferences& preferences)
        : answers_(answers), preferences_(preferences) {}

    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) override;
    void loadAndShowConsentFormIfRequired(Done done) override;
    ConsentStatus consentStatus() const override { return status_; }
    PrivacyOptionsStatus privacyOptionsRequirementStatus() const override { return privacy_; }

    // Scripting. By default the update says a form is required and the form, once shown, leaves the
    // status Obtained with the additional-consent text set below.
    void setUpdateError(std::optional<ConsentError> error) { updateError_ = std::move(error); }
    void setFormError(std::optional<ConsentError> error) { formError_ = std::move(error); }
    // Status after the update: Required shows the form; NotRequired / Obtained do not.
    void setStatusAfterUpdate(ConsentStatus status) { statusAfterUpdate_ = status; }
    void setPrivacyOptionsStatus(PrivacyOptionsStatus status) { privacyAfterUpdate_ = status; }
    // The text the form stores when the player answers.
    void setAdditionalConsent(std::string text) { additionalConsent_ = std::move(text); }
    void setTiming(AnswerTiming timing) { timing_ = timing; }
    const std::optional<ConsentRequestParameters>& lastParameters() const { return lastParameters_; }
    bool formShown() const { return formShown_; }
    CallLog& calls() { return calls_; }

private:
    AnswerQueue& answers_;
    DevicePreferences& preferences_;
    AnswerTiming timing_;
    std::optional<ConsentError> updateError_;
    std::optional<ConsentError> formError_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    PrivacyOptionsStatus privacy_ = PrivacyOptionsStatus::Unknown;
    ConsentStatus statusAfterUpdate_ = ConsentStatus::Required;
    PrivacyOptionsStatus privacyAfterUpdate_ = PrivacyOptionsStatus::NotRequired;
    std::string additionalConsent_ = "2~~dv.";
    std::optional<ConsentRequestParameters> lastParameters_;
    bool formShown_ = false;
    CallLog calls_;
};

} // namespace platform
