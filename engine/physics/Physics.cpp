/*
 * Keeps a runtime's colliders, reports which of them begin, keep or stop touching, and answers ray
 * and sweep queries. add() registers a collider and setLive() moves it in and out of the live
 * list, which both the contact pass and the queries walk. afterLateUpdate() compares the new pairs
 * with those of the pass before and sends the differences through deliver(), while remove() sends
 * the exits of a collider that leaves. The Physics statics forward to the current runtime's world,
 * and Rigidbody only keeps a count and a generation there.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/RayTests.h"

namespace engine {

// ---- registry -------------------------------------------------------------------------------------

PhysicsWorld::~PhysicsWorld() {
    // Colliders can outlive the world. With world_ cleared, their destructors won't call remove()
    // on a world that is gone.
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->liveSlot_ = Collider::Unlisted;
    }
}

void PhysicsWorld::add(Collider& c) {
    c.world_ = this;
    // The collider remembers its own index, so remove() needs no search.
    c.slot_ = colliders_.size();
    // Ids rise in order of registration; they form the contact keys and settle ties in the
    // queries.
    c.id_ = nextId_++;
    colliders_.push_back(&c);
    if (c.isLive()) setLive(c, true);
}

void PhysicsWorld::setLive(Collider& c, bool live) {
    // A repeated call changes nothing. The removal below relies on this, because it indexes live_
    // with liveSlot_, which must not be Unlisted.
    if (live == (c.liveSlot_ != Collider::Unlisted)) return;
    if (live) {
        c.liveSlot_ = live_.size();
        live_.push_back(&c);
        return;
    }
    // The last entry fills the gap: taking A out of [A, B, C] leaves [C, B], so the list keeps no
    // order. If c is itself the last entry it is copied onto itself, which is why its slot is set
    // to Unlisted only at the end.
    Collider* last = live_.back();
    live_[c.liveSlot_] = last;
    last->liveSlot_ = c.liveSlot_;
    live_.pop_back();
    c.liveSlot_ = Collider::Unlisted;
}

void PhysicsWorld::remove(Collider& c) {
    if (c.world_ != this) return;
    setLive(c, false);
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.world_ = nullptr;

    // afterLateUpdate() is walking events_ at this point, so entries are blanked rather than
    // erased and its index stays right.
    if (dispatching_)
        for (Event& e : events_)
            if (e.a == &c || e.b == &c) e.a = e.b = nullptr;

    // A collider torn down between contact passes leaves its contacts here: the other side hears the
    // exit now, while the leaving collider's memory is still whole.
    std::vector<Collider*> survivors;
    // erase_if keeps the remaining pairs in key order, which inContact() and the merge in
    // afterLateUpdate() need. The survivors are told only after the erase is done, since a handler
    // may come back into remove() and change contacts_ again.
    std::erase_if(contacts_, [&](const Pair& p) {
        if (p.a != &c && p.b != &c) return false;
        survivors.push_back(p.a == &c ? p.b : p.a);
        return true;
    });
    for (Collider* other : survivors)
        if (other->world_ == this && !other->isBeingDestroyed()) deliver(EventKind::Exit, *other, c);
}

uint64_t PhysicsWorld::keyOf(const Collider& a, const Collider& b) {
    // The smaller id goes into the upper half, so the order of the arguments doesn't matter: ids 3
    // and 7 give 3 << 32 | 7 either way.
    uint64_t lo = std::min(a.id_, b.id_), hi = std::max(a.id_, b.id_);
    return lo << 32 | hi;
}

bool PhysicsWorld::inContact(const Collider& a, const Collider& b) const {
    uint64_t key = keyOf(a, b);
    // The binary search depends on contacts_ being sorted by key. During callbacks it already
    // holds the new pass's pairs.
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != contacts_.end() && it->key == key;
}

// ---- contacts -------------------------------------------------------------------------------------

void PhysicsWorld::afterLateUpdate() {
    proxies_.clear();
    // Starting from reversed infinities lets the first collider set both ends.
    Vector3 lo{Infinity, Infinity, Infinity}, hi{-Infinity, -Infinity, -Infinity};
    for (Collider* c : live_) {
        const Bounds& b = c->worldShape().bounds;
        proxies_.push_back({0, 0, b.min(), b.max(), c});
        lo = Vector3::min(lo, b.center);
        hi = Vector3::max(hi, b.center);
    }
    // Sweep along the axis the colliders spread over most (the track's length).
    Vector3 spread = hi - lo;
    // Ties go to z, then x. Centres spread over (4, 1, 200) choose z, where the fewest intervals
    // are likely to overlap.
    int axis = spread.z >= spread.x && spread.z >= spread.y ? 2 : (spread.x >= spread.y ? 0 : 1);
    for (Proxy& p : proxies_) {
        p.lo = raytest::component(p.min, axis);
        p.hi = raytest::component(p.max, axis);
    }
    std::sort(proxies_.begin(), proxies_.end(), [](const Proxy& a, const Proxy& b) { return a.lo < b.lo; });

    found_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& p = proxies_[i];
        // The proxies are sorted by lo, so the first one that starts beyond p.hi ends the scan.
        // With [0, 2], [1, 3] and [5, 6], the first is paired with the second and stops at the
        // third.
        for (size_t j = i + 1; j < proxies_.size() && proxies_[j].lo <= p.hi; ++j) {
            const Proxy& q = proxies_[j];
            Collider* a = p.collider;
            Collider* b = q.collider;
            // Two solid colliders produce no events; at least one of the pair must be a trigger.
            if (!a->isTrigger_ && !b->isTrigger_) continue;
            // The sweep has compared one axis only, so the full boxes are checked here. Contact is
            // decided by world bounds, not by the exact round or rotated shape, and boxes that
            // just touch count.
            if (p.min.x > q.max.x || q.min.x > p.max.x || p.min.y > q.max.y || q.min.y > p.max.y ||
                p.min.z > q.max.z || q.min.z > p.max.z)
                continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            if (rigidbodies_ > 0) {
                // Colliders of one body never touch each other.
                Rigidbody* ra = a->attachedRigidbody();
                // The null check matters: two colliders without a body both return null, and would
                // otherwise pass for parts of the same body.
                if (ra && ra == b->attachedRigidbody()) continue;
            }
            if (a->id_ > b->id_) std::swap(a, b);
            found_.push_back({keyOf(*a, *b), a, b});
        }
    }
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    events_.clear();
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        // Both lists are sorted by key and merged: a key only in the old list is an exit, only in
        // the new one an enter, in both a stay. Old {1-2, 1-4} and new {1-2, 1-3} give stay 1-2,
        // enter 1-3, exit 1-4.
        if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
            events_.push_back({EventKind::Exit, contacts_[i].a, contacts_[i].b});
            ++i;
        } else if (i == contacts_.size() || found_[j].key < contacts_[i].key) {
            events_.push_back({EventKind::Enter, found_[j].a, found_[j].b});
            ++j;
        } else {
            events_.push_back({EventKind::Stay, found_[j].a, found_[j].b});
            ++i, ++j;
        }
    }
    // Swapped before any callback runs, so that inContact() and remove() called from a handler
    // work on the current pairs. found_ takes the old storage and is cleared in the next pass.
    contacts_.swap(found_);

    dispatching_ = true;
    for (size_t k = 0; k < events_.size(); ++k) {
        // Re-read each time: a callback may tear a collider down, which blanks its events.
        if (events_[k].a && events_[k].b) deliver(events_[k].kind, *events_[k].a, *events_[k].b);
        if (events_[k].a && events_[k].b) deliver(events_[k].kind, *events_[k].b, *events_[k].a);
    }
    dispatching_ = false;
}

void PhysicsWorld::deliver(EventKind kind, Collider& self, Collider& other) {
    auto to = [&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        const auto& components = object.components();
        // Walked by index with the size read anew each time, so a list that grows during a handler
        // is still followed to its new end.
        for (size_t i = 0; i < components.size(); ++i) {
            Component& c = *components[i];
            if (c.isBeingDestroyed()) continue;
            // A handler that throws is logged; the others and the rest of the pass still run.
            try {
                switch (kind) {
                case EventKind::Enter:
                    c.onTriggerEnter(other);
                    break;
                case EventKind::Stay:
                    c.onTriggerStay(other);
                    break;
                case EventKind::Exit:
                    c.onTriggerExit(other);
                    break;
                }
            } catch (const std::exception& e) {
                Log::error(std::string("Trigger callback failed: ") + e.what());
            } catch (...) {
                Log::error("Trigger callback failed");
            }
        }
    };
    // The collider's own object hears first, then the body's object if it is a different one, so
    // neither is told twice. With no body registered the search through the parents is skipped.
    GameObject& object = self.gameObject();
    to(object);
    // The body's object hears about its child colliders too.
    if (rigidbodies_ > 0)
        if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &object)
            to(body->gameObject());
}

// ---- queries --------------------------------------------------------------------------------------

bool PhysicsWorld::admits(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const {
    // The layer must be in the mask for solids and triggers alike. A trigger also needs Collide,
    // or UseGlobal while queriesHitTriggers is on.
    if (!LayerMask::contains(layerMask, c.gameObject().layer())) return false;
    if (!c.isTrigger()) return true;
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    // A ray is a sphere cast of radius 0, so both share the same filter and tie rule.
    return sphereCast(origin, 0, direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Vector3 d = direction.normalized();
    // A zero direction can't be cast. Writing the test as !(x >= 0) turns away NaN as well as
    // negative distances.
    if (d.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
    radius = std::max(0.0f, radius);
    RaycastHit best, candidate;
    bool found = false;
    // Equal distances go to the collider registered first, whatever the order of the live list.
    for (Collider* c : live_) {
        if (!admits(*c, layerMask, triggers)) continue;
        // Once something is hit, later shapes are tested only up to that distance. An equal
        // distance may still come through and is then settled by id.
        float reach = found ? best.distance : maxDistance;
        if (c->raycastShape(origin, d, reach, radius, candidate) &&
            (!found || candidate.distance < best.distance ||
             (candidate.distance == best.distance && c->id_ < best.collider->id_))) {
            best = candidate;
            found = true;
        }
    }
    // On a miss the caller's hit is left as it was.
    if (found && hit) *hit = best;
    return found;
}

bool PhysicsWorld::boxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit* hit,
                           Quaternion orientation, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
    // The moving box is replaced by its world-aligned bounds: half extents (2, 1, 1) turned 45
    // degrees about y become about (2.12, 1, 2.12).
    Vector3 half{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    if (!(orientation == Quaternion::identity())) {
        Vector3 ax = orientation * Vector3{half.x, 0, 0}, ay = orientation * Vector3{0, half.y, 0},
                az = orientation * Vector3{0, 0, half.z};
        auto a = [](Vector3 v) { return Vector3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
        half = a(ax) + a(ay) + a(az);
    }
    // The swept box against each collider's world box grown by the half extents.
    bool found = false;
    float bestT = maxDistance;
    raytest::Entry e, bestEntry;
    Collider* bestCollider = nullptr;
    for (Collider* c : live_) {
        if (!admits(*c, layerMask, triggers)) continue;
        const Bounds& b = c->worldShape().bounds;
        // Growing the target by the half extents lets the moving box be treated as a ray from its
        // centre. A target over x = 4 to 6 and a half extent of 1 give 3 to 7, so a cast from 0
        // along +x hits at t = 3.
        if (raytest::box(center, d, b.min() - half, b.max() + half, bestT, e) &&
            (!found || e.t < bestT || (e.t == bestT && c->id_ < bestCollider->id_))) {
            bestT = e.t;
            bestEntry = e;
            bestCollider = c;
            found = true;
        }
    }
    if (found && hit) {
        hit->distance = bestEntry.t;
        hit->normal = bestEntry.normal;
        // Steps from the box's centre at impact to its leading face. In the case above that is 3 -
        // (-1 * 1) = 4, the near face of the target.
        hit->point = center + d * bestEntry.t - Vector3::scale(bestEntry.normal, half);
        hit->collider = Handle<Collider>(bestCollider);
    }
    return found;
}

// ---- facade ---------------------------------------------------------------------------------------

namespace {
// Looked up on each call, so the statics follow whichever runtime is current.
PhysicsWorld& world() {
    return Runtime::current().module<PhysicsWorld>();
}
} // namespace

bool Physics::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return world().raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}
bool Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return world().raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}
bool Physics::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return world().sphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}
bool Physics::boxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                      Quaternion orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return world().boxCast(center, halfExtents, direction, &hit, orientation, maxDistance, layerMask,
                           triggers);
}
bool Physics::queriesHitTriggers() {
    return world().queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool hit) {
    world().queriesHitTriggers = hit;
}

// ---- rigid bodies ---------------------------------------------------------------------------------

void Rigidbody::awake() {
    PhysicsWorld& w = gameObject().runtime().module<PhysicsWorld>();
    // The count lets the contact code skip body searches while it is 0; the generation makes
    // colliders drop their cached body.
    ++w.rigidbodies_;
    ++w.rigidbodyGeneration_;
}

void Rigidbody::onDestroy() {
    // If the runtime no longer holds a PhysicsWorld, there is no count to lower.
    if (PhysicsWorld* w = gameObject().runtime().findModule<PhysicsWorld>()) {
        --w->rigidbodies_;
        ++w->rigidbodyGeneration_;
    }
}

} // namespace engine
