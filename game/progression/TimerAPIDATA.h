#pragma once
// The reply of the timer service that fixes the daily-challenge day; empty until a usable reply.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

struct TimerAPIDATA {
    // "ok" when the challenge data is valid.
    std::string status;
    nlohmann::json timerData;
    std::string timezone;
    int32_t interval = 0;
    // The number of the current challenge day.
    int32_t timeId = 0;
    // Milliseconds since 1970 UTC, as decimal text.
    std::string startDateTime;
    std::string endDateTime;
    // Milliseconds until the day ends, as decimal text.
    std::string timeRemaining;
    std::string currentDateTime;
};
