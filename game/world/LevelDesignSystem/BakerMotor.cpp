/*
 * Moves the bake runner sideways and vertically and carries out its jumps, slides and lane
 * changes. Commands only set state: Jump arms jumpSpeed, ChangeSlots sets targetPosition.x, and
 * update turns both into motion while following the ground found by ray casts. Slide shrinks the
 * capsule until a timed routine restores it. start must record the start pose before ResetValues
 * runs, because that method writes the pose back to the transform.
 */
#include "world/LevelDesignSystem/BakerMotor.h"

#include <algorithm>
#include <cmath>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "runner/Boss/AIAnimationController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/PlatformObject.h"

using engine::Vector3;

namespace {

// Heading in radians about the vertical axis: 0 when facing along +z, positive toward +x.
float yawOf(engine::Quaternion q) {
    const Vector3 f = q * Vector3::forward();
    return std::atan2(f.x, f.z);
}

PlatformObject* platformOf(engine::Transform& t) {
    if (auto* p = t.gameObject().getComponent<PlatformObject>()) return p;
    return t.parent() ? t.parent()->gameObject().getComponent<PlatformObject>() : nullptr;
}

} // namespace

void BakerMotor::start() {
    forwardVelocity = {0, 0, gearUpSpeed};
    // The older field is used only when the newer one is zero, so a configured jumpHeight wins.
    // Gravity follows the same rule below.
    if (jumpHeight == 0 && jumpForce != 0) {
        engine::Log::error("PlayerController.jumpForce is deprecated. Use jumpHeight instead.");
        jumpHeight = jumpForce;
    }
    if (gravity == 0 && jumpDownwardForce != 0) {
        engine::Log::error("PlayerController.jumpDownwardForce is deprecated. Use gravity instead.");
        gravity = jumpDownwardForce;
    }
    // The body is forced to be kinematic, frozen and free of gravity because update writes the
    // position itself; physics forces would compete with it.
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) {
        if (body->useGravity) {
            engine::Log::error("The rigidbody no longer needs to use gravity. Disabling.");
            body->useGravity = false;
        }
        if (!body->isKinematic) {
            engine::Log::error("The rigidbody should be kinematic. Enabling.");
            body->isKinematic = true;
        }
        if (body->constraints != engine::RigidbodyConstraints::FreezeAll) {
            engine::Log::error(
                "The rigidbody should freeze all constraints. The PlayerController will take care "
                "of the physics.");
            body->constraints = engine::RigidbodyConstraints::FreezeAll;
        }
    }
    platformLayer = engine::LayerMask::getMask("Platform");
    floorLayer = engine::LayerMask::getMask("Floor");
    wallLayer = engine::LayerMask::getMask("Wall");
    obstacleLayer = engine::LayerMask::getMask("Obstacle");
    capsuleCollider = gameObject().getComponent<engine::CapsuleCollider>();
    if (!infiniteObjectGenerator) infiniteObjectGenerator = InfiniteObjectGenerator::instance;
    animationController = gameObject().getComponent<AIAnimationController>();
    forwardSpeedDelta = maxForwardSpeed - minForwardSpeed;
    // Taken before ResetValues below, which would otherwise move the runner to a pose that was
    // never recorded.
    startPosition = transform().position();
    startRotation = transform().rotation();
    slideData = CoroutineData();
    stumbleData = CoroutineData();
    ResetValues(false);
    setEnabled(true);
}

float BakerMotor::SlotDistance() const {
    const InfiniteObjectGenerator* g = infiniteObjectGenerator.get();
    // 2.5 is the lane spacing used when there is no generator.
    return g ? g->slotDistance : 2.5f;
}

// The generator's current movement along z, or 0 without one. update shifts its ground ray by it,
// and BakerAgent lengthens its casts by it.
float BakerMotor::TrackMovement() const {
    const InfiniteObjectGenerator* g = infiniteObjectGenerator.get();
    return g ? g->delta.z : 0.0f;
}

// Clears jump, slide, stumble and curve state. After a revive the runner keeps its lane and
// position; otherwise it also returns to the centre lane and the recorded start pose.
void BakerMotor::ResetValues(bool fromRevive) {
    isJumping = isJumpPending = false;
    // Must come before the flag is cleared, as it also restores the standing capsule and ends the
    // slide timer.
    if (isSliding) stopSlide(true);
    isSliding = false;
    isStumbling = false;
    onGround = true;
    canUpdatePosition = true;
    // Counts as a landing, so a jump is refused until repeatedJumpDelay has passed.
    jumpLandTime = engine::Time::time();
    platformObject.reset();
    prevHitTransform = nullptr;
    curveTime = -1;
    curveMoveDistance = 0;
    curveDistanceMapIndex = 0;
    followCurve = false;
    pauseCollisionParticlePlaying = pauseSlideParticlePlaying = false;
    pauseCoinParticlePlaying = pauseGroundParticlePlaying = false;
    if (fromRevive) {
        reviveTime = engine::Time::time();
        return;
    }
    currentSlotPosition = SlotPosition::Center;
    targetHorizontalPosition = 0;
    targetPosition = {};
    totalMoveDistance = 0;
    turnOffset = curveOffset = prevTurnOffset = {};
    transform().setPositionAndRotation(startPosition, startRotation);
    targetRotation = startRotation;
    reviveTime = -1;
}

void BakerMotor::update() {
    const float dt = engine::Time::deltaTime();
    // The landing and sideways speeds below are divided by dt, so a paused frame has to stop here.
    if (!(dt > 0)) return;
    Vector3 position = transform().position();
    const Vector3 origin = position + rayCastOrigin + Vector3::forward() * TrackMovement();
    float verticalSpeed = 0;
    bool grounded = false;
    bool hitSomething = false;
    float hitLevel = 0;

    engine::RaycastHit hit;
    if (engine::Physics::raycast(origin, Vector3::down(), hit, engine::Infinity, platformLayer)) {
        hitSomething = true;
        hitLevel = hit.point.y;
        engine::Transform* hitTransform = hit.transform();
        // The platform is looked up only when the ray meets a different transform, not on every
        // frame.
        if (hitTransform && hitTransform != prevHitTransform) {
            prevHitTransform = hitTransform;
            platformObject = platformOf(*hitTransform);
        }
        // The ray starts rayCastOrigin.y above the runner, so this accepts ground up to 0.1 below
        // the pivot height.
        if (hit.distance <= rayCastOrigin.y + 0.1f + pivotOffset.y) {
            grounded = true;
            // No snapping during a jump, or its first frames would be pulled back to the ground.
            if (!isJumping) {
                position.y = hit.point.y + pivotOffset.y;
                position.x += pivotOffset.x;
                position.z += pivotOffset.z;
            }
            // A jump starts while the ray still reports ground. The pending flag tells that
            // take-off from a landing; without it the jump would be ended at once.
            if (isJumpPending) {
                verticalSpeed = jumpSpeed;
                jumpSpeed += gravity * dt;
                onGround = false;
            } else {
                if (isJumping) {
                    isJumping = false;
                    jumpLandTime = engine::Time::time();
                }
                onGround = true;
            }
            // Gives one frame of grace after leaving the ground: the next airborne frame neither
            // starts a fall nor forgets the platform.
            skipFrame = true;
        }
    }
    if (!grounded) {
        bool floorHit = false;
        // The floor is searched only when no platform lies below at any depth.
        if (!hitSomething) {
            engine::RaycastHit floor;
            floorHit = engine::Physics::raycast(position + Vector3::up(), Vector3::down(), floor,
                                                engine::Infinity, floorLayer);
            if (floorHit) {
                hitSomething = true;
                hitLevel = floor.point.y;
            }
        }
        if (isJumping) {
            verticalSpeed = jumpSpeed;
            jumpSpeed += gravity * dt;
            // Off the ground now, so the next ground contact is a landing.
            isJumpPending = false;
        } else if (!skipFrame) {
            // Outside a jump, gravity is used directly as a falling speed; within a jump it is an
            // acceleration added to jumpSpeed.
            verticalSpeed = gravity;
        }
        // The last platform is forgotten only when neither platform nor floor is below.
        if (!floorHit && !hitSomething && !skipFrame) {
            platformObject.reset();
            prevHitTransform = nullptr;
        }
        skipFrame = false;
        onGround = false;
    }
    // Never through the ground: land on it exactly instead. With nothing below there is nothing to
    // land on.
    if (hitSomething && hitLevel > position.y + verticalSpeed * dt) {
        isJumpPending = false;
        // Example: at height 0.3 over ground at 0, a speed of -20 for 0.02 seconds would end at
        // -0.1. The speed becomes -0.3 / 0.02 = -15, which ends exactly at 0.
        verticalSpeed = (hitLevel - position.y) / dt;
    }

    // Asks for the speed that would reach the lane in this frame, then limits it. With 2.5 units
    // to go and dt 0.02 that is 125, cut to horizontalSpeed; the last step falls under the limit
    // and lands on the lane without overshoot. The cosine fades the movement as the target heading
    // turns away from the z axis.
    const float sideways =
        std::clamp((targetPosition.x - position.x) * std::fabs(std::cos(yawOf(targetRotation))) / dt,
                   -horizontalSpeed, horizontalSpeed);
    position.x += sideways * dt;
    position.y += verticalSpeed * dt;
    transform().setPosition(position);
}

// Answers one of two questions about the last platform found: whether it has a turn, or, with
// false, whether it slopes. Without a platform both answers are false.
bool BakerMotor::AbovePlatform(bool aboveTurn) const {
    const PlatformObject* p = platformObject.get();
    if (!p) return false;
    return aboveTurn ? p->leftTurn || p->rightTurn : p->slope != PlatformSlope::None;
}

void BakerMotor::Jump() {
    // No jump in the air, during a slide or on a sloped platform.
    if (!(jumpHeight > 0) || !onGround || isSliding || AbovePlatform(false)) return;
    if (!(engine::Time::time() - jumpLandTime > repeatedJumpDelay)) return;
    isJumping = true;
    isJumpPending = true;
    // jumpHeight serves as the initial upward speed; the height reached also depends on gravity.
    jumpSpeed = jumpHeight;
}

void BakerMotor::Slide() {
    const GameManager* gm = GameManager::instance.get();
    if (!(gm && gm->gameActive)) return;
    // When the player is not meant to run, a slide is accepted only in the air.
    if (!gm->shouldPlayerRun && onGround) return;
    if (!(transform().position().y < minHeightForSlide) || !(slideDuration > 0) || isSliding) return;
    isSliding = true;
    // As the hero's slides do: the tool runs on a save store of its own.
    if (DataManager* d = DataManager::instance.get()) {
        d->SetSlideCount(d->GetSlideCount() + 1);
        switch (currentSlotPosition) {
        case SlotPosition::Left:
            d->SetLeftSlideCount(d->GetLeftSlideCount() + 1);
            break;
        case SlotPosition::Right:
            d->SetRightSlideCount(d->GetRightSlideCount() + 1);
            break;
        case SlotPosition::Center:
            d->SetCentreSlideCount(d->GetCentreSlideCount() + 1);
            break;
        }
    }
    // Sliding in mid-air ends the jump, so update switches from the jump arc to falling at
    // gravity's speed. The time is noted as a landing, which delays the next jump.
    if (!onGround) {
        isJumping = false;
        jumpLandTime = engine::Time::time();
    }
    if (AIAnimationController* a = animationController.get()) a->TriggerSlide();
    setCapsule(COLLIDER_HEIGHT_DO_SLIDE, COLLIDER_CENETR_DO_SLIDE);
    // Set before the routine starts, because doSlide reads its waiting time from here.
    slideData.duration = slideDuration;
    startRoutine("doSlide", doSlide());
}

engine::Routine BakerMotor::doSlide() {
    if (!(transform().position().y < minHeightForSlide)) {
        isSliding = false;
        co_return;
    }
    slideData.startTime = engine::Time::time();
    co_await engine::waitSeconds(slideData.duration);
    stopSlide(false);
}

void BakerMotor::stopSlide(bool) {
    // When ResetValues ends a slide early, this cancels the waiting routine, which could otherwise
    // cut a later slide short.
    stopRoutine("doSlide");
    setCapsule(COLLIDER_HEIGHT_NORMAL, COLLIDER_CENETR_NORMAL);
    isSliding = false;
}

void BakerMotor::setCapsule(float height, Vector3 centre) {
    if (engine::CapsuleCollider* c = capsuleCollider.get()) {
        c->setHeight(height);
        c->setCenter(centre);
    }
}

void BakerMotor::ChangeSlots(bool right) {
    // Clamped to the outer lanes: moving right from the right lane gives 2, cut to 1, which is the
    // current lane, and the overload below then does nothing.
    const int lane = std::clamp(static_cast<int>(currentSlotPosition) + (right ? 1 : -1), -1, 1);
    ChangeSlots(static_cast<SlotPosition>(lane));
}

void BakerMotor::ChangeSlots(SlotPosition targetSlot) {
    if (targetSlot == currentSlotPosition) return;
    if (AIAnimationController* a = animationController.get())
        a->Strafe(static_cast<int>(targetSlot) > static_cast<int>(currentSlotPosition));
    // The lane changes at once, while the runner itself is carried across by update over the
    // following frames.
    currentSlotPosition = targetSlot;
    // With a spacing of 2.5 the lanes lie at x = -2.5, 0 and 2.5.
    targetHorizontalPosition = SlotDistance() * static_cast<float>(targetSlot);
    // While position updates are held back the wanted x stays in targetHorizontalPosition, and
    // UpdateTargetPosition can apply it later.
    if (canUpdatePosition) targetPosition.x = targetHorizontalPosition;
}

// Applies a lane change that was stored while canUpdatePosition was false; it has no effect until
// that flag is true again.
void BakerMotor::UpdateTargetPosition() {
    if (canUpdatePosition) targetPosition.x = targetHorizontalPosition;
}
