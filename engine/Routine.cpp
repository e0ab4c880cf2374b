#include "engine/Routine.h"

#include <algorithm>
#include <new>

#include "engine/Log.h"
#include "engine/Runtime.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept block reads as freed memory, so a frame used after its end is still caught.
#define RUNNER_HIDE_BLOCK(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define RUNNER_SHOW_BLOCK(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define RUNNER_HIDE_BLOCK(p, n) ((void)(p), (void)(n))
#define RUNNER_SHOW_BLOCK(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

// Sizes are rounded up to 16 bytes (the heap's alignment); larger frames than the last class are rare
// and go to the heap each time.
constexpr std::size_t Granule = 16;
constexpr std::size_t Classes = 256;

thread_local FreeBlock* freeBlocks[Classes + 1] = {};
// Blocks made of each class so far: an empty class makes as many again (up to MaxRefill), so a
// later run that starts a few more routines at once than the first one did still finds them kept.
thread_local std::size_t blocksMade[Classes + 1] = {};
constexpr std::size_t MaxRefill = 16;
thread_local bool blocksClosed = false;

struct BlockKeeper {
    ~BlockKeeper() {
        blocksClosed = true;
        for (std::size_t i = 1; i <= Classes; ++i)
            while (FreeBlock* b = freeBlocks[i]) {
                RUNNER_SHOW_BLOCK(b, i * Granule);
                freeBlocks[i] = b->next;
                ::operator delete(b);
            }
    }
};
thread_local BlockKeeper keeper;

std::size_t classOf(std::size_t size) {
    return size == 0 ? 1 : (size + Granule - 1) / Granule;
}

} // namespace

void* detail::takeBlock(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c > Classes || blocksClosed) return ::operator new(size);
    if (FreeBlock* b = freeBlocks[c]) {
        RUNNER_SHOW_BLOCK(b, c * Granule);
        freeBlocks[c] = b->next;
        return b;
    }
    // Separate blocks, not one carved chunk, so each can still go back to the heap on its own.
    const std::size_t spare = std::min(blocksMade[c], MaxRefill - 1);
    if (spare) (void)&keeper;
    for (std::size_t i = 0; i < spare; ++i) {
        auto* b = static_cast<FreeBlock*>(::operator new(c* Granule));
        b->next = freeBlocks[c];
        freeBlocks[c] = b;
        RUNNER_HIDE_BLOCK(b, c * Granule);
    }
    blocksMade[c] += spare + 1;
    return ::operator new(c* Granule);
}

void detail::giveBlock(void* block, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (c > Classes || blocksClosed) {
        ::operator delete(block);
        return;
    }
    (void)&keeper; // its end gives the kept blocks back
    auto* b = static_cast<FreeBlock*>(block);
    b->next = freeBlocks[c];
    freeBlocks[c] = b;
    RUNNER_HIDE_BLOCK(b, c * Granule);
}

std::atomic<long> detail::AwaiterCanary::constructed{0};
std::atomic<long> detail::AwaiterCanary::destroyed{0};

void detail::setWait(Wait& wait, WaitKind kind) {
    Runtime& rt = Runtime::current();
    wait = Wait{};
    wait.kind = kind;
    wait.askedFrame = rt.time().frameCount;
    wait.askedAtEndOfFrame = rt.routines().inEndOfFramePass();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("Routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle h) {
    auto& wait = h.promise().wait;
    detail::setWait(wait, realTime_ ? detail::WaitKind::RealTime : detail::WaitKind::ScaledTime);
    const TimeState& t = Runtime::current().time();
    wait.untilTicks = (realTime_ ? t.unscaledTicks : t.scaledTicks) + secondsToTicks(seconds_);
}

void WaitForNextFrame::await_suspend(Routine::Handle h) {
    detail::setWait(h.promise().wait, detail::WaitKind::NextFrame);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) {
    detail::setWait(h.promise().wait, detail::WaitKind::EndOfFrame);
}

void WaitPredicate::await_suspend(Routine::Handle h) {
    auto& wait = h.promise().wait;
    detail::setWait(wait, detail::WaitKind::Predicate);
    wait.predicate = predicate_;
    wait.whileTrue = whileTrue_;
}

void WaitForRoutine::await_suspend(Routine::Handle h) {
    auto& wait = h.promise().wait;
    detail::setWait(wait, detail::WaitKind::Routine);
    wait.child = ref_.status();
}

} // namespace engine
