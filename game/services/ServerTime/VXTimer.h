#pragma once
// The single server clock: refreshed at start-up and after every resume, dropped on pause.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/EventList.h"
#include "services/ServerTime/Timer.h"

class VXTimer : public Timer {
public:
    static constexpr const char* CLASS_NAME = "VXTimer";

    // Created on first use in each launch; it follows the plugin host's pause events from then on.
    static VXTimer& Instance();
    // Raised at each pause (true) and resume (false) with the server time as it stood.
    static EventList<bool, std::int64_t>& OnTimerPause();

    VXTimer();
    ~VXTimer() override;

    // Refreshes when the clock is not set.
    void Initialize();
    // Callers asking while a refresh runs are merged into it and get the same value.
    void RefreshCurrentTimeFromServer(std::function<void(std::int64_t)> callback);
    // The network monitor's latest time, handed over on the main thread.
    static void OnMonitorTime(std::int64_t millis);

private:
    void OnApplicationPause(bool paused);
    void OnRefreshComplete(std::int64_t ms);

    // The callers waiting for the pending refresh; absent when none waits.
    std::optional<std::vector<std::function<void(std::int64_t)>>> callbackForRefreshCurrentTimeRequest;
    EventList<bool, std::int64_t> onTimerPause;
    EventList<bool>::Token pauseSubscription = 0;
};
