/*
 * Applies the sound-effect setting to the object's audio source whenever the object is enabled,
 * and pauses or resumes that source with the application; without a source found in awake, the
 * other callbacks do nothing.
 */
#include "core/Audio/EnvironmentAudioController.h"

#include "core/Audio/AudioManager.h"
#include "engine/GameObject.h"

void EnvironmentAudioController::awake() {
    audioSource = gameObject().getComponent<engine::AudioSource>();
}

void EnvironmentAudioController::onEnable() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->setEnabled(AudioManager::SoundEffectsOn());
}

void EnvironmentAudioController::onApplicationPause(bool paused) {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    if (!paused)
        source->unPause();
    else if (source->isPlaying())
        source->pause();
}
