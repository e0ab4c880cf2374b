/*
 * Restarts the hit and levitation effects on request and the revive effect after a delay that a
 * routine counts frame by frame. From start to onDestroy the game manager's pause event drives
 * GamePaused, which freezes or resumes the particle systems. The countdown tests the pause by
 * itself.
 */
#include "runner/Boss/OpponentEffects.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "runner/Boss/EffectSwitch.h"

void OpponentEffects::start() {
    if (GameManager* gm = GameManager::instance.get()) {
        // The callback holds this object, so the token is kept for onDestroy: a callback left
        // behind would call a destroyed component. GamePaused is virtual, so a derived class's
        // version runs.
        pauseToken_ = gm->onPauseGame.Add([this](bool paused) { GamePaused(paused); });
        subscribed_ = true;
    }
}

void OpponentEffects::onDestroy() {
    if (!subscribed_) return;
    if (GameManager* gm = GameManager::instance.get()) gm->onPauseGame.Remove(pauseToken_);
    subscribed_ = false;
}

void OpponentEffects::PlayHitEffect(bool play) {
    EffectSwitch::Restart(hitEffect.get(), play);
}

void OpponentEffects::PlayLeviationEffect(bool play) {
    EffectSwitch::Restart(leviationEffect.get(), play);
}

void OpponentEffects::PlayReviveEffect() {
    // Two countdowns at once would both add to reviveEffectTimer and end the wait early.
    stopRoutine("ReviveEffect");
    startRoutine("ReviveEffect", ReviveEffect());
}

engine::Routine OpponentEffects::ReviveEffect() {
    // One routine across a pause: it only stops counting while paused.
    reviveEffectTimer += engine::Time::deltaTime();
    while (reviveEffectTimer < reviveEffectDelay) {
        co_await engine::nextFrame();
        if (!EffectSwitch::GamePaused()) reviveEffectTimer += engine::Time::deltaTime();
    }
    reviveEffectTimer = 0;
    EffectSwitch::Restart(reviveEffect.get(), true);
}

void OpponentEffects::ResetParticles() {
    EffectSwitch::StopSystems(particleSystems);
    // With the timer at zero, the next countdown waits the full delay.
    reviveEffectTimer = 0;
    stopRoutine("ReviveEffect");
}

void OpponentEffects::GamePaused(bool paused) {
    if (paused)
        EffectSwitch::PauseSystems(particleSystems);
    else
        EffectSwitch::ResumeSystems(particleSystems);
}
