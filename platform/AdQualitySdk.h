/*
 * Splits the ad-quality companion into an interface and a desktop version with a scripted result.
 * Set the failure and the timing before init, which reads both when called. userId() then changes
 * at once, but initialized() turns true only when a successful answer runs.
 */
#pragma once
// The ad network's ad-quality companion: started once with the app key and the player's id.
#include <functional>
#include <string>

#include "platform/AnswerQueue.h"
#include "platform/CallLog.h"

namespace platform {

struct AdQualityConfig {
    std::string userId;
    bool testMode = false;
    int logLevel = 0;
};

class AdQualitySdk {
public:
    virtual ~AdQualitySdk() = default;
    virtual void init(const std::string& appKey, const AdQualityConfig& config,
                      std::function<void()> onSuccess,
                      std::function<void(int code, const std::string& message)> onFailed) = 0;
    virtual void setUserId(const std::string& userId) = 0;
};

class DesktopAdQualitySdk : public AdQualitySdk {
public:
    explicit DesktopAdQualitySdk(AnswerQueue& answers) : answers_(answers) {}
    void init(const std::string& appKey, const AdQualityConfig& config, std::function<void()> onSuccess,
              std::function<void(int code, const std::string& message)> onFailed) override;
    void setUserId(const std::string& userId) override;

    // Code 0: init succeeds.
    void setInitFailure(int code, std::string message);
    void setTiming(AnswerTiming timing) { timing_ = timing; }
    const std::string& userId() const { return userId_; }
    bool initialized() const { return initialized_; }
    CallLog& calls() { return calls_; }

private:
    // Held by reference, so the queue must outlive its use here; queued answers capture this
    // object, which must still exist when they run.
    AnswerQueue& answers_;
    // Until setTiming is called, answers come on the next frame.
    AnswerTiming timing_;
    int failCode_ = 0;
    std::string failMessage_;
    std::string userId_;
    bool initialized_ = false;
    CallLog calls_;
};

} // namespace platform
