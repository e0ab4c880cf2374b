/*
 * Drives two kinds of roadside obstacle from the hero's position, checked during update while the
 * game is active. Two flags carry the PUTANA state: both false while she waits, both true once the
 * hero is within the speed-based range, then moving false with PutanaAppeared still true after the
 * cast, a pair that neither check accepts. A ROCK uses moving alone, as a once-only latch.
 * onEnable resets these flags, so a reused object starts over, and start looks up the animator and
 * the audio source that the later steps use.
 */
#include "world/Props/StaticObjectController.h"

#include <cmath>
#include <string>

#include "core/Audio/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "runner/Player/PlayerController.h"

namespace {

void show(const engine::Handle<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* o = object.get()) o->setActive(visible);
}

} // namespace

// The template names whole objects, so the animator on Mesh and the audio source on puatanObject_
// are looked up here. Later uses check both handles, since either object may be absent.
void StaticObjectController::start() {
    thisTransform = &transform();
    if (engine::GameObject* mesh = Mesh.get()) animator = mesh->getComponent<engine::Animator>();
    if (engine::GameObject* source = puatanObject_.get())
        Puatan = source->getComponent<engine::AudioSource>();
    if (m_ThisObjectType == eObjectType::PUTANA) PutanaAppeared = false;
}

void StaticObjectController::onEnable() {
    moving = false;
    show(groundBlastEffect, false);
    if (m_ThisObjectType == eObjectType::PUTANA) PutanaAppeared = false;
    engine::Handle<StaticObjectController> self(this);
    pause_.Add([self](bool paused) {
        if (StaticObjectController* c = self.get()) c->onPauseGame(paused);
    });
}

void StaticObjectController::onDisable() {
    pause_.Remove();
}

void StaticObjectController::onPauseGame(bool paused) {
    if (m_ThisObjectType != eObjectType::PUTANA) return;
    // Resuming sets the speed to 1, whatever it was before the pause.
    if (engine::Animator* a = animator.get()) a->setSpeed(paused ? 0 : 1);
}

void StaticObjectController::onApplicationPause(bool paused) {
    engine::AudioSource* source = Puatan.get();
    if (!source) return;
    // Only a source that is paused gets resumed, so a shot that had already ended stays silent
    // when the application returns.
    if (paused && source->isPlaying())
        source->pause();
    else if (!paused && source->isPaused())
        source->unPause();
}

void StaticObjectController::update() {
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->gameActive) return;
    PlayerController* hero = PlayerController::instance.get();
    if (!hero) return;
    if (m_ThisObjectType == eObjectType::PUTANA)
        updatePutana(*hero);
    else if (m_ThisObjectType == eObjectType::ROCK)
        updateRock(*hero);
}

void StaticObjectController::updatePutana(PlayerController& hero) {
    const engine::Vector3 toHere = transform().position() - hero.transform().position();
    const float distance = toHere.magnitude();
    // Guards the division below when the hero stands exactly on this object.
    if (distance <= 1e-5f) return;
    // A positive dot product means the object lies ahead of the hero; at zero or below it is level
    // with him or behind, and nothing starts.
    if (engine::Vector3::dot(toHere / distance, hero.transform().forward()) <= 0) return;
    const float squared = toHere.sqrMagnitude();
    // This check stands before the one that sets moving, so appearing and casting can't both
    // happen in one call. Clearing moving here makes the cast happen once.
    if (squared < startMoveSquaredDistance && moving && PutanaAppeared) {
        moving = false;
        if (AudioManager::_playSound) {
            const std::string& name = gameObject().name();
            if (name.find("Ballu") != std::string::npos)
                AudioManager::PlayEffect(SoundEffects::Ballu_Laugh);
            else if (name.find("Kallu") != std::string::npos)
                AudioManager::PlayEffect(SoundEffects::Kallu_Laugh);
        }
        if (engine::Animator* a = animator.get()) a->setTrigger("CastSpell");
        startRoutine(PutanaFire());
        return;
    }
    const float speed = hero.forwardSpeeds.getValue(hero.totalMoveDistance);
    // Both sides are squared distances: at speed 9 the limit is 900, so she is set going when the
    // hero is less than 30 units away.
    if (squared < 100 * speed && !moving && !PutanaAppeared) {
        moving = true;
        startRoutine(InitiatePutana());
    }
}

void StaticObjectController::updateRock(PlayerController& hero) {
    if (moving) return;
    // The absolute value accepts a hero running along the rock's axis in either direction, within
    // about 8 degrees; a rock standing across his path stays still.
    if (std::abs(engine::Vector3::dot(transform().forward(), hero.transform().forward())) <= 0.99f) return;
    if ((transform().position() - hero.transform().position()).sqrMagnitude() >= startMoveSquaredDistance)
        return;
    moving = true;
    if (engine::Animator* a = animator.get()) a->setTrigger("Appear");
    // Switching off and then on gives the effect a fresh activation even if it was already
    // showing.
    show(groundBlastEffect, false);
    show(groundBlastEffect, true);
}

engine::Routine StaticObjectController::PutanaFire() {
    // The short wait lets the CastSpell animation get under way before the fire shows.
    co_await engine::waitSeconds(0.23f);
    if (PutanaFireParticles) {
        show(PutanaFireParticles, true);
        if (AudioManager::SoundEffectsOn())
            if (engine::AudioSource* source = Puatan.get(); source && FireShot) {
                source->loop = false;
                source->setClip(FireShot);
                source->play();
            }
    }
    // Both particle objects are hidden about 1.53 seconds after the routine began: 0.23 before the
    // fire and 1.3 after it.
    co_await engine::waitSeconds(1.3f);
    show(PutanaAppearParticles, false);
    show(PutanaFireParticles, false);
}

engine::Routine StaticObjectController::InitiatePutana() {
    PutanaAppeared = true;
    co_await engine::waitForEndOfFrame();
}

void StaticObjectController::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<StaticObjectController>("StaticObjectController")
        .objectRef("Mesh", &StaticObjectController::Mesh)
        .field("startMoveSquaredDistance", &StaticObjectController::startMoveSquaredDistance)
        .field("obstacleAppearanceDistance", &StaticObjectController::obstacleAppearanceDistance)
        .objectRef("PutanaFireParticles", &StaticObjectController::PutanaFireParticles)
        .objectRef("PutanaAppearParticles", &StaticObjectController::PutanaAppearParticles)
        .objectRef("groundBlastEffect", &StaticObjectController::groundBlastEffect)
        .field("m_ThisObjectType", &StaticObjectController::m_ThisObjectType)
        .objectRef("Puatan", &StaticObjectController::puatanObject_)
        .custom("FireShot", [](const engine::TemplateJson& j) {
            engine::requireOnlyKeys(j, {"name", "length"});
            std::string name;
            float length = 0;
            engine::readTemplateMember(j, "name", name);
            engine::readTemplateMember(j, "length", length);
            // Written as a negated comparison so that a NaN length is refused too.
            if (name.empty() || !(length > 0))
                throw engine::TemplateError("a clip needs a name and a length above 0");
            // The clip is made once, when the template is read; the returned setter hands the same
            // shared clip to the components built from it.
            auto clip = engine::AudioClip::create(name, length);
            return [clip](StaticObjectController& c, const engine::TemplateCopy&) { c.FireShot = clip; };
        });
}
