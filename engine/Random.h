#pragma once
// One seeded generator per runtime; the same seed gives the same run.
#include <cstdint>
#include <random>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 1) : engine_(static_cast<std::mt19937::result_type>(seed)) {}
    void seed(uint64_t seed) { engine_.seed(static_cast<std::mt19937::result_type>(seed)); }
    // [min, max); returns min when the range is empty.
    int range(int min, int max);
    // [min, max], both ends included.
    float range(float min, float max);
    // [0, 1]
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
};

// While a scope is open, Random's draws come from `stream` instead of the runtime's generator, so an
// actor that must leave the run as it was (its track, its pickups) can use code that draws.
// Scopes nest; main thread only.
class RandomScope {
public:
    explicit RandomScope(RandomGenerator& stream);
    ~RandomScope();
    RandomScope(const RandomScope&) = delete;
    RandomScope& operator=(const RandomScope&) = delete;

private:
    RandomGenerator* previous_;
};

class Random {
public:
    static void initState(uint64_t seed);
    static int range(int min, int max);
    static float range(float min, float max);
    static float value();
};

} // namespace engine
