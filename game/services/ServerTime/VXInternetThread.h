#pragma once
// One prober of the time servers: a pass asks the configured servers in turn (HTTP Date header or NTP)
// until one gives a time. A fetch attempt makes one on its own worker thread; the network monitor
// keeps one running in a loop.
#include <atomic>
#include <memory>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "services/ServerTime/ProbeStop.h"
#include "services/ServerTime/VXInternetConfigData.h"

class VXInternetThread {
public:
    using Callback = std::function<void(std::int64_t)>;

    // Works on its own copy of the configuration.
    explicit VXInternetThread(VXInternetConfigData config);
    ~VXInternetThread();
    VXInternetThread(const VXInternetThread&) = delete;
    VXInternetThread& operator=(const VXInternetThread&) = delete;

    // One pass on the calling thread; the callback (when given) gets the time, 0 when none answered.
    std::int64_t GetCurrentMillis(const Callback& callback, std::int32_t& statusCode);
    // Stopped when the launch ends: a pass still walking its list ends at once, unreported.
    void SetAbandonSignal(std::shared_ptr<ProbeStop> signal) { abandoned = std::move(signal); }

    void StartInternetMonitorThread();
    void StopInternetMonitorThread();
    bool IsThreadRunning() const { return isThreadRunning.load(); }
    bool IsThreadAlive() const { return currentThread.joinable() && !loopEnded.load(); }
    std::int64_t CurrentMillis() const { return currentMillis.load(); }
    bool IsInternetConnected() const { return isInternetConnected.load(); }

    // The probes, offered to tests of the wire formats.
    std::int64_t GetMillisFromHTTPServer(const std::string& server, std::int32_t& statusCode);
    std::int64_t GetMillisFromNTPServer(const std::string& server, std::int32_t& statusCode);
    // Milliseconds since 1970 UTC from an NTP answer's transmit time (bytes 40 to 47).
    static std::int64_t MillisFromNtpAnswer(const std::uint8_t (&packet)[48]);

private:
    void MonitorLoop();

    VXInternetConfigData configData;
    std::int32_t updateTimeInterval = 5000;
    std::int32_t updateTimeIncrement = 0;
    std::atomic<bool> isThreadRunning{false};
    std::atomic<std::int64_t> currentMillis{0};
    std::atomic<bool> isInternetConnected{true};
    std::atomic<bool> loopEnded{false};
    std::thread currentThread;
    // Ends the passes and pauses at once: the launch's, for a fetch attempt; the loop's own, made
    // anew at each start, for the monitor.
    std::shared_ptr<ProbeStop> abandoned = std::make_shared<ProbeStop>();
};
