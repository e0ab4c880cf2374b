#pragma once
// Ends a prober's waits at once: the pauses between servers and between passes, an NTP answer
// being awaited, an HTTP probe in flight. Set when the launch ends or a monitor loop is stopped.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class ProbeStop {
public:
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
    }
    bool Stopped() const { return stopped_.load(); }
    const std::atomic<bool>& Flag() const { return stopped_; }
    // Sleeps up to `duration`; false when stopped before or meanwhile.
    bool SleepFor(std::chrono::milliseconds duration) {
        std::unique_lock lock(mutex_);
        return !wake_.wait_for(lock, duration, [this] { return stopped_.load(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopped_{false};
};
