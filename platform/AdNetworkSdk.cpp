/*
 * Plays the part of an ad network from scripted settings. A request is recorded in the call log,
 * its outcome is worked out from the fill flags, the capped placements and the scripted error, and
 * the resulting events go through emit to the answer queue. Those closures read listener_ when
 * they run, so a listener set after the request still gets the answer. The answer to init has to
 * arrive before a rewarded video or an interstitial can become available.
 */
#include "platform/AdNetworkSdk.h"

#include <algorithm>

namespace platform {

// The closures passed here capture this, so the object has to live until its queued answers have
// been delivered or dropped.
void DesktopAdNetworkSdk::emit(std::function<void()> event) {
    answers_.deliver(timing_, std::move(event));
}

void DesktopAdNetworkSdk::setUserId(const std::string& userId) {
    calls_.record("setUserId", {userId});
}

void DesktopAdNetworkSdk::setSegment(const std::string& name, int age) {
    calls_.record("setSegment", {name, std::to_string(age)});
    // Only the name is reported back; the age goes no further than the call log.
    emit([this, name] {
        if (listener_.segmentReceived) listener_.segmentReceived(name);
    });
}

void DesktopAdNetworkSdk::setConsent(bool granted) {
    calls_.record("setConsent", {granted ? "1" : "0"});
    consent_ = granted;
}

void DesktopAdNetworkSdk::init(const std::string& appKey) {
    calls_.record("init", {appKey});
    if (initialized_) return;
    emit([this] {
        // Set inside the answer, so isInitialized() stays false between the call and its delivery.
        // Rewarded availability is announced before the offerwall's.
        initialized_ = true;
        setRewardedAvailable(rewardedFill_);
        if (listener_.offerwallAvailable) listener_.offerwallAvailable(offerwallFill_);
    });
}

void DesktopAdNetworkSdk::setRewardedAvailable(bool available) {
    // Raises the event on a change only, so repeating the same value is silent. The listener is
    // called directly, which means the caller decides whether this happens inside a queued answer
    // or at once.
    if (available == rewardedAvailable_) return;
    rewardedAvailable_ = available;
    if (listener_.rewardedAvailabilityChanged) listener_.rewardedAvailabilityChanged(available);
}

void DesktopAdNetworkSdk::setRewardedFill(bool fill) {
    rewardedFill_ = fill;
    // Before initialisation the value is only stored, and the answer to init applies it. The
    // closure below reads the flag on delivery, so after two quick changes the last one counts.
    if (!initialized_) return;
    emit([this] { setRewardedAvailable(rewardedFill_); });
}

void DesktopAdNetworkSdk::setReward(std::string name, int amount) {
    rewardName_ = std::move(name);
    rewardAmount_ = amount;
}

void DesktopAdNetworkSdk::setCappedPlacement(const std::string& placement, bool capped) {
    // Removing first keeps a placement in the list at most once, so a single uncapping is enough
    // even after it was capped twice.
    std::erase(capped_, placement);
    if (capped) capped_.push_back(placement);
}

bool DesktopAdNetworkSdk::isPlacementCapped(const std::string& placement) const {
    return std::find(capped_.begin(), capped_.end(), placement) != capped_.end();
}

void DesktopAdNetworkSdk::setOfferwallCredits(std::map<std::string, std::string> credits) {
    offerwallCredits_ = std::move(credits);
}

void DesktopAdNetworkSdk::loadBanner(const std::string& placement, AdNetworkBannerPosition position) {
    calls_.record("loadBanner",
                  {placement, "SMART", position == AdNetworkBannerPosition::Top ? "top" : "bottom"});
}

void DesktopAdNetworkSdk::showRewardedVideo(const std::string& placement) {
    calls_.record("showRewardedVideo", {placement});
    AdError error = showError_;
    // A scripted error takes precedence; the availability and cap checks matter only when its code
    // is 0.
    if (error.code == 0 && (!rewardedAvailable_ || isPlacementCapped(placement)))
        error = {509, "Show Fail - No ads to show"};
    if (error.code != 0) {
        emit([this, error] {
            if (listener_.rewardedShowFailed) listener_.rewardedShowFailed(error);
        });
        return;
    }
    // The video is used up; a new one is loaded after it closes when there is fill.
    setRewardedAvailable(false);
    // The reward and the watched flag are copied now, so scripting changed before delivery affects
    // the next show, not this one.
    AdReward reward{placement, rewardName_, rewardAmount_};
    bool watched = watchesToEnd_;
    emit([this, reward, watched] {
        if (listener_.rewardedOpened) listener_.rewardedOpened();
        if (listener_.rewardedStarted) listener_.rewardedStarted();
        // A video left early still closes but raises neither the ended nor the rewarded event.
        if (watched && listener_.rewardedEnded) listener_.rewardedEnded();
        if (watched && listener_.rewarded) listener_.rewarded(reward);
        if (listener_.rewardedClosed) listener_.rewardedClosed();
        setRewardedAvailable(rewardedFill_);
    });
}

void DesktopAdNetworkSdk::loadInterstitial() {
    calls_.record("loadInterstitial");
    emit([this] {
        // Both flags are read on delivery, so a load requested before init is answered can still
        // succeed if that answer arrives first.
        if (initialized_ && interstitialFill_) {
            interstitialReady_ = true;
            if (listener_.interstitialReady) listener_.interstitialReady();
        } else if (listener_.interstitialLoadFailed) {
            listener_.interstitialLoadFailed(initialized_ ? AdError{509, "Load Fail - No Fill"}
                                                          : AdError{510, "Load Fail - Not initialised"});
        }
    });
}

void DesktopAdNetworkSdk::showInterstitial(const std::string& placement) {
    calls_.record("showInterstitial", {placement});
    AdError error = showError_;
    // A failed show leaves interstitialReady_ as it was, so a loaded ad can be shown later without
    // another load.
    if (error.code == 0 && (!interstitialReady_ || isPlacementCapped(placement)))
        error = {509, "Show Fail - No ads to show"};
    if (error.code != 0) {
        emit([this, error] {
            if (listener_.interstitialShowFailed) listener_.interstitialShowFailed(error);
        });
        return;
    }
    interstitialReady_ = false; // one show per load
    emit([this] {
        if (listener_.interstitialOpened) listener_.interstitialOpened();
        if (listener_.interstitialShown) listener_.interstitialShown();
        if (listener_.interstitialClosed) listener_.interstitialClosed();
    });
}

void DesktopAdNetworkSdk::showOfferwall(const std::string& placement) {
    calls_.record("showOfferwall", {placement});
    // Only availability at the moment of the call decides here; the scripted show error and the
    // capped list are not consulted.
    if (!isOfferwallAvailable()) {
        emit([this] {
            if (listener_.offerwallShowFailed)
                listener_.offerwallShowFailed({509, "Show Fail - No offerwall"});
        });
        return;
    }
    emit([this] {
        if (listener_.offerwallOpened) listener_.offerwallOpened();
        if (listener_.offerwallClosed) listener_.offerwallClosed();
    });
}

void DesktopAdNetworkSdk::requestOfferwallCredits() {
    calls_.record("requestOfferwallCredits");
    emit([this] {
        if (!initialized_) {
            // Returning here keeps the credits for a later request, made once the SDK is
            // initialised.
            if (listener_.offerwallCreditsFailed) listener_.offerwallCreditsFailed({510, "Not initialised"});
            return;
        }
        // An empty map raises no event. The listener receives a reference to the member that is
        // cleared right after, so it must copy what it wants to keep.
        if (!offerwallCredits_.empty() && listener_.offerwallCredited)
            listener_.offerwallCredited(offerwallCredits_);
        offerwallCredits_.clear(); // credits are handed out once
    });
}

void DesktopAdNetworkSdk::clickRewarded(const std::string& placement) {
    // Clicks are reported at once, bypassing the answer queue, and are not recorded in the call
    // log.
    if (listener_.rewardedClicked) listener_.rewardedClicked(placement);
}

void DesktopAdNetworkSdk::clickInterstitial() {
    if (listener_.interstitialClicked) listener_.interstitialClicked();
}

} // namespace platform
