/*
 * Declares an ad SDK as an abstract interface, a bundle of event callbacks and a scripted desktop
 * implementation. Requests return nothing; their results come back through the callbacks, while
 * the availability getters report the current state. The usual path is to set a listener, call
 * init, wait for availability or load an interstitial, and then show by placement name. In the
 * desktop class, the scripting setters decide what those requests will answer.
 */
#pragma once
// The ad network SDK: rewarded videos, interstitials and the offerwall, with their events.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AnswerQueue.h"
#include "platform/CallLog.h"

namespace platform {

// A code of 0 means no error, which is how a default-constructed value serves as "do not fail".
struct AdError {
    int code = 0;
    std::string message;
};

// What a fully watched video earned, along with the placement it was shown for.
struct AdReward {
    std::string placement;
    std::string rewardName;
    int amount = 0;
};

// Events the SDK raises; any may be left empty.
struct AdNetworkListener {
    // For a video watched to the end the desktop class raises opened, started, ended, rewarded and
    // closed, in that order.
    std::function<void()> rewardedOpened, rewardedClosed, rewardedStarted, rewardedEnded;
    std::function<void(const AdReward&)> rewarded;
    std::function<void(const AdError&)> rewardedShowFailed;
    // Receives the new state, and the desktop class raises it only when that state differs from
    // the last one.
    std::function<void(bool)> rewardedAvailabilityChanged;
    std::function<void(const std::string&)> rewardedClicked;

    // A load answers with ready or with the load failure; a show answers with opened, shown and
    // closed, or with the show failure.
    std::function<void()> interstitialReady, interstitialOpened, interstitialShown, interstitialClosed;
    std::function<void(const AdError&)> interstitialLoadFailed, interstitialShowFailed;
    std::function<void()> interstitialClicked;

    // The desktop class raises this from the answer to init, with the offerwall fill as it stands
    // then.
    std::function<void(bool)> offerwallAvailable;
    std::function<void()> offerwallOpened, offerwallClosed;
    std::function<void(const AdError&)> offerwallShowFailed, offerwallCreditsFailed;
    // The SDK's credit map: "credits" and "totalCredits" among its values.
    std::function<void(const std::map<std::string, std::string>&)> offerwallCredited;

    // Receives the segment name that was passed to setSegment.
    std::function<void(const std::string&)> segmentReceived;
};

enum class AdNetworkBannerPosition { Top, Bottom };

// Game code can work against this interface without knowing which implementation answers it. Since
// events may arrive after the call that caused them, a caller should not expect a result as soon
// as a request returns.
class AdNetworkSdk {
public:
    // The scene object the SDK's events are delivered to must carry this name.
    static constexpr const char* eventReceiverName = "AdNetworkEvents";

    // Virtual so that an implementation can be deleted through a pointer to this interface.
    virtual ~AdNetworkSdk() = default;
    virtual void setListener(AdNetworkListener listener) = 0;
    virtual void setUserId(const std::string& userId) = 0;
    virtual void setSegment(const std::string& name, int age) = 0;
    virtual void setConsent(bool granted) = 0;
    virtual void setClientSideCallbacks(bool on) = 0;
    virtual void setNetworkStateTracking(bool on) = 0;
    virtual void init(const std::string& appKey) = 0;
    virtual bool isInitialized() const = 0;
    virtual void validateIntegration() = 0;
    virtual std::string advertiserId() const = 0;
    virtual void onApplicationPause(bool paused) = 0;

    virtual bool isRewardedVideoAvailable() const = 0;
    virtual bool isPlacementCapped(const std::string& placement) const = 0;
    virtual void showRewardedVideo(const std::string& placement) = 0;

    // An interstitial has to be loaded before it can be shown; a rewarded video has no load call
    // here, only its availability.
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial(const std::string& placement) = 0;

    virtual bool isOfferwallAvailable() const = 0;
    virtual void showOfferwall(const std::string& placement) = 0;
    virtual void requestOfferwallCredits() = 0;

    // One banner of the SDK's adaptive size.
    virtual void loadBanner(const std::string& placement, AdNetworkBannerPosition position) = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;
};

// Fill, show failures and what the player does are scripted; events arrive through the answer queue.
class DesktopAdNetworkSdk : public AdNetworkSdk {
public:
    // Only a reference to the queue is kept, so the queue has to outlive this object.
    explicit DesktopAdNetworkSdk(AnswerQueue& answers) : answers_(answers) {}

    // Replaces the whole set of callbacks: those left empty in the new listener are no longer
    // raised, even for answers already queued.
    void setListener(AdNetworkListener listener) override { listener_ = std::move(listener); }
    void setUserId(const std::string& userId) override;
    void setSegment(const std::string& name, int age) override;
    void setConsent(bool granted) override;
    void setClientSideCallbacks(bool on) override {
        calls_.record("setClientSideCallbacks", {on ? "1" : "0"});
    }
    void setNetworkStateTracking(bool on) override {
        calls_.record("setNetworkStateTracking", {on ? "1" : "0"});
    }
    void init(const std::string& appKey) override;
    bool isInitialized() const override { return initialized_; }
    void validateIntegration() override { calls_.record("validateIntegration"); }
    std::string advertiserId() const override { return "00000000-0000-0000-0000-000000000000"; }
    void onApplicationPause(bool paused) override {
        calls_.record("onApplicationPause", {paused ? "1" : "0"});
    }

    bool isRewardedVideoAvailable() const override { return rewardedAvailable_; }
    bool isPlacementCapped(const std::string& placement) const override;
    void showRewardedVideo(const std::string& placement) override;

    void loadInterstitial() override;
    bool isInterstitialReady() const override { return interstitialReady_; }
    void showInterstitial(const std::string& placement) override;

    // Computed from two flags, so before init is answered it is false even though the fill is on
    // by default.
    bool isOfferwallAvailable() const override { return initialized_ && offerwallFill_; }
    void showOfferwall(const std::string& placement) override;
    void requestOfferwallCredits() override;

    void loadBanner(const std::string& placement, AdNetworkBannerPosition position) override;
    void displayBanner() override { calls_.record("displayBanner"); }
    void hideBanner() override { calls_.record("hideBanner"); }
    void destroyBanner() override { calls_.record("destroyBanner"); }

    // Scripting. Fill is on by default.
    void setRewardedFill(bool fill);
    // Takes effect when the next load is answered; an interstitial that is already loaded stays
    // ready.
    void setInterstitialFill(bool fill) { interstitialFill_ = fill; }
    // Changes what isOfferwallAvailable() reports at once, but raises no offerwallAvailable event.
    void setOfferwallFill(bool fill) { offerwallFill_ = fill; }
    // The next shows fail with this error (code 0: they do not fail).
    void setShowError(AdError error) { showError_ = std::move(error); }
    // Whether the player watches rewarded videos to the end.
    void setWatchesToEnd(bool watches) { watchesToEnd_ = watches; }
    // Applies to videos shown after this call, since a show copies the name and amount.
    void setReward(std::string name, int amount);
    void setCappedPlacement(const std::string& placement, bool capped);
    // Handed out once, at the next credits request.
    void setOfferwallCredits(std::map<std::string, std::string> credits);
    // Used for events emitted from now on.
    void setTiming(AnswerTiming timing) { timing_ = timing; }
    // The player taps the ad being shown.
    void clickRewarded(const std::string& placement);
    void clickInterstitial();
    bool consent() const { return consent_; }
    CallLog& calls() { return calls_; }

private:
    void emit(std::function<void()> event);
    // Updates the flag and tells the listener directly, without going through emit.
    void setRewardedAvailable(bool available);

    AnswerQueue& answers_;
    AnswerTiming timing_;
    AdNetworkListener listener_;
    bool initialized_ = false;
    bool consent_ = false;
    bool rewardedFill_ = true;
    bool interstitialFill_ = true;
    bool offerwallFill_ = true;
    // Starts false although fill is on, so that the answer to init counts as a change and is
    // announced.
    bool rewardedAvailable_ = false;
    // Set when a load succeeds and cleared by a successful show.
    bool interstitialReady_ = false;
    bool watchesToEnd_ = true;
    // Stays in force for every rewarded and interstitial show until it is replaced; a code of 0
    // turns it off.
    AdError showError_;
    std::string rewardName_ = "Virtual Item";
    int rewardAmount_ = 1;
    std::vector<std::string> capped_;
    // Filled by scripting and emptied by the first credits request answered after initialisation,
    // whether or not a listener took them.
    std::map<std::string, std::string> offerwallCredits_;
    CallLog calls_;
};

} // namespace platform
