/*
 * Switches the object's Animator on at the end of the frame in which this component is enabled,
 * and off when it is disabled.
 */
#include "runner/Player/EnableAnimatorWithDelay.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"

void EnableAnimatorWithDelay::onEnable() {
    startRoutine("enableAtEndOfFrame", enableAtEndOfFrame());
}

void EnableAnimatorWithDelay::onDisable() {
    // Without this, a pending routine could switch the animator back on.
    stopRoutine("enableAtEndOfFrame");
    if (engine::Animator* animator = gameObject().getComponent<engine::Animator>())
        animator->setEnabled(false);
}

engine::Routine EnableAnimatorWithDelay::enableAtEndOfFrame() {
    co_await engine::waitForEndOfFrame();
    if (engine::Animator* animator = gameObject().getComponent<engine::Animator>())
        animator->setEnabled(true);
}
