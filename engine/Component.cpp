/*
 * Ties a component's enabled flag, callbacks, routines and delayed calls to its object and
 * Runtime. setEnabled and destroy change a flag, have the Runtime refresh the component's state,
 * and then deliver a callback or queue the removal. Delayed calls are routines under a prefixed
 * name, so one scheduler runs both, and the invoke methods rebuild that name to find them again.
 * Most methods rely on GameObject::attach having set the owner.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

namespace {
// The leading control character keeps a delayed call named "x" apart from a routine started as
// "x".
const std::string invokePrefix = "\x01invoke:";

// Takes call by value so the suspended coroutine owns it; a reference could dangle once invoke has
// returned.
Routine invokeOnce(std::function<void()> call, float delay) {
    co_await waitSeconds(delay);
    call();
}

Routine invokeEvery(std::function<void()> call, float delay, float repeat) {
    co_await waitSeconds(delay);
    // Has no exit of its own, so cancelInvoke is the way to end it. With delay 2 and repeat 0.5
    // the calls fall due near 2, 2.5 and 3 seconds.
    for (;;) {
        call();
        co_await waitSeconds(repeat);
    }
}
} // namespace

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (runtime_) runtime_->refreshState(*this);
    // Before awake, or on an inactive object, the new flag is kept but no callback runs here.
    if (destroying_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (value && !enabledCalled_) {
        // Set before the callback, so an onEnable that calls setEnabled(false) still gets its
        // matching onDisable.
        enabledCalled_ = true;
        onEnable();
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

void Component::destroy() {
    if (destroying_) return;
    destroying_ = true;
    runtime_->refreshState(*this);
    runtime_->queueDestroy(*this);
}

RoutineRef Component::startRoutine(Routine routine) {
    return startRoutine("", std::move(routine));
}

RoutineRef Component::startRoutine(std::string_view name, Routine routine) {
    if (!gameObject_->activeInHierarchy()) {
        Log::warning("Routine '" + std::string(name) + "' couldn't be started because '" +
                     gameObject_->name() + "' is inactive");
        return {};
    }
    if (destroying_) return {};
    return runtime_->routines().start(this, name, std::move(routine));
}

void Component::stopRoutine(const RoutineRef& ref) {
    runtime_->routines().stop(ref);
}
void Component::stopRoutine(std::string_view name) {
    runtime_->routines().stopNamed(this, name);
}
void Component::stopAllRoutines() {
    runtime_->routines().stopAll(this, false);
}
bool Component::isRoutineRunning(std::string_view name) const {
    return runtime_->routines().isRunning(this, name);
}

void Component::invoke(std::string_view name, std::function<void()> call, float delaySeconds) {
    if (destroying_) return;
    RoutineScheduler& routines = runtime_->routines();
    // Unlike startRoutine, this makes no check for an active object, so a call can be scheduled
    // while the object is inactive.
    routines.start(this, routines.prefixed(invokePrefix, name), invokeOnce(std::move(call), delaySeconds),
                   true);
}

void Component::invokeRepeating(std::string_view name, std::function<void()> call, float delaySeconds,
                                float repeatSeconds) {
    if (destroying_) return;
    RoutineScheduler& routines = runtime_->routines();
    routines.start(this, routines.prefixed(invokePrefix, name),
                   invokeEvery(std::move(call), delaySeconds, repeatSeconds), true);
}

void Component::cancelInvoke(std::string_view name) {
    RoutineScheduler& routines = runtime_->routines();
    routines.stopNamed(this, routines.prefixed(invokePrefix, name));
}

void Component::cancelInvoke() {
    runtime_->routines().stopPrefixed(this, invokePrefix);
}

bool Component::isInvoking(std::string_view name) const {
    RoutineScheduler& routines = runtime_->routines();
    return routines.isRunning(this, routines.prefixed(invokePrefix, name));
}

} // namespace engine
