#pragma once
// Physics queries (rays, sphere and box casts) and the PhysicsWorld module that keeps the colliders
// and turns overlaps of world bounds into trigger enter / stay / exit each frame.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

constexpr float Infinity = std::numeric_limits<float>::infinity();

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Handle<Collider> collider;
    // The hit collider's transform, or null once it is gone.
    Transform* transform() const {
        Collider* c = collider.get();
        return c ? &c->transform() : nullptr;
    }
    Rigidbody* rigidbody() const {
        Collider* c = collider.get();
        return c ? c->attachedRigidbody() : nullptr;
    }
};

class PhysicsWorld : public RuntimeModule {
public:
    explicit PhysicsWorld(Runtime& runtime) : runtime_(runtime) {}
    ~PhysicsWorld() override;

    void afterLateUpdate() override;

    // Queries hit triggers when asked with QueryTriggerInteraction::UseGlobal.
    bool queriesHitTriggers = true;

    bool raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers);
    bool boxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit* hit,
                 Quaternion orientation, float maxDistance, int layerMask, QueryTriggerInteraction triggers);

    size_t colliderCount() const { return colliders_.size(); }
    // Those that take part in contacts and queries now.
    size_t liveColliderCount() const { return live_.size(); }
    // Pairs in contact after the last contact pass.
    size_t contactCount() const { return contacts_.size(); }
    bool inContact(const Collider& a, const Collider& b) const;

private:
    friend class Collider;
    friend class Rigidbody;

    struct Proxy {
        float lo, hi;
        Vector3 min, max;
        Collider* collider;
    };
    struct Pair {
        uint64_t key;
        Collider* a;
        Collider* b;
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Collider* a;
        Collider* b;
    };

    void add(Collider& c);
    void remove(Collider& c);
    void setLive(Collider& c, bool live);
    bool admits(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const;
    void deliver(EventKind kind, Collider& self, Collider& other);
    static uint64_t keyOf(const Collider& a, const Collider& b);

    Runtime& runtime_;
    std::vector<Collider*> colliders_;
    // The live ones, kept as objects are shown, hidden, enabled and destroyed: hidden pool copies
    // cost the casts and the contact pass nothing.
    std::vector<Collider*> live_;
    uint32_t nextId_ = 1;
    uint64_t rigidbodyGeneration_ = 0;
    int rigidbodies_ = 0;
    bool dispatching_ = false;
    // Reused every frame so steady running allocates nothing.
    std::vector<Proxy> proxies_;
    std::vector<Pair> contacts_;
    std::vector<Pair> found_;
    std::vector<Event> events_;
};

// Facade over the current runtime's PhysicsWorld.
class Physics {
public:
    static bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = LayerMask::DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The box keeps its orientation while it moves; rotated boxes are swept as their world box.
    static bool boxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                        Quaternion orientation = Quaternion::identity(), float maxDistance = Infinity,
                        int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
};

} // namespace engine
