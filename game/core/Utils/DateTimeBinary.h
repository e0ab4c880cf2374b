#pragma once
// The saved form of a date-time: bits 0-61 hold 100-nanosecond ticks since 0001-01-01, bits 62-63 the
// kind (0 unspecified, 1 UTC, 2 local). A local time is saved as its instant in UTC and read back in
// the device's time zone at the time of reading.
#include <cstdint>

namespace DateTimeBinary {

enum class Kind : int { Unspecified = 0, Utc = 1, Local = 2 };

constexpr int64_t TicksMask = (int64_t{1} << 62) - 1;
constexpr int64_t TicksPerDay = int64_t{864'000'000'000};

// A local time with the zone's current offset from UTC.
int64_t EncodeLocal(int64_t localTicks, int64_t utcOffsetSeconds);
// The ticks a saved value names: local ticks for a local time, else the ticks as saved.
int64_t DecodeTicks(int64_t binary, int64_t utcOffsetSeconds);
Kind DecodeKind(int64_t binary);

// Day number of the calendar date of a moment.
inline int64_t Day(int64_t ticks) {
    return ticks / TicksPerDay;
}

} // namespace DateTimeBinary
