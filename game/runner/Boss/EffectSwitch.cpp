/*
 * Small helpers that restart effect objects and pause, resume or stop lists of particle systems.
 * They keep no state: what to resume is read from the systems themselves. Handles whose system is
 * gone are skipped.
 */
#include "runner/Boss/EffectSwitch.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace EffectSwitch {

void Restart(engine::GameObject* effect, bool play) {
    if (!effect) return;
    // Going through the opposite state first forces a real change even when the effect is already
    // in the wanted one.
    effect->setActive(!play);
    effect->setActive(play);
}

void PauseSystems(const Systems& systems) {
    for (const engine::Handle<engine::ParticleSystem>& system : systems)
        if (engine::ParticleSystem* s = system.get(); s && s->isPlaying()) s->pause();
}

void ResumeSystems(const Systems& systems) {
    // Whether a system was paused is its own state, so one stopped meanwhile stays stopped.
    for (const engine::Handle<engine::ParticleSystem>& system : systems)
        if (engine::ParticleSystem* s = system.get(); s && s->isPaused()) s->play();
}

void StopSystems(const Systems& systems) {
    // Stops paused systems too, so a later ResumeSystems leaves them alone.
    for (const engine::Handle<engine::ParticleSystem>& system : systems)
        if (engine::ParticleSystem* s = system.get()) s->stop();
}

bool GamePaused() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->_gamePaused;
}

} // namespace EffectSwitch
