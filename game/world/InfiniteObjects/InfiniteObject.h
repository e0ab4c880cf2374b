#pragma once
// Base of every streamed world object: a pooled copy that is placed relative to a point and a heading,
// chained under the previous track object, shown or hidden cheaply, and returned to its pool. The
// copies of one template share nothing; what the template knows is read from it by the manager.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "world/InfiniteGenerator/SectionList.h"
#include "world/InfiniteObjects/ObjectType.h"

namespace engine {
class Renderer;
class Collider;
} // namespace engine

class PlatformObject;

class InfiniteObject : public engine::Component {
public:
    // Sections the object may appear in; empty means all.
    std::vector<int> sections;
    SectionList sectionList;

    // Offset from the placement point, and the authored rotation.
    engine::Vector3 startPosition{};
    engine::Quaternion startRotation{};
    // Where the object returns when deactivated: its pool holder, or the collidable that contains it.
    engine::Handle<engine::GameObject> startParent;
    int localIndex = 0;
    // The track object it is chained under.
    engine::Handle<InfiniteObject> infiniteObjectParent;
    // Show and hide by switching renderers, colliders and this component rather than the whole tree.
    bool optimizeDeactivation = false;
    std::vector<engine::Handle<engine::Renderer>> childRenderers;
    std::vector<engine::Handle<engine::Collider>> childColliders;
    // Deactivation destroys instead of pooling (the start-up track's pieces).
    bool destroyOnDeactivation = false;

    // Records the sections and the start pose from the current world pose. The pools call it on every
    // new copy, the manager on every template.
    virtual void init();
    void awake() override;
    void onEnable() override {}
    void onDestroy() override;
    // Makes parent the transform parent and the start parent.
    virtual void setParent(engine::Transform* parent);
    // Places the object at position, turned by the heading of rotation (world space).
    virtual void orient(engine::Vector3 position, engine::Quaternion rotation);
    // Parents the object to the platform, then places it at the same world point.
    virtual void orient(PlatformObject& parent, engine::Vector3 position, engine::Quaternion rotation);
    virtual void activate();
    // Back to the pool (or destroyed, with destroyOnDeactivation).
    virtual void deactivate();
    virtual bool canSpawnInSection(int section);

    void enableDestroyOnDeactivation() { destroyOnDeactivation = true; }
    bool isActive() const;

    ObjectType getObjectType() const { return objectType; }
    engine::GameObject* getGameObject() const { return thisGameObject.get(); }
    engine::Transform& getTransform() const { return transform(); }
    void setLocalIndex(int index) { localIndex = index; }
    int getLocalIndex() const { return localIndex; }
    engine::Vector3 getStartPosition() const { return startPosition; }
    void setStartParent(engine::Transform* parent);
    // Chains this object under parent: each new track object becomes the parent of the previous one.
    void setInfiniteObjectParent(InfiniteObject* parent);
    InfiniteObject* getInfiniteObjectParent() const { return infiniteObjectParent.get(); }

    // The values every streamed kind shares, for the template files.
    template <class C> static void defineFields(engine::ComponentKindBuilder<C>& kind) {
        kind.field("sections", &InfiniteObject::sections)
            .field("optimizeDeactivation", &InfiniteObject::optimizeDeactivation)
            .field("objectType", &InfiniteObject::objectType);
    }

protected:
    ObjectType objectType = ObjectType::Platform;
    engine::Handle<engine::GameObject> thisGameObject;
    engine::Transform* thisTransform = nullptr;

private:
    void cacheSelf();
    void show(bool visible);
};
