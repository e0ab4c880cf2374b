/*
 * Reads a number off a list of distance segments. getValue wraps the distance if the list loops,
 * getIndexFromDistance finds the segment by its end distance, and that segment interpolates
 * between its own two values. The end distances are copied out by init, which readers also call
 * themselves when the copy's size no longer matches the list.
 */
#include "world/InfiniteGenerator/DistanceValueList.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Both ends belong to the segment and outside it the value is 0. From 1 at distance 100 to 3 at
// 200, distance 150 gives t = 0.5 and so 2.
float DistanceValue::getValue(float distance) const {
    if (distance < static_cast<float>(startDistance)) return 0;
    if (!useEndDistance) return startValue;
    if (distance > static_cast<float>(endDistance)) return 0;
    // A segment of zero length would divide by zero below.
    if (startDistance == endDistance) return startValue;
    const float t = std::min(1.0f, (distance - static_cast<float>(startDistance)) /
                                       static_cast<float>(endDistance - startDistance));
    return startValue + t * (endValue - startValue);
}

bool DistanceValue::withinDistance(float distance) const {
    return distance >= static_cast<float>(startDistance) &&
           (!useEndDistance || distance <= static_cast<float>(endDistance));
}

void DistanceValueList::init() {
    endDistances.clear();
    for (const DistanceValue& v : values) endDistances.push_back(v.endDistance);
    // The loop then keeps the last segment ending at or before loopBackToValue: ends of 100, 200
    // and 300 with a value of 200 give index 1.
    lastEndDistanceIndex = 0;
    for (int i = 0; i < count(); ++i)
        if (static_cast<float>(endDistances[i]) <= loopBackToValue) loopBackToIndex = i;
}

int DistanceValueList::getIndexFromDistance(float distance) {
    // A list read before init still answers.
    if (endDistances.size() != values.size()) init();
    for (int i = std::max(0, lastEndDistanceIndex); i < count(); ++i)
        if (static_cast<float>(endDistances[i]) >= distance) {
            lastEndDistanceIndex = i;
            return i;
        }
    // Past the last end the last segment answers, which is how an open-ended one with endDistance
    // 0 is reached. An empty list gives -1, so callers must check for that first, as getValue
    // does.
    return count() - 1;
}

float DistanceValueList::getValue(float distance) {
    if (values.empty()) return 0;
    if (endDistances.size() != values.size()) init();
    float d = distance;
    const float length = static_cast<float>(endDistances.back());
    if (loop && length > 0) {
        d = std::fmod(distance, length);
        // The cursor can't move back by itself, so a wrapped distance has to place it anew. With a
        // length of 300, distance 650 reads at 50.
        if (d < distance) lastEndDistanceIndex = loopBackToIndex;
    }
    return values[getIndexFromDistance(d)].getValue(d);
}

void DistanceValueList::getMinMaxValue(float& min, float& max) const {
    min = FLT_MAX;
    max = -FLT_MAX;
    for (const DistanceValue& v : values) {
        min = std::min(min, v.startValue);
        max = std::max(max, v.startValue);
        // An open-ended segment never returns its endValue, so that value must not widen the
        // range.
        if (v.useEndDistance) {
            min = std::min(min, v.endValue);
            max = std::max(max, v.endValue);
        }
    }
}

void readTemplateValue(const engine::TemplateJson& j, DistanceValue& out) {
    engine::requireOnlyKeys(j, {"startDistance", "startValue", "endDistance", "endValue", "useEndDistance"});
    engine::readTemplateMember(j, "startDistance", out.startDistance);
    engine::readTemplateMember(j, "startValue", out.startValue);
    engine::readTemplateMember(j, "endDistance", out.endDistance);
    engine::readTemplateMember(j, "endValue", out.endValue);
    engine::readTemplateMember(j, "useEndDistance", out.useEndDistance);
    // Only checked when the end is in use; getValue divides by this span and counts on it not
    // being negative.
    if (out.useEndDistance && out.endDistance < out.startDistance)
        throw engine::TemplateError("a segment ends before it starts");
}

void readTemplateValue(const engine::TemplateJson& j, DistanceValueList& out) {
    engine::requireOnlyKeys(j, {"values", "loop", "loopBackToValue"});
    engine::readTemplateMember(j, "values", out.values);
    engine::readTemplateMember(j, "loop", out.loop);
    engine::readTemplateMember(j, "loopBackToValue", out.loopBackToValue);
}
