/*
 * Packs a local time into a saved 64-bit value and unpacks it again. An offset of 3600 seconds
 * moves the ticks by 36,000,000,000.
 */
#include "core/Utils/DateTimeBinary.h"

namespace DateTimeBinary {

namespace {
constexpr int64_t TicksPerSecond = 10'000'000;
}

int64_t EncodeLocal(int64_t localTicks, int64_t utcOffsetSeconds) {
    const int64_t utc = (localTicks - utcOffsetSeconds * TicksPerSecond) & TicksMask;
    return utc | (int64_t{2} << 62);
}

Kind DecodeKind(int64_t binary) {
    // The unsigned shift keeps Local at 2; a signed one would give -2.
    return static_cast<Kind>(static_cast<uint64_t>(binary) >> 62);
}

int64_t DecodeTicks(int64_t binary, int64_t utcOffsetSeconds) {
    const int64_t ticks = binary & TicksMask;
    if (DecodeKind(binary) == Kind::Local) return ticks + utcOffsetSeconds * TicksPerSecond;
    return ticks;
}

} // namespace DateTimeBinary
