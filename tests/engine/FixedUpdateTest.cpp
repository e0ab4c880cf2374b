/*
 * Checks how many fixed steps precede each update for given frame lengths and time scales. Scaled
 * frame time goes into a bank that is paid out in whole fixed steps, the rest carrying over;
 * Stepper counts the steps, and its update files the count and resets it, one entry per frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Runtime.h"

using namespace engine;

namespace {
struct Stepper : Component {
    int fixedCalls = 0;
    std::vector<float> fixedDeltas;
    std::vector<int> perFrame;
    void fixedUpdate() override {
        ++fixedCalls;
        fixedDeltas.push_back(Time::deltaTime());
    }
    void update() override {
        perFrame.push_back(fixedCalls);
        fixedCalls = 0;
    }
};
} // namespace

TEST(FixedUpdate, RunsBeforeUpdateOncePerFixedStepOfScaledTime) {
    Runtime rt;
    auto& s = GameObject::create("spinner").addComponent<Stepper>();
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    rt.step(0.1);  // 5 steps
    rt.step(0.03); // 1, 0.01 banked
    rt.step(0.03); // 2 (0.04 banked)
    Time::setTimeScale(0);
    rt.step(0.1); // none
    Time::setTimeScale(0.5f);
    rt.step(0.1); // 0.05 scaled: 2, 0.01 banked
    Time::setTimeScale(1);
    rt.step(1.0); // a long frame catches up: 50 (0.01 still banked)
    EXPECT_EQ(s.perFrame, (std::vector<int>{5, 1, 2, 0, 2, 50}));
    for (float dt : s.fixedDeltas) ASSERT_FLOAT_EQ(dt, 0.02f);
    rt.step(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f) << "outside fixedUpdate the frame delta is back";
    Time::setFixedDeltaTime(0.05f);
    // The 0.01 s still banked plus 0.1 s makes 0.11 s, room for two steps of 0.05 s.
    rt.step(0.1);
    EXPECT_EQ(s.perFrame.back(), 2);
}
