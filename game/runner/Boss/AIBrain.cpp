#include "runner/Boss/AIBrain.h"

#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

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

void AIBrain::FlyAway() {
    if (GameManager* gm = GameManager::instance.get()) gm->bDisableControlsAfterCollision = false;
    if (engine::Animator* animator = gameObject().getComponentInChildren<engine::Animator>())
        animator->setTrigger("FlyAway");
    activeState(AIStates::FlyAway);
    if (enemyType == EnemyAIType::Rurid)
        if (AudioManager* audio = AudioManager::instance.get())
            audio->playSoundEffect(SoundEffects::FlyAwaySfx);
}

void AIBrain::BattleModeOn() {
    if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        generator->EnableAllObstacles(false);
    activeState(AIStates::Battle);
}

void AIBrain::GoToCenterLane() {
    engine::Vector3 position = transform().position();
    position.x = 0;
    transform().setPosition(position);
}
