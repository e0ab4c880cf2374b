#include "runner/Boss/EnemyVFXManager.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "runner/Boss/EffectSwitch.h"

void EnemyVFXManager::start() {
    if (GameManager* gm = GameManager::instance.get()) {
        pauseToken_ = gm->onPauseGame.Add([this](bool paused) { GamePaused(paused); });
        subscribed_ = true;
    }
}

void EnemyVFXManager::onDestroy() {
    if (!subscribed_) return;
    if (GameManager* gm = GameManager::instance.get()) gm->onPauseGame.Remove(pauseToken_);
    subscribed_ = false;
}

void EnemyVFXManager::PlayHitEffect(bool play) {
    EffectSwitch::Restart(hitEffect.get(), play);
}

void EnemyVFXManager::PlayLeviationEffect(bool play) {
    EffectSwitch::Restart(leviationEffect.get(), play);
}

void EnemyVFXManager::ShowReviveEffect() {
    EffectSwitch::Restart(reviveEffect.get(), true);
}

void EnemyVFXManager::PlayReviveEffect() {
    stopRoutine("ReviveEffect");
    startRoutine("ReviveEffect", ReviveEffect());
}

engine::Routine EnemyVFXManager::ReviveEffect() {
    // One routine across a pause: it only stops counting while paused.
    reviveEffectTimer += engine::Time::deltaTime();
    while (reviveEffectTimer < reviveEffectDelay) {
        co_await engine::nextFrame();
        if (!EffectSwitch::GamePaused()) reviveEffectTimer += engine::Time::deltaTime();
    }
    reviveEffectTimer = 0;
    ShowReviveEffect();
}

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
    EffectSwitch::StopSystems(particleSystems);
    reviveEffectTimer = 0;
    stopRoutine("ReviveEffect");
}

void EnemyVFXManager::GamePaused(bool paused) {
    for (const engine::Handle<engine::Animator>& animator : additionalAnimators)
        if (engine::Animator* a = animator.get()) a->setSpeed(paused ? 0.f : 1.f);
    if (paused) {
        EffectSwitch::PauseSystems(particleSystems);
        return;
    }
    EffectSwitch::ResumeSystems(particleSystems);
    // Still counting: the routine that was waiting goes on from the stored time.
    if (reviveEffectTimer > 0 && !isRoutineRunning("ReviveEffect"))
        startRoutine("ReviveEffect", ReviveEffect());
}
