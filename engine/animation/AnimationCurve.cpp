/*
 * Keys are kept in time order, which the binary searches in evaluate() and addKey() depend on.
 * evaluate() first brings an outside time into the key range by the wrap mode, then blends the two
 * keys around it. Editing calls return indices that hold only until the next insertion or removal.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order; evaluating at that time yields the
    // last of them, which makes a jump.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // A single key avoids dividing by a zero time span.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    float s = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0, s), Keyframe(t1, v1, s, 0)});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    // Both tangents are 0, giving a smooth step: from 0 to 10, a quarter of the way yields 1.5625
    // and halfway 5.
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) {
    return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

namespace {
float wrapTime(float t, float start, float end, CurveWrap mode) {
    float span = end - start;
    if (span <= 0 || mode == CurveWrap::Clamp) return std::clamp(t, start, end);
    float u = std::fmod(t - start, mode == CurveWrap::Loop ? span : 2 * span);
    // fmod keeps the sign of its input. With keys from 1 to 3, time 0.5 gives -0.5; Loop adds 2
    // and lands on 2.5, while PingPong adds 4, folds 3.5 back to 0.5 and lands on 1.5.
    if (u < 0) u += mode == CurveWrap::Loop ? span : 2 * span;
    if (mode == CurveWrap::PingPong && u > span) u = 2 * span - u;
    return start + u;
}
} // namespace

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1) return keys_[0].value;
    float start = keys_.front().time, end = keys_.back().time;
    if (time < start)
        time = wrapTime(time, start, end, preWrapMode);
    else if (time > end)
        time = wrapTime(time, start, end, postWrapMode);
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes over time but s runs from 0 to 1, so they are scaled by dt. Keys (0, 0)
    // and (2, 10) with slope 5 give 1.25 + 5 - 1.25 = 5 at time 1.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::slope(int from, int to) const {
    const Keyframe& a = keys_[from];
    const Keyframe& b = keys_[to];
    return b.time == a.time ? 0.0f : (b.value - a.value) / (b.time - a.time);
}

int AnimationCurve::addKey(Keyframe key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::addKey(float time, float value, TangentMode mode) {
    int i = addKey(Keyframe(time, value));
    if (i < 0) return -1;
    int last = static_cast<int>(keys_.size()) - 1;
    if (mode == TangentMode::Linear) {
        // Both tangents facing into a segment are set together. Adding (1, 3) between (0, 0) and
        // (2, 4) gives slope 3 on the left and 1 on the right.
        if (i > 0) keys_[i].inTangent = keys_[i - 1].outTangent = slope(i - 1, i);
        if (i < last) keys_[i].outTangent = keys_[i + 1].inTangent = slope(i, i + 1);
    } else {
        smoothTangents(i);
    }
    return i;
}

int AnimationCurve::moveKey(int index, Keyframe key) {
    if (index < 0 || index >= static_cast<int>(keys_.size())) return -1;
    // Erased first, so its old time does not count as taken and the result is an index in the
    // final order: moving the first of 0, 1, 2 to 1.5 returns 1.
    keys_.erase(keys_.begin() + index);
    int i = addKey(key);
    return i >= 0 ? i : addKey(Keyframe(key.time + 1e-5f, key.value, key.inTangent, key.outTangent));
}

void AnimationCurve::removeKey(int index) {
    if (index >= 0 && index < static_cast<int>(keys_.size())) keys_.erase(keys_.begin() + index);
}

void AnimationCurve::smoothTangents(int index) {
    int last = static_cast<int>(keys_.size()) - 1;
    if (index < 0 || index > last) return;
    // Uses the line between the two neighbours, not the key's own value; the neighbours' tangents
    // are left alone.
    float t = (index == 0 || index == last) ? 0.0f : slope(index - 1, index + 1);
    keys_[index].inTangent = keys_[index].outTangent = t;
}

} // namespace engine
