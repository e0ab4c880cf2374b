/*
 * Keeps an object at the hero's position and passes the hero's strafe events to its animator as
 * triggers. The token and the hero handle change together in join and leave, and update calls join
 * each frame, which does nothing while a token is held.
 */
#include "runner/Player/FlyFollower.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "runner/Player/PlayerController.h"

void FlyFollower::awake() {
    if (!animator) animator = gameObject().getComponent<engine::Animator>();
}

void FlyFollower::join() {
    if (token_ != 0) return;
    PlayerController* hero = PlayerController::instance.get();
    if (!hero) return;
    hero_ = hero;
    token_ = hero->FlyStrafe.Add([self = engine::Handle<FlyFollower>(this)](bool right) {
        if (FlyFollower* follower = self.get()) follower->FlyStrafe(right);
    });
}

void FlyFollower::leave() {
    // The token is valid only for the hero that issued it, so it is removed there.
    if (PlayerController* hero = hero_.get(); hero && token_ != 0) hero->FlyStrafe.Remove(token_);
    token_ = 0;
    hero_.reset();
}

void FlyFollower::FlyStrafe(bool right) {
    if (engine::Animator* a = animator.get()) a->setTrigger(right ? "FlyRight" : "FlyLeft");
}

void FlyFollower::update() {
    // A hero respawned (a new character) is a new event to join.
    if (hero_.get() != PlayerController::instance.get()) leave();
    join();
    if (const PlayerController* hero = hero_.get()) transform().setPosition(hero->transform().position());
    if (engine::Animator* a = animator.get()) {
        const GameManager* game = GameManager::instance.get();
        // Holds the pose during a pause.
        a->setSpeed(game && game->_gamePaused ? 0.0f : 1.0f);
    }
}
