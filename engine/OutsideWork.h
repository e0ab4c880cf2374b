#pragma once
// Outside work a game-time wait may depend on: a web transfer, a probe on a worker thread, an SDK's
// answer from its own thread. Headless, game time runs as fast as the machine allows while outside
// answers take wall time, so a wait that times out an answer would expire long before a phone's
// would. While any such work is pending, Runtime::step keeps game time from running ahead of the
// wall clock; work nobody waits on in game time (analytics, score posts, background refreshes)
// takes no token, so long runs stay fast.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace engine {

// Shared between the runtime and the threads doing the work; outlives either.
class OutsideWorkGate {
public:
    int pending() const;
    // Sleeps until `until` or until no work is pending, whichever is first. True when work is still
    // pending on return.
    bool waitUntilIdleOr(std::chrono::steady_clock::time_point until);

private:
    friend class OutsideWorkToken;
    void add();
    void remove();

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    int pending_ = 0;
};

// One piece of pending work: pending from construction until release() or destruction. Movable, so
// it can travel with the work to the thread that finishes it; release() may be called from several
// threads at once (the worker that answers, the waiter that gives up) and counts once.
class OutsideWorkToken {
public:
    OutsideWorkToken() {}
    explicit OutsideWorkToken(std::shared_ptr<OutsideWorkGate> gate);
    ~OutsideWorkToken() { release(); }
    OutsideWorkToken(OutsideWorkToken&& other) noexcept : gate_(other.gate_.exchange(nullptr)) {}
    OutsideWorkToken& operator=(OutsideWorkToken&& other) noexcept;
    OutsideWorkToken(const OutsideWorkToken&) = delete;
    OutsideWorkToken& operator=(const OutsideWorkToken&) = delete;

    void release();
    bool held() const { return gate_.load() != nullptr; }

private:
    std::atomic<std::shared_ptr<OutsideWorkGate>> gate_;
};

// A token on the current runtime's gate; an empty one when no runtime exists.
OutsideWorkToken beginOutsideWork();

} // namespace engine
