/*
 * Draws from seeded Mersenne Twister generators. The static draws go through stream(), which picks
 * the generator of the innermost open RandomScope or else the current runtime's; initState
 * bypasses that choice and seeds the runtime's.
 */
#include "engine/Random.h"

#include "engine/Runtime.h"

namespace engine {

int RandomGenerator::range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because the largest span, 4294967295, overflows an int. For range(-2, 3)
    // the span is 5, so a draw of 7 gives -2 + 2 = 0.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(engine_() % span));
}

float RandomGenerator::range(float min, float max) {
    if (max < min) std::swap(min, max);
    float unit = static_cast<float>(static_cast<double>(engine_()) / 4294967295.0);
    float v = min + (max - min) * unit;
    // Float rounding in the sum can land just above max.
    return v > max ? max : v;
}

namespace {

RandomGenerator* scoped = nullptr;

RandomGenerator& stream() {
    return scoped ? *scoped : Runtime::current().random();
}

} // namespace

RandomScope::RandomScope(RandomGenerator& stream) : previous_(scoped) {
    scoped = &stream;
}
RandomScope::~RandomScope() {
    scoped = previous_;
}

void Random::initState(uint64_t seed) {
    Runtime::current().random().seed(seed);
}
int Random::range(int min, int max) {
    return stream().range(min, max);
}
float Random::range(float min, float max) {
    return stream().range(min, max);
}
float Random::value() {
    return stream().value();
}

} // namespace engine
