/*
 * Each frame update() runs advance() on the enabled states: it moves the fade weight, then the
 * clip time, fires the events passed and lastly ends a finished clip. play(), crossFade() and
 * stop() only set the fields advance() works from. Event handlers can call back into the player in
 * the middle of this, so addClip() and removeClip() raise generation_, and the loops over states
 * and events give up once it has moved.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

void Animation::addClip(AnimationClip clip, std::string name) {
    if (name.empty()) name = clip.name();
    ++generation_;
    if (AnimationState* existing = state(name)) {
        // Time, speed, weight, layer and the playing flag carry over to the new clip; a wrap mode
        // set on the state does not.
        existing->clip = std::move(clip);
        existing->wrapMode = existing->clip.wrapMode();
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->clip = std::move(clip);
    s->name = std::move(name);
    s->wrapMode = s->clip.wrapMode();
    if (defaultClip_.empty()) defaultClip_ = s->name;
    // Each state has its own allocation, so pointers from state() survive growth of the vector and
    // end only with removeClip() or the player.
    states_.push_back(std::move(s));
}

void Animation::removeClip(std::string_view name) {
    ++generation_;
    std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->name == name; });
}

AnimationState* Animation::state(std::string_view name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

// The state's mode wins, then the player's; Default on both means Once.
WrapMode Animation::effectiveWrap(const AnimationState& s) const {
    WrapMode m = s.wrapMode == WrapMode::Default ? wrapMode_ : s.wrapMode;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

void Animation::stopOthers(const AnimationState& keep, PlayMode mode, float fadeLength) {
    for (auto& s : states_) {
        if (s.get() == &keep || !s->enabled) continue;
        if (mode == PlayMode::StopSameLayer && s->layer != keep.layer) continue;
        // A fading state stays enabled and keeps running until its weight reaches 0. From weight 1
        // that takes fadeLength seconds, from 0.5 half as long.
        if (fadeLength > 0) {
            s->fadeTarget = 0;
            s->fadeRate = 1 / fadeLength;
        } else {
            s->enabled = false;
            s->time = 0;
            s->weight = 0;
            s->fadeRate = 0;
        }
    }
}

bool Animation::play(PlayMode mode) {
    return play(defaultClip_, mode);
}

bool Animation::play(std::string_view name, PlayMode mode) {
    AnimationState* s = state(name);
    if (!s) {
        Log::warning("The animation state " + std::string(name) +
                     " could not be played because it couldn't be found");
        return false;
    }
    stopOthers(*s, mode, 0);
    s->enabled = true;
    s->weight = 1;
    // Cancels a fade-out left by an earlier crossFade(), which would otherwise pull the weight
    // down again.
    s->fadeRate = 0;
    return true;
}

void Animation::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* s = state(name);
    if (!s) {
        Log::warning("The animation state " + std::string(name) +
                     " could not be played because it couldn't be found");
        return;
    }
    stopOthers(*s, mode, fadeLength);
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    // A clip already playing fades in from its present weight: at 0.4 with a fade of 0.3 s it
    // reaches 1 after 0.18 s.
    if (fadeLength > 0 && s->weight < 1) {
        s->fadeTarget = 1;
        s->fadeRate = 1 / fadeLength;
    } else {
        s->weight = 1;
        s->fadeRate = 0;
    }
}

void Animation::stop() {
    for (auto& s : states_) stop(s->name);
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
        s->fadeRate = 0;
    }
}

void Animation::rewind() {
    for (auto& s : states_) s->time = 0;
}

void Animation::rewind(std::string_view name) {
    if (AnimationState* s = state(name)) s->time = 0;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

void Animation::onEnable() {
    if (playAutomatically && !states_.empty()) play();
}

void Animation::update() {
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    const unsigned generation = generation_;
    // Checked before each state, because a handler may have changed states_ or switched the player
    // off; the remaining states then wait for the next frame.
    for (size_t i = 0; i < states_.size() && generation_ == generation && isActiveAndEnabled(); ++i)
        if (states_[i]->enabled) advance(*states_[i], dt);
}

void Animation::advance(AnimationState& s, float dt) {
    if (s.fadeRate > 0) {
        float step = s.fadeRate * dt;
        // Stopping exactly at the target is what makes the equality test below reliable.
        s.weight = s.fadeTarget > s.weight ? std::min(s.fadeTarget, s.weight + step)
                                           : std::max(s.fadeTarget, s.weight - step);
        if (s.weight == s.fadeTarget) s.fadeRate = 0;
        if (s.weight <= 0 && s.fadeTarget <= 0) {
            s.enabled = false;
            return;
        }
    }
    float length = s.clip.length();
    WrapMode wrap = effectiveWrap(s);
    bool looping = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
    // A clip without length gets 1 for both ends, so it fires no events, and under Once it
    // finishes in this step.
    double from = length > 0 ? s.time / length : 1.0;
    s.time += dt * s.speed;
    double to = length > 0 ? s.time / length : 1.0;
    if (wrap == WrapMode::Once && to >= 1) to = 1;
    if (wrap == WrapMode::ClampForever) to = std::min(to, 1.0);
    if (to > from) {
        // False can mean a handler removed this very state, so s must not be touched again.
        // Otherwise s.time is read afresh below, and a handler that rewinds the clip at its last
        // event keeps it playing.
        if (!detail::fireClipEvents(*this, s.clip, looping, from, to, from == 0, generation_)) return;
    }
    // A clip that plays once stops at its end and rewinds; clamp-forever holds the last frame.
    if (wrap == WrapMode::Once && (length <= 0 || s.time >= length)) {
        s.enabled = false;
        s.time = 0;
        s.weight = 0;
    }
}

} // namespace engine
