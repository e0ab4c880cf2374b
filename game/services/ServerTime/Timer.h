#pragma once
// A server clock: the time of a network time source, in milliseconds since 1970 UTC, carried forward
// by a monotonic stopwatch so that changing the device's clock does not move it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Routine.h"

class ResponseHeader;

class Timer {
public:
    // The clocks the timer reads; a test sets its own.
    struct Clocks {
        std::function<std::int64_t()> monotonicMillis;
        std::function<std::int64_t()> deviceUtcMillis;
    };
    static Clocks SystemClocks();

    Timer();
    virtual ~Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetClocks(Clocks clocks) { clocks_ = std::move(clocks); }

    bool IsInitialized() const { return stopwatchStartedAt.has_value(); }
    // The server time now; the device's UTC time (logged) while the clock is not set.
    std::int64_t CurrentMilliSeconds();
    // Sets the clock when the drift rule says so, or when forced.
    void SetServerTimeInMillis(std::int64_t timeInMillis, bool shouldForceUpdate);
    void SetServerTimeFromServerResponse(const ResponseHeader* responseHeaders);
    void StopStopwatch();

protected:
    // Starts the refresh routine on the network component.
    void RefreshCurrentTimeFromServer(std::function<void(std::int64_t)> callback, int retryCount, float timeoutInSec);
    // The clock is not set, or ms is more than 10 s away from it.
    bool ShouldUpdate(std::int64_t ms);
    void StartStopwatch(std::int64_t ms);

    // Stopwatch: the monotonic reading when it was last started; absent while the clock is not set.
    std::optional<std::int64_t> stopwatchStartedAt;
    std::int64_t initialServerTime = 0;

private:
    struct Refresh;
    static engine::Routine RefreshRoutine(Timer* timer, std::function<void(std::int64_t)> callback, int retryCount,
                                          float timeoutInSec);
    Clocks clocks_;
};
