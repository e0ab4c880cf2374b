#include "runner/Boss/EnemyVFXManager.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"

void EnemyVFXManager::PlayLeviationEffect(bool play) {
    engine::GameObject* effect = leviationEffect.get();
    if (!effect) return;
    effect->setActive(!play);
    effect->setActive(play);
}

void EnemyVFXManager::ShowReviveEffect() {
    engine::GameObject* effect = reviveEffect.get();
    if (!effect) return;
    effect->setActive(false);
    effect->setActive(true);
}

void EnemyVFXManager::TriggerAdditionalAnimators(std::string_view trigger) {
    for (const engine::Handle<engine::Animator>& animator : additionalAnimators)
        if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
}
