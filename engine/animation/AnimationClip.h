#pragma once
// A clip as the animation players see it: a name, a length, how it wraps, and events at normalised
// times that call a named operation on the components of the playing object.
#include <string>
#include <vector>

namespace engine {

class Component;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct AnimationEvent {
    std::string functionName;
    // Normalised time in the clip: 0 start, 1 end.
    float time = 0;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default)
        : name_(std::move(name)), length_(length), wrapMode_(wrapMode) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    void setLength(float seconds) { length_ = seconds; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
    bool isLooping() const { return wrapMode_ == WrapMode::Loop || wrapMode_ == WrapMode::PingPong; }

    // Kept in time order; events at the same time fire in the order added.
    AnimationClip& addEvent(AnimationEvent event);
    AnimationClip& addEvent(std::string functionName, float time) {
        AnimationEvent e;
        e.functionName = std::move(functionName);
        e.time = time;
        return addEvent(std::move(e));
    }
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    std::string name_;
    float length_ = 1;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<AnimationEvent> events_;
};

namespace detail {
// Fires the clip's events whose times fall in (from, to] of normalised time ([from, to] when
// includeFrom), cycle by cycle for a looping clip, on the components of owner's object. Stops and
// returns false as soon as the owner stops running or *generation moves (an event changed the
// player's state).
bool fireClipEvents(Component& owner, const AnimationClip& clip, bool looping, double from, double to,
                    bool includeFrom, const unsigned& generation);
} // namespace detail

} // namespace engine
