#pragma once
// Colliders: box, sphere and capsule shapes on their object's layer, solid or trigger. Their world
// shape is cached behind the transform's world version, so an unmoved collider costs nothing.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct RaycastHit;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger) { isTrigger_ = trigger; }
    // World-space box around the shape.
    Bounds bounds() const;
    // The Rigidbody on this object or the nearest parent, or null.
    Rigidbody* attachedRigidbody() const;
    // Takes part in contacts and queries: enabled, active, not being destroyed.
    bool isLive() const { return isActiveAndEnabled() && !isBeingDestroyed(); }

    void awake() override;
    void onDestroy() override;

    // World shape, recomputed when the transform or a shape value changed.
    struct WorldShape {
        Bounds bounds;
        Vector3 center;
        Quaternion rotation;
        Vector3 halfExtents;        // box
        Vector3 segmentA, segmentB; // capsule axis ends (sphere: both the centre)
        float radius = 0;
    };
    const WorldShape& worldShape() const;

    // Nearest entry of a ray into the shape grown by `inflate`, within [0, maxDistance]. A ray that
    // starts inside reports nothing.
    bool raycastShape(Vector3 origin, Vector3 direction, float maxDistance, float inflate,
                      RaycastHit& hit) const;

protected:
    enum class Kind { Box, Sphere, Capsule };
    explicit Collider(Kind kind) : kind_(kind) {}
    void shapeChanged() { ++shapeVersion_; }
    virtual void computeShape(WorldShape& out) const = 0;
    void liveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    Kind kind_;
    bool isTrigger_ = false;
    unsigned shapeVersion_ = 0;
    mutable unsigned cachedTransformVersion_ = 0;
    mutable unsigned cachedShapeVersion_ = ~0u;
    mutable WorldShape shape_;
    mutable Rigidbody* rigidbodyCache_ = nullptr;
    mutable const void* rigidbodyCacheParent_ = nullptr;
    mutable uint64_t rigidbodyCacheGeneration_ = ~0ull;
    PhysicsWorld* world_ = nullptr;
    size_t slot_ = 0;
    static constexpr size_t Unlisted = ~size_t{0};
    size_t liveSlot_ = Unlisted;
    uint32_t id_ = 0;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) { center_ = c, shapeChanged(); }
    Vector3 size() const { return size_; }
    void setSize(Vector3 s) { size_ = s, shapeChanged(); }

protected:
    void computeShape(WorldShape& out) const override;

private:
    Vector3 center_{};
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) { center_ = c, shapeChanged(); }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r, shapeChanged(); }

protected:
    void computeShape(WorldShape& out) const override;

private:
    Vector3 center_{};
    float radius_ = 0.5f;
};

// A capsule along one local axis: direction 0 = x, 1 = y (upright), 2 = z (lying forward).
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) { center_ = c, shapeChanged(); }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r, shapeChanged(); }
    float height() const { return height_; }
    void setHeight(float h) { height_ = h, shapeChanged(); }
    int direction() const { return direction_; }
    void setDirection(int axis) { direction_ = axis < 0 || axis > 2 ? 1 : axis, shapeChanged(); }

protected:
    void computeShape(WorldShape& out) const override;

private:
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
