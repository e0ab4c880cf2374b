/*
 * Setters store local values and call markDirty(); getters go through refresh(), which brings the
 * ancestors up to date and then combines parent and local. World setters convert their value into
 * the parent's space and hand it to the local setters. Both walks stop early on one rule: a clean
 * transform never sits below a dirty one. The hierarchy is held twice, as parent_ and in the
 * parent's children_, and the two must change together.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

namespace {
// Divisors nearer zero than 1e-12 become 1e-12, so on a flattened axis 2 / 0 gives 2e12 and 0 / 0
// gives 0 instead of infinity or NaN.
Vector3 divide(Vector3 a, Vector3 b) {
    auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1e-12f : v; };
    return {a.x / safe(b.x), a.y / safe(b.y), a.z / safe(b.z)};
}
} // namespace

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::markDirty() {
    // A dirty transform's whole subtree is already dirty, so the walk stops there.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* child : children_) child->markDirty();
}

// The parent goes first because its world fields are read directly below; the recursion ends at
// the first clean ancestor. Children stay dirty until they are read themselves.
void Transform::refresh() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->refresh();
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * Vector3::scale(parent_->worldScale_, localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::scale(parent_->worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
    // Counts recomputations, not setter calls: three moves between two reads raise it by one.
    ++version_;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q;
    markDirty();
}
void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    markDirty();
}

Vector3 Transform::position() const {
    refresh();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    refresh();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

void Transform::setPosition(Vector3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

// World is parent * local, so the parent's inverse goes on the left to leave the local part.
void Transform::setRotation(Quaternion q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::transformPoint(Vector3 local) const {
    refresh();
    return worldPosition_ + worldRotation_ * Vector3::scale(worldScale_, local);
}

// Undoes transformPoint() in reverse order. With position 10, scale 2 and no rotation, local 3
// goes to 16 and comes back as (16 - 10) / 2 = 3.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    refresh();
    return divide(worldRotation_.inverse() * (world - worldPosition_), worldScale_);
}

void Transform::translate(Vector3 delta, Space space) {
    if (space == Space::Self) delta = rotation() * delta;
    setPosition(position() + delta);
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = Quaternion::euler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units the offset gives no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() > 1e-12f) setRotation(Quaternion::lookRotation(d, up));
}

// This must be in the parent's list, since erasing end() is undefined. Marking the subtree dirty
// is left to the caller.
void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::reserveChildren(size_t count) {
    // At least doubling keeps a run of small requests from reallocating each time: at capacity 8,
    // asking for 9 reserves 16.
    if (count > children_.capacity()) children_.reserve(std::max(count, children_.capacity() * 2));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(*this)) return; // would make a cycle
    // Read before the links change, while the world values still come from the old parent.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    detachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    }
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->inverseTransformPoint(p);
            localRotation_ = parent_->rotation().inverse() * r;
            localScale_ = divide(s, parent_->lossyScale());
        } else {
            localPosition_ = p;
            localRotation_ = r;
            localScale_ = s;
        }
    }
    dirty_ = false; // force the walk below to reach the whole subtree
    markDirty();
    owner_.onParentChanged();
}

// Takes the first child of each name and does not go back to a later namesake when the rest of the
// path fails. "A/B" is read as "A", then "B"; an empty path gives null.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->owner_.name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// A child's whole subtree is searched before the next child, so a deep match under the first beats
// a direct match on the second.
Transform* Transform::findDeep(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->owner_.name() == name) return child;
        if (Transform* found = child->findDeep(name)) return found;
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, so the index is the final place: moving A to 2 in A, B, C gives
    // B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::setAsLastSibling() {
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}

} // namespace engine
