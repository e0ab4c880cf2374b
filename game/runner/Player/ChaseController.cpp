#include "runner/Player/ChaseController.h"

#include "engine/GameObject.h"

void ChaseController::transitionHeight(float amount) {
    transform().setPosition(transform().position() - engine::Vector3{0, amount, 0});
}
