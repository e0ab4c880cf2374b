/*
 * Keeps local time in 100-nanosecond ticks by pairing one system clock reading with one steady
 * clock reading and adding the steady time elapsed since. Changing the device's clock afterwards
 * does not move it. Once set has been called, the time moves only through set and advanceSeconds.
 */
#include "platform/TamperResistantClock.h"

#include <chrono>
#include <ctime>

namespace platform {

namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

int64_t steadyTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count() /
           100;
}

// The offset includes daylight saving, so it belongs to the given moment.
int64_t systemOffsetAt(std::time_t utc) {
    std::tm local{};
    localtime_r(&utc, &local);
    return local.tm_gmtoff;
}

} // namespace

DesktopTamperResistantClock::DesktopTamperResistantClock() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t utc = std::chrono::system_clock::to_time_t(now);
    const int64_t unixTicks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    // Local time is UTC plus the offset: one hour ahead adds 3600 * 10,000,000 = 36,000,000,000
    // ticks.
    baseTicks_ = UnixEpochTicks + unixTicks + systemOffsetAt(utc) * TicksPerSecond;
    baseSteadyTicks_ = steadyTicks();
}

int64_t DesktopTamperResistantClock::nowTicks() {
    if (held_) return baseTicks_;
    return baseTicks_ + (steadyTicks() - baseSteadyTicks_);
}

int64_t DesktopTamperResistantClock::utcOffsetSeconds() {
    if (fixedOffset_) return offsetSeconds_;
    return systemOffsetAt(std::time(nullptr));
}

void DesktopTamperResistantClock::set(int64_t localTicks) {
    baseTicks_ = localTicks;
    held_ = true;
}

void DesktopTamperResistantClock::advanceSeconds(double seconds) {
    // Shifting the base works for a running and a held clock alike.
    baseTicks_ += static_cast<int64_t>(seconds * TicksPerSecond);
}

void DesktopTamperResistantClock::setUtcOffsetSeconds(int64_t seconds) {
    fixedOffset_ = true;
    offsetSeconds_ = seconds;
}

} // namespace platform
