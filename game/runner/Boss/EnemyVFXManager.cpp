#include "runner/Boss/EnemyVFXManager.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace {

void restart(engine::GameObject* effect, bool play) {
    if (!effect) return;
    effect->setActive(!play);
    effect->setActive(play);
}

bool gamePaused() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->_gamePaused;
}

} // namespace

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
    restart(hitEffect.get(), play);
}

void EnemyVFXManager::PlayLeviationEffect(bool play) {
    restart(leviationEffect.get(), play);
}

void EnemyVFXManager::ShowReviveEffect() {
    restart(reviveEffect.get(), true);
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
        if (!gamePaused()) reviveEffectTimer += engine::Time::deltaTime();
    }
    reviveEffectTimer = 0;
    ShowReviveEffect();
}

void EnemyVFXManager::PlayProjectileSpawnEffect(int index) {
    if (index < 0 || static_cast<size_t>(index) >= projectileSpawnEffects.size()) return;
    restart(projectileSpawnEffects[static_cast<size_t>(index)].get(), true);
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
    for (const engine::Handle<engine::ParticleSystem>& system : particleSystems)
        if (engine::ParticleSystem* s = system.get()) s->stop();
    pausedSystems_.clear();
    reviveEffectTimer = 0;
    stopRoutine("ReviveEffect");
}

void EnemyVFXManager::GamePaused(bool paused) {
    for (const engine::Handle<engine::Animator>& animator : additionalAnimators)
        if (engine::Animator* a = animator.get()) a->setSpeed(paused ? 0.f : 1.f);
    if (paused) {
        pausedSystems_.clear();
        for (const engine::Handle<engine::ParticleSystem>& system : particleSystems) {
            engine::ParticleSystem* s = system.get();
            if (s && s->isPlaying()) {
                s->pause();
                pausedSystems_.push_back(system);
            }
        }
        return;
    }
    for (const engine::Handle<engine::ParticleSystem>& system : pausedSystems_)
        if (engine::ParticleSystem* s = system.get()) s->play();
    pausedSystems_.clear();
    if (reviveEffectTimer > 0 && !isRoutineRunning("ReviveEffect"))
        startRoutine("ReviveEffect", ReviveEffect());
}
