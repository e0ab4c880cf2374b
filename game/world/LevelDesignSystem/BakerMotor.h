#pragma once
// The bake runner's body: grounds it on the platforms with a downward ray, integrates its jumps and
// slides and moves it sideways toward its lane. It follows the hero's motor in a reduced form: no
// forward motion of its own (the agent moves it), no turns, no curves, no stumbles.
#include "core/Utils/CoroutineData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "runner/Player/PlayerController.h"

namespace engine {
class CapsuleCollider;
class Transform;
} // namespace engine

class AIAnimationController;
class InfiniteObjectGenerator;
class PlatformObject;

class BakerMotor : public engine::Component {
public:
    static constexpr float COLLIDER_HEIGHT_DO_SLIDE = 0.65f;
    static constexpr float COLLIDER_HEIGHT_NORMAL = 2;
    static constexpr engine::Vector3 COLLIDER_CENETR_DO_SLIDE{0, 0.3f, 0};
    static constexpr engine::Vector3 COLLIDER_CENETR_NORMAL{0, 1, 0};
    static constexpr float SLOT_DISTANCE = 2.2f;

    float horizontalSpeed = 15;
    float gearUpSpeed = 17;
    float jumpHeight = 5;
    float repeatedJumpDelay = 0;
    float gravity = -15;
    float slideDuration = 0.75f;
    engine::Vector3 pivotOffset{};
    engine::Vector3 rayCastOrigin{0, 1.4f, 0.2f};
    // Older names of jumpHeight and gravity.
    float jumpForce = 0;
    float jumpDownwardForce = 0;
    engine::Vector3 forwardVelocity{};
    SlotPosition currentSlotPosition = SlotPosition::Center;
    engine::Quaternion targetRotation{};
    engine::Vector3 targetPosition{};
    float targetHorizontalPosition = 0;
    bool canUpdatePosition = true;
    float minForwardSpeed = 0;
    float maxForwardSpeed = 0;
    float forwardSpeedDelta = 0;
    float jumpSpeed = 0;
    bool isJumping = false;
    bool isJumpPending = false;
    bool isSliding = false;
    bool isStumbling = false;
    float jumpLandTime = 0;
    bool onGround = true;
    bool skipFrame = false;
    engine::Transform* prevHitTransform = nullptr;
    engine::Handle<PlatformObject> platformObject;
    float reviveTime = -1;
    int platformLayer = 0;
    int floorLayer = 0;
    int wallLayer = 0;
    int obstacleLayer = 0;
    engine::Vector3 startPosition{};
    engine::Quaternion startRotation{};
    engine::Vector3 turnOffset{};
    engine::Vector3 curveOffset{};
    engine::Vector3 prevTurnOffset{};
    float curveMoveDistance = 0;
    float curveTime = -1;
    int curveDistanceMapIndex = 0;
    bool followCurve = false;
    float totalMoveDistance = 0;
    CoroutineData slideData;
    CoroutineData stumbleData;
    bool pauseCollisionParticlePlaying = false;
    bool pauseSlideParticlePlaying = false;
    bool pauseCoinParticlePlaying = false;
    bool pauseGroundParticlePlaying = false;
    float minHeightForSlide = 3;
    engine::Handle<engine::CapsuleCollider> capsuleCollider;
    engine::Handle<InfiniteObjectGenerator> infiniteObjectGenerator;
    engine::Handle<AIAnimationController> animationController;

    void start() override;
    void update() override;

    void StartGame() { setEnabled(true); }
    void ResetValues(bool fromRevive);
    void Jump();
    void Slide();
    void stopSlide(bool force);
    void ChangeSlots(bool right);
    void ChangeSlots(SlotPosition targetSlot);
    SlotPosition GetCurrentSlotPosition() const { return currentSlotPosition; }
    bool InAir() const { return !onGround; }
    bool isSlideGoingOn() const { return isSliding; }
    bool AbovePlatform(bool aboveTurn) const;
    void UpdateTargetPosition();

    // The lane spacing and the track's movement along the run direction in this frame, from the
    // world's generator (the bake scene's track stands still).
    float SlotDistance() const;
    float TrackMovement() const;

private:
    engine::Routine doSlide();
    void setCapsule(float height, engine::Vector3 centre);
};
