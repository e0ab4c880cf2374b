/*
 * Turns an animation's "EnableFillObject" event into showing or hiding the top-left panel's fill
 * holder, with the event's integer as the switch.
 */
#include "world/Props/FillObjectController.h"

#include "engine/GameObject.h"
#include "engine/animation/AnimationClip.h"
#include "ui/Panel/TopLeftPanel.h"

void FillObjectController::EnableFillObject(int i) {
    TopLeftPanel* panel = TopLeftPanel::instance.get();
    if (!panel) return;
    if (engine::GameObject* holder = panel->fillHolder.get()) holder->setActive(i != 0);
}

void FillObjectController::onAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == "EnableFillObject") EnableFillObject(event.intParameter);
}
