/*
 * Derives world bounds from the transform on each call and gives a renderer its own material on
 * first request.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/Transform.h"

namespace engine {

namespace {
Vector3 absVector(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
} // namespace

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    Quaternion q = t.rotation();
    Vector3 half = absVector(Vector3::scale(localBounds_.extents, t.lossyScale()));
    // Summing the absolute rotated half-axes gives the enclosing upright box: a unit cube turned
    // 45 degrees about y gets an x extent of about 0.707.
    Vector3 extents = absVector(q * Vector3{half.x, 0, 0}) + absVector(q * Vector3{0, half.y, 0}) +
                      absVector(q * Vector3{0, 0, half.z});
    return {t.transformPoint(localBounds_.center), extents};
}

Material& Renderer::material() {
    if (!own_) {
        shared_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>();
        own_ = true;
    }
    return *shared_;
}

} // namespace engine
