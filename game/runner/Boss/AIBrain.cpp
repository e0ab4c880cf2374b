#include "runner/Boss/AIBrain.h"

#include "engine/GameObject.h"

void AIBrain::ResetAI() {
    stopAllRoutines();
    transform().setLocalScale(engine::Vector3::one());
    patternDuration = 2;
    transform().setPosition(resetPosition);
    activeNodeIndex = -1;
    internalIndex = -1;
    currentHealth = health;
}
