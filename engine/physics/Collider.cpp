/*
 * Turns collider settings and the transform into a world-space shape, and tests rays against it.
 * Each subclass fills a WorldShape in computeShape(); worldShape() caches it, and the bounds, the
 * ray test and PhysicsWorld read it from there. A collider joins its runtime's PhysicsWorld in
 * awake() and leaves it in onDestroy() or the destructor, whichever runs first, since remove()
 * clears world_.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayTests.h"

namespace engine {

namespace {
Vector3 absVector(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Half extents of a rotated box's world bounds.
Vector3 rotatedExtents(Quaternion q, Vector3 half) {
    // Each half axis is rotated on its own and the absolute parts are added up: half extents (2,
    // 1, 1) turned 90 degrees about y give (1, 1, 2).
    Vector3 ax = absVector(q * Vector3{half.x, 0, 0});
    Vector3 ay = absVector(q * Vector3{0, half.y, 0});
    Vector3 az = absVector(q * Vector3{0, 0, half.z});
    return ax + ay + az;
}
} // namespace

Collider::~Collider() {
    if (world_) world_->remove(*this);
}

void Collider::awake() {
    if (world_) return;
    gameObject().runtime().module<PhysicsWorld>().add(*this);
}

void Collider::onDestroy() {
    if (world_) world_->remove(*this);
}

void Collider::liveChanged(bool live) {
    // Before awake() there is no world to tell; add() reads isLive() for itself.
    if (world_) world_->setLive(*this, live);
}

const Collider::WorldShape& Collider::worldShape() const {
    unsigned version = transform().worldVersion();
    // cachedShapeVersion_ starts at ~0 and shapeVersion_ at 0, so the first call computes the
    // shape whatever the transform's version is.
    if (version != cachedTransformVersion_ || shapeVersion_ != cachedShapeVersion_) {
        computeShape(shape_);
        cachedTransformVersion_ = version;
        cachedShapeVersion_ = shapeVersion_;
    }
    return shape_;
}

Bounds Collider::bounds() const {
    return worldShape().bounds;
}

Rigidbody* Collider::attachedRigidbody() const {
    const void* parent = transform().parent();
    uint64_t generation = world_ ? world_->rigidbodyGeneration_ : 0;
    // Every Rigidbody that awakes or is destroyed raises the world's generation, which makes this
    // cached pointer stale. Without a world there is no generation to compare, so the search runs
    // on each call.
    if (!world_ || parent != rigidbodyCacheParent_ || generation != rigidbodyCacheGeneration_) {
        rigidbodyCache_ = gameObject().getComponentInParent<Rigidbody>();
        rigidbodyCacheParent_ = parent;
        rigidbodyCacheGeneration_ = generation;
    }
    return rigidbodyCache_;
}

bool Collider::raycastShape(Vector3 origin, Vector3 direction, float maxDistance, float inflate,
                            RaycastHit& hit) const {
    const WorldShape& s = worldShape();
    raytest::Entry e;
    bool found = false;
    switch (kind_) {
    case Kind::Box: {
        Quaternion inv = s.rotation.inverse();
        Vector3 grow{inflate, inflate, inflate};
        // In the box's own frame its sides lie along the axes. Rotation keeps lengths, so e.t
        // holds in world space too and only the normal has to be turned back.
        found = raytest::box(inv * (origin - s.center), inv * direction, -(s.halfExtents + grow),
                             s.halfExtents + grow, maxDistance, e);
        if (found) e.normal = s.rotation * e.normal;
        break;
    }
    case Kind::Sphere:
        found = raytest::sphere(origin, direction, s.center, s.radius + inflate, maxDistance, e);
        break;
    case Kind::Capsule:
        found =
            raytest::capsule(origin, direction, s.segmentA, s.segmentB, s.radius + inflate, maxDistance, e);
        break;
    }
    if (!found) return false;
    hit.distance = e.t;
    hit.normal = e.normal;
    // For a cast sphere the ray follows its centre, so the contact lies `inflate` further along
    // the reversed normal. Radius 0.5 moving along +x to a face at x = 3 stops at 2.5, and the
    // point is 2.5 + 0.5 = 3.
    hit.point = origin + direction * e.t - e.normal * inflate;
    hit.collider = Handle<Collider>(const_cast<Collider*>(this));
    return true;
}

void BoxCollider::computeShape(WorldShape& out) const {
    const Transform& t = transform();
    out.center = t.transformPoint(center_);
    out.rotation = t.rotation();
    out.halfExtents = absVector(Vector3::scale(size_, t.lossyScale())) * 0.5f;
    out.segmentA = out.segmentB = out.center;
    out.radius = 0;
    out.bounds = {out.center, rotatedExtents(out.rotation, out.halfExtents)};
}

void SphereCollider::computeShape(WorldShape& out) const {
    const Transform& t = transform();
    Vector3 s = absVector(t.lossyScale());
    out.center = t.transformPoint(center_);
    out.rotation = t.rotation();
    // A sphere can't become an ellipsoid, so the largest axis scale wins: radius 0.5 under scale
    // (1, 2, 3) gives 1.5.
    out.radius = std::fabs(radius_) * std::max({s.x, s.y, s.z});
    out.halfExtents = {out.radius, out.radius, out.radius};
    out.segmentA = out.segmentB = out.center;
    out.bounds = {out.center, out.halfExtents};
}

void CapsuleCollider::computeShape(WorldShape& out) const {
    const Transform& t = transform();
    Vector3 s = absVector(t.lossyScale());
    float axisScale = raytest::component(s, direction_);
    float radiusScale = 0;
    for (int i = 0; i < 3; ++i)
        if (i != direction_) radiusScale = std::max(radiusScale, raytest::component(s, i));
    float r = std::fabs(radius_) * radiusScale;
    // Height includes the round caps and is never less than the diameter. Height 2 with radius 0.5
    // gives half = 1 and segment ends 0.5 from the centre; height 0.5 gives half = r, so both ends
    // meet and the capsule is a sphere.
    float half = std::max(std::fabs(height_) * axisScale * 0.5f, r);
    out.center = t.transformPoint(center_);
    out.rotation = t.rotation();
    Vector3 axis = out.rotation * raytest::axisVector(direction_, half - r);
    out.segmentA = out.center - axis;
    out.segmentB = out.center + axis;
    out.radius = r;
    Vector3 lo = Vector3::min(out.segmentA, out.segmentB), hi = Vector3::max(out.segmentA, out.segmentB);
    out.halfExtents = (hi - lo) * 0.5f + Vector3{r, r, r};
    out.bounds = {(lo + hi) * 0.5f, out.halfExtents};
}

} // namespace engine
