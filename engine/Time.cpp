/*
 * Keeps the game clock in whole ticks and converts to seconds only when asked. advance() moves the
 * current Runtime's TimeState on by one frame, and the Time functions read that state, so they
 * need a current Runtime.
 */
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"

namespace engine {

void TimeState::advance(int64_t frameTicks) {
    ++frameCount;
    unscaledDeltaTicks = frameTicks;
    unscaledTicks += frameTicks;
    // The fraction lost to rounding is carried into the next frame, so slow motion does not drift.
    // At a scale of 0.5, two frames of 3 ticks give 1 and then 2 scaled ticks, 3 in total.
    double scaled = static_cast<double>(frameTicks) * timeScale + scaledRemainder;
    scaledDeltaTicks = static_cast<int64_t>(std::floor(scaled));
    scaledRemainder = scaled - static_cast<double>(scaledDeltaTicks);
    scaledTicks += scaledDeltaTicks;
}

namespace {
const TimeState& state() { return Runtime::current().time(); }
} // namespace

float Time::deltaTime() {
    const TimeState& t = state();
    // Inside a fixed step this is the step length, so the same movement code works in both kinds
    // of update.
    return static_cast<float>(ticksToSeconds(t.inFixedStep ? t.fixedDeltaTicks : t.scaledDeltaTicks));
}
float Time::fixedDeltaTime() { return static_cast<float>(ticksToSeconds(state().fixedDeltaTicks)); }
void Time::setFixedDeltaTime(float seconds) {
    // A step of under a millisecond would let one long frame run thousands of steps.
    Runtime::current().time().fixedDeltaTicks = std::max<int64_t>(1000, secondsToTicks(seconds));
}
float Time::unscaledDeltaTime() { return static_cast<float>(ticksToSeconds(state().unscaledDeltaTicks)); }
float Time::time() { return static_cast<float>(ticksToSeconds(state().scaledTicks)); }
float Time::unscaledTime() { return static_cast<float>(ticksToSeconds(state().unscaledTicks)); }
float Time::realtimeSinceStartup() { return unscaledTime(); }
double Time::timeAsDouble() { return ticksToSeconds(state().scaledTicks); }
double Time::realtimeAsDouble() { return ticksToSeconds(state().unscaledTicks); }
float Time::timeScale() { return state().timeScale; }
// A negative scale becomes 0, so scaled time can stop but not run backwards.
void Time::setTimeScale(float scale) { Runtime::current().time().timeScale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return state().frameCount; }

} // namespace engine
