#pragma once
// The spin wheel's disc: picks the winning slot by weight, lays a landing curve onto that slot and
// turns the disc along it over spinDuration of frame time, then reports the slot. The curve is
// rebuilt per spin in place, so a turning wheel allocates nothing.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/animation/AnimationCurve.h"
#include "services/EventList.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

class SpinWheel : public engine::Component {
public:
    // The slot picked, once the wheel stops.
    static inline EventList<int> OnSpinOver;

    // Set in the scene. The curve's first key is the disc's angle at the start of a spin.
    engine::Handle<engine::GameObject> spinDisc;
    engine::AnimationCurve rotCurve{{engine::Keyframe(0, 0)}};
    engine::Handle<engine::Animator> animator;

    float spinDuration = 5;
    int spinRotation = 5;
    int spinWheelSlots = 10;
    int CONVERTER = 0;
    int CURVE_END = 0;

    std::vector<int> probabilities;
    bool spin = false;
    float timer = 0;
    int rewardIndex = 0;
    float angularTarget = 0;
    float rotZ = 0;
    engine::Quaternion rotation{};
    int probabilitySum = 0;
    int pickedValue = 0;
    int baseProbability = 0;

    void start() override;
    void update() override;
    void onDisable() override;

    bool bIsSpinning() const { return spin; }
    void Spin();
    void InitializeSpinWheel(std::vector<int> weights);
    void CalculateSpinRewardResult();
    void SetAnimationCurve();
    void CalculatePositionToStop();

private:
    void setAnimatorSpin(bool on);
};
