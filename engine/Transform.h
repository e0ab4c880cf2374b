#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with the world values cached
// behind a dirty flag: moving a parent only marks its subtree, and world values are recomputed once
// when next read.
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    Transform& root();
    // worldPositionStays keeps the world position, rotation and (as far as possible) scale.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* getChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for this many children, so a holder its copies come back to never grows mid-run.
    void reserveChildren(size_t count);
    // A direct child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    // Depth-first search of the whole subtree (not this transform).
    Transform* findDeep(std::string_view name) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const Transform& other) const;

    // Local values
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::euler(e)); }

    // World values
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }
    void setPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

    void translate(Vector3 delta, Space space = Space::Self);
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    void lookAt(Vector3 target, Vector3 up = Vector3::up());

    // Changes whenever the world values may have changed; physics uses it to skip unmoved colliders.
    unsigned worldVersion() const {
        refresh();
        return version_;
    }

private:
    friend class GameObject;
    friend class Runtime;
    void markDirty();
    void refresh() const;
    void detachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();

    mutable bool dirty_ = false;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_ = Vector3::one();
    mutable unsigned version_ = 0;
};

} // namespace engine
