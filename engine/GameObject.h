#pragma once
// A named object in a scene: a Transform, an active flag, a tag, a layer and the components it owns.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace engine {

class Scene;
class Runtime;

class GameObject : public Object {
public:
    // Creates an object in the current runtime's active scene (or the scene being built).
    static GameObject& create(std::string name = "GameObject");
    // First active object with this name in any loaded scene, or null.
    static GameObject* find(std::string_view name);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

    GameObject(Runtime& runtime, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Runtime& runtime() const { return runtime_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Destroys this object, its children and their components at the end of the frame.
    void destroy();
    bool isBeingDestroyed() const { return destroying_; }
    // Keeps this object's root (and all below it) alive across scene loads.
    void dontDestroyOnLoad();

    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        int order = 0;
        if constexpr (requires { T::executionOrder; }) order = T::executionOrder;
        attach(std::move(component), order);
        return ref;
    }

    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (!c->isBeingDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isBeingDestroyed()) out.push_back(t);
        return out;
    }
    // This object first, then its children depth-first; inactive objects only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Runtime;
    friend class Component;
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isBeingDestroyed()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> component, int order);
    void onParentChanged();
    void refreshActiveInHierarchy();
    void markDestroying();

    Runtime& runtime_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool removed_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
