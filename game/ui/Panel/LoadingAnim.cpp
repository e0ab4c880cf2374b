/*
 * Turns by elapsed time: 4 turns per second over 0.02 s make -28.8 degrees.
 */
#include "ui/Panel/LoadingAnim.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

void LoadingAnim::fixedUpdate() {
    const float degrees = -360.0f * static_cast<float>(rotationPerSecond) * engine::Time::deltaTime();
    transform().setLocalRotation(transform().localRotation() * engine::Quaternion::euler(0, 0, degrees));
}
