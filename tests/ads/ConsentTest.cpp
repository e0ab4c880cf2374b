/*
 * Tests the consent flow from the request to the single yes or no that the caller receives. Each
 * test scripts the desktop consent SDK with a status, an error, a consent text or a timing, then
 * asks and steps frames, because the answer comes through the main-thread queue. The outcome is
 * judged by the answers collected, the log and what the SDK recorded. Launch() gives each case a
 * new SDK script, so the scripting has to come after it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/Consent/VXGoogleMobileAds.h"
#include "support/TestHttpServer.h"

using adstest::AdsTest;
using platform::ConsentError;
using platform::ConsentStatus;
using platform::PrivacyOptionsStatus;

// Fixture that keeps every answer in a list, not just the last, so that a callback run twice shows
// up as two entries.
class Consent : public AdsTest {
protected:
    // The start-up chain's request for a player of that age.
    static GoogleConsentParams ChainParams(int age) {
        // The age limit is 16 and no test devices are given, so the EEA setting alone must not
        // switch the debug settings on.
        return GoogleConsentParams(age, 16, false, std::nullopt, DebugGeography::EEA);
    }

    // Asks, lets the frames run, and returns every answer the callback got.
    std::vector<bool> Ask(const GoogleConsentParams& params, int frames = 6) {
        answers.clear();
        // The callback writes into the fixture, so an answer that arrives after Ask() has returned
        // still lands in the list. A test can ask with 0 frames and wait by itself.
        VXGoogleMobileAds::Instance().AskConsentForIronsource(params, [this](bool accepted) {
            answers.push_back(accepted);
            onMainThread = true;
        });
        Step(frames);
        return answers;
    }
    platform::DesktopConsentSdk& sdk() { return services().desktopConsent(); }

    std::vector<bool> answers;
    bool onMainThread = false;
};

TEST_F(Consent, DecisionFollowsWhatTheConsentSdkReports) {
    struct Case {
        const char* what;
        ConsentStatus status;
        PrivacyOptionsStatus privacy;
        std::string consentText;
        bool nonGdprAnswer;
        bool expected;
        const char* line;
    };
    // The rows set the unused input against the expected answer. Where the privacy options are not
    // required, the consent text decides even with the non-GDPR flag set to true. Where they are
    // required, the flag decides: a text that contains 2878 still gives false.
    const Case cases[] = {
        {"not required: no form, true", ConsentStatus::NotRequired, PrivacyOptionsStatus::NotRequired, "",
         false, true, "VXGoogleMobileAds->Returning for ConsentStatus.NotRequired"},
        {"form, provider consented", ConsentStatus::Required, PrivacyOptionsStatus::NotRequired,
         "2~1.2878.3~dv.", false, true,
         "VXGoogleMobileAds->Returning for ConsentStatus.Obtained && "
         "PrivacyOptionsRequirementStatus.NotRequired"},
        {"form, provider missing", ConsentStatus::Required, PrivacyOptionsStatus::NotRequired, "2~1.35~dv.",
         true, false, "PrivacyOptionsRequirementStatus.NotRequired"},
        {"form, empty text", ConsentStatus::Required, PrivacyOptionsStatus::NotRequired, "", true, false,
         "PrivacyOptionsRequirementStatus.NotRequired"},
        {"privacy options required", ConsentStatus::Required, PrivacyOptionsStatus::Required, "2~2878~dv.",
         false, false, "VXGoogleMobileAds->Returning for IsConsentRequiredForNonGDPRCountries:False"},
        {"privacy options required, non-GDPR flag set", ConsentStatus::Required,
         PrivacyOptionsStatus::Required, "", true, true,
         "VXGoogleMobileAds->Returning for IsConsentRequiredForNonGDPRCountries:True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        sdk().setStatusAfterUpdate(c.status);
        sdk().setPrivacyOptionsStatus(c.privacy);
        sdk().setAdditionalConsent(c.consentText);
        GoogleConsentParams params = ChainParams(30);
        params.IsConsentRequiredForNonGDPRCountries = c.nonGdprAnswer;
        // Cleared just before asking, so a line logged by an earlier row cannot satisfy the check
        // below.
        logs.clear();
        EXPECT_EQ(Ask(params), std::vector<bool>{c.expected});
        EXPECT_EQ(VXGoogleMobileAds::Instance().IsConsentObtained(), c.expected);
        EXPECT_EQ(sdk().formShown(), c.status == ConsentStatus::Required);
        EXPECT_TRUE(logs.contains(c.line)) << logs.text();
    }
}

TEST_F(Consent, ErrorsAreLoggedAndDecideWithFalse) {
    sdk().setUpdateError(ConsentError{7, "no network"});
    EXPECT_EQ(Ask(ChainParams(30)), std::vector<bool>{false});
    EXPECT_TRUE(logs.contains("VXGoogleMobileAds->OnConsentInfoUpdated->Error:no network, ErrorCode:7"));
    EXPECT_EQ(sdk().calls().count("loadAndShowConsentFormIfRequired"), 0u) << "no form after an update error";

    Launch();
    sdk().setFormError(ConsentError{3, "form unavailable"});
    EXPECT_EQ(Ask(ChainParams(30)), std::vector<bool>{false});
    EXPECT_TRUE(logs.contains(
        "VXGoogleMobileAds->LoadAndShowConsentFormIfRequired->Error:form unavailable, ErrorCode:3"));

    // An error with the status already obtained: the handed-over false decides.
    Launch();
    // Obtained would normally point to a yes, so the false shows that a form error is final and
    // the status is not consulted to overrule it.
    sdk().setStatusAfterUpdate(ConsentStatus::Obtained);
    sdk().setFormError(ConsentError{3, "form unavailable"});
    EXPECT_EQ(Ask(ChainParams(30)), std::vector<bool>{false});
}

TEST_F(Consent, RequestCarriesTheUnderAgeTagAndDebugSettingsOnlyWithTestDevices) {
    struct Case {
        GoogleConsentParams params;
        bool underAge;
        bool debug;
    };
    // The tag is set strictly below the limit, at 15 but not at 16. An empty device list counts
    // the same as none, and one id is enough to send the debug geography and ids.
    const Case cases[] = {
        {ChainParams(15), true, false},
        {ChainParams(16), false, false},
        {GoogleConsentParams(30, 16, false, std::vector<std::string>{}, DebugGeography::EEA), false, false},
        {GoogleConsentParams(30, 16, false, std::vector<std::string>{"hash-1"}, DebugGeography::NotEEA),
         false, true},
    };
    for (const Case& c : cases) {
        Launch();
        Ask(c.params);
        ASSERT_TRUE(sdk().lastParameters());
        EXPECT_EQ(sdk().lastParameters()->tagForUnderAgeOfConsent, c.underAge);
        EXPECT_EQ(sdk().lastParameters()->debug.has_value(), c.debug);
        if (c.debug) {
            EXPECT_EQ(sdk().lastParameters()->debug->geography, platform::DebugGeography::NotEea);
            EXPECT_EQ(sdk().lastParameters()->debug->testDeviceIds, std::vector<std::string>{"hash-1"});
        }
        EXPECT_EQ(VXGoogleMobileAds::Instance().ConsentParams().PlayerAge, c.params.PlayerAge);
    }
    EXPECT_TRUE(GoogleConsentParams(15, 16, false, std::nullopt, DebugGeography::Disabled).IsMinor());
    EXPECT_FALSE(GoogleConsentParams(16, 16, false, std::nullopt, DebugGeography::Disabled).IsMinor());
}

TEST_F(Consent, AnswerReachesTheCallerOnceThroughTheMainThreadQueue) {
    // Even an SDK that answers inside the call does not call back inside the call.
    sdk().setTiming(platform::AnswerTiming::immediate());
    sdk().setStatusAfterUpdate(ConsentStatus::NotRequired);
    // Asked directly instead of through Ask(), which would step frames and hide whether the
    // callback had already run inside the call.
    VXGoogleMobileAds::Instance().AskConsentForIronsource(
        ChainParams(30), [this](bool accepted) { answers.push_back(accepted); });
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(VXMainThreadHelper::PendingCount(), 1u);
    Step();
    EXPECT_EQ(answers, std::vector<bool>{true});

    // An answer handed over by the SDK's own thread arrives on a later frame, once.
    Launch();
    sdk().setTiming(platform::AnswerTiming::fromWorkerThread());
    Ask(ChainParams(30), 0);
    // The worker thread's timing is not tied to frames, so the runtime is stepped until an answer
    // shows up. The five frames after it would reveal a second one.
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [this] { return !answers.empty(); }));
    Step(5);
    EXPECT_EQ(answers, std::vector<bool>{false});

    // No answer from the SDK: the caller waits (no time-out).
    Launch();
    sdk().setTiming(platform::AnswerTiming::never());
    // Twenty frames are two seconds of game time, and the list must still be empty.
    EXPECT_TRUE(Ask(ChainParams(30), 20).empty());
}

TEST_F(Consent, OnlyTheConsentedIdsCountAndEachIsComparedWhole) {
    struct Case {
        const char* text;
        bool consented;
    };
    // With "~" present, just the second section holds the consented ids; without it the whole text
    // is the list. So 2878 does not count as the first section or after "dv.", nor as part of
    // 12878 or 28780, and an empty second section consents to nothing.
    const Case cases[] = {
        {"2~1.2878.3~dv.", true},
        {"2~2878~dv.", true},
        {"2~2878", true},
        {"1.2878", true},
        {"2878", true},
        {"2~12878.28780~dv.", false},
        {"2~1.3~dv.2878", false},
        {"2878~1.3~dv.", false},
        {"2~~dv.2878.5", false},
        {"2~1.2878~dv.~2878", true},
        {"", false},
    };
    for (const Case& c : cases) {
        // Checked once on the parser alone and once through the whole flow, so a failure shows
        // whether the parsing or the decision around it is at odds.
        EXPECT_EQ(VXGoogleMobileAds::IsProviderConsented(c.text, "2878"), c.consented) << c.text;
        // Through the whole flow too.
        Launch();
        sdk().setAdditionalConsent(c.text);
        EXPECT_EQ(Ask(ChainParams(30)), std::vector<bool>{c.consented}) << c.text;
    }
}
