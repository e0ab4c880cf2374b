/*
 * Tracks play state as flags and a clock, with no particles simulated. The public calls pass a
 * small state change to each(), which applies it to this system alone or to those on its object
 * and below; update() then advances the clock.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

namespace {
// This object's systems, then its children's depth-first, hidden ones included; walked in place,
// since a coin's pick-up plays one every time.
template <class F> void eachBelow(GameObject& object, F& f) {
    for (const auto& c : object.components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && !c->isBeingDestroyed()) f(*p);
    for (Transform* child : object.transform().children()) eachBelow(child->gameObject(), f);
}
} // namespace

// Without children just this component is changed, even if its object carries other systems.
template <class F> void ParticleSystem::each(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    eachBelow(gameObject(), f);
}

void ParticleSystem::play(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        // A paused system still has playing_ set, so play() resumes it where it was; a stopped one
        // starts from zero.
        if (!p.playing_) p.time_ = 0;
        p.playing_ = true;
        p.paused_ = false;
        p.hasParticles_ = true;
    });
}

void ParticleSystem::pause(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        // A stopped system whose particles remain can be paused too; one with neither is left
        // alone.
        if (p.playing_ || p.hasParticles_) p.paused_ = true;
    });
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
    each(withChildren, [clearParticles](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        p.time_ = 0;
        if (clearParticles) p.hasParticles_ = false;
    });
}

void ParticleSystem::clear(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) { p.hasParticles_ = false; });
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
    // Clearing the state here makes the next showing begin from zero.
    stop(false, true);
}

void ParticleSystem::update() {
    if (!playing_ || paused_) return;
    time_ += Time::deltaTime();
    if (time_ < duration) return;
    // The remainder carries over: at duration 5, a time of 5.2 becomes 0.2. A duration of zero
    // stops even a looping system, as fmod by zero gives NaN.
    if (loop && duration > 0)
        time_ = std::fmod(time_, duration);
    else
        playing_ = false, time_ = 0;
}

} // namespace engine
