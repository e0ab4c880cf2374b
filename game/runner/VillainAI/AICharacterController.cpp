/*
 * Moves the villain's body: height, lane, slide and the animation that goes with them. Each frame
 * update first probes for an obstacle, which may ask for a jump, slide or lane change, then casts
 * rays down for the ground, works out a vertical and a capped sideways speed, and writes the local
 * position once. jump and changeSlots mostly set state that update acts on, while a slide is timed
 * by the doSlide routine. lateUpdate matches the run animation to the hero's progress. awake has
 * to come first, as it caches the components, start pose and speed range the others use.
 */
#include "runner/VillainAI/AICharacterController.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "runner/Player/PlayerAnimation.h"
#include "runner/VillainAI/VillainAIController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/ObstacleObject.h"

namespace {

// The rays start at the capsule's centre, 0.65 above the feet when upright, so standing measures
// 0.65 and the extra 0.0001 absorbs rounding.
constexpr float GroundReach = 0.6501f;

float yawOf(const engine::Quaternion& rotation) {
    return rotation.eulerAngles().y;
}

float slotDistance() {
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    return generator ? generator->slotDistance : 2.5f;
}

} // namespace

void AICharacterController::awake() {
    // While the scope lives, random draws made in the calls below come from this runner's own
    // stream; the other methods open it for the same reason.
    const engine::RandomScope own(random_);
    capsule = gameObject().getComponent<engine::CapsuleCollider>();
    playerAnimation = gameObject().getComponent<PlayerAnimation>();
    if (PlayerAnimation* a = playerAnimation.get()) a->init();
    platformLayer = engine::LayerMask::getMask({"Platform"});
    floorLayer = engine::LayerMask::getMask({"Floor"});
    obstacleLayer = engine::LayerMask::nameToLayer("Obstacle");
    startPosition = transform().localPosition();
    startRotation = transform().localRotation();
    slideData = CoroutineData(0, 0);
    infiniteObjectGenerator = InfiniteObjectGenerator::instance;
    gameManager = GameManager::instance;
    forwardSpeeds.init();
    targetSlotValue = slotDistance() * static_cast<float>(static_cast<int>(sceneSlot));
    currentSlotPosition = SlotPosition::Center;
    forwardSpeeds.getMinMaxValue(minForwardSpeed, maxForwardSpeed);
    forwardSpeedDelta = maxForwardSpeed - minForwardSpeed;
    if (GameManager* game = gameManager.get()) {
        pauseSource_ = game;
        // The callback holds a handle, so a pause after this component is gone finds null and does
        // nothing.
        pauseToken_ =
            game->onPauseGame.Add([self = engine::Handle<AICharacterController>(this)](bool paused) {
                if (AICharacterController* legs = self.get()) legs->gamePaused(paused);
            });
    }
    reset();
    m_VillainController = gameObject().getComponent<VillainAIController>();
}

void AICharacterController::onDestroy() {
    // Unsubscribes from the very object awake subscribed to, if it still exists; token 0 means no
    // subscription.
    if (GameManager* game = pauseSource_.get(); game && pauseToken_ != 0)
        game->onPauseGame.Remove(pauseToken_);
    pauseToken_ = 0;
    engine::Log::info("Destroying CharacterController");
}

void AICharacterController::reset() {
    const engine::RandomScope own(random_);
    transform().setLocalPosition(startPosition);
    transform().setLocalRotation(startRotation);
    slideData.duration = 0;
    onGround = true;
    prevHitHashCode = -1;
    currentSlotPosition = SlotPosition::Center;
    targetSlotValue = 0;
    if (PlayerAnimation* a = playerAnimation.get()) a->reset();
    forwardSpeeds.reset();
    targetRotation = startRotation;
    // updateTargetPosition adds to y but overwrites x and z, so the target has to start from the
    // restored position.
    targetPosition = transform().localPosition();
    updateTargetPosition(yawOf(targetRotation));
    if (PlayerAnimation* a = playerAnimation.get()) a->MoveToIdleFromCatch();
}

bool AICharacterController::runActive() const {
    const GameManager* game = gameManager.get();
    return game && game->gameActive;
}

void AICharacterController::updateTargetPosition(float yawDegrees) {
    const float yaw = yawDegrees * engine::Deg2Rad;
    targetPosition.x = std::fabs(std::sin(yaw)) * startPosition.x + turnOffset.x + curveOffset.x +
                       std::cos(yaw) * targetSlotValue;
    targetPosition.y += turnOffset.y + curveOffset.y;
    targetPosition.z = std::fabs(std::cos(yaw)) * startPosition.z + turnOffset.z + curveOffset.z -
                       std::sin(yaw) * targetSlotValue;
}

// ---- lanes ------------------------------------------------------------------------------------------

void AICharacterController::changeSlots(bool right) {
    // At an outer lane the clamp gives the current lane back, and the other overload then returns
    // at once.
    const int target = std::clamp(static_cast<int>(currentSlotPosition) + (right ? 1 : -1), -1, 1);
    changeSlots(static_cast<SlotPosition>(target));
}

void AICharacterController::changeSlots(SlotPosition targetSlot) {
    const engine::RandomScope own(random_);
    if (targetSlot == currentSlotPosition) return;
    const int from = static_cast<int>(currentSlotPosition);
    int to = static_cast<int>(targetSlot);
    // Left (-1) to Right (1) is a difference of 2: the runner goes to the centre now and asks for
    // the last lane 0.25 seconds later.
    if (std::abs(to - from) == 2) {
        to = 0;
        startRoutine("changeSlotsLater", changeSlotsLater(targetSlot));
    }
    const bool right = from < to;
    if (PlayerAnimation* a = playerAnimation.get()) {
        if (onGround)
            a->strafe(right);
        else
            a->Flystrafe(right);
    }
    currentSlotPosition = static_cast<SlotPosition>(to);
    // Restarts the sideways cap at 10. update raises it by 1 a frame until it passes
    // horizontalSpeed, so with 15 it ends at 16.
    currentHorizontalDisp = 10;
    targetSlotValue = slotDistance() * static_cast<float>(to);
    updateTargetPosition(yawOf(targetRotation));
}

engine::Routine AICharacterController::changeSlotsLater(SlotPosition targetSlot) {
    co_await engine::waitSeconds(0.25f);
    changeSlots(targetSlot);
}

void AICharacterController::randomLaneChange() {
    // From the centre this always moves; from a side lane, draws that point off the road are
    // clamped to no move.
    changeSlots(random_.value() > 0.5f);
}

// ---- jump and slide ---------------------------------------------------------------------------------

void AICharacterController::jump(bool fromTrigger) {
    const engine::RandomScope own(random_);
    if (jumpHeight <= 0 || !onGround || fromTrigger) return;
    // jumpHeight serves as the launch speed, not as a height: 12 with a gravity of -40 peaks after
    // 0.3 seconds, about 1.8 units up.
    jumpSpeed = static_cast<float>(jumpHeight);
    isJumping = true;
    // Stays set until update finds the runner out of ground reach. Without it the first frame,
    // still on the ground, would count as a landing.
    isJumpPending = true;
    if (PlayerAnimation* a = playerAnimation.get()) {
        if (isSliding)
            a->JumpFromSlide();
        else
            a->Jump();
    }
}

void AICharacterController::slide() {
    const engine::RandomScope own(random_);
    const GameManager* game = gameManager.get();
    // shouldPlayerRun matters only on the ground; in the air a slide may start without it.
    if ((game && !game->shouldPlayerRun && onGround) || !runActive() || !(slideDuration > 0) || isSliding)
        return;
    isSliding = true;
    if (PlayerAnimation* a = playerAnimation.get()) {
        if (onGround) {
            a->slide();
        } else {
            // Ends the jump arc, so update drops the runner at a constant 40 units a second
            // instead of following jumpSpeed.
            isJumping = false;
            jumpLandTime = engine::Time::time();
            a->slideFromJump();
        }
    }
    if (engine::CapsuleCollider* c = capsule.get()) {
        // With half the height and the centre at 0.3, the top comes down from 1.3 to 0.625 while
        // the bottom stays near the feet.
        c->setHeight(SlideHeight);
        c->setCenter(COLLIDER_CENETR_DO_SLIDE);
    }
    slideData.duration = slideDuration;
    startRoutine("doSlide", doSlide(slideDuration));
}

engine::Routine AICharacterController::doSlide(float duration) {
    // Stamped again when a pause ends, so the remainder of a second pause counts from the latest
    // start.
    slideData.startTime = engine::Time::time();
    co_await engine::waitSeconds(duration);
    // The run animation starts before the capsule grows back, so the collider stays low until the
    // transition is over.
    if (enabled() && runActive()) {
        PlayerAnimation* a = playerAnimation.get();
        const float transition = a ? a->runTransitionTime : 0;
        if (a) {
            // Closed before the next wait; held across it, the scope would stay open while other
            // code runs.
            const engine::RandomScope own(random_);
            a->run();
        }
        co_await engine::waitSeconds(transition);
    }
    stopSlide(false);
}

void AICharacterController::stopSlide(bool force) {
    const engine::RandomScope own(random_);
    // Cleared before the check, so a run that has ended does not leave the flag blocking the next
    // slide.
    isSliding = false;
    if (!runActive()) return;
    const GameManager* game = gameManager.get();
    // doSlide passes false because it has already started the run animation; a forced stop starts
    // it here, except during a revive.
    if (force && !(game && game->isReviveActive))
        if (PlayerAnimation* a = playerAnimation.get()) a->run();
    if (engine::CapsuleCollider* c = capsule.get()) {
        c->setHeight(NormalHeight);
        c->setCenter(COLLIDER_CENETR_NORMAL);
    }
}

void AICharacterController::gamePaused(bool paused) {
    if (paused) {
        pauseTime = engine::Time::time();
        setEnabled(false);
        // The routine stops but isSliding stays set, which tells the resume to play the rest of
        // the slide.
        if (isSliding) {
            stopRoutine("doSlide");
            slideData.calcuateNewDuration();
        }
        return;
    }
    setEnabled(true);
    if (isSliding) startRoutine("doSlide", doSlide(slideData.duration));
}

// ---- animation --------------------------------------------------------------------------------------

void AICharacterController::Run() {
    const engine::RandomScope own(random_);
    if (PlayerAnimation* a = playerAnimation.get()) a->setRunSpeed(1, 1);
}

void AICharacterController::ResetAnimationSpeed() {
    const engine::RandomScope own(random_);
    if (PlayerAnimation* a = playerAnimation.get()) a->setRunSpeed(17, 0);
}

void AICharacterController::StartIdleAnim() {
    const engine::RandomScope own(random_);
    if (PlayerAnimation* a = playerAnimation.get()) a->MoveToIdleFromCatch();
}

void AICharacterController::TurnFront() {
    const engine::RandomScope own(random_);
    // VillainAIController's update takes the track's step off a standing villain; clearing the
    // shared flag lets him travel with his frame again.
    VillainAIController::IsVillainStanding = false;
    if (PlayerAnimation* a = playerAnimation.get()) a->TurnFront();
}

void AICharacterController::StartWickedAnimation(bool standing) {
    const engine::RandomScope own(random_);
    VillainAIController::IsVillainStanding = standing;
    if (PlayerAnimation* a = playerAnimation.get()) a->StartWickedAnimation();
}

// ---- the frame --------------------------------------------------------------------------------------

void AICharacterController::DodgeObstacle() {
    engine::Vector3 centre = transform().position() + placement;
    if (const engine::CapsuleCollider* c = capsule.get()) centre += c->center();
    if (!engine::Physics::sphereCast(centre, radius, transform().forward(), hit1, radius + 10)) return;
    engine::Collider* hit = hit1.collider.get();
    // Only the last collider is remembered, which keeps one obstacle from forcing a new choice
    // every frame while it is ahead.
    if (!hit || hit == prevProbe_.get()) return;
    prevProbe_ = hit;

    ObstacleObject* obstacle = hit->gameObject().getComponent<ObstacleObject>();
    // An obstacle on the collider itself supplies its own lane. One found on the parent leaves
    // this value alone, so it counts as in the way.
    SlotPosition lane = currentSlotPosition;
    if (obstacle) {
        lane = static_cast<SlotPosition>(obstacle->currentslot());
        // This may change currentSlotPosition, so the comparison below is made with the new lane.
        if (hit->gameObject().name().find("bridgepillar") != std::string::npos) randomLaneChange();
    } else if (engine::Transform* parent = hit->transform().parent()) {
        obstacle = parent->gameObject().getComponent<ObstacleObject>();
    }
    if (!obstacle || lane != currentSlotPosition) return;
    switch (obstacle->GetObstacleType()) {
    case ObstacleType::MUST_AVOID:
        randomLaneChange();
        break;
    case ObstacleType::SLIDE_ONLY:
        slide();
        break;
    case ObstacleType::JUMP_SLIDE:
        if (random_.value() > 0.5f)
            jump(false);
        else
            slide();
        break;
    case ObstacleType::JUMP_ONLY:
        jump(false);
        break;
    default:
        break;
    }
}

void AICharacterController::update() {
    const engine::RandomScope own(random_);
    // Runs before the movement, so a jump or lane change it asks for can take effect in this same
    // frame.
    DodgeObstacle();
    const float dt = engine::Time::deltaTime();
    // Speeds below come from dividing by dt, so a stopped clock ends the frame here.
    if (!(dt > 0)) return;
    engine::Vector3 centre = transform().position();
    if (const engine::CapsuleCollider* c = capsule.get()) centre += c->center();
    engine::Vector3 local = transform().localPosition();
    float v = 0;

    engine::RaycastHit ground;
    // hitDistance is -1 while standing, otherwise the length of the ray. When neither ray hits,
    // the last value stays: a standing runner keeps its height over a hole, and one in the air
    // goes on moving.
    if (engine::Physics::raycast(centre, engine::Vector3::down(), ground, engine::Infinity, platformLayer)) {
        hitDistance = ground.distance;
        const auto identity = reinterpret_cast<std::intptr_t>(ground.collider.get());
        if (identity != prevHitHashCode) prevHitHashCode = identity;
        if (hitDistance <= GroundReach) {
            if (!isJumping) {
                onGround = true;
                local.y += ground.point.y - transform().position().y;
            }
            if (isJumpPending) {
                // The launch uses the full speed and then lowers it for the next frame: at dt
                // 0.02, from 12 to 11.2.
                v = jumpSpeed;
                jumpSpeed += gravity * dt;
                onGround = false;
            } else if (isJumping) {
                isJumping = false;
                jumpLandTime = engine::Time::time();
                if (enabled() && runActive())
                    if (PlayerAnimation* a = playerAnimation.get()) a->run();
            }
            // Gives one frame of grace: the first frame out of reach gets no constant fall and no
            // landing check.
            skipFrame = true;
            hitDistance = -1;
        }
    } else if (engine::Physics::raycast(centre, engine::Vector3::down(), ground, engine::Infinity,
                                        floorLayer)) {
        // The floor counts only when no platform lies below, and it marks the runner as standing
        // without correcting the height.
        hitDistance = ground.distance;
        if (hitDistance <= GroundReach) {
            onGround = true;
            hitDistance = -1;
        }
    }

    if (hitDistance != -1) {
        if (isJumping) {
            v = jumpSpeed;
            jumpSpeed += gravity * dt;
            isJumpPending = false;
        } else if (!skipFrame) {
            // Without a jump, gravity is itself the fall speed, so the fall does not accelerate.
            v = gravity;
        }
        if (skipFrame) {
            skipFrame = false;
        } else if (hitDistance != 0 && ground.collider) {
            // A step that would end under the surface is cut to land exactly on it. From 0.5
            // above, -40 at dt 0.02 would drop 0.8, so v becomes -25.
            const float reach = transform().position().y + v * dt;
            if (ground.point.y > reach) v = (ground.point.y - transform().position().y) / dt;
        }
        onGround = false;
    }

    if (horizontalSpeed >= currentHorizontalDisp) currentHorizontalDisp += 1;
    const float yaw = yawOf(targetRotation) * engine::Deg2Rad;
    // The speed that would close the gap in this one frame, then capped. A gap of 2.5 at dt 0.02
    // asks for 125, cut to 11 on the first frame of a lane change, which moves 0.22 units.
    float sideways = (targetPosition.x - local.x) * std::fabs(std::cos(yaw)) / dt;
    sideways = std::clamp(sideways, -currentHorizontalDisp, currentHorizontalDisp);
    local.x += sideways * dt;
    local.y += v * dt;
    transform().setLocalPosition(local);
#if RUNNER_DEV_TOOLS
    keyboard();
#endif
}

void AICharacterController::lateUpdate() {
    const engine::RandomScope own(random_);
    const GameManager* game = gameManager.get();
    const PlayerController* hero = PlayerController::instance.get();
    if (!runActive() || !hero || hero->bDeathAnimatPlaying || !game->shouldPlayerRun) return;
    const float speed = forwardSpeeds.getValue(hero->totalMoveDistance);
    if (game->isReviveActive) return;
    // Where the speed lies in its range: 15 between 10 and 20 gives 0.5. A single fixed speed
    // counts as 1, which avoids dividing by zero.
    const float blend = forwardSpeedDelta == 0 ? 1 : (speed - minForwardSpeed) / forwardSpeedDelta;
    if (PlayerAnimation* a = playerAnimation.get()) a->setRunSpeed(speed, blend);
}

#if RUNNER_DEV_TOOLS
// Developer keys to drive the villain by hand.
void AICharacterController::keyboard() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::getKeyDown(KeyCode::L)) changeSlots(false);
    if (Input::getKeyDown(KeyCode::R)) changeSlots(true);
    if (Input::getKeyDown(KeyCode::H)) changeSlots(SlotPosition::Left);
    if (Input::getKeyDown(KeyCode::I)) changeSlots(SlotPosition::Right);
    if (Input::getKeyDown(KeyCode::Space)) jump(false);
    if (Input::getKeyDown(KeyCode::LeftAlt)) slide();
}
#endif
