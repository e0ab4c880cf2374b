/*
 * Moves a boss's projectile through its life and settles what it hits. Enabling it starts Prepare,
 * where it grows or falls into place, and Forward then carries it along with the track. A green
 * one that touches the hero is kicked: it passes through Hold into Revert and flies along curves
 * toward the boss. Every frame, after the move, its forward position is tested: below the lower
 * bound it disappears, and at the upper bound it damages the boss first.
 */
#include "runner/Boss/EnemyProjectile.h"

#include <algorithm>

#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "runner/Boss/BossTrack.h"
#include "runner/Player/PlayerAnimation.h"
#include "runner/Player/PlayerController.h"

namespace {

bool heroEnabled() {
    const PlayerController* hero = PlayerController::instance.get();
    return hero && hero->enabled();
}

engine::Quaternion turn(engine::Vector3 axis, float degrees) {
    return engine::Quaternion::angleAxis(degrees, axis);
}

// Authored curves are lists of (time, value) keys.
engine::AnimationCurve curveOf(const std::vector<std::vector<float>>& keys) {
    std::vector<engine::Keyframe> frames;
    // Keys with fewer than two numbers are skipped, and numbers after the second are ignored.
    for (const std::vector<float>& key : keys)
        if (key.size() >= 2) frames.emplace_back(key[0], key[1]);
    engine::AnimationCurve curve(std::move(frames));
    // Done after all keys are in place, since a smooth tangent depends on the neighbouring keys.
    for (size_t i = 0; i < curve.length(); ++i) curve.smoothTangents(static_cast<int>(i));
    return curve;
}

} // namespace

void EnemyProjectile::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<EnemyProjectile>("EnemyProjectile");
    ObstacleObject::defineFields(kind);
    using Keys = std::vector<std::vector<float>>;
    kind.field("linkedEnemy", &EnemyProjectile::linkedEnemy)
        .field("projectileType", &EnemyProjectile::projectileType)
        .field("startScale", &EnemyProjectile::startScale)
        .field("minZBound", &EnemyProjectile::minZBound)
        .field("maxZBound", &EnemyProjectile::maxZBound)
        .setter<Keys>("fallCurveY",
                      [](EnemyProjectile& p, const Keys& keys) { p.fallCurveY = curveOf(keys); })
        .setter<Keys>("rotCurve", [](EnemyProjectile& p, const Keys& keys) { p.rotCurve = curveOf(keys); });
}

void EnemyProjectile::init() {
    ObstacleObject::init();
    // Set after the base init, so this type is the one that remains.
    objectType = ObjectType::specialObstacle;
}

// Resets the whole flight, so the same object can be enabled again for another shot. The spawner
// must place it before enabling it, because the starting z is taken from its position here.
void EnemyProjectile::onEnable() {
    once = false;
    transform().setLocalScale(engine::Vector3{});
    state = EnemyProjectileStates::Prepare;
    scaleTimer = startScale;
    tempSpeed = fallTimer = revertTimer = holdTimer = 0;
    startPositionZ = transform().localPosition().z;
    if (engine::GameObject* trail = trailObject.get()) trail->setActive(true);
    if (engine::GameObject* ghost = ghostEffect.get()) ghost->setActive(false);
}

void EnemyProjectile::update() {
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->_gamePaused) return;
    // Positions are forward coordinates in the boss's frame on the road.
    StateUpdate(engine::Time::deltaTime(), BossTrack::Delta(transform()));
    // Read after the move, so a projectile that crosses a bound is dealt with in the same frame.
    const float z = transform().localPosition().z;
    if (z < minZBound) {
        deactivate();
        return;
    }
    if (z >= maxZBound) {
        // The damage needs an enabled hero and a present boss; the projectile is removed either
        // way.
        if (heroEnabled() && gm)
            if (AIBrain* boss = gm->enemy.get()) boss->TakeDamage();
        deactivate();
    }
}

void EnemyProjectile::StateUpdate(float dt, engine::Vector3 delta) {
    // A kicked projectile flies the same way for every enemy, so this comes before the choice by
    // enemy.
    if (state == EnemyProjectileStates::Hold || state == EnemyProjectileStates::Revert) {
        Revert(dt, delta);
        return;
    }
    switch (linkedEnemy) {
    case EnemyAIType::Rezudaza:
        RezudazaProjectileUpdate(dt, delta);
        break;
    case EnemyAIType::Rurid:
    case EnemyAIType::Putana: {
        const GameManager* gm = GameManager::instance.get();
        // These projectiles freeze when the game is not active, while those of Rezudaza keep
        // moving.
        if (gm && gm->gameActive) RuridProjectileUpdate(dt, delta);
        break;
    }
    case EnemyAIType::Puppy:
        break;
    }
}

void EnemyProjectile::RezudazaProjectileUpdate(float dt, engine::Vector3 delta) {
    if (state == EnemyProjectileStates::Prepare) {
        if (once) return;
        // Growth starts from startScale: at 0.2 with a chargingSpeed of 2, full size takes 0.4
        // seconds. The frame that completes it does not move the projectile; travel begins with
        // the next one.
        scaleTimer += dt * chargingSpeed;
        if (scaleTimer < 1) {
            transform().setLocalScale(engine::Vector3::one() * scaleTimer);
            return;
        }
        once = true;
        scaleTimer = 1;
        transform().setLocalScale(engine::Vector3::one());
        state = EnemyProjectileStates::Forward;
        return;
    }
    // Speed is a multiple of the track's movement, so the projectile stands still when the track
    // does. With a delta of 0.3 along z and forwardSpeed 2, z drops by 0.6.
    transform().setLocalPosition(transform().localPosition() - delta * forwardSpeed);
}

void EnemyProjectile::RuridProjectileUpdate(float dt, engine::Vector3 delta) {
    if (state == EnemyProjectileStates::Forward) {
        transform().setLocalPosition(transform().localPosition() - delta);
        return;
    }
    if (once) return;
    scaleTimer += dt * chargingSpeed;
    // A zero fallTime would divide by zero; adding 1 instead completes the fall in this frame.
    fallTimer += fallTime > 0 ? dt / fallTime : 1;
    if (scaleTimer < finalScale) {
        transform().setLocalScale(engine::Vector3::one() * scaleTimer);
    } else {
        scaleTimer = 1;
        transform().setLocalScale(engine::Vector3::one() * finalScale);
    }
    const float progress = std::min(fallTimer, fallTime);
    // Grows evenly up to fallDistance. Halfway through, with a distance of 10 and a start at z 16,
    // the projectile is at z 11. The x and y curves give positions in the frame directly, while z
    // is counted back from the start.
    const float fallen = fallTime > 0 ? progress * fallDistance / fallTime : fallDistance;
    transform().setLocalPosition(
        {fallCurveX.evaluate(progress), fallCurveY.evaluate(progress), startPositionZ - fallen});
    const float degrees = rotCurve.evaluate(progress);
    const bool aboutForward = linkedEnemy == EnemyAIType::Rurid && projectileType == EnemyAttackTypes::Green;
    transform().setLocalRotation(
        turn(aboutForward ? engine::Vector3{0, 0, 1} : engine::Vector3{1, 0, 0}, degrees));
    // The final pose has been applied by now, so Forward continues from the exact end of the fall.
    if (fallTimer < fallTime) return;
    once = true;
    state = EnemyProjectileStates::Forward;
    if (engine::GameObject* trail = trailObject.get()) trail->setActive(false);
    if (linkedEnemy == EnemyAIType::Putana)
        if (engine::GameObject* ghost = ghostEffect.get()) ghost->setActive(true);
}

void EnemyProjectile::Revert(float dt, engine::Vector3 delta) {
    if (state == EnemyProjectileStates::Hold) {
        // While held, it drifts at a twentieth of the track's movement.
        transform().setLocalPosition(transform().localPosition() - delta * 0.05f);
        holdTimer += dt;
        // The hold ends in the first frame with a positive time step. The sounds and the starting
        // speed belong to this change of state, so they happen once per kick.
        if (holdTimer <= 0) return;
        AudioManager::PlayEffect(SoundEffects::DuravekDeflectSfx);
        AudioManager::PlayEffect(SoundEffects::ProjectileSfx);
        tempSpeed = reverseSpeed;
        state = EnemyProjectileStates::Revert;
        return;
    }
    // Advances along the curves, whose keys run from 0 to 1. The speed falls by 1 per second but
    // not below 1, so the flight cannot stall. With reverseSpeed 3 and steps of 0.1, the timer
    // reads 0.3 and then 0.59.
    revertTimer += dt * tempSpeed;
    tempSpeed = std::max(tempSpeed - dt, 1.f);
    transform().setLocalPosition(
        {xCurve.evaluate(revertTimer), yCurve.evaluate(revertTimer), zCurve.evaluate(revertTimer)});
    if (linkedEnemy == EnemyAIType::Putana && projectileType == EnemyAttackTypes::Green) {
        if (engine::GameObject* trail = trailObject.get()) trail->setActive(true);
        transform().setLocalRotation(turn({1, 0, 0}, rotCurve.evaluate(revertTimer)));
    }
}

// Builds the return path from where the projectile is now. It ends on the centre line at height 1
// and at the bossZ given here, so later movement of the boss does not bend it. From z 2 to a boss
// at 24, the midpoint is 13.
void EnemyProjectile::Kick(float bossZ) {
    const engine::Vector3 p = transform().localPosition();
    xCurve =
        engine::AnimationCurve(std::vector<engine::Keyframe>{{0, p.x}, {0.5f, p.x * xCurveFactor}, {1, 0}});
    yCurve = engine::AnimationCurve(std::vector<engine::Keyframe>{{0, p.y}, {0.5f, curveHeight}, {1, 1}});
    zCurve = engine::AnimationCurve(
        std::vector<engine::Keyframe>{{0, p.z}, {0.5f, (bossZ + p.z) / 2}, {1, bossZ}});
    state = EnemyProjectileStates::Hold;
}

void EnemyProjectile::onTriggerEnter(engine::Collider& other) {
    const GameManager* gm = GameManager::instance.get();
    PlayerController* hero = PlayerController::instance.get();
    // Contacts count only during an active run with an enabled hero.
    if (!gm || !hero || !hero->enabled() || !gm->shouldPlayerRun || !gm->gameActive) return;
    if (other.gameObject().layer() != playerLayer) return;
    switch (projectileType) {
    case EnemyAttackTypes::SmallRed:
    case EnemyAttackTypes::LargeRed:
        if (GameManager* game = GameManager::instance.get())
            game->obstacleCollision(engine::Handle<ObstacleObject>(this), other.transform().position());
        break;
    case EnemyAttackTypes::Green: {
        // A second touch during the return would rebuild the curves from mid-flight and play the
        // deflection again.
        if (state == EnemyProjectileStates::Hold || state == EnemyProjectileStates::Revert) break;
        if (PlayerAnimation* animation = hero->playerAnimation.get()) animation->Deflect();
        const AIBrain* boss = gm->enemy.get();
        // Without a boss the path ends at the upper bound.
        Kick(boss ? boss->transform().localPosition().z : maxZBound);
        break;
    }
    case EnemyAttackTypes::None:
        break;
    }
}
