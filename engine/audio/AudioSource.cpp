/*
 * Keeps the global volume and pause flag in the current runtime's AudioSystem, and runs each
 * source's playback as a plain clock. play() rewinds the clock, update() moves it on, and at the
 * clip's end it either wraps or goes through stop().
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"

namespace engine {

namespace {
AudioSystem& audio() {
    return Runtime::current().module<AudioSystem>();
}
} // namespace

float AudioListener::volume() {
    return audio().volume;
}
void AudioListener::setVolume(float v) {
    audio().volume = v < 0 ? 0 : (v > 1 ? 1 : v);
}
bool AudioListener::pause() {
    return audio().paused;
}
void AudioListener::setPause(bool paused) {
    audio().paused = paused;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("Can not play a disabled audio source ('" + gameObject().name() + "')");
        return;
    }
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unPause() {
    // A stopped source stays stopped, because playing_ is not touched here.
    paused_ = false;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::setTime(float seconds) {
    float length = clip_ ? clip_->length() : 0;
    // With no clip the length is 0, so the time can only become 0.
    time_ = seconds < 0 ? 0 : (seconds > length ? length : seconds);
}

void AudioSource::update() {
    if (!playing_ || paused_ || !clip_) return;
    // A runtime that holds no AudioSystem counts as not paused.
    if (AudioSystem* system = gameObject().runtime().findModule<AudioSystem>(); system && system->paused)
        return;
    float length = clip_->length();
    // Pitch sets speed only: -2 runs forward at double speed, 0 holds the clock still.
    time_ += Time::unscaledDeltaTime() * std::fabs(pitch);
    if (time_ < length) return;
    // The overshoot is kept, so a 2 s clip that reaches 2.3 goes on from 0.3. A zero length must
    // not reach fmod, which would give NaN.
    if (loop && length > 0)
        time_ = std::fmod(time_, length);
    else
        stop();
}

} // namespace engine
