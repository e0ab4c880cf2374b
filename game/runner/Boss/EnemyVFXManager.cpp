/*
 * Restarts the boss's effect objects and sends triggers to its extra animators, on top of the
 * effects it shares with OpponentEffects. Reset and pause deal with this class's own objects first
 * and then pass to the base, which handles the particle systems. The base also holds the revive
 * countdown that a resume may start again.
 */
#include "runner/Boss/EnemyVFXManager.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "runner/Boss/EffectSwitch.h"

void EnemyVFXManager::ShowReviveEffect() {
    EffectSwitch::Restart(reviveEffect.get(), true);
}

// An index outside the list plays nothing: with three flashes, -1 and 3 both return here.
void EnemyVFXManager::PlayProjectileSpawnEffect(int index) {
    if (index < 0 || static_cast<size_t>(index) >= projectileSpawnEffects.size()) return;
    EffectSwitch::Restart(projectileSpawnEffects[static_cast<size_t>(index)].get(), true);
}

void EnemyVFXManager::TriggerAdditionalAnimators(std::string_view trigger) {
    for (const engine::Handle<engine::Animator>& animator : additionalAnimators)
        if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
}

void EnemyVFXManager::ResetParticles() {
    for (engine::GameObject* effect : {hitEffect.get(), leviationEffect.get(), reviveEffect.get()})
        if (effect) effect->setActive(false);
    for (const engine::Handle<engine::GameObject>& flash : projectileSpawnEffects)
        if (engine::GameObject* f = flash.get()) f->setActive(false);
    // The base call also ends a waiting revive countdown, which would otherwise switch the effect
    // on again later.
    OpponentEffects::ResetParticles();
}

void EnemyVFXManager::GamePaused(bool paused) {
    for (const engine::Handle<engine::Animator>& animator : additionalAnimators)
        if (engine::Animator* a = animator.get()) a->setSpeed(paused ? 0.f : 1.f);
    OpponentEffects::GamePaused(paused);
    if (paused) return;
    // Still counting: the routine that was waiting goes on from the stored time.
    if (reviveEffectTimer > 0 && !isRoutineRunning("ReviveEffect"))
        startRoutine("ReviveEffect", ReviveEffect());
}
