/*
 * Ties one named wait to the enabled time, so a wait from an earlier showing cannot hide the tip
 * early.
 */
#include "ui/Panel/ToolTipAnimation.h"

#include "engine/GameObject.h"

void ToolTipAnimation::onEnable() {
    startRoutine("StartAnimation", StartAnimation());
}

void ToolTipAnimation::onDisable() {
    stopRoutine("StartAnimation");
}

engine::Routine ToolTipAnimation::StartAnimation() {
    co_await engine::waitSeconds(time);
    gameObject().setActive(false);
}
