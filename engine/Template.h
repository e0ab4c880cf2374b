#pragma once
// Templates ("prefabs") are data: a tree of objects, each with a name, tag, layer, pose, its
// components and their values. A template is read from JSON once and checked there against what
// each component kind declares it takes (its keys and their types), so a bad file fails where it is
// read; instantiate() then only builds objects and hands each component its values. The engine knows
// only its own kinds; the game defines its kinds in the same registry before it reads its templates.
// Values reach a copy through small closures made at read time: not the fastest copy there could be,
// and it does not need to be (pools make copies rarely).
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/JsonMath.h"

namespace engine {

using TemplateJson = nlohmann::ordered_json;

// A fault in a template's data; the text names where it is ("Road/children[2]/BoxCollider.size").
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The copy being built, as the values see it: paths name objects below the copy's root.
class TemplateCopy {
public:
    explicit TemplateCopy(GameObject& root) : root_(root) {}
    GameObject& root() const { return root_; }
    // "" is the root; "Platforms/Road 2" a path of child names. Null when there is no such object.
    GameObject* find(std::string_view path) const;

private:
    GameObject& root_;
};

// Strict readers of authored values: a value of the wrong JSON type is a TemplateError, never a
// silent conversion (a float where an int belongs, a number where a flag belongs). Game records add
// their own overloads beside their types; the calls below find them by argument-dependent lookup.
void readTemplateValue(const TemplateJson& j, bool& out);
void readTemplateValue(const TemplateJson& j, int& out);
void readTemplateValue(const TemplateJson& j, float& out);
void readTemplateValue(const TemplateJson& j, double& out);
void readTemplateValue(const TemplateJson& j, std::string& out);
void readTemplateValue(const TemplateJson& j, Vector3& out);
template <class E>
requires std::is_enum_v<E>
void readTemplateValue(const TemplateJson& j, E& out) {
    int v = 0;
    readTemplateValue(j, v);
    out = static_cast<E>(v);
}
template <class T> void readTemplateValue(const TemplateJson& j, std::vector<T>& out) {
    if (!j.is_array()) throw TemplateError("expected a list");
    out.clear();
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        T item{};
        try {
            readTemplateValue(j[i], item);
        } catch (const TemplateError& e) {
            throw TemplateError("[" + std::to_string(i) + "]: " + e.what());
        }
        out.push_back(std::move(item));
    }
}
// Throws unless j is an object whose every member is one of the given keys.
void requireOnlyKeys(const TemplateJson& j, std::initializer_list<std::string_view> keys);
// Checked looks into a template's JSON for readers that inspect it before it is read: each throws a
// TemplateError naming the key, never a JSON type error.
// The kind a component names; a component must be an object with a text "kind".
const std::string& templateComponentKind(const TemplateJson& component);
// The object's first component of the kind, or null; a component without a kind is an error.
const TemplateJson* findTemplateComponent(const TemplateJson& node, std::string_view kind);
// The object's text member, or fallback when it has none.
std::string templateText(const TemplateJson& j, std::string_view key, std::string fallback = {});
// The object's list member, or an empty list when it has none.
const TemplateJson& templateList(const TemplateJson& j, std::string_view key);
// The object's object member, or an empty object when it has none.
const TemplateJson& templateObject(const TemplateJson& j, std::string_view key);
// Reads member key of an object into out when it is there; a bad value names the key.
template <class T> void readTemplateMember(const TemplateJson& j, std::string_view key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        readTemplateValue(*it, out);
    } catch (const TemplateError& e) {
        throw TemplateError(std::string(key) + ": " + e.what());
    }
}

class ComponentKind {
public:
    using Assign = std::function<void(Component&, const TemplateCopy&)>;
    // Reads one authored value; throws TemplateError. The result sets it on a new copy.
    using Field = std::function<Assign(const TemplateJson&)>;

    ComponentKind(std::string name, std::function<Component&(GameObject&)> add)
        : name_(std::move(name)), add_(std::move(add)) {}
    const std::string& name() const { return name_; }
    Component& add(GameObject& object) const { return add_(object); }
    void addField(std::string key, Field field) { fields_[std::move(key)] = std::move(field); }
    bool hasField(std::string_view key) const { return fields_.count(key) > 0; }
    // The assignments of an authored component, in the order written; throws at the first unknown
    // key or bad value.
    std::vector<Assign> compile(const TemplateJson& values) const;

private:
    std::string name_;
    std::function<Component&(GameObject&)> add_;
    std::map<std::string, Field, std::less<>> fields_;
};

template <class C> class ComponentKindBuilder {
public:
    explicit ComponentKindBuilder(ComponentKind& kind) : kind_(kind) {}

    // A member read by the strict readers above.
    template <class T, class Owner>
    requires std::is_base_of_v<Owner, C> ComponentKindBuilder& field(std::string key, T Owner::*member) {
        kind_.addField(std::move(key), [member](const TemplateJson& j) -> ComponentKind::Assign {
            T value{};
            readTemplateValue(j, value);
            return [member, value](Component& c, const TemplateCopy&) { static_cast<C&>(c).*member = value; };
        });
        return *this;
    }
    // A value with its own reading: parse(json) returns what to do to a copy.
    ComponentKindBuilder&
    custom(std::string key,
           std::function<std::function<void(C&, const TemplateCopy&)>(const TemplateJson&)> parse) {
        kind_.addField(std::move(key), [parse](const TemplateJson& j) -> ComponentKind::Assign {
            auto apply = parse(j);
            return [apply](Component& c, const TemplateCopy& copy) { apply(static_cast<C&>(c), copy); };
        });
        return *this;
    }
    // A value read as T and handed to a setter of the component.
    template <class T> ComponentKindBuilder& setter(std::string key, std::function<void(C&, const T&)> set) {
        kind_.addField(std::move(key), [set](const TemplateJson& j) -> ComponentKind::Assign {
            T value{};
            readTemplateValue(j, value);
            return [set, value](Component& c, const TemplateCopy&) { set(static_cast<C&>(c), value); };
        });
        return *this;
    }
    // An object of the same copy, by path from the copy's root.
    template <class Owner>
    requires std::is_base_of_v<Owner, C> ComponentKindBuilder& objectRef(std::string key,
                                                                         Handle<GameObject> Owner::*member) {
        kind_.addField(std::move(key), [member](const TemplateJson& j) -> ComponentKind::Assign {
            std::string path;
            readTemplateValue(j, path);
            return [member, path](Component& c, const TemplateCopy& copy) {
                static_cast<C&>(c).*member = Handle<GameObject>(copy.find(path));
            };
        });
        return *this;
    }
    template <class Owner>
    requires std::is_base_of_v<Owner, C> ComponentKindBuilder&
    objectRefs(std::string key, std::vector<Handle<GameObject>> Owner::*member) {
        kind_.addField(std::move(key), [member](const TemplateJson& j) -> ComponentKind::Assign {
            std::vector<std::string> paths;
            readTemplateValue(j, paths);
            return [member, paths](Component& c, const TemplateCopy& copy) {
                auto& list = static_cast<C&>(c).*member;
                list.clear();
                for (const std::string& p : paths) list.emplace_back(copy.find(p));
            };
        });
        return *this;
    }

private:
    ComponentKind& kind_;
};

// Deepest chain of objects a template may have; every copy and walk of a tree recurses.
inline constexpr int MaxTemplateDepth = 32;

// The component kinds of this process, by name. The engine's own (colliders, renderers, ...) are
// there from the first use.
class ComponentKinds {
public:
    static ComponentKinds& instance();

    // Defines (or redefines) a kind; the builder declares its values.
    template <class C> ComponentKindBuilder<C> define(std::string name) {
        auto kind = std::make_unique<ComponentKind>(
            name, [](GameObject& object) -> Component& { return object.addComponent<C>(); });
        ComponentKind& ref = *kind;
        std::unique_ptr<ComponentKind>& slot = kinds_[std::move(name)];
        // Templates read before keep pointing at the kind they were read with.
        if (slot) retired_.push_back(std::move(slot));
        slot = std::move(kind);
        return ComponentKindBuilder<C>(ref);
    }
    const ComponentKind* find(std::string_view name) const;

private:
    ComponentKinds();
    std::map<std::string, std::unique_ptr<ComponentKind>, std::less<>> kinds_;
    std::vector<std::unique_ptr<ComponentKind>> retired_;
};

// One object of a template, checked and ready to build.
struct TemplateNode {
    struct Part {
        const ComponentKind* kind = nullptr;
        std::vector<ComponentKind::Assign> assigns;
    };
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale = Vector3::one();
    std::vector<Part> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    Template() = default;
    // Reads a template tree:
    //   {"name": "Road", "tag": "...", "layer": "Platform", "active": true,
    //    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
    //    "components": [{"kind": "BoxCollider", "size": [1, 1, 1], ...}, ...],
    //    "children": [ ...objects of the same form... ]}
    // Only "name" is required. Throws TemplateError naming the faulty place; so does a tree of objects
    // nested deeper than MaxTemplateDepth.
    static Template fromJson(const TemplateJson& json);

    const std::string& name() const { return root_.name; }
    const TemplateNode& root() const { return root_; }
    bool empty() const { return root_.name.empty(); }

private:
    TemplateNode root_;
};

// A copy of the template in the current scene, at its authored pose, then put under parent with its
// world pose kept. The copy is named after the template followed by "(Clone)" unless cloneName is
// false; its children keep their names. Components wake only once the whole copy holds its values.
GameObject& instantiate(const Template& source, Transform* parent = nullptr, bool cloneName = true);

} // namespace engine
