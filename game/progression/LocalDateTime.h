#pragma once
// An instant as the device's clock shows it in its own time zone.
#include <cstdint>
#include <optional>

struct LocalDateTime {
    int year = 1970;
    // 1 to 12.
    int month = 1;
    // 1 to 31.
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Milliseconds since 1970-01-01 00:00 UTC, in the device's time zone.
    static LocalDateTime FromUnixMillis(std::int64_t millis);
    // The day of the month of the calendar date after this one.
    int NextDayOfMonth() const;
};
