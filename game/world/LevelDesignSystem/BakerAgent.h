#pragma once
// The bake runner's mind: it runs forward at a constant speed and, from box casts along the three
// lanes, decides when to change lane, jump or slide. It sees only what its casts hit; the layouts
// it cannot get through are the ones a designer should look at.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"

class AIAnimationController;
class BakerMotor;
class InfiniteObjectGenerator;
class LevelDesignHelper;
class ObstacleObject;

class BakerAgent : public engine::Component {
public:
    static constexpr float RunSpeed = 17;

    int mask = 0;
    engine::Handle<ObstacleObject> frontObstacle;
    engine::Handle<ObstacleObject> leftObstacle;
    engine::Handle<ObstacleObject> rightObstacle;
    int castDistance = 7;
    engine::Handle<LevelDesignHelper> levelDesignHelper;
    engine::Handle<InfiniteObjectGenerator> infiniteObjectGenerator;
    engine::Handle<BakerMotor> motor;
    engine::Handle<AIAnimationController> animationController;
    engine::RaycastHit hit;
    // x: a move left is possible, y: a jump or slide, z: a move right (each 0 or 1).
    engine::Vector3 possibleActions{};
    // Per lane, x left, y centre, z right: 1 a way past, 0 not, -1 blocked sideways.
    engine::Vector3 exitSlot{};
    float indentDistance = 1;
    float castWidth = 0.3f;
    // Height of the casts' centre above the runner: the middle of its standing capsule, so that
    // the casts, one unit high each way, cover all of it.
    float castHeight = 1;

    void awake() override;
    void lateUpdate() override;

    void StartRun();
    void ResetAI();

    void Checkpath();
    void ObtainFinalResult();
    void TakeVerticalDecision();
};
