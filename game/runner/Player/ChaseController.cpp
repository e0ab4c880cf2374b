#include "runner/Player/ChaseController.h"

#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "runner/Player/PlayerController.h"

void ChaseController::start() {
    spawnPosition = transform().position();
    spawnRotation = transform().eulerAngles();
}

void ChaseController::startGame() {
    playerController = PlayerController::instance;
    gameActive = true;
    bGameOver = false;
}

void ChaseController::reset() {
    transform().setPosition(spawnPosition);
    transform().setRotation(engine::Quaternion::euler(spawnRotation));
    gameActive = false;
    bGameOver = false;
}

void ChaseController::ApplyRunAnimation() {
    gameObject().setActive(true);
    playClip(runAnimationName);
}

void ChaseController::Snooze() {
    playClip(snoozeAnim);
}

void ChaseController::playClip(const std::string& name) {
    if (engine::Animation* clips = gameObject().getComponentInChildren<engine::Animation>())
        clips->play(name);
}

void ChaseController::transitionHeight(float amount) {
    transform().setPosition(transform().position() - engine::Vector3{0, amount, 0});
}
