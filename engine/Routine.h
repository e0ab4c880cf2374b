#pragma once
// Routines: timed sequences written as C++20 coroutines, owned by a component.
//
//   engine::Routine Door::open() {
//       co_await engine::waitSeconds(0.5f);
//       auto settled = [this] { return speed_ == 0; };   // build predicates in a named variable
//       co_await engine::waitUntil(settled);
//   }
//   startRoutine("open", open());
//
// Rules that keep g++ 12 from destroying temporaries twice inside co_await: every awaiter has a
// user-declared constructor; predicates are built outside the co_await expression; coroutine lambdas
// never capture (routines are member or free functions taking parameters by value).
//
// A started routine runs at once up to its first wait. Waits are checked in the routine pass of the
// frame (after update) and always last at least until the next frame, except waitForEndOfFrame, which
// resumes in the end-of-frame pass of the frame it was asked in. A routine's frame is destroyed only in
// the scheduler's sweep, never while it runs, so a routine may stop itself or destroy its owner.
#include <atomic>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Component;
class Routine;

namespace detail {

enum class WaitKind { None, ScaledTime, RealTime, NextFrame, EndOfFrame, Predicate, Routine };

struct RoutineStatus {
    bool done = false;
    bool stopped = false;
};

struct Wait {
    WaitKind kind = WaitKind::None;
    int64_t untilTicks = 0;
    uint64_t askedFrame = 0;
    bool askedAtEndOfFrame = false;
    bool whileTrue = false; // waitWhile: resume when the predicate turns false
    std::function<bool()> predicate;
    std::shared_ptr<RoutineStatus> child;
};

// Counts live awaiters: a canary for compilers that destroy temporaries twice.
struct AwaiterCanary {
    static std::atomic<long> constructed;
    static std::atomic<long> destroyed;
    AwaiterCanary() { ++constructed; }
    AwaiterCanary(const AwaiterCanary&) { ++constructed; }
    AwaiterCanary(AwaiterCanary&&) noexcept { ++constructed; }
    AwaiterCanary& operator=(const AwaiterCanary&) = default;
    ~AwaiterCanary() { ++destroyed; }
};

void setWait(Wait& wait, WaitKind kind);

// Routine frames and their states come and go with every coin shown: their blocks are kept by size
// for reuse (per thread, given back to the heap when the thread ends), so steady running allocates
// nothing.
void* takeBlock(std::size_t size);
void giveBlock(void* block, std::size_t size) noexcept;

template <class T> struct BlockAllocator {
    using value_type = T;
    BlockAllocator() noexcept {}
    template <class U> BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(takeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { giveBlock(p, n * sizeof(T)); }
    template <class U> bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

} // namespace detail

class Routine {
public:
    struct promise_type {
        detail::Wait wait;
        std::shared_ptr<detail::RoutineStatus> status =
            std::allocate_shared<detail::RoutineStatus>(detail::BlockAllocator<detail::RoutineStatus>());

        static void* operator new(std::size_t size) { return detail::takeBlock(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::giveBlock(frame, size);
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the frame over to whoever runs it (the scheduler).
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a started routine; stays valid (and reads as finished) after the routine ends.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::shared_ptr<detail::RoutineStatus> s) : status_(std::move(s)) {}
    bool valid() const { return static_cast<bool>(status_); }
    bool running() const { return status_ && !status_->done && !status_->stopped; }
    bool finished() const { return !running(); }
    const std::shared_ptr<detail::RoutineStatus>& status() const { return status_; }
    bool operator==(const RoutineRef&) const = default;

private:
    std::shared_ptr<detail::RoutineStatus> status_;
};

// Awaiters. Each has a user-declared constructor (see the rules above).
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds, bool realTime = false) : seconds_(seconds), realTime_(realTime) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    detail::AwaiterCanary canary_;
    float seconds_;
    bool realTime_;
};

class WaitForNextFrame {
public:
    WaitForNextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    detail::AwaiterCanary canary_;
};

class WaitForEndOfFrame {
public:
    WaitForEndOfFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    detail::AwaiterCanary canary_;
};

class WaitPredicate {
public:
    WaitPredicate(std::function<bool()> predicate, bool whileTrue)
        : predicate_(std::move(predicate)), whileTrue_(whileTrue) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    detail::AwaiterCanary canary_;
    std::function<bool()> predicate_;
    bool whileTrue_;
};

// Waits until another started routine has finished (or was stopped).
class WaitForRoutine {
public:
    explicit WaitForRoutine(RoutineRef ref) : ref_(std::move(ref)) {}
    bool await_ready() const noexcept { return !ref_.running(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    detail::AwaiterCanary canary_;
    RoutineRef ref_;
};

inline WaitForSeconds waitSeconds(float seconds) { return WaitForSeconds(seconds, false); }
inline WaitForSeconds waitRealSeconds(float seconds) { return WaitForSeconds(seconds, true); }
inline WaitForNextFrame nextFrame() { return WaitForNextFrame(); }
inline WaitForEndOfFrame waitForEndOfFrame() { return WaitForEndOfFrame(); }
inline WaitPredicate waitUntil(std::function<bool()> predicate) { return WaitPredicate(std::move(predicate), false); }
inline WaitPredicate waitWhile(std::function<bool()> predicate) { return WaitPredicate(std::move(predicate), true); }
inline WaitForRoutine waitFor(RoutineRef ref) { return WaitForRoutine(std::move(ref)); }

} // namespace engine
