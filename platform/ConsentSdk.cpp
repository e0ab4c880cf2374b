/*
 * Plays consent in two steps: the update sets the status, and the form step acts on it. The form
 * shows only while the status is Required, which takes a successful update first.
 */
#include "platform/ConsentSdk.h"

namespace platform {

void DesktopConsentSdk::requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) {
    calls_.record("requestConsentInfoUpdate", {parameters.tagForUnderAgeOfConsent ? "underAge" : "ofAge",
                                               parameters.debug ? "debug" : "noDebug"});
    lastParameters_ = parameters;
    // Copied when asked, whereas the status to apply is read when the answer runs.
    std::optional<ConsentError> error = updateError_;
    answers_.deliver(timing_, [this, error, done = std::move(done)] {
        if (!error) {
            status_ = statusAfterUpdate_;
            privacy_ = privacyAfterUpdate_;
        }
        if (done) done(error);
    });
}

void DesktopConsentSdk::loadAndShowConsentFormIfRequired(Done done) {
    calls_.record("loadAndShowConsentFormIfRequired");
    std::optional<ConsentError> error = formError_;
    answers_.deliver(timing_, [this, error, done = std::move(done)] {
        if (!error && status_ == ConsentStatus::Required) {
            formShown_ = true;
            status_ = ConsentStatus::Obtained;
            // Stored before done is called, so the callback can already read the text.
            preferences_.setString(additionalConsentKey, additionalConsent_);
        }
        if (done) done(error);
    });
}

} // namespace platform
