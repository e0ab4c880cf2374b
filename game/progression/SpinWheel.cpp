/*
 * Decides the result before the disc moves: Spin draws the slot, builds the curve that ends on it
 * and sets the spin flag, after which update only plays that curve. InitializeSpinWheel must
 * supply the weights and start must have derived the slot angle before the first Spin.
 */
#include "progression/SpinWheel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"

void SpinWheel::start() {
    // In whole degrees: 10 slots give 36 each, and 5 rotations make CURVE_END 1800.
    CONVERTER = spinWheelSlots > 0 ? 360 / spinWheelSlots : 0;
    CURVE_END = spinRotation * 360;
}

void SpinWheel::InitializeSpinWheel(std::vector<int> weights) {
    probabilities = std::move(weights);
}

void SpinWheel::Spin() {
    if (spin) return;
    CalculateSpinRewardResult();
    SetAnimationCurve();
    spin = true;
    timer = 0;
}

// Walks the running sum until it passes the drawn value. With weights 20, 10 and 8 a draw of 25 is
// not below 20 but is below 30, so slot 1 wins. Negative weights count as zero; with no positive
// weight at all the result stays slot 0.
void SpinWheel::CalculateSpinRewardResult() {
    rewardIndex = 0;
    // Summed wide: a file's weights are bounded each, not in total.
    long long sum = 0;
    for (int weight : probabilities) sum += weight > 0 ? weight : 0;
    probabilitySum = sum > 0x7fffffff ? 0x7fffffff : static_cast<int>(sum);
    pickedValue = probabilitySum > 0 ? engine::Random::range(0, probabilitySum) : 0;
    baseProbability = 0;
    for (size_t i = 0; i < probabilities.size(); ++i) {
        baseProbability += probabilities[i] > 0 ? probabilities[i] : 0;
        if (pickedValue < baseProbability) {
            rewardIndex = static_cast<int>(i);
            return;
        }
    }
}

void SpinWheel::SetAnimationCurve() {
    // Key 0, the starting angle, is kept; removing from the end leaves the lower indices valid.
    for (int i = static_cast<int>(rotCurve.length()) - 1; i >= 1; --i) rotCurve.removeKey(i);
    // For slot 3 with the defaults this is 1800 - 108 + 360 = 2052 degrees. The keys then run
    // through 203.4 and 1830.6, overshoot by half a slot to 2070 and settle back on 2052.
    angularTarget = static_cast<float>(CURVE_END - rewardIndex * CONVERTER + 360);
    const float half = static_cast<float>(CONVERTER / 2);
    const float m = angularTarget - half;
    rotCurve.addKey(0.15f, 0.1f * m);
    rotCurve.addKey(0.65f, m - 0.1f * m);
    rotCurve.addKey(0.8f, angularTarget + half);
    rotCurve.addKey(1.0f, angularTarget);
}

void SpinWheel::CalculatePositionToStop() {
    if (rotCurve.length() > 1) rotCurve.removeKey(1);
    const int extra = 360 - rewardIndex * CONVERTER;
    angularTarget = static_cast<float>(extra + CURVE_END);
    engine::Log::info("Extra " + std::to_string(extra));
    rotCurve.addKey(1.0f, angularTarget);
}

void SpinWheel::setAnimatorSpin(bool on) {
    if (engine::Animator* a = animator.get(); a && a->hasParameter("Spin")) a->setBool("Spin", on);
}

void SpinWheel::update() {
    if (!spin) return;
    setAnimatorSpin(true);
    // The timer is the finished share of the spin, from 0 to 1; a duration of zero or less ends it
    // in one frame.
    timer += spinDuration > 0 ? engine::Time::deltaTime() / spinDuration : 1;
    // Summed steps of a whole spin fall a rounding short of 1; that must not cost a frame.
    if (timer >= 1 - 1e-5f) timer = 1;
    const float a = rotCurve.evaluate(timer);
    rotZ = -a;
    rotation = engine::Quaternion::euler(0, 0, -a);
    if (engine::GameObject* disc = spinDisc.get()) disc->transform().setLocalRotation(rotation);
    if (timer >= 1) {
        setAnimatorSpin(false);
        // Cleared before the listeners run, so one of them may call Spin again at once.
        spin = false;
        OnSpinOver.Invoke(rewardIndex);
    }
}

void SpinWheel::onDisable() {
    setAnimatorSpin(false);
}
