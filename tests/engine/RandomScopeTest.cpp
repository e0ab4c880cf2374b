// Draws inside a scope come from its own stream and leave the runtime's sequence as it was.
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/Runtime.h"

namespace {

std::vector<int> draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(engine::Random::range(0, 1000000));
    return out;
}

TEST(RandomScope, DrawsInsideLeaveTheRuntimesSequenceAsItWas) {
    std::vector<int> plain;
    {
        engine::Runtime rt;
        engine::Random::initState(7);
        plain = draws(6);
    }
    engine::Runtime rt;
    engine::Random::initState(7);
    std::vector<int> mixed = draws(3);
    engine::RandomGenerator side(99), inner(5);
    std::vector<int> sideDraws;
    {
        const engine::RandomScope outer(side);
        sideDraws = draws(2);
        {
            const engine::RandomScope nested(inner);
            draws(4);
        }
        // Back on the outer scope's stream once the nested one closes.
        const std::vector<int> more = draws(1);
        sideDraws.insert(sideDraws.end(), more.begin(), more.end());
    }
    const std::vector<int> rest = draws(3);
    mixed.insert(mixed.end(), rest.begin(), rest.end());
    EXPECT_EQ(mixed, plain);

    engine::RandomGenerator fresh(99);
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i) expected.push_back(fresh.range(0, 1000000));
    EXPECT_EQ(sideDraws, expected);
}

} // namespace
