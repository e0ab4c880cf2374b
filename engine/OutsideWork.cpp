/*
 * Counts pending work under a mutex and wakes waiters when the count reaches zero. A token adds
 * one to its gate and gives it back once, by swapping its gate pointer for null.
 */
#include "engine/OutsideWork.h"

#include "engine/Runtime.h"

namespace engine {

int OutsideWorkGate::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

bool OutsideWorkGate::waitUntilIdleOr(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    // The predicate absorbs spurious wake-ups and returns at once when nothing is pending.
    idle_.wait_until(lock, until, [this] { return pending_ == 0; });
    return pending_ > 0;
}

void OutsideWorkGate::add() {
    std::lock_guard lock(mutex_);
    ++pending_;
}

void OutsideWorkGate::remove() {
    {
        std::lock_guard lock(mutex_);
        if (--pending_ > 0) return;
    }
    idle_.notify_all();
}

OutsideWorkToken::OutsideWorkToken(std::shared_ptr<OutsideWorkGate> gate) {
    if (gate) gate->add();
    gate_.store(std::move(gate));
}

OutsideWorkToken& OutsideWorkToken::operator=(OutsideWorkToken&& other) noexcept {
    if (this != &other) {
        // Gives back this token's own count first; overwriting the pointer would leave it pending
        // forever.
        release();
        gate_.store(other.gate_.exchange(nullptr));
    }
    return *this;
}

void OutsideWorkToken::release() {
    // The atomic exchange hands the gate to one caller only; racing callers get null.
    if (auto gate = gate_.exchange(nullptr)) gate->remove();
}

OutsideWorkToken beginOutsideWork() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->beginOutsideWork() : OutsideWorkToken();
}

} // namespace engine
