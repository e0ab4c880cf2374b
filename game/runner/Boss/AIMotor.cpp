#include "runner/Boss/AIMotor.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "runner/Boss/AIAnimationController.h"
#include "runner/Boss/BossTrack.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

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
    forwardVelocity = {0, 0, gearUpSpeed};
    startPosition = transform().localPosition();
    ResetValues(false);
}

void AIMotor::GetAway() {
    step(forwardVelocity, farPoint, true, false, ReachedFar);
}

void AIMotor::ReachTutorialEnd() {
    step(forwardVelocity, tutorialEndPoint, true, true, ReachedTutorialEnd);
}

void AIMotor::GetClose() {
    step(BossTrack::Delta(transform()) * -slowDownSpeed, nearPoint, false, false, ReachedClose);
}

void AIMotor::ReachMidway() {
    step(BossTrack::Delta(transform()) * -slowDownSpeed, battlePoint, false, false, ReachedMidWay);
}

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
    if (position.z == target) return;
    position.z += movement.z;
    const bool passed = ahead ? (inclusive ? position.z >= target : position.z > target)
                              : (inclusive ? position.z <= target : position.z < target);
    if (passed) position.z = target;
    transform().setLocalPosition(position);
    if (passed) reached.Invoke();
}

void AIMotor::ChangeSlots(SlotPosition target) {
    if (target == currentSlotPosition) return;
    if (AIAnimationController* animation = animationController.get())
        animation->Strafe(static_cast<int>(currentSlotPosition) < static_cast<int>(target));
    currentSlotPosition = target;
    targetHorizontalPosition = laneDistance() * static_cast<float>(static_cast<int>(target));
    if (canUpdatePosition) targetPosition.x = targetHorizontalPosition;
}

void AIMotor::ChangeSlots(bool right) {
    const int slot = std::clamp(static_cast<int>(currentSlotPosition) + (right ? 1 : -1), -1, 1);
    ChangeSlots(static_cast<SlotPosition>(slot));
}

void AIMotor::Jump() {
    if (jumpHeight <= 0 || !onGround_ || isSliding) return;
    if (engine::Time::time() - jumpLandTime <= repeatedJumpDelay) return;
    isJumping = true;
    isJumpPending = true;
    jumpSpeed = jumpHeight;
    if (AIAnimationController* animation = animationController.get()) animation->Jump();
}

void AIMotor::Slide() {
    const GameManager* gm = GameManager::instance.get();
    if (gm && ((!gm->shouldPlayerRun && onGround_) || !gm->gameActive)) return;
    if (transform().localPosition().y > minHeightForSlide || slideDuration <= 0 || isSliding) return;
    // The boss's slides are its own: the hero's slide counters stay untouched.
    isSliding = true;
    if (!onGround_) {
        isJumping = false;
        jumpLandTime = engine::Time::time();
    }
    if (AIAnimationController* animation = animationController.get()) animation->TriggerSlide();
    startRoutine("doSlide", doSlide());
}

engine::Routine AIMotor::doSlide() {
    co_await engine::waitSeconds(slideDuration);
    stopSlide();
}

void AIMotor::stopSlide(bool) {
    isSliding = false;
}

void AIMotor::update() {
    const float dt = engine::Time::deltaTime();
    if (dt <= 0) return;
    engine::Vector3 position = transform().localPosition();
    float vertical = 0;
    if (isJumping) {
        vertical = jumpSpeed;
        jumpSpeed += gravity * dt;
        isJumpPending = false;
        onGround_ = false;
    }
    if (!onGround_ && position.y + vertical * dt <= groundHeight_) {
        // Landed: never sink into the ground.
        vertical = (groundHeight_ - position.y) / dt;
        onGround_ = true;
        isJumping = false;
        jumpLandTime = engine::Time::time();
    }
    const float sideways =
        std::clamp((targetPosition.x - position.x) / dt, -horizontalSpeed, horizontalSpeed);
    position.x += sideways * dt;
    position.y += vertical * dt;
    transform().setLocalPosition(position);
}

void AIMotor::ResetValues(bool fromRevive) {
    stopAllRoutines();
    isJumping = isJumpPending = isSliding = false;
    onGround_ = true;
    canUpdatePosition = true;
    jumpLandTime = engine::Time::time();
    if (fromRevive) {
        reviveTime = engine::Time::time();
        return;
    }
    targetHorizontalPosition = 0;
    currentSlotPosition = SlotPosition::Center;
    transform().setLocalPosition(startPosition + pivotOffset);
    groundHeight_ = startPosition.y + pivotOffset.y;
    targetPosition.x = transform().localPosition().x;
    reviveTime = -1;
}
