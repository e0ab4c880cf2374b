/*
 * Moves the hero during a run: sideways between three lanes and up or down over the platforms. The
 * commands jump(), slide() and changeSlots() mostly set state, which update() turns into movement
 * after casting rays to find the ground and the current platform. init() gathers references and
 * records the start pose, reset() restores a fresh run from it, and startGame() enables the frame
 * step. Slides and stumbles are timed by named routines, which gamePaused() stops and later
 * restarts with the time it has worked out. Visuals go to PlayerAnimation, particle systems and
 * effect objects, any of which may be absent.
 */
#include "runner/Player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "progression/MissionManager.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/PlayerAnimation.h"
#include "runner/Player/ProjectileManager.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "ui/InGameRightPanel.h"
#include "ui/Panel/TopLeftPanel.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/CoinObject.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float Rad2Deg = 180.0f / 3.14159265358979f;

// Critically damped smoothing toward target, keeping velocity between calls; no speed limit.
Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
    // A zero, negative or NaN step leaves position and velocity alone, and keeps the division by
    // dt below from failing.
    if (!(dt > 0)) return current;
    // Keeps the division below from failing when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * e;
    Vector3 output = target + (change + temp) * e;
    // Never past the target.
    if (Vector3::dot(target - current, output - target) > 0) {
        output = target;
        // output already equals target here, so the velocity becomes zero and the next call starts
        // from rest.
        velocity = (output - target) * (1.0f / dt);
    }
    return output;
}

// Accepts null, so callers can pass an effect handle's content unchecked.
void setObjectActive(engine::ParticleSystem* p, bool active) {
    if (p) p->gameObject().setActive(active);
}

GameManager* game() {
    return GameManager::instance.get();
}
DataManager* data() {
    return DataManager::instance.get();
}

} // namespace

// The animation is looked up before the start pose is set, because that step also sets the run
// speed through it.
void PlayerController::awake() {
    instance = this;
    playerAnimation = gameObject().getComponent<PlayerAnimation>();
    SetStartUpPositionAndRotation();
    if (CameraController* camera = CameraController::instance.get()) camera->SetReferences();
    if (engine::Animator* slash = slashEffect.get()) slash->gameObject().setActive(false);
}

// gamePaused(false) enables the component and so leads here; this is where the effects it paused
// start again.
void PlayerController::onEnable() {
    // Effects paused with the game play again once the hero runs on.
    for (const auto& p : particleSystemsForVFX)
        if (p && p->isPaused()) p->play();
}

void PlayerController::onDestroy() {
    RemoveReferance();
    engine::Log::info("Destroying PlayerController");
    // Cleared just when it still points here, so a newer hero that has published itself stays
    // reachable.
    if (instance == this) instance.reset();
}

// ---- set-up ----

void PlayerController::SetStartUpPositionAndRotation() {
    transform().setRotation(Quaternion::identity());
    if (PlayerAnimation* a = playerAnimation.get()) a->setRunSpeed(1, 1);
    transform().setPosition({0, -0.85f, 10.5f});
}

// An old value is used just where the new field is still 0: jumpForce 8 with jumpHeight 0 gives 8,
// while a jumpHeight of 5 stays 5.
void PlayerController::TakeOlderJumpNames(float& jumpHeight, float& gravity, float jumpForce,
                                          float jumpDownwardForce) {
    if (jumpForce != 0 && jumpHeight == 0) {
        engine::Log::error("PlayerController.jumpForce is deprecated. Use jumpHeight instead.");
        jumpHeight = jumpForce;
    }
    if (jumpDownwardForce != 0 && gravity == 0) {
        engine::Log::error("PlayerController.jumpDownwardForce is deprecated. Use gravity instead.");
        gravity = jumpDownwardForce;
    }
}

// Ends with the component disabled: the hero is ready, but nothing moves until startGame(). The
// old field names are settled first and reset() comes near the end, since it needs the start pose,
// the speeds and the references gathered in between.
void PlayerController::init() {
    TakeOlderJumpNames(jumpHeight, gravity, jumpForce, jumpDownwardForce);
    // The body is kinematic and frozen because update() places the hero through its transform;
    // physics forces must not move it as well.
    if (engine::Rigidbody* body = gameObject().getComponent<engine::Rigidbody>()) {
        body->useGravity = false;
        body->isKinematic = true;
        body->constraints = engine::RigidbodyConstraints::FreezeAll;
    }
    for (const auto& effect : powerUpEffectsList)
        if (effect) effect->setActive(false);
    cameraController = CameraController::instance;
    infiniteObjectGenerator = InfiniteObjectGenerator::instance;
    powerUpManager = PowerUpManager::instance;
    gameManager = GameManager::instance;
    // For other attack types the handle stays empty, and reset() and transitionHeight() skip the
    // projectiles.
    if (attackType == AttackType::Projectile)
        projectileManager = gameObject().getComponent<ProjectileManager>();
    // platformLayer is a bit mask for ray casts, while obstacleLayer is a layer index; the two
    // cannot be swapped.
    platformLayer = engine::LayerMask::getMask({"Platform"});
    obstacleLayer = engine::LayerMask::nameToLayer("Obstacle");
    capsuleCollider = gameObject().getComponent<engine::CapsuleCollider>();
    if (!playerAnimation) playerAnimation = gameObject().getComponent<PlayerAnimation>();
    if (PlayerAnimation* a = playerAnimation.get()) a->init();
    // Whatever pose the body has at this moment becomes the one reset() returns to.
    startPosition = transform().position();
    startRotation = transform().rotation();
    slideData = CoroutineData();
    stumbleData = CoroutineData();

    forwardSpeeds.init();
    forwardSpeeds.getMinMaxValue(minForwardSpeed, maxForwardSpeed);
    engine::Log::info("minForwardSpeed " + std::to_string(minForwardSpeed));
    engine::Log::info("maxForwardSpeed " + std::to_string(maxForwardSpeed));
    forwardSpeedDelta = maxForwardSpeed - minForwardSpeed;
    // With equal limits the speed cannot vary, so the run animation's rate is set once here.
    if (forwardSpeedDelta == 0)
        if (PlayerAnimation* a = playerAnimation.get()) a->setRunSpeed(1, 1);

    // Also clears the game manager's magnet flag, so a magnet from an earlier run does not linger.
    activatePowerUp(PowerUpTypes::CoinMagnet, false);
    reset();
    setEnabled(false);
    stumbleObstacleName.clear();
}

void PlayerController::reset() {
    rurarAttackMode = false;
    slowDownWorld = false;
    if (GameManager* gm = game())
        if (engine::GameObject* mount = gm->solvaniFlightMode.get()) mount->setActive(false);
    if (AudioManager* audio = AudioManager::instance.get()) audio->StopMusicFade();
    transform().setPositionAndRotation(startPosition, startRotation);
    slideData.duration = 0;
    stumbleData.duration = 0;
    // The routines are stopped here, or one left from the last run could end a slide or stumble of
    // the new one.
    stopRoutine("doSlide");
    stopRoutine("stumble");
    jumpSpeed = 0;
    isJumping = false;
    isJumpPending = false;
    isSliding = false;
    isStumbling = false;
    stumbleObstacleName.clear();
    onGround = true;
    skipFrame = false;
    // No collider's address gives this value, so the first ground hit looks its platform up
    // afresh.
    prevHitHashCode = -1;
    // Until a new ray hits, the old ground point must not be used to hold the hero up in update().
    downHitSet_ = false;
    speedReadDistance_ = 0;
    currentSlotPosition = SlotPosition::Center;
    targetSlotValue = 0;
    refVelocity = {};
    if (PlayerAnimation* a = playerAnimation.get()) a->reset();
    if (ProjectileManager* projectiles = projectileManager.get()) projectiles->reset();
    totalMoveDistance = 0;
    forwardSpeed = 0;
    turnOffset = {};
    curveOffset = {};
    turnTime = engine::Time::time();
    turnRequestTime = -1000;
    forwardSpeeds.reset();
    platformObject.reset();
    curveMoveDistance = 0;
    followCurve = false;
    curveTime = -1;
    curveDistanceMapIndex = 0;
    // The heading and the lane value have to be reset before the target position is worked out
    // from them.
    targetRotation = startRotation;
    updateTargetPosition(yawDegrees(targetRotation));
    bDeathAnimatPlaying = false;
    setStandingCapsule();
    // Releases a catch pose left from the last run and sends the state machine back.
    if (PlayerAnimation* a = playerAnimation.get()) a->MoveToIdleFromCatch();
    if (TopLeftPanel* display = TopLeftPanel::instance.get()) display->isRurarAttackActive = false;
}

void PlayerController::startGame() {
    setEnabled(true);
}

// Can be called repeatedly: the flag allows one registration, and without a game manager nothing
// is marked, so a later call can still succeed.
void PlayerController::RegisterPauseEvent() {
    GameManager* gm = game();
    if (!gm || pauseRegistered_) return;
    engine::Handle<PlayerController> self(this);
    pauseToken_ = gm->onPauseGame.Add([self](bool paused) {
        if (PlayerController* hero = self.get()) hero->gamePaused(paused);
    });
    pauseRegistered_ = true;
    // Kept so that the token is handed back to the manager that issued it.
    pauseOwner_ = gm;
}

void PlayerController::RemoveReferance() {
    if (!pauseRegistered_) return;
    if (GameManager* gm = pauseOwner_.get()) gm->onPauseGame.Remove(pauseToken_);
    pauseRegistered_ = false;
}

void PlayerController::gamePaused(bool paused) {
    if (paused) {
        if (engine::Animator* slash = slashEffect.get(); slash && slash->hasParameter("Speed"))
            slash->setFloat("Speed", 0);
        // Just the playing effects are paused, so those that were stopped stay stopped when
        // onEnable() resumes the paused ones.
        for (const auto& p : particleSystemsForVFX)
            if (p && p->isPlaying()) p->pause();
        // isSliding stays set through the pause; it tells the resume branch to start the slide
        // again, for the duration calcuateNewDuration() leaves. Stumbles work the same way.
        if (isSliding) {
            stopRoutine("doSlide");
            slideData.calcuateNewDuration();
        }
        if (isStumbling) {
            stopRoutine("stumble");
            stumbleData.calcuateNewDuration();
        }
        setEnabled(false);
    } else {
        if (engine::Animator* slash = slashEffect.get(); slash && slash->hasParameter("Speed"))
            slash->setFloat("Speed", 1);
        // The resumed slide begins doSlide() from its top, so the height test is made again and a
        // new start time is recorded.
        if (isSliding) startRoutine("doSlide", doSlide());
        if (isStumbling) startRoutine("stumble", stumble());
        setEnabled(true);
    }
}

// ---- the frame step ----

void PlayerController::update() {
    GameManager* gm = game();
    if (!gm || !gm->shouldPlayerRun) {
        // This hides the mesh and leaves the component enabled, so the frame step keeps checking
        // for the run to go on.
        EnableDisablePlayer(false);
        return;
    }
    const float dt = engine::Time::deltaTime();
    moveDirection = {};
    // Three readings: 0 when the down ray met nothing, -1 when the hero stands on the ground,
    // otherwise the distance to the platform below. slide() and the airborne branch depend on
    // them.
    hitDistance = 0;

    if (blinkPlayer) {
        ++cnt;
        // The mesh flips on every Blink_Frequency-th update, so 5 means five frames shown and five
        // hidden. Zero keeps the mesh as it is and avoids a modulo by zero.
        if (Blink_Frequency != 0 && cnt % Blink_Frequency == 0) {
            cnt = 0;
            if (engine::GameObject* mesh = internalMeshObject.get()) mesh->setActive(!mesh->activeSelf());
        }
    }

    InfiniteObjectGenerator* generator = infiniteObjectGenerator.get();
    if (!generator) generator = InfiniteObjectGenerator::instance.get();
    // During an active run the rays are cast from a point offset by the generator's delta;
    // otherwise from the hero's own place.
    const Vector3 shift = gm->gameActive && generator ? generator->delta : Vector3{};
    const Vector3 position = transform().position();
    engine::RaycastHit forwardHit;
    const bool ahead = engine::Physics::raycast(position + forwardCastOrigin + shift, transform().forward(),
                                                forwardHit, engine::Infinity, platformLayer);
    engine::RaycastHit hit;
    // The down ray is offset just when the forward ray found a platform; with none ahead it stays
    // below the hero.
    const Vector3 downOrigin = position + downCastOrigin + (ahead && gm->gameActive ? shift : Vector3{});
    bool grounded = false;
    if (engine::Physics::raycast(downOrigin, -transform().up(), hit, engine::Infinity, platformLayer)) {
        // The last ground point outlives this frame, so the check against sinking still works when
        // a later ray misses.
        downHit = hit;
        downHitSet_ = true;
        hitDistance = hit.distance;
        // The hit's identity is its collider: the platform lookup runs only when that changes.
        engine::Collider* collider = hit.collider.get();
        // The address is compared for identity and not used to reach the object.
        const auto hash = static_cast<long long>(reinterpret_cast<std::intptr_t>(collider));
        if (hash != prevHitHashCode) {
            prevHitHashCode = hash;
            if (collider) {
                // The platform component may sit on the collider's own object or on its direct
                // parent; nothing higher is searched.
                PlatformObject* platform = collider->gameObject().getComponent<PlatformObject>();
                if (!platform && collider->transform().parent())
                    platform = collider->transform().parent()->gameObject().getComponent<PlatformObject>();
                // Several colliders can belong to one platform, so curves are checked when the
                // platform changes, not for each new collider.
                if (platform && platform != platformObject.get()) {
                    platformObject = platform;
                    checkForCurvedPlatform();
                }
            }
        }
        // The ray starts downCastOrigin.y above the hero, so that distance means standing exactly
        // on the ground. With an origin 1 up and a margin of 0.1, hits up to 1.1 count as ground.
        if (hit.distance <= downCastOrigin.y + hitMargin) {
            grounded = true;
            onGround = true;
            // Sent again on each grounded frame, which re-arms the pulse; the state machine's
            // ground bool therefore drops about 0.1 s after the hero leaves the ground.
            if (PlayerAnimation* a = playerAnimation.get()) a->playOnce(a->returnToRunState);
            // A slope ends a slide early; the forced stop also starts the run animation.
            if (isSliding && abovePlatform(false)) {
                stopRoutine("doSlide");
                stopSlide(true);
            }
            if (isJumping) {
                setObjectActive(onSlideParticleSystem.get(), false);
                // On the first frame of a jump the ray still finds the ground. The pending flag
                // makes this frame a take-off, not a landing.
                if (isJumpPending) {
                    moveDirection.y += jumpSpeed;
                    jumpSpeed += gravity * dt;
                    onGround = false;
                } else if (jumpSpeed < -0.5f * jumpHeight) {
                    // Landing needs a real fall: with jumpHeight 10 the speed has to be below -5,
                    // which a gravity of -30 reaches after about half a second. Ground contact
                    // while rising or near the top leaves the jump going.
                    isJumping = false;
                    if (enabled() && gm->gameActive)
                        if (PlayerAnimation* a = playerAnimation.get()) a->run();
                    if (engine::ParticleSystem* p = groundCollisionParticleSystem.get()) p->play();
                }
            } else {
                // Without a jump the hero is set straight onto the surface, so he follows its
                // height without a gap.
                Vector3 p = transform().position();
                p.y = hit.point.y;
                transform().setPosition(p);
            }
            // Gives one frame of grace: the first frame without ground contact neither starts a
            // fall nor forgets the platform, so a brief gap between colliders goes unnoticed.
            skipFrame = true;
            hitDistance = -1;
        }
    }
    if (!grounded) {
        if (isJumping) {
            moveDirection.y += jumpSpeed;
            jumpSpeed += gravity * dt;
            // The hero has left the ground, so the next contact may count as a landing.
            isJumpPending = false;
        } else if (!skipFrame) {
            const float f = transform().position().y > 2 ? rocketFallSpeed : 0.5f;
            const float m = powerUpActive(PowerUpTypes::SpeedIncrease) ||
                                    powerUpActive(PowerUpTypes::HeadStart) ||
                                    powerUpActive(PowerUpTypes::MegaHeadStart)
                                ? 2.0f
                                : 1.0f;
            // A fall without a jump has a steady speed, not a growing one: below height 2, gravity
            // -20 gives -10 a second, or -20 with one of the boosts.
            moveDirection.y = gravity * f * m;
        }
        // The platform is forgotten when the ray met nothing; a hero high above one still counts
        // as over it.
        if (skipFrame)
            skipFrame = false;
        else if (hitDistance == 0)
            platformObject.reset();
        onGround = false;
    }

    // Never sink below the ground.
    const float height = transform().position().y;
    if (downHitSet_ && dt > 0 && downHit.point.y > height + moveDirection.y * dt) {
        // Picks the speed that ends this step exactly on the ground: at height 0.2 over ground 0
        // with dt 0.02, a speed of -20 would end at -0.2, so it becomes -10. Rising ground lifts
        // the hero the same way.
        if (!isJumping) {
            moveDirection.y = (downHit.point.y - height) / dt;
        } else if (abovePlatform(false) || jumpSpeed < -0.5f * jumpHeight) {
            isJumping = false;
            isJumpPending = false;
            moveDirection.y = (downHit.point.y - height) / dt;
        }
    }

    // Sideways toward the lane's target, forward where the hero is, in the frame of the heading the
    // body turns to: after a turn the lanes lie along the new road.
    const Vector3 now = transform().position();
    Vector3 side = targetRotation * Vector3::right();
    side.y = 0;
    // If the heading leaves no usable flat direction, the world's right is used, since a near-zero
    // vector cannot be normalized.
    side = side.sqrMagnitude() > 1e-8f ? side.normalized() : Vector3::right();
    // The target takes the hero's own height, so the smoothing has no part in jumps and falls.
    const Vector3 flatTarget{targetPosition.x, now.y, targetPosition.z};
    // Just the sideways part of the gap is kept. Facing along z at x 0, z 10.5 with a target at x
    // 2.5, z 0, the hero aims for x 2.5 and stays at z 10.5.
    lerpStrafeVector = now + side * Vector3::dot(flatTarget - now, side);
    transform().setPosition(smoothDamp(now, lerpStrafeVector, refVelocity, characterStrafeDamping, dt));
    // The height is added after the smoothing and at full value, so strafe damping does not soften
    // a jump.
    transform().setPosition(transform().position() + Vector3{0, moveDirection.y * dt, 0});

    // With wings the local height eases up and snaps once it is within 1.2 of the goal. For a goal
    // of 10, height 5 with t 0.1 becomes 5.5, and anything above 8.8 becomes 10. This comes last,
    // so it overrides the fall worked out above.
    if (ActivateWings) {
        Vector3 local = transform().localPosition();
        if (local.y > ElevatedHeight - 1.2f) {
            local.y = ElevatedHeight;
        } else if (local.y < ElevatedHeight) {
            const float t = std::clamp(engine::Time::fixedDeltaTime() * Solvani_AscendSpeed, 0.0f, 1.0f);
            local.y += (ElevatedHeight - local.y) * t;
        }
        transform().setLocalPosition(local);
    }
}

// ---- movement commands ----

bool PlayerController::powerUpActive(PowerUpTypes type) const {
    // Falls back to the shared instance, so the question can be asked before init() has stored the
    // handle.
    PowerUpManager* p = powerUpManager.get();
    if (!p) p = PowerUpManager::instance.get();
    return p && p->isPowerUpActive(type);
}

bool PlayerController::protectiveOrBoostActive() const {
    return powerUpActive(PowerUpTypes::Invincibility) || powerUpActive(PowerUpTypes::SpeedIncrease) ||
           powerUpActive(PowerUpTypes::HeadStart) || powerUpActive(PowerUpTypes::MegaHeadStart);
}

// A jump asked for by the player needs ground and a positive jumpHeight. One from a trigger also
// needs autoJump, god mode, or one of the protecting or boosting power-ups. Both head starts then
// rule out any jump, even though they pass that earlier test.
bool PlayerController::jumpAllowed(bool fromTrigger) const {
    if (!(jumpHeight > 0) || !onGround) return false;
    const GameManager* gm = game();
    if (fromTrigger && !autoJump && !protectiveOrBoostActive() && !(gm && gm->godMode)) return false;
    return !powerUpActive(PowerUpTypes::HeadStart) && !powerUpActive(PowerUpTypes::MegaHeadStart);
}

void PlayerController::jump(bool fromTrigger) {
    if (!jumpAllowed(fromTrigger)) return;
    // jumpHeight is used as the starting upward speed, not as a height; a hoverboard adds to it,
    // so 10 with an offset of 2 starts at 12.
    jumpSpeed = jumpHeight + (IsHoverboardActive ? hoverBoardJumpOffset : 0.0f);
    // Tells update() that the hero has yet to leave the ground, so the contact still found there
    // does not end the jump.
    isJumpPending = true;
    isJumping = true;
    if (PlayerAnimation* a = playerAnimation.get()) {
        if (isSliding)
            a->JumpFromSlide();
        else
            a->Jump();
    }
    // Counts for the total, the current run and the lane the hero is in now. AutoJump() leaves
    // these counts alone.
    if (DataManager* d = data()) {
        d->SetJumpCount(d->GetJumpCount() + 1);
        d->SetJumpCount_OneRun(d->GetJumpCount_OneRun() + 1);
        switch (currentSlotPosition) {
        case SlotPosition::Center:
            d->SetCentreJumpCount(d->GetCentreJumpCount() + 1);
            break;
        case SlotPosition::Right:
            d->SetRightJumpCount(d->GetRightJumpCount() + 1);
            break;
        case SlotPosition::Left:
            d->SetLeftJumpCount(d->GetLeftJumpCount() + 1);
            break;
        }
    }
}

// The jumper supplies the whole starting speed, with no hoverboard bonus. Types other than the
// ramp and the trampoline get the movement but no stunt animation from here.
void PlayerController::AutoJump(bool fromTrigger, float jumpVelocity, AutoJumperType jumperType) {
    if (!jumpAllowed(fromTrigger)) return;
    jumpSpeed = jumpVelocity;
    isJumpPending = true;
    isJumping = true;
    if (PlayerAnimation* a = playerAnimation.get()) {
        if (jumperType == AutoJumperType::SkateRamp)
            a->PerformLowStunt();
        else if (jumperType == AutoJumperType::Trampoline)
            a->PerformHighStunt();
    }
}

void PlayerController::slide() {
    const GameManager* gm = game();
    const bool active = gm && gm->gameActive;
    // An active game is required in any case; shouldPlayerRun matters just for a hero on the
    // ground.
    if ((!(gm && gm->shouldPlayerRun) && onGround) || !active) return;
    // hitDistance comes from the last update(), measured from the ray's origin, so a hero far
    // above the platform cannot start a slide.
    if (!onGround && hitDistance > minHeightForSlide) return;
    if (!(slideDuration > 0) || isSliding) return;
    isSliding = true;
    if (DataManager* d = data()) {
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
    if (onGround) {
        // Switching the object off and on again restarts an effect that is still active from an
        // earlier slide.
        setObjectActive(onSlideParticleSystem.get(), false);
        setObjectActive(onSlideParticleSystem.get(), true);
        if (PlayerAnimation* a = playerAnimation.get()) a->slide();
    } else {
        // Ending the jump gives the hero to the plain fall in update(), so a slide in mid-air
        // brings him down.
        isJumping = false;
        if (PlayerAnimation* a = playerAnimation.get()) a->slideFromJump();
    }
    setSlidingCapsule();
    // Set before the routine starts, because doSlide() waits for this value; a pause may later
    // change it.
    slideData.duration = slideDuration;
    startRoutine("doSlide", doSlide());
}

engine::Routine PlayerController::doSlide() {
    if (!(transform().position().y < minHeightForSlide)) {
        // Too high for a slide: it ends before it starts, and the hero keeps its running shape.
        isSliding = false;
        setStandingCapsule();
        co_return;
    }
    // Recorded so that a pause can work out how much of the slide is left.
    slideData.startTime = engine::Time::time();
    co_await engine::waitSeconds(slideData.duration);
    const GameManager* gm = game();
    // If the run stopped meanwhile, the slide ends without sending the character into its run
    // animation.
    if (!enabled() || !(gm && gm->gameActive)) {
        stopSlide(false);
        co_return;
    }
    PlayerAnimation* a = playerAnimation.get();
    if (a) a->run();
    // The low collider is kept until the change to the run animation is over, so the shape does
    // not grow while the body is still down.
    co_await engine::waitSeconds(a ? a->runTransitionTime : 0.0f);
    stopSlide(false);
}

// force also starts the run animation, except during a revive; doSlide() passes false because it
// has dealt with that itself. Without an active game just the flag is cleared, and reset()
// restores the standing shape.
void PlayerController::stopSlide(bool force) {
    isSliding = false;
    const GameManager* gm = game();
    if (!(gm && gm->gameActive)) return;
    if (force && !gm->isReviveActive)
        if (PlayerAnimation* a = playerAnimation.get()) a->run();
    setStandingCapsule();
}

void PlayerController::changeSlots(bool right) {
    // Lanes are numbered -1, 0 and 1 from left to right. A step right from lane 1 gives 2, is
    // clamped to 1 and then ends in the other overload as no change.
    const int target = std::clamp(static_cast<int>(currentSlotPosition) + (right ? 1 : -1), -1, 1);
    changeSlots(static_cast<SlotPosition>(target), true);
}

void PlayerController::changeSlots(SlotPosition targetSlot, bool animate) {
    if (targetSlot == currentSlotPosition) return;
    const bool toRight = static_cast<int>(currentSlotPosition) < static_cast<int>(targetSlot);
    if (animate) {
        if (PlayerAnimation* a = playerAnimation.get()) {
            if (onGround)
                a->strafe(toRight);
            else
                a->Flystrafe(toRight);
        }
        // Listeners hear of lane changes made in the air, and just of animated ones.
        if (!onGround) FlyStrafe.Invoke(toRight);
    }
    currentSlotPosition = targetSlot;
    InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    const float slotDistance = generator ? generator->slotDistance : 2.5f;
    // With the fallback distance of 2.5 the lanes lie at -2.5, 0 and 2.5 from the middle. The
    // target must be worked out again right after, or update() would keep steering to the old
    // lane.
    targetSlotValue = slotDistance * static_cast<float>(static_cast<int>(targetSlot));
    updateTargetPosition(yawDegrees(targetRotation));
    if (MissionManager* missions = MissionManager::instance.get(); missions && missions->activeMissions) {
        // Missions with "Same" in their id have their survival time restarted by a lane change.
        // One match is enough, as the reset does not depend on the mission.
        for (const auto& mission : *missions->activeMissions)
            if (mission && mission->id.find("Same") != std::string::npos) {
                if (DataManager* d = data()) d->ResetTimePlayerSurvived();
                break;
            }
    }
}

// True asks about a turn and false about a slope; with no known platform both answers are false.
bool PlayerController::abovePlatform(bool aboveTurn) const {
    const PlatformObject* platform = platformObject.get();
    if (!platform) return false;
    if (aboveTurn) return platform->rightTurn || platform->leftTurn;
    return platform->slope != PlatformSlope::None;
}

float PlayerController::GetPlatformHeight() const {
    const PlatformObject* platform = platformObject.get();
    // -1 is the answer when no platform is known.
    return platform ? platform->transform().position().y : -1.0f;
}

// ---- collisions ----

void PlayerController::obstacleCollision(engine::Transform&, Vector3 position) {
    engine::ParticleSystem* effect = collisionParticleSystem.get();
    if (!enabled() || !effect) return;
    effect->gameObject().setActive(true);
    // Placed first and attached second, keeping its world position, so the effect starts at the
    // point of impact and then moves with the hero.
    effect->transform().setPosition(position);
    effect->transform().setParent(&transform(), true);
    effect->play();
}

// True means that a new stumble began. A hit during a stumble returns false and neither extends it
// nor changes the stored obstacle name.
bool PlayerController::stumbleOnCollision(Vector3, const std::string& obstacleName) {
    if (isStumbling || !(stumbleDuration > 0)) return false;
    isStumbling = true;
    stumbleData.duration = stumbleDuration;
    startRoutine("stumble", stumble());
    stumbleObstacleName = obstacleName;
    return true;
}

engine::Routine PlayerController::stumble() {
    // A resumed stumble records a new start, so several pauses in one stumble are counted
    // correctly.
    stumbleData.startTime = engine::Time::time();
    co_await engine::waitSeconds(stumbleData.duration);
    stumbleObstacleName.clear();
    isStumbling = false;
}

// A positive amount lowers the hero, and the camera and projectiles are told the same amount, so
// their heights relative to each other hold.
void PlayerController::transitionHeight(float amount) {
    const Vector3 down{0, amount, 0};
    transform().setPosition(transform().position() - down);
    if (CameraController* camera = CameraController::instance.get())
        camera->transform().setPosition(camera->transform().position() - down);
    if (ProjectileManager* projectiles = projectileManager.get()) projectiles->transitionHeight(amount);
}

void PlayerController::coinCollected() {
    if (engine::ParticleSystem* p = coinCollectionParticleSystem.get()) p->play();
}

void PlayerController::attack() {
    if (attackType == AttackType::None || inAir() || isSliding) return;
    if (attackType == AttackType::Projectile) {
        if (ProjectileManager* projectiles = projectileManager.get(); projectiles && projectiles->canFire())
            projectiles->fire();
        return;
    }
    engine::RaycastHit hit;
    const Vector3 origin = transform().position() + Vector3::up() * 0.5f;
    // The obstacle must be farther than closeAttackDistance and within farAttackDistance. The
    // nearest hit decides: one that is too close ends the attack even if another stands behind it.
    if (!engine::Physics::raycast(origin, transform().forward(), hit, farAttackDistance,
                                  engine::LayerMask::getMask({"Obstacle"})) ||
        hit.distance <= closeAttackDistance)
        return;
    const engine::Collider* collider = hit.collider.get();
    ObstacleObject* obstacle = collider ? collider->gameObject().getComponent<ObstacleObject>() : nullptr;
    if (obstacle && obstacle->isDestructible) obstacle->obstacleAttacked();
}

void PlayerController::DeActivatePlayerBlink(int check) {
    blinkPlayer = false;
    // Blinking can stop on a hidden frame, so 1 asks for the mesh to be shown again; other values
    // leave it as it is.
    if (check == 1) EnableDisablePlayer(true);
}

void PlayerController::EnableDisablePlayer(bool enable) {
    if (engine::GameObject* mesh = internalMeshObject.get()) mesh->setActive(enable);
}

// ---- animation forwards ----

void PlayerController::Run() {
    // Sets the playback speed alone; unlike PlayerAnimation::run() it does not end a slide pose.
    if (PlayerAnimation* a = playerAnimation.get()) a->setRunSpeed(1, 1);
}
void PlayerController::SetPlayerRunAnimation() {
    Run();
}
void PlayerController::StartIdleAnim() {
    if (PlayerAnimation* a = playerAnimation.get()) a->MoveToIdleFromCatch();
}
void PlayerController::PlayCatchAnimation() {
    if (PlayerAnimation* a = playerAnimation.get()) a->PlayCatchAnimation();
}
void PlayerController::StartDovuvCrash() {
    if (PlayerAnimation* a = playerAnimation.get()) a->StartDovuvCrash();
}
void PlayerController::PeepEntry() {
    if (PlayerAnimation* a = playerAnimation.get()) a->PeepEntry();
}
void PlayerController::PeepExit() {
    if (PlayerAnimation* a = playerAnimation.get()) a->PeepExit();
}

// ---- power-up visuals and flight ----

void PlayerController::activatePowerUp(PowerUpTypes powerUpType, bool activate) {
    // The magnet's trigger and flag change before the special power-up check below, so they follow
    // the call even while such a power-up suppresses the effects.
    if (powerUpType == PowerUpTypes::CoinMagnet) {
        if (engine::GameObject* magnet = coinMagnetTrigger.get()) magnet->setActive(activate);
        if (GameManager* gm = game()) gm->isCoinMagnetActivated = activate;
    }
    PowerUpManager* manager = powerUpManager.get();
    if (!manager) manager = PowerUpManager::instance.get();
    if (manager && manager->activeSpecialPowerUp != SpecialPowerUpTypes::None) return;
    switch (powerUpType) {
    case PowerUpTypes::ScoreBooster:
    case PowerUpTypes::JetPack:
    case PowerUpTypes::HoverBoard:
    case PowerUpTypes::Dovuv:
    case PowerUpTypes::None:
        // Putting the board away passes through here; switching it on is left to
        // ActivateHoverBoard().
        if (powerUpType == PowerUpTypes::HoverBoard && !activate) ActivateHoverBoard(false);
        return;
    default:
        break;
    }
    // The enum's value is the index into the effects list, so the list must keep the enum's order.
    // A type beyond its end has no effect object and is skipped.
    const auto index = static_cast<size_t>(powerUpType);
    if (index < powerUpEffectsList.size())
        if (engine::GameObject* effect = powerUpEffectsList[index].get()) {
            if (!activate)
                effect->setActive(false);
            else if (!effect->activeSelf())
                effect->setActive(true);
        }
    const auto particle = [activate](engine::ParticleSystem* p) {
        if (!p) return;
        if (activate)
            p->play();
        else
            p->stop();
    };
    if (powerUpType == PowerUpTypes::DoubleCoin) particle(doubleCoinParticleSystem.get());
    if (powerUpType == PowerUpTypes::Invincibility) particle(invinciblityParticleSystem.get());
}

void PlayerController::ActivateHoverBoard(bool active) {
    engine::GameObject* board = _HoverBoard.get();
    if (!board) return;
    // A board put away ends the gauge's depletion, whatever put it away.
    if (!active)
        if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->depletionTimer = 1;
    board->setActive(active);
    // jump() reads this flag for its extra speed, so it has to change together with the board.
    IsHoverboardActive = active;
    if (PlayerAnimation* a = playerAnimation.get()) a->EnableHoverBoardMode(active);
}

void PlayerController::ResetFly() {
    // Cleared first, so update() stops lifting the hero to the flight height.
    ActivateWings = false;
    gravity = -jumpDownwardForce;
    if (GameManager* gm = game())
        if (engine::GameObject* clouds = gm->m_FlyClouds.get()) clouds->setActive(false);
    if (engine::GameObject* wings = _WingsObj.get()) wings->setActive(false);
    if (PlayerAnimation* a = playerAnimation.get()) a->fly(false);
    Run();
    // The hero is put straight at the running height, with no fall in between.
    Vector3 local = transform().localPosition();
    local.y = Vertical_Position;
    transform().setLocalPosition(local);
}

void PlayerController::RemoveCoinsFromSolvani() {
    // True includes coins on inactive objects, so hidden ones are destroyed as well.
    for (CoinObject* coin : gameObject().getComponentsInChildren<CoinObject>(true))
        coin->gameObject().destroy();
}

// ---- helpers ----

void PlayerController::setStandingCapsule() {
    if (engine::CapsuleCollider* c = capsuleCollider.get()) {
        c->setHeight(1.3f);
        c->setCenter(COLLIDER_CENETR_NORMAL);
        c->setDirection(1);
    }
}

// Half the standing height, with a centre of its own; setStandingCapsule() must follow when the
// slide ends.
void PlayerController::setSlidingCapsule() {
    if (engine::CapsuleCollider* c = capsuleCollider.get()) {
        c->setHeight(0.65f);
        c->setCenter(COLLIDER_CENETR_DO_SLIDE);
    }
}

float PlayerController::yawDegrees(Quaternion q) const {
    // The angle comes from the flat part of the forward vector, so tilt does not matter: facing +z
    // gives 0, +x gives 90 and -x gives -90.
    const Vector3 f = q * Vector3::forward();
    return std::atan2(f.x, f.z) * Rad2Deg;
}
