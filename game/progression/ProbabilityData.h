#pragma once
// Which variant a milestone box favours: one row per number of variants already fully unlocked,
// one share in percent per variant still locked.
#include <vector>

class ProbabilityData {
public:
    struct Probability {
        struct ProbabilityManager {
            int probability = 0;
        };
        std::vector<ProbabilityManager> m_probability;
    };

    std::vector<Probability> m_probability;
};
