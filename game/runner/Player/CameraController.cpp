#include "runner/Player/CameraController.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"

void CameraController::awake() {
    instance = this;
    startPosition = transform().position();
    startRotation = transform().rotation();
}

void CameraController::onDestroy() {
    unsubscribePause();
    if (instance == this) instance.reset();
}

void CameraController::startGame(bool) {
    gameActive = true;
    if (pauseToken_ == 0)
        if (GameManager* game = GameManager::instance.get())
            pauseToken_ = game->onPauseGame.Add([this](bool paused) { gamePaused(paused); });
    isShaking = false;
}

void CameraController::gameOver(GameOverType) {
    gameActive = false;
    unsubscribePause();
}

void CameraController::reset() {
    transform().setPosition(startPosition);
    transform().setRotation(startRotation);
    setEnabled(true);
}

void CameraController::SetCamPositionForPeep() {
    transform().setPosition({0.15f, -0.08f, 8.75f});
}

void CameraController::gamePaused(bool) {}

void CameraController::unsubscribePause() {
    if (pauseToken_ == 0) return;
    if (GameManager* game = GameManager::instance.get()) game->onPauseGame.Remove(pauseToken_);
    pauseToken_ = 0;
}
