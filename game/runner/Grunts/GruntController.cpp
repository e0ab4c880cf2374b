/*
 * Runs a grunt's short show as the hero approaches. Each update measures the offset from the hero;
 * the outer range starts the attack and the inner one triggers the laugh and the spell. The two
 * flags carry the progress: both false means waiting, both true means ready to cast, and attacked
 * alone means spent until the grunt is enabled again.
 */
#include "runner/Grunts/GruntController.h"

#include <string>

#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "runner/Player/PlayerController.h"

void GruntController::start() {
    thisTransform = &transform();
    // An animator that is already set is kept; the object named by the template is searched only
    // when there is none.
    if (!animator)
        if (engine::GameObject* o = animatorObject_.get()) animator = o->getComponent<engine::Animator>();
    moving = false;
    attacked = false;
}

void GruntController::onEnable() {
    attacked = false;
    // The pool recycles grunts: one hidden mid-attack would otherwise stay spent for good.
    moving = false;
    // The listener holds a handle instead of a bare pointer, so a call that comes after the grunt
    // is gone finds null and does nothing.
    engine::Handle<GruntController> self(this);
    pause_.Add([self](bool paused) {
        if (GruntController* c = self.get()) c->onPauseGame(paused);
    });
}

void GruntController::onDisable() {
    pause_.Remove();
}

void GruntController::onPauseGame(bool paused) {
    // Resuming sets the speed to 1, whatever it was before the pause.
    if (engine::Animator* a = animator.get()) a->setSpeed(paused ? 0 : 1);
}

void GruntController::update() {
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->gameActive) return;
    PlayerController* hero = PlayerController::instance.get();
    if (!hero) return;
    const engine::Vector3 toHere = transform().position() - hero->transform().position();
    const float length = toHere.magnitude();
    // Too short an offset gives a zero direction, whose dot product is 0, so a grunt at the hero's
    // own position is skipped like one behind him.
    const engine::Vector3 direction = length > 1e-5f ? toHere / length : engine::Vector3{};
    if (engine::Vector3::dot(direction, hero->transform().forward()) <= 0) return;
    const float squared = toHere.sqrMagnitude();
    // Tested before the start below, so an attack begun in this update can cast in a later one at
    // the earliest. Clearing moving while attacked stays true closes both branches.
    if (squared < startMoveSquaredDistance && moving && attacked) {
        moving = false;
        if (AudioManager::SoundEffectsOn() && AudioManager::_playSound) {
            const bool kallu = gruntType == GruntType::Kallu || gruntType == GruntType::ArabSheikh;
            AudioManager::PlayEffect(kallu ? SoundEffects::Kallu_Laugh : SoundEffects::Ballu_Laugh);
        }
        if (engine::Animator* a = animator.get()) a->setTrigger("CastSpell");
        engine::Log::info("GruntController: " + gameObject().name() + " casts its spell");
        return;
    }
    const float speed = hero->forwardSpeeds.getValue(hero->totalMoveDistance);
    // Both sides are squared distances, which avoids a root: at speed 9 the limit is 900, so the
    // attack starts within 30 units.
    if (squared < 100 * speed && !moving && !attacked) {
        moving = true;
        startRoutine(InitiateAttack());
    }
}

engine::Routine GruntController::InitiateAttack() {
    attacked = true;
    co_await engine::waitForEndOfFrame();
}

void GruntController::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<GruntController>("GruntController")
        .custom("gruntType",
                [](const engine::TemplateJson& j) {
                    // The number is checked once while the template is read; the returned function
                    // then sets it on each copy.
                    int type = 0;
                    engine::readTemplateValue(j, type);
                    if (type < 0 || type > static_cast<int>(GruntType::ArabSheikh))
                        throw engine::TemplateError("gruntType: expected 0 to 3");
                    return [type](GruntController& c, const engine::TemplateCopy&) {
                        c.gruntType = static_cast<GruntType>(type);
                    };
                })
        .field("startMoveSquaredDistance", &GruntController::startMoveSquaredDistance)
        .objectRef("animator", &GruntController::animatorObject_)
        .objectRef("Mesh", &GruntController::Mesh)
        .field("obstacleAppearanceDistance", &GruntController::obstacleAppearanceDistance);
}
