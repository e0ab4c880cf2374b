#pragma once
// The phone's tamper-resistant clock: the current local time, kept from elapsed time rather than from
// the device's wall clock, so that timers and daily allowances survive the player setting the clock.
// Moments are 100-nanosecond ticks since 0001-01-01 00:00 of the local calendar.
#include <cstdint>

namespace platform {

class TamperResistantClock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;

    virtual ~TamperResistantClock() = default;
    // Local time, in ticks.
    virtual int64_t nowTicks() = 0;
    // Seconds the device's time zone is ahead of UTC now.
    virtual int64_t utcOffsetSeconds() = 0;
};

// Starts from the system clock and then runs on the monotonic clock, as the phone's does after a
// change of the device clock. Tests set the time, move it on, and fix the time zone; a clock that was
// set holds its time until it is moved on.
class DesktopTamperResistantClock : public TamperResistantClock {
public:
    DesktopTamperResistantClock();

    int64_t nowTicks() override;
    int64_t utcOffsetSeconds() override;

    void set(int64_t localTicks);
    void advanceSeconds(double seconds);
    // A fixed offset in place of the system's time zone.
    void setUtcOffsetSeconds(int64_t seconds);

private:
    int64_t baseTicks_ = 0;
    int64_t baseSteadyTicks_ = 0;
    bool held_ = false;
    bool fixedOffset_ = false;
    int64_t offsetSeconds_ = 0;
};

} // namespace platform
