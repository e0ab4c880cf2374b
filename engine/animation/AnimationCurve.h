#pragma once
// A curve of keys (time, value, in and out tangents) evaluated by cubic Hermite segments. Tangents
// equal to the slopes of the neighbouring segments give straight lines; an infinite tangent holds
// the value to the next key. Outside the keys the curve clamps, loops or ping-pongs.
#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0, float out = 0)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

enum class CurveWrap { Clamp, Loop, PingPong };
enum class TangentMode { Smooth, Linear };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve constant(float timeStart, float timeEnd, float value);

    float evaluate(float time) const;

    // Index of the new key, or -1 when a key already sits at that time. Smooth: the tangent follows
    // the neighbours (flat at either end). Linear: this key and its neighbours' facing tangents make
    // straight segments.
    int addKey(float time, float value, TangentMode mode = TangentMode::Smooth);
    int addKey(Keyframe key);
    // Index of the key after the move (keys stay in time order).
    int moveKey(int index, Keyframe key);
    void removeKey(int index);
    void smoothTangents(int index);

    size_t length() const { return keys_.size(); }
    const Keyframe& operator[](size_t index) const { return keys_[index]; }
    const std::vector<Keyframe>& keys() const { return keys_; }

    CurveWrap preWrapMode = CurveWrap::Clamp;
    CurveWrap postWrapMode = CurveWrap::Clamp;

private:
    float slope(int from, int to) const;
    std::vector<Keyframe> keys_;
};

} // namespace engine
