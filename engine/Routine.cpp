#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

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

void WaitForNextFrame::await_suspend(Routine::Handle h) { detail::setWait(h.promise().wait, detail::WaitKind::NextFrame); }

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
