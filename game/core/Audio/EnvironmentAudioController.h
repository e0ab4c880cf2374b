#pragma once
// Makes a world object's own audio source obey the sound setting and the application's pause.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/audio/AudioSource.h"

class EnvironmentAudioController : public engine::Component {
public:
    engine::Handle<engine::AudioSource> audioSource;

    void awake() override;
    void onEnable() override;
    void onApplicationPause(bool paused) override;
};
