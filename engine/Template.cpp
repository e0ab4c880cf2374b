/*
 * Turns template JSON into a checked tree of nodes, then builds objects from that tree. readNode()
 * walks the JSON recursively, looks up component kinds in the ComponentKinds registry and has
 * compile() turn authored values into closures. instantiate() creates the whole object tree first
 * and runs those closures afterwards, so a value may refer by path to any object of the copy.
 * Errors gain the place they occurred in as they climb out of the readers. A kind must be
 * registered before a template naming it is read, because the nodes keep pointers to kinds.
 */
#include "engine/Template.h"

#include "engine/Runtime.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationJson.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

GameObject* TemplateCopy::find(std::string_view path) const {
    if (path.empty()) return &root_;
    Transform* t = root_.transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

void readTemplateValue(const TemplateJson& j, bool& out) {
    if (!j.is_boolean()) throw TemplateError("expected true or false");
    out = j.get<bool>();
}

void readTemplateValue(const TemplateJson& j, int& out) {
    // A JSON 2.0 is held as a floating-point number, so it is refused here even though its value
    // is whole.
    if (!j.is_number_integer()) throw TemplateError("expected a whole number");
    // Read wide first, so that 3000000000 fails the range test below instead of being narrowed to
    // a wrong int.
    const auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) throw TemplateError("number out of range");
    out = static_cast<int>(v);
}

void readTemplateValue(const TemplateJson& j, float& out) {
    // Whole numbers pass as well, so a float value may be written as 2 or 2.0.
    if (!j.is_number()) throw TemplateError("expected a number");
    out = j.get<float>();
}

void readTemplateValue(const TemplateJson& j, double& out) {
    if (!j.is_number()) throw TemplateError("expected a number");
    out = j.get<double>();
}

void readTemplateValue(const TemplateJson& j, std::string& out) {
    if (!j.is_string()) throw TemplateError("expected a text");
    out = j.get<std::string>();
}

void readTemplateValue(const TemplateJson& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) throw TemplateError("expected three numbers [x, y, z]");
    // The elements are checked before out is written, so a bad element leaves the caller's value
    // as it was.
    for (const auto& n : j)
        if (!n.is_number()) throw TemplateError("expected three numbers [x, y, z]");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The result refers to text inside the given JSON and is valid only as long as that JSON lives
// unchanged.
const std::string& templateComponentKind(const TemplateJson& component) {
    if (component.is_object())
        if (auto it = component.find("kind"); it != component.end() && it->is_string())
            return it->get_ref<const std::string&>();
    throw TemplateError("a component needs a kind");
}

// Stops at the first match, so a malformed component is reported only when it stands before that
// match. The returned pointer leads into node's own JSON.
const TemplateJson* findTemplateComponent(const TemplateJson& node, std::string_view kind) {
    const TemplateJson& list = templateList(node, "components");
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            if (templateComponentKind(list[i]) == kind) return &list[i];
        } catch (const TemplateError& e) {
            throw TemplateError("components[" + std::to_string(i) + "]: " + e.what());
        }
    }
    return nullptr;
}

namespace {

// An absent key gives null, but a key written with a JSON null gives a pointer to that value.
// templateText(), templateList() and templateObject() therefore reject an explicit null instead of
// using their default.
const TemplateJson* member(const TemplateJson& j, std::string_view key) {
    if (!j.is_object()) throw TemplateError("expected an object holding \"" + std::string(key) + "\"");
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

} // namespace

std::string templateText(const TemplateJson& j, std::string_view key, std::string fallback) {
    const TemplateJson* value = member(j, key);
    if (!value) return fallback;
    if (!value->is_string()) throw TemplateError(std::string(key) + ": expected a text");
    return value->get<std::string>();
}

const TemplateJson& templateList(const TemplateJson& j, std::string_view key) {
    // Static because a reference is returned: callers without the key share this one empty list.
    static const TemplateJson empty = TemplateJson::array();
    const TemplateJson* value = member(j, key);
    if (!value) return empty;
    if (!value->is_array()) throw TemplateError(std::string(key) + ": expected a list");
    return *value;
}

const TemplateJson& templateObject(const TemplateJson& j, std::string_view key) {
    static const TemplateJson empty = TemplateJson::object();
    const TemplateJson* value = member(j, key);
    if (!value) return empty;
    if (!value->is_object()) throw TemplateError(std::string(key) + ": expected an object");
    return *value;
}

// Checks only for surplus keys; a missing key passes, so callers test required ones themselves.
void requireOnlyKeys(const TemplateJson& j, std::initializer_list<std::string_view> keys) {
    if (!j.is_object()) throw TemplateError("expected an object");
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (std::string_view k : keys) known = known || k == key;
        if (!known) throw TemplateError("unknown key \"" + key + "\"");
    }
}

// Expects values to be an object, which readNode() ensures by calling templateComponentKind()
// first. The JSON type keeps members in written order, so the closures, and later the setters, run
// in the order of the file.
std::vector<ComponentKind::Assign> ComponentKind::compile(const TemplateJson& values) const {
    std::vector<Assign> out;
    for (const auto& [key, value] : values.items()) {
        if (key == "kind") continue;
        auto it = fields_.find(key);
        if (it == fields_.end()) throw TemplateError(name_ + ": unknown key \"" + key + "\"");
        try {
            // The field's reader runs now and throws on a bad value; the closure it returns is
            // kept to be run once per copy.
            out.push_back(it->second(value));
        } catch (const TemplateError& e) {
            throw TemplateError(name_ + "." + key + ": " + e.what());
        } catch (const std::exception& e) {
            // A custom reader may let out some other exception, such as one from the JSON library.
            // It is rewrapped because readNode() catches only TemplateError when it adds the
            // object's path.
            throw TemplateError(name_ + "." + key + ": " + e.what());
        }
    }
    return out;
}

namespace {

// A local box given as centre and size, the way the template files write bounds.
struct BoxValue {
    Vector3 center{};
    Vector3 size = Vector3::one();
};

// Either key may be left out: an empty object gives a box of size one centred on the origin.
BoxValue readBox(const TemplateJson& j) {
    requireOnlyKeys(j, {"center", "size"});
    BoxValue b;
    if (j.contains("center")) readTemplateValue(j["center"], b.center);
    if (j.contains("size")) readTemplateValue(j["size"], b.size);
    return b;
}

// Receives the registry as an argument because the ComponentKinds constructor calls it. Going
// through ComponentKinds::instance() here would re-enter the initialisation of its own static.
void defineEngineKinds(ComponentKinds& kinds) {
    kinds.define<BoxCollider>("BoxCollider")
        .setter<bool>("isTrigger", [](BoxCollider& c, const bool& v) { c.setIsTrigger(v); })
        .setter<Vector3>("center", [](BoxCollider& c, const Vector3& v) { c.setCenter(v); })
        .setter<Vector3>("size", [](BoxCollider& c, const Vector3& v) { c.setSize(v); });
    kinds.define<SphereCollider>("SphereCollider")
        .setter<bool>("isTrigger", [](SphereCollider& c, const bool& v) { c.setIsTrigger(v); })
        .setter<Vector3>("center", [](SphereCollider& c, const Vector3& v) { c.setCenter(v); })
        .setter<float>("radius", [](SphereCollider& c, const float& v) { c.setRadius(v); });
    kinds.define<CapsuleCollider>("CapsuleCollider")
        .setter<bool>("isTrigger", [](CapsuleCollider& c, const bool& v) { c.setIsTrigger(v); })
        .setter<Vector3>("center", [](CapsuleCollider& c, const Vector3& v) { c.setCenter(v); })
        .setter<float>("radius", [](CapsuleCollider& c, const float& v) { c.setRadius(v); })
        .setter<float>("height", [](CapsuleCollider& c, const float& v) { c.setHeight(v); })
        .setter<int>("direction", [](CapsuleCollider& c, const int& v) { c.setDirection(v); });
    kinds.define<MeshRenderer>("MeshRenderer")
        .custom("bounds",
                [](const TemplateJson& j) {
                    // Parsed outside the returned closure, so a bad box fails while the template
                    // is read and copies reuse the finished value.
                    const BoxValue b = readBox(j);
                    return [b](MeshRenderer& r, const TemplateCopy&) {
                        // The file gives full sizes while the bounds take half of them: a size of
                        // [2, 4, 6] is passed on as (1, 2, 3).
                        r.setLocalBounds({b.center, b.size * 0.5f});
                    };
                })
        .setter<bool>("enabled", [](MeshRenderer& r, const bool& v) { r.setEnabled(v); });
    kinds.define<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);
    kinds.define<Rigidbody>("Rigidbody")
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity);
    kinds.define<AudioSource>("AudioSource")
        .custom("clip",
                [](const TemplateJson& j) {
                    requireOnlyKeys(j, {"name", "length"});
                    std::string name;
                    float length = 0;
                    readTemplateMember(j, "name", name);
                    readTemplateMember(j, "length", length);
                    // readTemplateMember() leaves its target alone when the key is absent, so name
                    // stays empty or length stays 0 and this one test also catches missing keys.
                    if (name.empty() || !(length > 0))
                        throw TemplateError("a clip needs a name and a length above 0");
                    // Created once per authored value at read time; copies are handed the captured
                    // clip rather than creating their own.
                    auto clip = AudioClip::create(name, length);
                    return [clip](AudioSource& s, const TemplateCopy&) { s.setClip(clip); };
                })
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("pitch", &AudioSource::pitch)
        .setter<float>("volume", [](AudioSource& s, const float& v) { s.setVolume(v); });
    kinds.define<Animation>("Animation")
        .custom("clips",
                [](const TemplateJson& j) {
                    if (!j.is_array()) throw TemplateError("expected a list of clips");
                    std::vector<AnimationClip> clips;
                    // All clips are read before the closure is made, so one bad clip rejects the
                    // template rather than leaving a copy with part of the list.
                    for (const auto& c : j) clips.push_back(readAnimationClip(c));
                    return [clips](Animation& a, const TemplateCopy&) {
                        for (const AnimationClip& c : clips) a.addClip(c);
                    };
                })
        .field("playAutomatically", &Animation::playAutomatically);
    kinds.define<Animator>("Animator").custom("controller", [](const TemplateJson& j) {
        auto controller = readAnimatorController(j);
        return [controller](Animator& a, const TemplateCopy&) { a.setController(controller); };
    });
    kinds.define<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake);
    kinds.define<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("depth", &Camera::depth)
        .setter<bool>("enabled", [](Camera& c, const bool& v) { c.setEnabled(v); });
    // Declares no values, so an authored AudioListener may hold nothing but its "kind"; compile()
    // rejects other keys.
    kinds.define<AudioListener>("AudioListener");
}

// where is the path of the parent, empty for the root, and depth counts the root as 1. A chain of
// 32 objects is therefore accepted and the 33rd throws before any of it is read, which also bounds
// the recursion here and in build().
TemplateNode readNode(const TemplateJson& j, const std::string& where, int depth) {
    if (depth > MaxTemplateDepth)
        throw TemplateError(where + ": objects are nested deeper than " + std::to_string(MaxTemplateDepth));
    TemplateNode node;
    try {
        // Also establishes that j is an object, which the member lookups below rely on.
        requireOnlyKeys(
            j, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"});
        if (!j.contains("name")) throw TemplateError("an object needs a name");
        readTemplateMember(j, "name", node.name);
        // An empty name is refused like a missing one, since Template::empty() takes an empty root
        // name to mean that there is no template.
        if (node.name.empty()) throw TemplateError("an object needs a name");
        readTemplateMember(j, "tag", node.tag);
        if (j.contains("layer")) {
            std::string layer;
            readTemplateMember(j, "layer", layer);
            // Layers are authored by name and resolved here, so the layer names must be known when
            // the template is read.
            node.layer = LayerMask::nameToLayer(layer);
            if (node.layer < 0) throw TemplateError("unknown layer \"" + layer + "\"");
        }
        readTemplateMember(j, "active", node.active);
        readTemplateMember(j, "position", node.position);
        if (j.contains("rotation")) {
            Vector3 euler;
            readTemplateMember(j, "rotation", euler);
            node.rotation = Quaternion::euler(euler);
        }
        readTemplateMember(j, "scale", node.scale);
    } catch (const TemplateError& e) {
        // Uses the parent's path, since the object's own name may be what failed: a bad tag in a
        // child of Road gives "Road: tag: expected a text".
        throw TemplateError(where.empty() ? std::string(e.what()) : where + ": " + e.what());
    }
    // From here on the name is known, so errors carry the object's own path: Sign below Road
    // becomes "Road/Sign".
    const std::string here = where.empty() ? node.name : where + "/" + node.name;
    if (j.contains("components")) {
        const auto& list = j["components"];
        if (!list.is_array()) throw TemplateError(here + ": components must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const TemplateJson& c = list[i];
            std::string kindName;
            try {
                kindName = templateComponentKind(c);
            } catch (const TemplateError& e) {
                throw TemplateError(here + ": components[" + std::to_string(i) + "]: " + e.what());
            }
            const ComponentKind* kind = ComponentKinds::instance().find(kindName);
            if (!kind) throw TemplateError(here + ": unknown component kind \"" + kindName + "\"");
            try {
                // The node keeps a bare pointer to the kind. It survives a later redefinition
                // because define() moves the old kind to a retired list instead of destroying it.
                node.components.push_back({kind, kind->compile(c)});
            } catch (const TemplateError& e) {
                // The text from compile() already begins with the kind's name, so the joined
                // result reads like "Road/BoxCollider.size: expected three numbers [x, y, z]".
                throw TemplateError(here + "/" + e.what());
            }
        }
    }
    if (j.contains("children")) {
        const auto& list = j["children"];
        if (!list.is_array()) throw TemplateError(here + ": children must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_object())
                throw TemplateError(here + ": children[" + std::to_string(i) + "]: expected an object");
            // No catch is needed around the recursion: the child receives this path and puts it
            // into its own errors.
            node.children.push_back(readNode(list[i], here, depth + 1));
        }
    }
    return node;
}

// Ties a new component to the closures of its node. Both pointers are borrowed, the second from
// the source template, so entries are meant to last only for one instantiate() call.
struct PendingAssign {
    Component* component;
    const std::vector<ComponentKind::Assign>* assigns;
};

// Creates the object and its subtree depth first, but only queues the component values in pending.
// An object's own components are queued before those of its children.
GameObject& build(const TemplateNode& node, Transform* parent, std::string name,
                  std::vector<PendingAssign>& pending) {
    GameObject& object = GameObject::create(std::move(name));
    object.setTag(node.tag);
    object.setLayer(node.layer);
    Transform& t = object.transform();
    // Attached before the pose is set, so the authored position, rotation and scale are relative
    // to the parent.
    if (parent) t.setParent(parent, false);
    t.setLocalPosition(node.position);
    t.setLocalRotation(node.rotation);
    t.setLocalScale(node.scale);
    if (!node.active) object.setActive(false);
    // The values must wait until the whole tree exists: a component on the root may name a child
    // that the loop below has yet to create.
    for (const TemplateNode::Part& part : node.components)
        pending.push_back({&part.kind->add(object), &part.assigns});
    for (const TemplateNode& child : node.children) build(child, &t, child.name, pending);
    return object;
}

} // namespace

ComponentKinds::ComponentKinds() {
    defineEngineKinds(*this);
}

ComponentKinds& ComponentKinds::instance() {
    static ComponentKinds kinds;
    return kinds;
}

const ComponentKind* ComponentKinds::find(std::string_view name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : it->second.get();
}

Template Template::fromJson(const TemplateJson& json) {
    Template t;
    // The root has no parent path and counts as depth 1.
    t.root_ = readNode(json, "", 1);
    return t;
}

GameObject& instantiate(const Template& source, Transform* parent, bool cloneName) {
    // Opened before the first object is created and held to the end of the function, so building,
    // assigning and reparenting all happen inside the batch.
    Runtime::WakeBatch batch(Runtime::current());
    std::vector<PendingAssign> pending;
    const TemplateNode& root = source.root();
    // Built without a parent, so the root's authored pose is taken as a world pose. Paths start
    // below the root, so the "(Clone)" suffix does not affect them.
    GameObject& copy = build(root, nullptr, cloneName ? root.name + "(Clone)" : root.name, pending);
    const TemplateCopy view(copy);
    for (const PendingAssign& p : pending)
        for (const auto& assign : *p.assigns) assign(*p.component, view);
    // Keeps the world pose: a root authored at x = 5 and put under an unrotated, unscaled parent
    // at x = 10 ends up with a local x of -5.
    if (parent) copy.transform().setParent(parent, true);
    return copy;
}

} // namespace engine
