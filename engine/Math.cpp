/*
 * Builds rotations from an axis, Euler angles or a view direction, reads angles back, and blends
 * or compares rotations. Angles are degrees at the interface and radians inside. The code relies
 * on q and -q being the same rotation, and clamps values before asin and acos because rounding can
 * push them past 1.
 */
#include "engine/Math.h"

namespace engine {

// The axis may have any usable length. Half the angle goes in: 90 degrees about up gives (0,
// 0.7071, 0, 0.7071).
Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float half = degrees * Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz
    return angleAxis(yDeg, Vector3::up()) * angleAxis(xDeg, Vector3::right()) * angleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of euler(): the rotation matrix of qy*qx*qz, read back.
    float sinX = 2.0f * (w * x - y * z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    // Near a pitch of 90 degrees either way (from about 89.2), yaw and roll turn about the same
    // axis and cannot be told apart, so roll becomes 0 and yaw carries both.
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    auto wrap = [](float deg) {
        // fmod keeps the sign, so -30 still needs the added turn to become 330.
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(ex * Rad2Deg), wrap(ey * Rad2Deg), wrap(ez * Rad2Deg)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-9f) return identity();
    Vector3 r = Vector3::cross(up, f).normalized();
    // Parallel forward and up have no cross product. Looking along (0, 1, 0) with the default up
    // takes r = (1, 0, 0), which makes u = (0, 0, -1).
    if (r.sqrMagnitude() < 1e-9f) r = Vector3::right();
    Vector3 u = Vector3::cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is large enough, so s, four times that
    // component, is never a near-zero divisor. No rotation has trace 3, s = 4, w = 1; a half turn
    // about up has trace -1 and lands in the m11 branch with y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = dot(a, b);
    // Flipping b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Here sin(theta) is close to zero and would be a poor divisor; a straight blend, normalised,
    // is near enough.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, so the result lies between 0 and 180 degrees.
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

} // namespace engine
