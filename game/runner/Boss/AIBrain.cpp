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

void AIBrain::RunClose() {
    if (m_activeState == AIStates::RunMidway || m_activeState == AIStates::Battle) return;
    activeState(AIStates::RunClose);
}
