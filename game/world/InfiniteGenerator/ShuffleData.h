#pragma once
// A bag of whole numbers handed out once each per pass, in an order shuffled at the start of every pass.
#include <vector>

class ShuffleData {
public:
    std::vector<int> collection;
    int lastIndex = -1;

    ShuffleData() = default;

    // 0 .. length - 1, repeated frequency times.
    void Initialize(int length, int frequency);
    // The next position of the bag; -1 for an empty bag.
    int GetNextShuffledElement();
    // The entry at the next position; -1 for an empty bag.
    int GetNextShuffledValue();
};
