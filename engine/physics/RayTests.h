/*
 * Each shape test solves for the distance at which the ray first enters the shape and writes it
 * with the surface normal into an Entry. The Entry is written only when a test returns true, so
 * callers may pass one that already holds a result. The capsule test is built from the others:
 * closestOnSegment rejects a start inside, a quadratic finds the round side, and sphere covers the
 * two ends.
 */
#pragma once
// Ray against simple shapes, for the collider queries. Directions are unit length. A ray that starts
// inside a shape reports no hit, as the queries promise.
#include <algorithm>
#include <limits>
#include <utility>

#include "engine/Math.h"

namespace engine::raytest {

struct Entry {
    float t = 0;
    Vector3 normal;
};

inline float component(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
inline Vector3 axisVector(int i, float s) {
    return i == 0 ? Vector3{s, 0, 0} : (i == 1 ? Vector3{0, s, 0} : Vector3{0, 0, s});
}

// Axis-aligned box in the ray's frame.
inline bool box(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi, float maxDistance, Entry& out) {
    // Each axis gives an interval of t between its two planes. The latest entry and the earliest
    // exit bound the part of the ray inside all three.
    float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        float oi = component(o, i), di = component(d, i), l = component(lo, i), h = component(hi, i);
        // A ray parallel to these planes can't cross them, so it either lies between them or
        // misses; this also avoids dividing by almost zero.
        if (std::fabs(di) < 1e-9f) {
            if (oi < l || oi > h) return false;
            continue;
        }
        float t1 = (l - oi) / di, t2 = (h - oi) / di;
        float sign = -1;
        // From x = 3 along -x at a box from -1 to 1, t1 = 4 and t2 = 2; they swap and the normal
        // becomes +x, facing the ray.
        if (t1 > t2) std::swap(t1, t2), sign = 1;
        if (t1 > enter) enter = t1, enterAxis = i, enterSign = sign;
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    // A negative entry means the ray starts inside the box or has already passed it.
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
    out.t = enter;
    out.normal = axisVector(enterAxis, enterSign);
    return true;
}

inline bool sphere(Vector3 o, Vector3 d, Vector3 c, float r, float maxDistance, Entry& out) {
    Vector3 m = o - c;
    float b = Vector3::dot(m, d);
    float cc = Vector3::dot(m, m) - r * r;
    if (cc <= 0 || b > 0) return false;
    // The usual quadratic with its leading term left out, which holds only for unit d. From x = -5
    // along +x at a unit sphere: b = -5, cc = 24, disc = 1, t = 4.
    float disc = b * b - cc;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    out.t = t;
    out.normal = r > 0 ? (o + d * t - c) / r : -d;
    return true;
}

inline Vector3 closestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = Vector3::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    float s = std::clamp(Vector3::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * s;
}

inline bool capsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r, float maxDistance, Entry& out) {
    if ((o - closestOnSegment(o, a, b)).sqrMagnitude() < r * r) return false;
    bool found = false;
    Entry e;
    Vector3 ba = b - a, oa = o - a;
    float baba = Vector3::dot(ba, ba);
    if (baba > 1e-12f) {
        float bard = Vector3::dot(ba, d), baoa = Vector3::dot(ba, oa);
        // This nears zero when the ray runs along the axis; the side can't be hit first then, so
        // only the ends are tried.
        float A = baba - bard * bard;
        if (A > 1e-9f) {
            float B = baba * Vector3::dot(d, oa) - baoa * bard;
            float C = baba * Vector3::dot(oa, oa) - baoa * baoa - r * r * baba;
            float h = B * B - A * C;
            if (h >= 0) {
                float t = (-B - std::sqrt(h)) / A;
                float y = baoa + t * bard;
                // y is the position along the axis times its length, so values between 0 and baba
                // lie on the side and not beyond an end.
                if (t >= 0 && t <= maxDistance && y > 0 && y < baba) {
                    out.t = t;
                    out.normal = (oa + d * t - ba * (y / baba)) / r;
                    found = true;
                }
            }
        }
    }
    for (Vector3 end : {a, b})
        if (sphere(o, d, end, r, maxDistance, e) && (!found || e.t < out.t)) out = e, found = true;
    return found;
}

} // namespace engine::raytest
