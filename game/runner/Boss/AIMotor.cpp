/*
 * Moves the boss in two separate parts that share its local position. The brain calls one of the z
 * moves per frame; these go through step, which stops at a target point and raises the matching
 * event. update handles the other two axes, following the ground, jumps and falls in y and sliding
 * x towards the chosen lane. Jump, Slide and ChangeSlots mostly set flags and targets that later
 * updates carry out. Init must record the start position before ResetValues, which puts the boss
 * back there.
 */
#include "runner/Boss/AIMotor.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "runner/Boss/AIAnimationController.h"
#include "runner/Boss/BossTrack.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/PlatformObject.h"

namespace {

float laneDistance() {
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    return generator ? generator->slotDistance : 2.5f;
}

} // namespace

void AIMotor::awake() {
    animationController = gameObject().getComponent<AIAnimationController>();
}

void AIMotor::start() {
    Init();
}

void AIMotor::Init() {
    forwardVelocity = {0, 0, gearUpSpeed};
    PlayerController::TakeOlderJumpNames(jumpHeight, gravity, jumpForce, jumpDownwardForce);
    if (engine::Rigidbody* body = gameObject().getComponent<engine::Rigidbody>()) {
        // update writes the transform itself, so the body must not be moved by physics as well;
        // gravity, dynamics and free axes are switched off with a warning.
        if (body->useGravity) {
            engine::Log::warning("The rigidbody no longer needs to use gravity. Disabling.");
            body->useGravity = false;
        }
        if (!body->isKinematic) {
            engine::Log::warning("The rigidbody should be kinematic. Enabling.");
            body->isKinematic = true;
        }
        if (body->constraints != engine::RigidbodyConstraints::FreezeAll) {
            engine::Log::warning("The rigidbody should freeze all constraints. The PlayerController will "
                                 "take care of the physics.");
            body->constraints = engine::RigidbodyConstraints::FreezeAll;
        }
    }
    platformLayer = engine::LayerMask::getMask({"Platform"});
    floorLayer = engine::LayerMask::getMask({"Floor"});
    wallLayer = engine::LayerMask::getMask({"Wall"});
    obstacleLayer = engine::LayerMask::getMask({"Obstacle"});
    capsuleCollider = gameObject().getComponent<engine::CapsuleCollider>();
    // Taken before ResetValues below, which writes these values back to the transform.
    startPosition = transform().localPosition();
    startRotation = transform().localRotation();
    forwardSpeedDelta = maxForwardSpeed - minForwardSpeed;
    ResetValues(false);
    StartGame();
}

void AIMotor::StartGame() {
    setEnabled(true);
}

// Applies a lane target that ChangeSlots stored while canUpdatePosition was off.
void AIMotor::UpdateTargetPosition() {
    if (canUpdatePosition) targetPosition.x = targetHorizontalPosition;
}

// Answers one of two questions about the last platform found: whether it turns, or whether it
// slopes. With no platform both are false.
bool AIMotor::AbovePlatform(bool aboveTurn) const {
    const PlatformObject* platform = platformObject.get();
    if (!platform) return false;
    if (aboveTurn) return platform->rightTurn || platform->leftTurn;
    return platform->slope != PlatformSlope::None;
}

// The velocity is added once per call without a time factor, so its z is a distance per frame.
void AIMotor::GetAway() {
    step(forwardVelocity, farPoint, true, false, ReachedFar);
}

void AIMotor::ReachTutorialEnd() {
    step(forwardVelocity, tutorialEndPoint, true, true, ReachedTutorialEnd);
}

// Falls back by a multiple of the track's own movement, so the approach scales with running speed
// and stops when the track does.
void AIMotor::GetClose() {
    step(BossTrack::Delta(transform()) * -slowDownSpeed, nearPoint, false, false, ReachedClose);
}

void AIMotor::ReachMidway() {
    step(BossTrack::Delta(transform()) * -slowDownSpeed, battlePoint, false, false, ReachedMidWay);
}

// Loses exactly the track's movement each call, so the boss falls back as a thing standing on the
// road would.
void AIMotor::Stand() {
    step(BossTrack::Delta(transform()) * -1, nearPoint, false, false, ReachedClose);
}

void AIMotor::FlyAway() {
    step(BossTrack::Delta(transform()) * flyAwaySpeed, deadPoint, true, false, ReachedDeadPoint);
}

void AIMotor::LyingDead() {
    step(BossTrack::Delta(transform()) * -1, visiblePoint, false, true, ReachedVisibleRange);
}

void AIMotor::GetToRurarPoint() {
    step(BossTrack::Delta(transform()) * -1, rurarPoint, false, false, ReachedRurarPoint);
}

void AIMotor::step(engine::Vector3 movement, float target, bool ahead, bool inclusive,
                   const EventList<>& reached) {
    engine::Vector3 position = transform().localPosition();
    // A boss already at the target neither moves nor reports, so an arrival is raised once
    // although the brain calls this every frame.
    if (position.z == target) return;
    position.z += movement.z;
    const bool passed = ahead ? (inclusive ? position.z >= target : position.z > target)
                              : (inclusive ? position.z <= target : position.z < target);
    // Overshoot is cut off: from 24.3 with a step of -0.5 towards 24, the sum of 23.8 becomes 24.
    // A boss that starts beyond the target is put on it at once.
    if (passed) position.z = target;
    transform().setLocalPosition(position);
    // Raised after the position is written, so handlers that change state or place see the final
    // spot.
    if (passed) reached.Invoke();
}

void AIMotor::ChangeSlots(SlotPosition target) {
    if (target == currentSlotPosition) return;
    // The direction is worked out from the old slot, so this has to come before the slot is
    // overwritten.
    if (AIAnimationController* animation = animationController.get())
        animation->Strafe(static_cast<int>(currentSlotPosition) < static_cast<int>(target));
    currentSlotPosition = target;
    targetHorizontalPosition = laneDistance() * static_cast<float>(static_cast<int>(target));
    if (canUpdatePosition) targetPosition.x = targetHorizontalPosition;
}

void AIMotor::ChangeSlots(bool right) {
    // In an outermost lane a further step clamps to the same slot, and the call below then does
    // nothing, not even the strafe animation.
    const int slot = std::clamp(static_cast<int>(currentSlotPosition) + (right ? 1 : -1), -1, 1);
    ChangeSlots(static_cast<SlotPosition>(slot));
}

void AIMotor::Jump() {
    if (jumpHeight <= 0 || !onGround || isSliding) return;
    // Landing and ResetValues both stamp jumpLandTime, so a jump is also held back briefly after a
    // reset.
    if (engine::Time::time() - jumpLandTime <= repeatedJumpDelay) return;
    isJumping = true;
    isJumpPending = true;
    // jumpHeight serves as the launch speed here, which update then lowers by gravity each frame.
    jumpSpeed = jumpHeight;
    if (AIAnimationController* animation = animationController.get()) animation->Jump();
}

void AIMotor::Slide() {
    const GameManager* gm = GameManager::instance.get();
    // On the ground a slide needs a running player, and anywhere it needs an active game. Without
    // a GameManager neither test applies.
    if (gm && ((!gm->shouldPlayerRun && onGround) || !gm->gameActive)) return;
    if (transform().localPosition().y > minHeightForSlide || slideDuration <= 0 || isSliding) return;
    // The boss's slides are its own: the hero's slide counters stay untouched.
    isSliding = true;
    // Sliding in the air cancels the jump, so update drops the boss at fall speed instead of
    // finishing the arc. The moment counts as a landing for the jump delay.
    if (!onGround) {
        isJumping = false;
        jumpLandTime = engine::Time::time();
    }
    if (AIAnimationController* animation = animationController.get()) animation->TriggerSlide();
    shapeCapsule(true);
    startRoutine("doSlide", doSlide());
}

engine::Routine AIMotor::doSlide() {
    if (transform().localPosition().y >= minHeightForSlide) {
        isSliding = false;
        co_return;
    }
    co_await engine::waitSeconds(slideDuration);
    stopSlide();
}

void AIMotor::stopSlide(bool) {
    isSliding = false;
    const GameManager* gm = GameManager::instance.get();
    // Once the game is no longer active the capsule keeps its low shape.
    if (!gm || gm->gameActive) shapeCapsule(false);
}

void AIMotor::shapeCapsule(bool sliding) {
    engine::CapsuleCollider* capsule = capsuleCollider.get();
    if (!capsule) return;
    capsule->setHeight(sliding ? 0.65f : 2.0f);
    capsule->setCenter(sliding ? COLLIDER_CENETR_DO_SLIDE : COLLIDER_CENETR_NORMAL);
}

void AIMotor::update() {
    const float dt = engine::Time::deltaTime();
    // The speeds below are divided by the frame time, so a frame with no time must stop here.
    if (dt <= 0) return;
    engine::Vector3 position = transform().localPosition();
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    const engine::Vector3 shift = generator ? generator->delta : engine::Vector3{};
    // The ground is looked for where the track will be once it has moved this frame.
    const engine::Vector3 origin = BossTrack::ToWorld(transform(), position + rayCastOrigin) + shift;
    float vertical = 0;
    float distance = 0;
    bool grounded = false;
    engine::RaycastHit hit;
    if (engine::Physics::raycast(origin, -transform().up(), hit, engine::Infinity, platformLayer)) {
        hasHit_ = true;
        hitHeight_ = hit.point.y;
        distance = hit.distance;
        engine::Collider* collider = hit.collider.get();
        // The platform is looked up only when the ray meets a new collider. A collider without one
        // leaves the previous platform in place.
        if (collider != prevHitTransform.get()) {
            prevHitTransform = collider;
            PlatformObject* platform =
                collider ? collider->gameObject().getComponent<PlatformObject>() : nullptr;
            if (!platform && collider && collider->transform().parent())
                platform = collider->transform().parent()->gameObject().getComponent<PlatformObject>();
            if (platform && platform != platformObject.get()) platformObject = platform;
        }
        // The ray starts above the boss, so that height is allowed for, plus 0.1 of slack. With an
        // origin 1 up and no pivot offset, ground up to 1.1 away counts as standing.
        if (hit.distance <= rayCastOrigin.y + 0.1f + pivotOffset.y) {
            grounded = true;
            onGround = true;
            if (!isJumping) position.y = hit.point.y + pivotOffset.y;
            // In the first frames of a jump the ray still finds the ground. The pending flag makes
            // this a take-off; without it the branch below would end the jump as a landing.
            if (isJumpPending) {
                vertical = jumpSpeed;
                jumpSpeed += gravity * dt;
                onGround = false;
            } else if (isJumping) {
                isJumping = false;
                jumpLandTime = engine::Time::time();
            }
            // Gives one frame of grace after losing the ground: no fall and no forgotten platform,
            // so a small gap between pieces causes no dip.
            skipFrame = true;
        }
    } else {
        engine::RaycastHit floor;
        const engine::Vector3 up = BossTrack::ToWorld(transform(), position + engine::Vector3{0, 1, 0});
        if (engine::Physics::raycast(up, -transform().up(), floor, engine::Infinity, floorLayer))
            distance = floor.distance;
    }
    if (!grounded) {
        if (isJumping) {
            vertical = jumpSpeed;
            jumpSpeed += gravity * dt;
            isJumpPending = false;
        } else if (!skipFrame) {
            const PowerUpManager* powerUps = PowerUpManager::instance.get();
            const bool boosted = powerUps && powerUps->activePowerUp == PowerUpTypes::SpeedIncrease;
            // Gravity acts directly as the falling speed and doesn't build up over time; the speed
            // boost doubles it.
            vertical = gravity * (boosted ? 2.0f : 1.0f);
        }
        // A distance of 0 means that neither the platform ray nor the floor ray hit anything.
        if (distance == 0 && !skipFrame) platformObject.reset();
        skipFrame = false;
        onGround = false;
    }
    // Never below the last ground found, even where the road has run out.
    if (hasHit_ && hitHeight_ > position.y + vertical * dt) {
        isJumpPending = false;
        // Picks the speed that lands exactly on the ground. With ground at 0, y at 0.1 and 0.02
        // seconds, a fall of -30 would end at -0.5, so it becomes -5.
        vertical = (hitHeight_ - position.y) / dt;
    }
    const float yaw = targetRotation.eulerAngles().y * engine::Deg2Rad;
    // Asks for the speed that closes the gap this frame, then limits it. With a limit of 10 and
    // 0.02 seconds, a gap of 2.5 closes by 0.2, while one of 0.1 is closed exactly.
    const float sideways = std::clamp((targetPosition.x - position.x) * std::fabs(std::cos(yaw)) / dt,
                                      -horizontalSpeed, horizontalSpeed);
    position.x += sideways * dt;
    position.y += vertical * dt;
    transform().setLocalPosition(position);
}

void AIMotor::ResetValues(bool fromRevive) {
    stopAllRoutines();
    // Cleared by hand because the slide routine stopped above can no longer do it.
    isJumping = isJumpPending = isSliding = isStumbling = false;
    onGround = true;
    skipFrame = false;
    prevHitTransform.reset();
    platformObject.reset();
    canUpdatePosition = true;
    jumpLandTime = engine::Time::time();
    // A revive keeps the lane, the position and the last ground height; the rest is for a fresh
    // start.
    if (fromRevive) {
        reviveTime = engine::Time::time();
        return;
    }
    targetHorizontalPosition = 0;
    currentSlotPosition = SlotPosition::Center;
    // Forgets the old ground height, which would otherwise lift the boss if the new run starts
    // lower.
    hasHit_ = false;
    // The pivot's height is kept by the ground ray; its other parts are applied here, once.
    transform().setLocalPosition(startPosition + engine::Vector3{pivotOffset.x, 0, pivotOffset.z});
    transform().setLocalRotation(startRotation);
    targetRotation = startRotation;
    targetPosition.x = 0;
    reviveTime = -1;
}
