/*
 * Restarts a hit, a levitation and a revive effect and holds a group of particle systems still
 * during a pause. The pause event subscribed to in start calls GamePaused, and a routine delays
 * the revive effect.
 */
#include "runner/Boss/RezudazaVFXManager.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "runner/Boss/EffectSwitch.h"

void RezudazaVFXManager::start() {
    if (GameManager* gm = GameManager::instance.get()) {
        pauseToken_ = gm->onPauseGame.Add([this](bool paused) { GamePaused(paused); });
        subscribed_ = true;
    }
}

void RezudazaVFXManager::onDestroy() {
    // Without a game manager in start no token was given, so there is nothing to remove.
    if (!subscribed_) return;
    if (GameManager* gm = GameManager::instance.get()) gm->onPauseGame.Remove(pauseToken_);
    subscribed_ = false;
}

void RezudazaVFXManager::PlayHitEffect(bool play) {
    EffectSwitch::Restart(hitEffect.get(), play);
}

void RezudazaVFXManager::PlayLeviationEffect(bool play) {
    EffectSwitch::Restart(leviationEffect.get(), play);
}

void RezudazaVFXManager::PlayReviveEffect() {
    stopRoutine("ReviveEffect");
    startRoutine("ReviveEffect", ReviveEffect());
}

engine::Routine RezudazaVFXManager::ReviveEffect() {
    reviveEffectTimer += engine::Time::deltaTime();
    // Time is added once before this test, so a delay of zero skips the loop and plays without
    // waiting a frame.
    while (reviveEffectTimer < reviveEffectDelay) {
        co_await engine::nextFrame();
        // The pause is tested after the wait, in the same frame whose time would be added.
        if (!EffectSwitch::GamePaused()) reviveEffectTimer += engine::Time::deltaTime();
    }
    reviveEffectTimer = 0;
    EffectSwitch::Restart(reviveEffect.get(), true);
}

void RezudazaVFXManager::ResetParticles() {
    EffectSwitch::StopSystems(particleSystems);
    reviveEffectTimer = 0;
    stopRoutine("ReviveEffect");
}

// The revive countdown needs no call here, since its routine adds nothing while paused.
void RezudazaVFXManager::GamePaused(bool paused) {
    if (paused)
        EffectSwitch::PauseSystems(particleSystems);
    else
        EffectSwitch::ResumeSystems(particleSystems);
}
