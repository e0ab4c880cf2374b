/*
 * Runs the animation and alert effects of a moving object and freezes both while the game is
 * paused. awake collects the animator and particle systems, PlayRunAnimation sets them going, and
 * the pause subscription lasts from onEnable to onDisable.
 */
#include "world/Props/MovingObjectController.h"

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "runner/Player/PlayerController.h"

void MovingObjectController::awake() {
    animator = gameObject().getComponentInChildren<engine::Animator>(true);
    alertEffects.clear();
    if (engine::GameObject* effects = effectsParent.get())
        for (engine::ParticleSystem* p : effects->getComponentsInChildren<engine::ParticleSystem>(true))
            alertEffects.emplace_back(p);
}

void MovingObjectController::start() {
    thisTransform = &transform();
    if (PlayerController* hero = PlayerController::instance.get()) playerTransform = &hero->gameObject();
    moving = false;
}

void MovingObjectController::onEnable() {
    engine::Handle<MovingObjectController> self(this);
    // The callback holds a handle, not this, so a call that comes after the component is gone
    // finds nothing and does nothing.
    pause_.Add([self](bool paused) {
        if (MovingObjectController* c = self.get()) c->onPauseGame(paused);
    });
    // Effects start hidden each time the component is enabled, until PlayRunAnimation shows them.
    if (engine::GameObject* effects = effectsParent.get()) effects->setActive(false);
}

void MovingObjectController::onDisable() {
    pause_.Remove();
}

void MovingObjectController::PlayRunAnimation() {
    if (engine::Animator* a = animator.get()) a->setBool("Run", true);
    if (engine::GameObject* effects = effectsParent.get()) effects->setActive(true);
}

void MovingObjectController::onPauseGame(bool paused) {
    if (engine::Animator* a = animator.get()) a->setSpeed(paused ? 0 : 1);
    const engine::GameObject* effects = effectsParent.get();
    // Effects that are not showing are left alone, so unpausing does not call play on hidden
    // systems.
    if (!effects || !effects->activeInHierarchy()) return;
    for (const auto& handle : alertEffects) {
        engine::ParticleSystem* p = handle.get();
        if (!p) continue;
        if (paused)
            p->pause();
        else
            p->play();
    }
}

void MovingObjectController::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<MovingObjectController>("MovingObjectController")
        .objectRef("effectsParent", &MovingObjectController::effectsParent);
}
