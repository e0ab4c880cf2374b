#include "runner/Player/PlayerController.h"

#include "engine/GameObject.h"
#include "runner/Player/CameraController.h"

void PlayerController::awake() {
    instance = this;
}

void PlayerController::onDestroy() {
    if (instance == this) instance.reset();
}

void PlayerController::transitionHeight(float amount) {
    const engine::Vector3 down{0, amount, 0};
    transform().setPosition(transform().position() - down);
    if (CameraController* camera = CameraController::instance.get())
        camera->transform().setPosition(camera->transform().position() - down);
}
