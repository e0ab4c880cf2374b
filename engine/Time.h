#pragma once
// Frame time. The clock is kept in integer microseconds and read once per frame, so waits end on the
// frame they should; the seconds below are conversions at the edge.
#include <cstdint>

namespace engine {

constexpr int64_t TicksPerSecond = 1'000'000;
inline int64_t secondsToTicks(double s) {
    // Far beyond any run (or infinite) is clamped, so adding it to a clock can never wrap round.
    constexpr double limit = 1e12;
    if (s != s) return 0;
    s = s > limit ? limit : (s < -limit ? -limit : s);
    return static_cast<int64_t>(s * TicksPerSecond + (s >= 0 ? 0.5 : -0.5));
}
inline double ticksToSeconds(int64_t t) { return static_cast<double>(t) / TicksPerSecond; }

struct TimeState {
    int64_t scaledTicks = 0;
    int64_t unscaledTicks = 0;
    int64_t scaledDeltaTicks = 0;
    int64_t unscaledDeltaTicks = 0;
    float timeScale = 1.0f;
    uint64_t frameCount = 0;
    // Remainder of scaled time below one tick, carried so slow motion does not drift.
    double scaledRemainder = 0;
    // Fixed steps: scaled time is banked and spent in whole steps before update.
    int64_t fixedDeltaTicks = 20'000;
    int64_t fixedBankTicks = 0;
    bool inFixedStep = false;

    void advance(int64_t frameTicks);
};

class Time {
public:
    // Inside fixedUpdate this is the fixed step.
    static float deltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double realtimeAsDouble();
    static float timeScale();
    static void setTimeScale(float scale);
    static uint64_t frameCount();
};

} // namespace engine
