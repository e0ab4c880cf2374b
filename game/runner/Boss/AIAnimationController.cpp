#include "runner/Boss/AIAnimationController.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"

void AIAnimationController::awake() {
    animator = gameObject().getComponent<engine::Animator>();
}

void AIAnimationController::Strafe(bool right) {
    fire(right ? "RightStrafe" : "LeftStrafe");
}

void AIAnimationController::TriggerRun() {
    fire("Run");
}

void AIAnimationController::TriggerSlide() {
    fire("Slide");
}

void AIAnimationController::fire(const char* trigger) {
    // An opponent without a state machine still runs; it just shows nothing.
    if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
}
