// The spin wheel's pick, its landing curve and its turn over frame time, and the free spin's 12
// hours on the tamper-resistant clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "platform/Services.h"
#include "progression/SpinWheel.h"
#include "progression/SpinWheelTimer.h"

namespace {

// Clock ticks in one second, at 100 ns a tick. NewYear and the saved spin time use the same unit,
// so 24 * 3600 * Second moves a saved time by exactly one day.
constexpr int64_t Second = 10'000'000;
// 2026-01-01 00:00.
constexpr int64_t NewYear = 639028224000000000;

// Builds a wheel by hand: a parent object with the animator and the SpinWheel, and a child disc
// that the spin turns. One 0.1 s frame runs before each test body, so the components have been
// through a frame by then.
class SpinWheelTest : public ::testing::Test {
protected:
    SpinWheelTest() {
        engine::GameObject& object = engine::GameObject::create("Wheel");
        disc = &engine::GameObject::create("Disc");
        disc->transform().setParent(&object.transform());
        animator = &object.addComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->addBool("Spin");
        controller->addState("Idle", engine::AnimationClip("idle", 1));
        animator->setController(controller);
        wheel = &object.addComponent<SpinWheel>();
        wheel->spinDisc = disc;
        wheel->animator = animator;
        // The event is static and outlives the fixture, while the handler captures this. The token
        // is kept so that the destructor can take the handler off; otherwise a later spin would
        // write to a destroyed results vector.
        token = SpinWheel::OnSpinOver.Add([this](int slot) { results.push_back(slot); });
        rt.step(0.1);
    }
    ~SpinWheelTest() override { SpinWheel::OnSpinOver.Remove(token); }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the other members.
    engine::Runtime rt;
    engine::GameObject* disc = nullptr;
    engine::Animator* animator = nullptr;
    SpinWheel* wheel = nullptr;
    std::vector<int> results;
    EventList<int>::Token token = 0;
};

// A pick r falls to the first slot whose running sum is greater than r. The weights 10, 20, 30, 0,
// 40 sum to 10, 30, 60, 60, 100, so r = 10 gives slot 1, and r = 60 skips slot 3, whose sum is not
// above 60, and gives slot 4.
TEST_F(SpinWheelTest, ThePickFollowsTheRunningSumsOfTheWeights) {
    EXPECT_EQ(wheel->CONVERTER, 36);
    EXPECT_EQ(wheel->CURVE_END, 1800);
    wheel->InitializeSpinWheel({10, 20, 30, 0, 40});
    std::vector<int> picked(5, 0);
    for (int i = 0; i < 2000; ++i) {
        wheel->CalculateSpinRewardResult();
        const int r = wheel->pickedValue;
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 100);
        const int expected = r < 10 ? 0 : r < 30 ? 1 : r < 60 ? 2 : 4;
        ASSERT_EQ(wheel->rewardIndex, expected) << "r " << r;
        ++picked[static_cast<size_t>(wheel->rewardIndex)];
    }
    EXPECT_EQ(picked[3], 0) << "a slot of weight 0 is never picked";
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[4], picked[0]);

    // With nothing to draw from, ten zero weights or no weights, the pick falls back to slot 0 and
    // the value 0 instead of keeping the last draw.
    for (const std::vector<int>& weights : {std::vector<int>(10, 0), std::vector<int>{}}) {
        wheel->InitializeSpinWheel(weights);
        wheel->CalculateSpinRewardResult();
        EXPECT_EQ(wheel->rewardIndex, 0);
        EXPECT_EQ(wheel->pickedValue, 0);
    }
}

TEST_F(SpinWheelTest, SlotThreesCurveOvershootsByHalfASlotAndSettlesOnItsCentre) {
    wheel->rewardIndex = 3;
    wheel->SetAnimationCurve();
    // Laid twice: the first key stays, the rest is replaced.
    wheel->SetAnimationCurve();
    // 1800 + 360 - 3 * 36 = 2052: five full turns, then one more turn less the slot's own angle.
    EXPECT_FLOAT_EQ(wheel->angularTarget, 2052);
    const auto& keys = wheel->rotCurve.keys();
    ASSERT_EQ(keys.size(), 5u);
    // The peak 2070 is the target plus half a slot, 2052 + 18. The two keys before it are a tenth
    // and nine tenths of 2034, half a slot short of the target.
    const float expected[][2] = {{0, 0}, {0.15f, 203.4f}, {0.65f, 1830.6f}, {0.8f, 2070}, {1, 2052}};
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_FLOAT_EQ(keys[i].time, expected[i][0]) << i;
        EXPECT_NEAR(keys[i].value, expected[i][1], 1e-3) << i;
    }
}

TEST_F(SpinWheelTest, ASpinTurnsTheDiscForFiveSecondsAndASecondSpinIsIgnored) {
    // A single weight of 1 makes the random pick certain: the total is 1, so slot 7 must come out.
    std::vector<int> weights(10, 0);
    weights[7] = 1;
    wheel->InitializeSpinWheel(weights);
    wheel->Spin();
    EXPECT_TRUE(wheel->bIsSpinning());
    EXPECT_EQ(wheel->rewardIndex, 7);
    const std::vector<engine::Keyframe> keys = wheel->rotCurve.keys();

    rt.step(0.1);
    EXPECT_TRUE(animator->getBool("Spin"));
    // These weights could only give slot 0, so a second spin that was taken would show in
    // rewardIndex.
    wheel->InitializeSpinWheel({1});
    wheel->Spin();
    EXPECT_EQ(wheel->rewardIndex, 7) << "the pick stands";
    ASSERT_EQ(wheel->rotCurve.keys().size(), keys.size());
    EXPECT_FLOAT_EQ(wheel->rotCurve.keys()[2].value, keys[2].value) << "the curve stands";
    // The timer runs from 0 to 1 over the five seconds: one frame of 0.1 s adds 0.1 / 5 = 0.02. A
    // restarted spin would have put it back.
    EXPECT_NEAR(wheel->timer, 0.02f, 1e-5);

    // With the frame above this makes 49 frames, 4.9 s; the next one ends the spin.
    for (int i = 0; i < 48; ++i) rt.step(0.1);
    EXPECT_TRUE(wheel->bIsSpinning()) << "4.9 s";
    EXPECT_TRUE(results.empty());
    rt.step(0.1);
    EXPECT_FALSE(wheel->bIsSpinning()) << "5 s";
    EXPECT_FALSE(animator->getBool("Spin"));
    EXPECT_EQ(results, std::vector<int>{7});
    // Slot 7 ends at -(2160 - 252) = -1908 degrees, negative because the disc turns the other way
    // from the curve.
    EXPECT_NEAR(wheel->rotZ, -(2160 - 36 * 7), 0.5f);
    // At rest the disc is turned by 36 x 7 degrees modulo a turn.
    const float z = disc->transform().localEulerAngles().z;
    // The double fmod brings a negative angle into 0 to 360, so -108 and 252 compare alike; the
    // expected side is -1908 + 2160 = 252.
    EXPECT_NEAR(std::fmod(std::fmod(z, 360.f) + 360.f, 360.f), std::fmod(-(2160.f - 36 * 7) + 2160.f, 360.f),
                0.5f);
}

class SpinWheelTimerTest : public ::testing::Test {
protected:
    // Pins the shared desktop clock before a test first asks for the timer, so the remaining times
    // come out exact.
    SpinWheelTimerTest() {
        clock().setUtcOffsetSeconds(0);
        clock().set(NewYear);
    }
    static platform::DesktopTamperResistantClock& clock() {
        return platform::Services::current().desktopClock();
    }
    engine::Runtime rt;
};

TEST_F(SpinWheelTimerTest, WithNoSavedSpinAFreeSpinWaitsAndASpinStartsTwelveHours) {
    SpinWheelTimer& timer = SpinWheelTimer::Instance();
    EXPECT_EQ(&SpinWheelTimer::Instance(), &timer) << "made once";
    EXPECT_NE(engine::GameObject::find("SpinWheelTimer"), nullptr);
    EXPECT_TRUE(timer.bIsFreeSpinAvail) << "set when it was made";
    timer.SetSpinTime();
    EXPECT_FALSE(timer.bIsFreeSpinAvail);
    EXPECT_EQ(engine::Prefs::getString(SpinWheelTimer::PREV_SPIN_TIME), std::to_string(NewYear));
    EXPECT_EQ(timer.RemainingTime(), "12:00:00");
    // 12:00:00 less 4:55:01 leaves 7:04:59. The hours carry no leading zero here, unlike the
    // "00:00:00" shown when no wait is left.
    clock().advanceSeconds(4 * 3600 + 55 * 60 + 1);
    EXPECT_EQ(timer.RemainingTime(), "7:04:59");
}

TEST_F(SpinWheelTimerTest, ThirtySecondsBeforeTheEndAndAtIt) {
    // Written before the first Instance() call, so the timer finds it when it is made: 11:59:30
    // have passed and 30 seconds remain.
    engine::Prefs::setString(SpinWheelTimer::PREV_SPIN_TIME,
                             std::to_string(NewYear - (12 * 3600 - 30) * Second));
    SpinWheelTimer& timer = SpinWheelTimer::Instance();
    EXPECT_EQ(timer.RemainingTime(), "0:00:30");
    EXPECT_FALSE(timer.bIsFreeSpinAvail);
    clock().advanceSeconds(30);
    EXPECT_EQ(timer.RemainingTime(), "00:00:00");
    EXPECT_TRUE(timer.bIsFreeSpinAvail);
}

TEST_F(SpinWheelTimerTest, ASavedSpinAheadOfTheClockIsTakenAsNow) {
    // The clock went back a day after the last spin.
    engine::Prefs::setString(SpinWheelTimer::PREV_SPIN_TIME, std::to_string(NewYear + 24 * 3600 * Second));
    // Capturing starts before the timer is made, so the message is caught whether it is logged
    // then or by RemainingTime().
    engine::LogCapture log;
    SpinWheelTimer& timer = SpinWheelTimer::Instance();
    EXPECT_EQ(timer.RemainingTime(), "12:00:00");
    EXPECT_FALSE(timer.bIsFreeSpinAvail);
    EXPECT_EQ(engine::Prefs::getString(SpinWheelTimer::PREV_SPIN_TIME), std::to_string(NewYear));
    EXPECT_TRUE(log.contains("ahead of the clock")) << log.text();
    clock().advanceSeconds(12 * 3600);
    EXPECT_EQ(timer.RemainingTime(), "00:00:00");
    EXPECT_TRUE(timer.bIsFreeSpinAvail) << "12 hours after the clock went back, not 36";
}

// Text that is not a number is logged and treated like no saved spin: the free spin is there at
// once.
TEST_F(SpinWheelTimerTest, ASavedSpinThatDoesNotReadCountsAsNone) {
    engine::Prefs::setString(SpinWheelTimer::PREV_SPIN_TIME, "soon");
    engine::LogCapture log;
    EXPECT_EQ(SpinWheelTimer::Instance().RemainingTime(), "00:00:00");
    EXPECT_TRUE(SpinWheelTimer::Instance().bIsFreeSpinAvail);
    EXPECT_TRUE(log.contains("does not read")) << log.text();
}

} // namespace
