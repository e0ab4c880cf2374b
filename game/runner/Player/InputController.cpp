#include "runner/Player/InputController.h"

#include "runner/Player/PlayerController.h"

void InputController::startGame() {
    playerController = PlayerController::instance;
    touchStartPosition = {};
    setEnabled(true);
    acceptInput = true;
}
