/*
 * Drives an obstacle along its own forward axis once the hero is near, and halts it on a pause, on
 * contact with another obstacle and on its return to the pool. orient sets the starting state and
 * listens to the game's pause event; collidableDeactivation stops the motion and the listening. In
 * update the obstacle is either moving, waiting for the hero, or finished after a hit, and that
 * last state holds until the copy is enabled or activated again.
 */
#include "world/InfiniteObjects/MovingObstacleObject.h"

#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "runner/Player/PlayerController.h"

void MovingObstacleObject::start() {
    ObstacleObject::start();
    // Until this has run the handle is empty, so every use of the body elsewhere tests it first.
    thisRigidbody = gameObject().getComponent<engine::Rigidbody>();
    subscribePause();
    bHasHitAnotherObstacle = false;
}

void MovingObstacleObject::onEnable() {
    ObstacleObject::onEnable();
    bHasHitAnotherObstacle = false;
}

void MovingObstacleObject::activate() {
    ObstacleObject::activate();
    bHasHitAnotherObstacle = false;
}

void MovingObstacleObject::onDestroy() {
    unsubscribePause();
    ObstacleObject::onDestroy();
}

void MovingObstacleObject::subscribePause() {
    GameManager* game = GameManager::instance.get();
    // A token other than 0 means it is already listening, so start and orient can both call this
    // and still leave a single listener.
    if (!game || pauseToken_ != 0) return;
    pauseSource_ = game;
    // The listener holds a handle instead of a bare pointer, so a pause raised after the obstacle
    // is gone does nothing.
    pauseToken_ = game->onPauseGame.Add([self = engine::Handle<MovingObstacleObject>(this)](bool paused) {
        if (MovingObstacleObject* obstacle = self.get()) obstacle->gamePaused(paused);
    });
}

void MovingObstacleObject::unsubscribePause() {
    // The token belongs to the GameManager that issued it, so it is removed there and not from
    // whichever instance is current.
    if (GameManager* game = pauseSource_.get(); game && pauseToken_ != 0)
        game->onPauseGame.Remove(pauseToken_);
    pauseToken_ = 0;
    pauseSource_.reset();
}

void MovingObstacleObject::orient(PlatformObject& parent, engine::Vector3 position,
                                  engine::Quaternion rotation) {
    ObstacleObject::orient(parent, position, rotation);
    collideWithPlayer = true;
    // A start distance of 0 has to be handled here, because a squared distance is never below 0
    // and the test in update would never pass.
    moving = startMoveSquaredDistance == 0;
    lastSquareMagnitude = std::numeric_limits<float>::infinity();
    yAngle = transform().eulerAngles().y;
    // Placed again after a pool return: it listens to the pause again.
    subscribePause();
}

void MovingObstacleObject::collidableDeactivation() {
    ObstacleObject::collidableDeactivation();
    moving = false;
    // Cleared along with moving, so that no remembered motion from this placement is left to be
    // restored.
    movingBeforePause_ = false;
    if (engine::Rigidbody* body = thisRigidbody.get()) {
        body->isKinematic = true;
        body->useGravity = false;
        body->velocity = {};
    }
    unsubscribePause();
}

void MovingObstacleObject::gamePaused(bool paused) {
    if (paused) {
        // Only the first of several pause events records the state. A second one would store the
        // moving flag already cleared below, and the resume would leave the obstacle standing.
        if (!pausedNow_) movingBeforePause_ = moving;
        pausedNow_ = true;
        moving = false;
    } else {
        // Idle ones and those stopped by another obstacle stay where they are.
        if (pausedNow_) moving = movingBeforePause_;
        pausedNow_ = false;
    }
    if (engine::Rigidbody* body = thisRigidbody.get()) body->isKinematic = paused;
}

void MovingObstacleObject::update() {
    const GameManager* game = GameManager::instance.get();
    if (game && game->_gamePaused) return;
    engine::Transform& t = transform();
    if (moving) {
        // Steps only while its world z is above 0; beyond that it stays in place although moving
        // remains true. A forwardSpeed of 10 over a 0.02 s frame is a step of 0.2.
        if (t.position().z > 0)
            t.setPosition(t.position() + t.forward() * (forwardSpeed * engine::Time::deltaTime()));
        return;
    }
    const PlayerController* hero = PlayerController::instance.get();
    if (bHasHitAnotherObstacle || !collideWithPlayer || !hero) return;
    const engine::Vector3 toObstacle = t.position() - hero->transform().position();
    const float squared = toObstacle.sqrMagnitude();
    // Both sides are squared, so a setting of 900 means nearer than 30 units. The obstacle must
    // also lie ahead of the hero along z, so one he has already passed does not start.
    if (toObstacle.z > 0 && squared < startMoveSquaredDistance) {
        // From the next frame on the moving branch returns early, so the sound plays once per
        // start.
        moving = true;
        if (playSFX) AudioManager::PlayEffect(static_cast<SoundEffects>(soundEffect));
        lastSquareMagnitude = squared;
    }
}

void MovingObstacleObject::onTriggerEnter(engine::Collider& other) {
    // Runs for every contact, whatever its layer; the layer test below only decides whether this
    // obstacle stops.
    obstacleContact(other);
    const int layer = other.gameObject().layer();
    if (layer == obstacleLayer || layer == movingObstacleLayer) {
        moving = false;
        // Without this, a hit that arrives during a pause would be undone by the resume, which
        // restores the remembered motion.
        movingBeforePause_ = false;
        if (engine::Rigidbody* body = thisRigidbody.get()) {
            body->useGravity = false;
            body->isKinematic = true;
        }
        // Keeps update from starting it again while the hero is still within range.
        bHasHitAnotherObstacle = true;
    }
}

void MovingObstacleObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<MovingObstacleObject>("MovingObstacleObject");
    ObstacleObject::defineFields(kind);
    kind.field("startMoveSquaredDistance", &MovingObstacleObject::startMoveSquaredDistance)
        .field("forwardSpeed", &MovingObstacleObject::forwardSpeed)
        .field("playSFX", &MovingObstacleObject::playSFX)
        .field("soundEffect", &MovingObstacleObject::soundEffect);
}
