#pragma once
// The clip player without a state machine: clips by name, each with a state (time, speed, weight,
// wrap mode, layer). play() stops the other clips of the same layer (or all); crossFade() fades them
// out over a time. Runs late in update() on scaled time and fires the clips' animation events.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

enum class PlayMode { StopSameLayer, StopAll };

struct AnimationState {
    AnimationClip clip;
    std::string name;
    float time = 0; // seconds
    float speed = 1;
    float weight = 0;
    bool enabled = false; // playing
    WrapMode wrapMode = WrapMode::Default;
    int layer = 0;

    float length() const { return clip.length(); }
    float normalizedTime() const { return clip.length() > 0 ? time / clip.length() : 0.0f; }
    void setNormalizedTime(float t) { time = t * clip.length(); }

private:
    friend class Animation;
    float fadeTarget = 1;
    float fadeRate = 0; // weight per second; 0 when not fading
};

class Animation : public Component {
public:
    static constexpr int executionOrder = 10000;

    // When set, the default clip starts each time the component is enabled.
    bool playAutomatically = false;

    // The clip's name unless another is given; a clip of that name is replaced.
    void addClip(AnimationClip clip, std::string name = {});
    void removeClip(std::string_view name);
    size_t clipCount() const { return states_.size(); }
    // Null for an unknown clip.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;

    // Used by clips whose own wrap mode is Default.
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
    // The clip play() with no name plays: the first one added unless set.
    void setDefaultClip(std::string_view name) { defaultClip_ = std::string(name); }

    bool play(PlayMode mode = PlayMode::StopSameLayer);
    // False for an unknown clip. A clip already playing goes on from where it is.
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    void crossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    void stop();
    void stop(std::string_view name);
    void rewind();
    void rewind(std::string_view name);
    // Poses the object at the current times; nothing is drawn, so there is nothing to do.
    void sample() {}
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;

    void onEnable() override;
    void update() override;

private:
    WrapMode effectiveWrap(const AnimationState& s) const;
    void stopOthers(const AnimationState& keep, PlayMode mode, float fadeLength);
    void advance(AnimationState& s, float dt);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::string defaultClip_;
    WrapMode wrapMode_ = WrapMode::Default;
    unsigned generation_ = 0;
};

} // namespace engine
