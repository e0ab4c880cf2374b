/*
 * Splits a Unix time in milliseconds into local calendar fields and works out the day number that
 * follows a date.
 */
#include "progression/LocalDateTime.h"

#include <chrono>
#include <ctime>

LocalDateTime LocalDateTime::FromUnixMillis(std::int64_t millis) {
    // Floor division, so an instant before 1970 keeps its second and a positive millisecond.
    std::int64_t seconds = millis / 1000;
    std::int64_t rest = millis % 1000;
    // For -1 the division gives second 0 and rest -1, which becomes second -1 and 999
    // milliseconds.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    LocalDateTime out;
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.millisecond = static_cast<int>(rest);
    return out;
}

int LocalDateTime::NextDayOfMonth() const {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // Going through a day count carries over month and year ends: 31 January gives 1, and 28
    // February gives 29 in a leap year.
    const year_month_day next{sys_days{date} + days{1}};
    return static_cast<int>(static_cast<unsigned>(next.day()));
}
