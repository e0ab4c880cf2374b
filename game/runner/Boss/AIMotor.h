#pragma once
// The boss's motor: it holds the boss at a distance ahead of the hero, who stays near the world
// origin while the track moves toward both of them, and tells the brain when a distance is reached.
// It also carries the lane changes, jumps and slides the brain decides on.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "services/EventList.h"
#include "world/InfiniteGenerator/DistanceValueList.h"

class AIAnimationController;
class PlatformObject;
namespace engine {
class CapsuleCollider;
class Collider;
} // namespace engine

class AIMotor : public engine::Component {
public:
    enum class SlotPosition : int { Left = -1, Center = 0, Right = 1 };

    // Distances ahead of the hero.
    float visiblePoint = 60;
    float farPoint = 32;
    float nearPoint = 16;
    float battlePoint = 24;
    float deadPoint = 144;
    float tutorialEndPoint = 224;
    float rurarPoint = 12;
    // Fraction of the track's movement by which the boss falls back to the near and battle points.
    float slowDownSpeed = 0.2f;
    // Forward step per frame while running ahead; a step per frame, not per second.
    float gearUpSpeed = 0.35f;
    // Multiple of the track's movement by which the thrown boss flies forward.
    float flyAwaySpeed = 4;
    float horizontalSpeed = 15;
    float jumpHeight = 5;
    float gravity = -15;
    float slideDuration = 0.75f;
    // Start of the downward ground ray, relative to the boss.
    engine::Vector3 rayCastOrigin{0, 1.4f, 0.2f};
    float minHeightForSlide = 3;
    static constexpr engine::Vector3 COLLIDER_CENETR_NORMAL{0, 1, 0};
    static constexpr engine::Vector3 COLLIDER_CENETR_DO_SLIDE{0, 0.3f, 0};
    float repeatedJumpDelay = 0;
    // Its height is kept above the ground; its sideways and forward parts are applied once, when
    // the boss is put back at its start.
    engine::Vector3 pivotOffset{};
    // Older names of jumpHeight and gravity, still read from old scenes.
    float jumpForce = 0;
    float jumpDownwardForce = 0;
    // Kept with the scene; the motor's speeds are its fixed steps.
    DistanceValueList forwardSpeeds;
    float minForwardSpeed = 0;
    float maxForwardSpeed = 0;
    float forwardSpeedDelta = 0;

    EventList<> ReachedMidWay;
    EventList<> ReachedClose;
    EventList<> ReachedFar;
    EventList<> ReachedDeadPoint;
    EventList<> ReachedTutorialEnd;
    EventList<> ReachedRurarPoint;
    EventList<> ReachedVisibleRange;

    SlotPosition currentSlotPosition = SlotPosition::Center;
    float targetHorizontalPosition = 0;
    engine::Vector3 targetPosition{};
    bool canUpdatePosition = true;
    bool isJumping = false;
    bool isJumpPending = false;
    bool isSliding = false;
    bool isStumbling = false;
    bool onGround = true;
    bool skipFrame = false;
    float jumpSpeed = 0;
    float jumpLandTime = 0;
    float reviveTime = -1;
    engine::Vector3 forwardVelocity{0, 0, 0.35f};
    engine::Vector3 startPosition{};
    engine::Quaternion startRotation{};
    // Its yaw scales the sideways speed.
    engine::Quaternion targetRotation{};
    // The platform under the boss, and the collider the ground ray last hit.
    engine::Handle<PlatformObject> platformObject;
    engine::Handle<engine::Collider> prevHitTransform;
    int platformLayer = 0, floorLayer = 0, wallLayer = 0, obstacleLayer = 0;

    engine::Handle<AIAnimationController> animationController;
    engine::Handle<engine::CapsuleCollider> capsuleCollider;

    void awake() override;
    void start() override;
    // The ground ray, the jump's rise and fall, and the sideways smoothing toward the lane.
    void update() override;

    void Init();
    void StartGame();
    void GameOver() {}
    // The lane's x becomes the target when the motor may follow it.
    void UpdateTargetPosition();
    // No platform: false. With aboveTurn, whether the platform turns; else whether it slopes.
    bool AbovePlatform(bool aboveTurn) const;

    // Each step moves the boss for this frame and, when it passes its distance, puts it on it and
    // raises the distance's action.
    void GetAway();
    void ReachTutorialEnd();
    void GetClose();
    void ReachMidway();
    void Stand();
    void FlyAway();
    void LyingDead();
    void GetToRurarPoint();

    void ChangeSlots(SlotPosition target);
    // One lane right or left, kept within the three lanes.
    void ChangeSlots(bool right);
    void Jump();
    void Slide();
    void stopSlide(bool force = false);
    void ResetValues(bool fromRevive);
    void GamePaused(bool paused) { setEnabled(!paused); }

    SlotPosition GetCurrentSlotPosition() const { return currentSlotPosition; }
    bool InAir() const { return !onGround; }
    bool isSlideGoingOn() const { return isSliding; }

private:
    // Carried by the track's movement, scaled; `ahead` says the target lies forward.
    void step(engine::Vector3 movement, float target, bool ahead, bool inclusive, const EventList<>& reached);
    engine::Routine doSlide();

    // Sets the capsule for standing or sliding.
    void shapeCapsule(bool sliding);

    // The last point the ground ray hit; the boss never sinks below it.
    bool hasHit_ = false;
    float hitHeight_ = 0;
};
