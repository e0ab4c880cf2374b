/*
 * Answers an ad-quality start-up with a scripted outcome: calls are logged and the user id is kept
 * at once, while success or failure goes through the answer queue.
 */
#include "platform/AdQualitySdk.h"

namespace platform {

void DesktopAdQualitySdk::setInitFailure(int code, std::string message) {
    failCode_ = code;
    failMessage_ = std::move(message);
}

void DesktopAdQualitySdk::init(const std::string& appKey, const AdQualityConfig& config,
                               std::function<void()> onSuccess,
                               std::function<void(int code, const std::string& message)> onFailed) {
    calls_.record(
        "init", {appKey, config.userId, config.testMode ? "test" : "live", std::to_string(config.logLevel)});
    userId_ = config.userId;
    // The outcome is copied here, so calling setInitFailure while this answer is pending changes
    // later init calls only.
    int code = failCode_;
    std::string message = failMessage_;
    answers_.deliver(timing_,
                     [this, code, message, onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)] {
                         // A failure leaves initialized_ as it was, so a failed repeat does not
                         // undo an earlier success.
                         if (code == 0) {
                             initialized_ = true;
                             if (onSuccess) onSuccess();
                         } else if (onFailed) {
                             onFailed(code, message);
                         }
                     });
}

void DesktopAdQualitySdk::setUserId(const std::string& userId) {
    calls_.record("setUserId", {userId});
    userId_ = userId;
}

} // namespace platform
