#pragma once
// A playing sound's state: clip, play / pause / stop, loop, volume, pitch, mute. A clip that does
// not loop stops by itself after its length in real time (pitch scales it; time scale does not).
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }

    // From the start; a disabled source or one with no clip does not play.
    void play();
    void pause();
    void unPause();
    void stop();
    // Playing and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    float time() const { return time_; }
    void setTime(float seconds);

    bool loop = false;
    bool mute = false;
    float volume() const { return volume_; }
    void setVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    float pitch = 1;

    void update() override;
    void onDisable() override { stop(); }

private:
    std::shared_ptr<AudioClip> clip_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    float volume_ = 1;
};

} // namespace engine
