#pragma once
// What the player does with a rewarded video, scripted on the ad network's stand-in: watches it to the
// end, closes it early, the network fails to show it, or no answer ever comes back.
#include <vector>

#include "platform/AdNetworkSdk.h"
#include "platform/Services.h"

namespace testsupport {

enum class VideoOutcome { Paid, Skipped, Failed, Unanswered };

struct VideoCase {
    const char* what;
    VideoOutcome outcome;
};

// Unanswered last: its request never ends, so nothing can be shown after it.
inline const std::vector<VideoCase>& VideoCases() {
    static const std::vector<VideoCase> cases = {{"paid", VideoOutcome::Paid},
                                                 {"skipped", VideoOutcome::Skipped},
                                                 {"failed", VideoOutcome::Failed},
                                                 {"unanswered", VideoOutcome::Unanswered}};
    return cases;
}

inline void ScriptVideo(VideoOutcome outcome) {
    platform::DesktopAdNetworkSdk& ads = platform::Services::current().desktopAds();
    ads.setWatchesToEnd(outcome != VideoOutcome::Skipped);
    ads.setShowError(outcome == VideoOutcome::Failed ? platform::AdError{520, "Show Fail"}
                                                     : platform::AdError{});
    ads.setTiming(outcome == VideoOutcome::Unanswered ? platform::AnswerTiming::never()
                                                      : platform::AnswerTiming::nextFrame());
}

} // namespace testsupport
