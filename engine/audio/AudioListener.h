#pragma once
// The ear of the scene (on the main camera) and the global volume and pause, kept per runtime.
#include "engine/Component.h"
#include "engine/Runtime.h"

namespace engine {

// Per-runtime audio state behind the AudioListener statics.
class AudioSystem : public RuntimeModule {
public:
    explicit AudioSystem(Runtime&) {}
    float volume = 1;
    bool paused = false;
};

class AudioListener : public Component {
public:
    static float volume();
    static void setVolume(float volume);
    // While paused no source advances.
    static bool pause();
    static void setPause(bool paused);
};

} // namespace engine
