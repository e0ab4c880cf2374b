#pragma once
// A pause-aware timer: when it started and how long it runs. A routine that is stopped on pause
// shortens the duration to what is left and, on resume, waits only that.
#include "engine/Time.h"

class CoroutineData {
public:
    float startTime = 0;
    float duration = 0;

    CoroutineData() = default;
    CoroutineData(float start, float length) : startTime(start), duration(length) {}

    void calcuateNewDuration() { duration -= engine::Time::time() - startTime; }
};
