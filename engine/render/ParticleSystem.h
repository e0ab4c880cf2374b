#pragma once
// A particle effect's play state. play / pause / stop / clear reach the systems below it unless asked
// not to; a system that does not loop stops by itself after its duration of scaled time.
#include "engine/Component.h"

namespace engine {

class ParticleSystem : public Component {
public:
    float duration = 5;
    bool loop = true;
    // Starts when its object is shown (so hiding and showing restarts it).
    bool playOnAwake = true;

    void play(bool withChildren = true);
    void pause(bool withChildren = true);
    // Stops emitting; clear also removes the live particles.
    void stop(bool withChildren = true, bool clearParticles = false);
    void clear(bool withChildren = true);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    // Cleared by clear(); set while playing.
    bool hasParticles() const { return hasParticles_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    template <class F> void each(bool withChildren, F&& f);
    bool playing_ = false;
    bool paused_ = false;
    bool hasParticles_ = false;
    float time_ = 0;
};

} // namespace engine
