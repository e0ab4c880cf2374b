#include "core/Audio/EnvironmentAudioController.h"

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"

void EnvironmentAudioController::awake() {
    audioSource = gameObject().getComponent<engine::AudioSource>();
}

void EnvironmentAudioController::onEnable() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    const DataManager* data = DataManager::instance.get();
    source->setEnabled(!data || data->getSFXState());
}

void EnvironmentAudioController::onApplicationPause(bool paused) {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    if (!paused)
        source->unPause();
    else if (source->isPlaying())
        source->pause();
}
