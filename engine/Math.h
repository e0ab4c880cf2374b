/*
 * Values are copied and combined component by component, with no shared state. Up is +y, forward
 * +z and right +x, and the quaternion code builds on those axes. Rotations act on vectors through
 * operator*, and the longer quaternion routines live in Math.cpp. Comparison with == is exact
 * throughout; math::approximately is the tolerant test for single floats.
 */
#pragma once
// Small value types shared by the engine and the game: vectors, rotations, colours, rectangles.
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float Deg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float Rad2Deg = 180.0f / 3.14159265358979323846f;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison: results that differ only by rounding are unequal, and a NaN component
    // makes a vector unequal to itself.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Does not test s, so a zero divisor yields infinities or NaN. normalized() and moveTowards()
    // check the length before they divide.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    // Saves the square root where only a comparison is needed; the limit compared against must
    // then be squared too.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // (3, 0, 4) becomes (0.6, 0, 0.8). A vector of length 1e-5 or less becomes zero instead of
    // being divided by almost nothing, so callers that need a direction must test for zero, as
    // lookRotation does.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the arguments negates the result. With these axes cross(up,
    // forward) is right and cross(forward, right) is up, which lookRotation uses to build its
    // matrix.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // t is clamped, so the result stays between the ends: t = 2 gives the same as t = 1.
    static Vector3 lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // Moves in a straight line without overshooting: from the origin towards (10, 0, 0) by 3 gives
    // (3, 0, 0), and by 12 gives the target itself. A negative maxDelta moves away from the
    // target, and the 1e-6 test then prevents a division by zero when both points coincide.
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        if (m <= maxDelta || m < 1e-6f) return target;
        return current + d / m * maxDelta;
    }
    // Works per component, so the result can be a point that is neither a nor b: (1, 5, 0) and (2,
    // 3, 0) give (1, 3, 0).
    static Vector3 min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Unit quaternion; Euler angles in degrees applied in the order z, x, y (roll, pitch, yaw).
struct Quaternion {
    // The defaults are the identity rotation, not an all-zero quaternion.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static float angle(Quaternion a, Quaternion b);
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // The right operand acts first: (a * b) * v equals a * (b * v). The product is not
    // commutative, so swapping the factors changes the rotation; euler() depends on this order.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Expands q * v * inverse(q) into two cross products, which holds only at unit length. For 90
    // degrees about up and v = (0, 0, 1), t is (1.414, 0, 0), t * w is (1, 0, 0) and the last term
    // (0, 0, -1), so forward turns to (1, 0, 0).
    Vector3 operator*(Vector3 v) const {
        Vector3 q{x, y, z};
        Vector3 t = Vector3::cross(q, v) * 2.0f;
        return v + t * w + Vector3::cross(q, t);
    }
    // This is the conjugate, which equals the inverse only for a unit quaternion; normalise any
    // other first.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;
    Vector3 eulerAngles() const;
    // Compares components, so q and -q differ here although they rotate alike; angle() gives 0 for
    // such a pair, up to rounding.
    bool operator==(const Quaternion&) const = default;
};

// Starts as opaque white, and three-argument construction is opaque too. Channels are stored as
// given, without clamping to 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Axis-aligned box given by centre and half extents.
struct Bounds {
    Vector3 center;
    // Half the size on each axis: extents of 1 around 0 span -1 to 1. They must not be negative,
    // or min() passes max() and contains() is false for every point.
    Vector3 extents;
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        // Boxes overlap when their intervals overlap on all three axes. Touching counts: 0..1 and
        // 1..2 intersect.
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
    }
    bool contains(Vector3 p) const {
        Vector3 a0 = min(), a1 = max();
        // Faces are inside, so a box with zero extents still contains its centre.
        return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
    }
};

namespace math {
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
inline float moveTowards(float current, float target, float maxDelta) {
    // Returning the target itself ends the motion exactly there, with no stepping back and forth
    // around it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, but never drops below 1e-6,
    // so values near zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
} // namespace math

} // namespace engine
