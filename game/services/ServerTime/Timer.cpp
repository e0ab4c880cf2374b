/*
 * Estimates server time from one server reading plus the time elapsed on a monotonic clock since
 * it was taken. Direct settings, response headers and refresh answers all end in StartStopwatch,
 * though not all pass the ShouldUpdate test. RefreshRoutine makes its attempts one after another,
 * and their answers are applied through the main-thread helper.
 */
#include "services/ServerTime/Timer.h"

#include <chrono>
#include <cstdlib>

#include "engine/OutsideWork.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Network/ResponseHeader.h"
#include "services/ServerTime/VXInternet.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXFormat.h"

// One object serves all attempts of a refresh: completed is reset for each attempt, while result
// carries over.
struct Timer::Refresh {
    bool completed = false;
    std::int64_t result = 0;
};

// The steady clock measures elapsed time and ignores changes to the device's date; the system
// clock gives the date itself.
Timer::Clocks Timer::SystemClocks() {
    return {[] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            },
            [] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                    .count();
            }};
}

Timer::Timer() : clocks_(SystemClocks()) {}

std::int64_t Timer::CurrentMilliSeconds() {
    // A reading of 1,000,000 taken at monotonic 5,000 gives 1,002,500 at monotonic 7,500. Without
    // a reading, the device's own clock answers.
    if (stopwatchStartedAt) return initialServerTime + (clocks_.monotonicMillis() - *stopwatchStartedAt);
    Debug::Log("VXTimer->>GetCurrentMilliSeconds()->>No server Time setup, returning 0");
    return clocks_.deviceUtcMillis();
}

bool Timer::ShouldUpdate(std::int64_t ms) {
    try {
        // No time is never taken, not even by a clock that is not set: readings would start from 0.
        if (ms <= 0) return false;
        if (!IsInitialized()) return true;
        // A difference of exactly 10,000 ms keeps the running clock; 10,001 replaces it.
        return std::llabs(ms - CurrentMilliSeconds()) > 10000;
    } catch (const std::exception& e) {
        Debug::Log("VXTimer->>ShouldUpdate->>Exception->>" + std::string(e.what()));
        return false;
    }
}

// Forcing skips both the positive check and the tolerance, so the caller must pass a valid time.
void Timer::SetServerTimeInMillis(std::int64_t timeInMillis, bool shouldForceUpdate) {
    if (shouldForceUpdate || ShouldUpdate(timeInMillis)) StartStopwatch(timeInMillis);
}

void Timer::SetServerTimeFromServerResponse(const ResponseHeader* responseHeaders) {
    if (!responseHeaders) return;
    const std::string date = responseHeaders->Date();
    if (date.empty()) return;
    const std::int64_t ms = Util::GetMillisFromServerTime(date);
    Debug::Log("VXTimer->>ServerTime: " + date + ", Millis: " + VXFormat::ToText(ms));
    // Restarts the clock whatever the difference, without asking ShouldUpdate.
    StartStopwatch(ms);
}

void Timer::StartStopwatch(std::int64_t ms) {
    Debug::Log("VXTimer->>StartStopwatch()->>Setting serverTime: " + VXFormat::ToText(ms));
    // This value and the start below form a pair; changing one alone would shift later readings.
    initialServerTime = ms;
    stopwatchStartedAt = clocks_.monotonicMillis();
}

void Timer::StopStopwatch() {
    if (!stopwatchStartedAt) return;
    stopwatchStartedAt.reset();
    Debug::Log("VXTimer->>StopStopwatch->> Called");
}

void Timer::RefreshCurrentTimeFromServer(std::function<void(std::int64_t)> callback, int retryCount,
                                         float timeoutInSec) {
    // The routine and its late answers use this pointer, so the timer must outlive them.
    VXInternet::Instance().startRoutine(RefreshRoutine(this, std::move(callback), retryCount, timeoutInSec));
}

engine::Routine Timer::RefreshRoutine(Timer* timer, std::function<void(std::int64_t)> callback, int retryCount,
                                      float timeoutInSec) {
    // Shared with the attempt handlers: an attempt that timed out still counts when its answer comes.
    auto refresh = std::make_shared<Refresh>();
    while (true) {
        // retryCount is the total number of attempts: 2 allows two, and 0 goes straight to the
        // callback with 0.
        const int taken = retryCount--;
        if (taken <= 0 || refresh->result > 0) break;
        refresh->completed = false;
        float waited = 0;
        // Once the routine has ended, a late answer finds no state to fill but can still correct
        // the timer.
        std::weak_ptr<Refresh> pending = refresh;
        // Game time keeps pace with the attempt until it answers or this wait gives up on it.
        auto pacing = std::make_shared<engine::OutsideWorkToken>(engine::beginOutsideWork());
        VXInternet::GetCurrentTimeMillisFromServer([pending, timer, pacing](std::int64_t ms) {
            VXMainThreadHelper::ExecuteActionOnMainThread([pending, timer, ms] {
                Debug::Log("VXTimer->>RefreshTimeFromServer->>currentMillis->>" + VXFormat::ToText(ms));
                if (auto state = pending.lock()) {
                    state->completed = true;
                    state->result = ms;
                }
                if (timer->ShouldUpdate(ms)) timer->StartStopwatch(ms);
            });
            pacing->release();
        });
        // Waiting goes in half-second steps, so a timeout of 1.2 ends at 1.5. A failed answer ends
        // the wait early and the next attempt starts.
        while (!refresh->completed && waited < timeoutInSec) {
            co_await engine::waitRealSeconds(0.5f);
            waited += 0.5f;
        }
        pacing->release();
        if (waited >= timeoutInSec && refresh->result <= 0)
            Debug::Log("VXTimer->>RefreshTimeFromServer->>Timeout Occured, TotalTimeTaken: " + VXFormat::ToText(waited) +
                       ", TimeoutInSec: " + VXFormat::ToText(timeoutInSec));
    }
    if (callback) {
        Debug::Log("VXTimer->>RefreshTimeFromServer->>Returning time to callback->>" +
                   VXFormat::ToText(refresh->result));
        // Called once, after the last attempt; a value of 0 or less means no server time was
        // obtained.
        callback(refresh->result);
    }
}
