/*
 * Works out the free spin from one saved tick count instead of running a countdown: each
 * RemainingTime call compares it with the clock and sets bIsFreeSpinAvail as a side effect.
 * SetSpinTime restarts the wait, and LastSpinTime caches the saved text between calls.
 */
#include "progression/SpinWheelTimer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/Services.h"

namespace {

constexpr int64_t TicksPerSecond = platform::TamperResistantClock::TicksPerSecond;

int64_t nowTicks() {
    return platform::Services::current().clock().nowTicks();
}

} // namespace

SpinWheelTimer& SpinWheelTimer::Instance() {
    if (SpinWheelTimer* timer = instance.get()) return *timer;
    SpinWheelTimer& timer = engine::GameObject::create("SpinWheelTimer").addComponent<SpinWheelTimer>();
    instance = &timer;
    return timer;
}

void SpinWheelTimer::onEnable() {
    RemainingTime();
}

void SpinWheelTimer::onDestroy() {
    // Clears the shared handle only if it still points here, so another registered timer is left
    // alone.
    if (instance == this) instance.reset();
}

std::string SpinWheelTimer::GetLastSpinTime() {
    // Preferences are read only while the cache is empty, so whoever changes the saved value must
    // update LastSpinTime too.
    if (LastSpinTime.empty()) LastSpinTime = engine::Prefs::getString(PREV_SPIN_TIME, "0");
    return LastSpinTime;
}

std::string SpinWheelTimer::RemainingTime() {
    const std::string saved = GetLastSpinTime();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good value look bad.
    errno = 0;
    long long last = std::strtoll(saved.c_str(), &end, 10);
    if (end == saved.c_str() || *end != '\0' || errno != 0 || last < 0) {
        engine::Log::warning("SpinWheelTimer: the saved " + std::string(PREV_SPIN_TIME) +
                             " does not read; a free spin waits");
        last = 0;
    }
    const int64_t now = nowTicks();
    if (last > now) {
        engine::Log::warning("SpinWheelTimer: the last spin lay ahead of the clock; taken as now");
        last = now;
        LastSpinTime = std::to_string(now);
        engine::Prefs::setString(PREV_SPIN_TIME, LastSpinTime);
    }
    const int64_t elapsed = now - last;
    const int64_t wait = int64_t{FreeSpinDuration} * 3600 * TicksPerSecond;
    if (elapsed >= wait) {
        bIsFreeSpinAvail = true;
        return "00:00:00";
    }
    bIsFreeSpinAvail = false;
    // Whole seconds, rounded down. Right after a spin the text is 12:00:00, and with 30 seconds
    // left 0:00:30. In the last fraction of a second it is 0:00:00 while the flag is still false,
    // so test the flag, not the text.
    const int64_t left = (wait - elapsed) / TicksPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(left / 3600 % 24),
                  static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
    return text;
}

void SpinWheelTimer::SetSpinTime() {
    bIsFreeSpinAvail = false;
    LastSpinTime = std::to_string(nowTicks());
    engine::Prefs::setString(PREV_SPIN_TIME, LastSpinTime);
}
