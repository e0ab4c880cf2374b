/*
 * Keeps active state, scene membership and destruction in step across the object tree. A change to
 * an object's own flag or its parent ends in refreshActiveInHierarchy, which has the Runtime
 * refresh the components, wakes or disables them and then walks down to the children. Destruction
 * marks the whole subtree at once and leaves the removal to the Runtime's queue. Lookups search
 * the active scene and then the persistent one, skipping inactive or dying objects.
 */
#include "engine/GameObject.h"

#include "engine/Runtime.h"

namespace engine {

GameObject& GameObject::create(std::string name) { return Runtime::current().createObject(std::move(name)); }

GameObject* GameObject::find(std::string_view name) {
    Runtime& rt = Runtime::current();
    for (Scene* scene : {&rt.activeScene(), &rt.persistentScene()})
        for (const auto& o : scene->objects())
            if (o->name() == name && o->activeInHierarchy() && !o->isBeingDestroyed()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Runtime& rt = Runtime::current();
    for (Scene* scene : {&rt.activeScene(), &rt.persistentScene()})
        for (const auto& o : scene->objects())
            if (o->tag() == tag && o->activeInHierarchy() && !o->isBeingDestroyed()) out.push_back(o.get());
    return out;
}

GameObject::GameObject(Runtime& runtime, Scene& scene, std::string name)
    : runtime_(runtime), scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> component, int order) {
    Component& c = *component;
    c.gameObject_ = this;
    c.order_ = order;
    components_.push_back(std::move(component));
    // markDestroying has already passed over the list, so a component added to a dying object is
    // marked and queued here.
    if (destroying_) {
        c.destroying_ = true;
        runtime_.queueDestroy(c);
    }
    runtime_.registerComponent(c);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::onParentChanged() {
    // Moving under a parent in another scene takes the subtree there; detaching leaves it in its
    // present scene.
    Transform* parent = transform_.parent();
    if (parent && parent->gameObject().scene_ != scene_)
        runtime_.moveSubtreeToScene(*this, *parent->gameObject().scene_);
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    Transform* parent = transform_.parent();
    // A child with activeSelf_ true under a hidden parent gives false here, and keeps its own flag
    // for when the parent is shown again.
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Unchanged here means unchanged below: a move within the shown (or hidden) world walks no further.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // All components are refreshed before the first callback, so a callback finds its siblings
    // already updated. Looping by index stays valid if a callback adds a component and the vector
    // reallocates.
    for (size_t i = 0; i < components_.size(); ++i) runtime_.refreshState(*components_[i]);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroying_) continue;
        if (now) {
            // Inside a wake batch, components not yet awoken are held in pendingWake_ instead of
            // being woken here.
            if (runtime_.wakeBatchDepth_ > 0 && !c.awoken_)
                runtime_.pendingWake_.push_back(&c);
            else
                runtime_.wake(c);
        } else {
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.onDisable();
            }
            runtime_.routines().stopAll(&c, false);
        }
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->gameObject().refreshActiveInHierarchy();
}

void GameObject::markDestroying() {
    destroying_ = true;
    for (auto& c : components_) {
        c->destroying_ = true;
        runtime_.refreshState(*c);
    }
    for (Transform* child : transform_.children_) child->gameObject().markDestroying();
}

void GameObject::destroy() {
    if (destroying_) return;
    markDestroying();
    // Queues just the top object; its children are marked but not queued separately.
    runtime_.queueDestroy(*this);
}

void GameObject::dontDestroyOnLoad() {
    // Starts from the root, so calling this on a child moves its whole tree.
    GameObject& root = transform_.root().gameObject();
    runtime_.moveSubtreeToScene(root, runtime_.persistentScene());
}

} // namespace engine
