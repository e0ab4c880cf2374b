/*
 * Fills a bag with repeated runs of numbers and walks it by position, reshuffling when a pass
 * begins.
 */
#include "world/InfiniteGenerator/ShuffleData.h"

#include <utility>

#include "engine/Random.h"

void ShuffleData::Initialize(int length, int frequency) {
    collection.clear();
    for (int f = 0; f < frequency; ++f)
        for (int i = 0; i < length; ++i) collection.push_back(i);
}

int ShuffleData::GetNextShuffledElement() {
    const int n = static_cast<int>(collection.size());
    if (n == 0) return -1;
    const int k = lastIndex + 1;
    if (lastIndex == -1)
        for (int p = 0; p < n; ++p) std::swap(collection[p], collection[engine::Random::range(p, n)]);
    // The value -1 marks a new pass: three entries give positions 0, 1, 2, and the last one sets
    // it back.
    lastIndex = k < n - 1 ? k : -1;
    return k;
}

int ShuffleData::GetNextShuffledValue() {
    const int k = GetNextShuffledElement();
    return k < 0 ? -1 : collection[k];
}
