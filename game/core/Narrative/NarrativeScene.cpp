/*
 * Turns the JSON description of the cut-scene into live objects and a filled NarrativeManager. The
 * text is first read into plain structs and its paths, triggers and closing event are checked;
 * scene objects are created only after that, so a bad file logs an error, returns null and leaves
 * nothing half-built. The manager's object stays inactive while dummies, staged scenes and
 * references are filled in, and activating it last starts the entry part. Build only fetches the
 * text and leaves the rest to BuildFromText.
 */
#include "core/Narrative/NarrativeScene.h"

#include <nlohmann/json.hpp>

#include "core/Narrative/NarrativeManager.h"
#include "core/Narrative/PlayerDummy.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationJson.h"
#include "engine/animation/Animator.h"
#include "runner/Boss/AIManager.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Player/CameraController.h"

namespace NarrativeScene {

namespace {

using engine::TemplateError;
using engine::TemplateJson;

struct Dummy {
    CharacterType type = CharacterType::CHARACTER_1;
    engine::Template object;
};

// Both objects are paths below the staged scene's root, turned into handles once the scene is
// instantiated.
struct Pair {
    std::string name, objectToApply, defaultTransform;
};

// A staged scene as read. opponent, cameraParent, loopableObjects, vfx and additionalAnimations
// are slash-separated paths inside prefab; narrativeEvents are plain names.
struct Profile {
    std::string name;
    engine::Template prefab;
    std::string opponent, cameraParent, loopableObjects, avatar;
    SoundEffects voiceOver = SoundEffects::EnemyNarrativeVO;
    std::vector<SoundEffects> sfx;
    std::vector<std::string> vfx, additionalAnimations, narrativeEvents;
    std::vector<Pair> transformPairs;
    std::shared_ptr<const engine::AnimatorController> controller;
};

struct Scene {
    int activeProfile = 0;
    std::string entryTrigger = "Entry", exitTrigger = "Exit";
    std::vector<Dummy> dummies;
    std::vector<Profile> profiles;
};

// Runs a read and puts its place in front of the error. Nested calls build up a full path: a wrong
// sfx value in the first scene ends as "profiles[0]: sfx: expected a list". Only TemplateError
// gets the prefix; JSON library exceptions pass through unchanged.
template <class F> void at(const std::string& where, F&& read) {
    try {
        read();
    } catch (const TemplateError& e) {
        throw TemplateError(where + ": " + e.what());
    }
}

SoundEffects readSound(const TemplateJson& j) {
    int id = -1;
    engine::readTemplateValue(j, id);
    // The range is checked before the cast, with NarrativeSFX taken as the highest id. An effect
    // placed after it in the enum would be refused here.
    if (id < 0 || id > static_cast<int>(SoundEffects::NarrativeSFX))
        throw TemplateError("no sound effect " + std::to_string(id));
    return static_cast<SoundEffects>(id);
}

// Throws unless the path names an object of the staged scene.
void requirePath(const engine::Template& prefab, const std::string& path, const char* what) {
    const engine::TemplateNode* node = &prefab.root();
    std::string_view rest = path;
    // Goes down one child per path part. For "Hero/Camera" the first pass takes "Hero" and leaves
    // "Camera"; the second finds no slash, takes the whole remainder and empties rest, which ends
    // the loop. An empty path takes no step and stands for the root.
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        const engine::TemplateNode* next = nullptr;
        for (const engine::TemplateNode& child : node->children)
            if (child.name == name) next = &child;
        if (!next)
            throw TemplateError(std::string(what) + " \"" + path + "\" names no object of the staged scene");
        node = next;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
}

bool hasTrigger(const engine::AnimatorController& controller, const std::string& name) {
    // A negative index means no such parameter and must be ruled out before it is used as a
    // subscript. A parameter of another type under the same name does not count.
    const int index = controller.parameterIndex(name);
    return index >= 0 &&
           controller.parameters()[static_cast<size_t>(index)].type == engine::AnimatorParameterType::Trigger;
}

bool hasEvent(const engine::AnimatorController& controller, std::string_view function) {
    // Looks through the clips of all states, whichever trigger leads to them.
    for (const engine::AnimatorState& state : controller.states())
        for (const engine::AnimationEvent& event : state.clip.events())
            if (event.functionName == function) return true;
    return false;
}

// Reads one staged scene, then checks its references. The scene argument is still being filled at
// this point: only its two trigger names are used, and readScene has read them by then.
Profile readProfile(const TemplateJson& j, const Scene& scene) {
    engine::requireOnlyKeys(j, {"name", "prefab", "opponent", "cameraParent", "loopableObjects", "avatar",
                                "voiceOver", "sfx", "vfx", "additionalAnimations", "transformPairs",
                                "narrativeEvents", "controller"});
    Profile p;
    // Checked before prefab and controller are fetched below, since operator[] on a const JSON
    // object requires the key to exist.
    for (const char* key : {"name", "prefab", "opponent", "cameraParent", "controller"})
        if (!j.contains(key)) throw TemplateError(std::string("a staged scene needs ") + key);
    engine::readTemplateMember(j, "name", p.name);
    at("prefab", [&] { p.prefab = engine::Template::fromJson(j["prefab"]); });
    engine::readTemplateMember(j, "opponent", p.opponent);
    engine::readTemplateMember(j, "cameraParent", p.cameraParent);
    engine::readTemplateMember(j, "loopableObjects", p.loopableObjects);
    engine::readTemplateMember(j, "avatar", p.avatar);
    if (j.contains("voiceOver")) at("voiceOver", [&] { p.voiceOver = readSound(j["voiceOver"]); });
    if (j.contains("sfx"))
        at("sfx", [&] {
            if (!j["sfx"].is_array()) throw TemplateError("expected a list");
            for (const TemplateJson& id : j["sfx"]) p.sfx.push_back(readSound(id));
        });
    engine::readTemplateMember(j, "vfx", p.vfx);
    engine::readTemplateMember(j, "additionalAnimations", p.additionalAnimations);
    engine::readTemplateMember(j, "narrativeEvents", p.narrativeEvents);
    if (j.contains("transformPairs"))
        at("transformPairs", [&] {
            if (!j["transformPairs"].is_array()) throw TemplateError("expected a list");
            for (const TemplateJson& pair : j["transformPairs"]) {
                engine::requireOnlyKeys(pair, {"name", "objectToApply", "defaultTransform"});
                Pair read;
                engine::readTemplateMember(pair, "name", read.name);
                engine::readTemplateMember(pair, "objectToApply", read.objectToApply);
                engine::readTemplateMember(pair, "defaultTransform", read.defaultTransform);
                p.transformPairs.push_back(std::move(read));
            }
        });
    at("controller", [&] { p.controller = engine::readAnimatorController(j["controller"]); });

    // The paths can be checked only now that the prefab is read. A wrong one would otherwise
    // become a null handle, which the cut-scene skips silently.
    requirePath(p.prefab, p.opponent, "opponent");
    requirePath(p.prefab, p.cameraParent, "cameraParent");
    // Optional: when it is left out, the profile's handle stays null and no loop object is shown.
    if (!p.loopableObjects.empty()) requirePath(p.prefab, p.loopableObjects, "loopableObjects");
    for (const std::string& path : p.vfx) requirePath(p.prefab, path, "vfx");
    for (const std::string& path : p.additionalAnimations)
        requirePath(p.prefab, path, "additionalAnimations");
    for (const Pair& pair : p.transformPairs) {
        requirePath(p.prefab, pair.objectToApply, "objectToApply");
        requirePath(p.prefab, pair.defaultTransform, "defaultTransform");
    }
    // The manager holds one pair of trigger names for all its profiles, so each controller has to
    // know both.
    for (const std::string& trigger : {scene.entryTrigger, scene.exitTrigger})
        if (!hasTrigger(*p.controller, trigger))
            throw TemplateError("controller: no trigger \"" + trigger + "\"");
    // Without its last event the exit part would never start the run.
    if (!hasEvent(*p.controller, "NarrativeEnded"))
        throw TemplateError("controller: no clip calls NarrativeEnded");
    return p;
}

Scene readScene(const TemplateJson& j) {
    if (!j.is_object()) throw TemplateError("the file must hold an object");
    engine::requireOnlyKeys(j, {"activeProfile", "entryTrigger", "exitTrigger", "dummies", "profiles"});
    Scene scene;
    engine::readTemplateMember(j, "activeProfile", scene.activeProfile);
    engine::readTemplateMember(j, "entryTrigger", scene.entryTrigger);
    engine::readTemplateMember(j, "exitTrigger", scene.exitTrigger);
    if (!j.contains("profiles") || !j["profiles"].is_array() || j["profiles"].empty())
        throw TemplateError("profiles: a list of at least one staged scene");
    // The trigger names above must be read before this loop, because readProfile checks each
    // controller against them.
    for (size_t i = 0; i < j["profiles"].size(); ++i)
        at("profiles[" + std::to_string(i) + "]",
           [&] { scene.profiles.push_back(readProfile(j["profiles"][i], scene)); });
    // Possible only once the profiles are counted: with two scenes 0 and 1 pass and 2 is refused.
    // The manager can thus rely on an active profile when it first wakes.
    if (scene.activeProfile < 0 || static_cast<size_t>(scene.activeProfile) >= scene.profiles.size())
        throw TemplateError("activeProfile: no staged scene " + std::to_string(scene.activeProfile));
    if (j.contains("dummies")) {
        if (!j["dummies"].is_array()) throw TemplateError("dummies: expected a list");
        for (size_t i = 0; i < j["dummies"].size(); ++i)
            at("dummies[" + std::to_string(i) + "]", [&] {
                const TemplateJson& d = j["dummies"][i];
                engine::requireOnlyKeys(d, {"characterType", "object"});
                std::string type;
                engine::readTemplateMember(d, "characterType", type);
                const std::optional<CharacterType> parsed = ParseCharacterType(type);
                // NONE and MAX are values of the enum but no playable characters, so they are
                // refused like an unknown name.
                if (!parsed || *parsed == CharacterType::NONE || *parsed == CharacterType::MAX)
                    throw TemplateError("characterType: no character \"" + type + "\"");
                if (!d.contains("object")) throw TemplateError("a dummy needs an object");
                Dummy dummy;
                dummy.type = *parsed;
                at("object", [&] { dummy.object = engine::Template::fromJson(d["object"]); });
                scene.dummies.push_back(std::move(dummy));
            });
    }
    return scene;
}

// Looks a path up in the instantiated copy, where requirePath looked in the template. Gives a null
// handle when nothing is found.
engine::Handle<engine::GameObject> objectAt(engine::GameObject& root, const std::string& path) {
    engine::Transform* t = root.transform().find(path);
    return engine::Handle<engine::GameObject>(t ? &t->gameObject() : nullptr);
}

} // namespace

NarrativeManager* BuildFromText(std::string_view text, const std::string& source, CameraController* camera,
                                AIManager* opponents) {
    Scene scene;
    try {
        std::string why;
        const TemplateJson json = engine::parseJson<TemplateJson>(text, &why);
        // A syntax error comes back as a discarded value with its reason in why. The JSON
        // exception handler below is for errors thrown while the parsed values are read.
        if (json.is_discarded()) {
            engine::Log::error("NarrativeScene: " + source + " does not parse (" + why + "); no cut-scene");
            return nullptr;
        }
        scene = readScene(json);
    } catch (const nlohmann::json::exception& e) {
        engine::Log::error("NarrativeScene: " + source + " does not parse (" + e.what() + "); no cut-scene");
        return nullptr;
    } catch (const TemplateError& e) {
        engine::Log::error("NarrativeScene: " + source + ": " + e.what() + "; no cut-scene");
        return nullptr;
    }

    // Inactive until every reference is in place: its wake step starts the entry part.
    engine::GameObject& object = engine::GameObject::create("NarrativeManager");
    object.setActive(false);
    // The animator must be on the object before it is activated, as the manager looks it up there
    // in awake.
    object.addComponent<engine::Animator>();
    NarrativeManager& manager = object.addComponent<NarrativeManager>();
    manager.mainCamera = camera;
    manager.characterManager = CharacterManager::instance;
    manager.opponentManager = opponents;
    manager.entryTrigger = scene.entryTrigger;
    manager.exitTrigger = scene.exitTrigger;

    engine::GameObject& holder = engine::GameObject::create("DummiesHolder");
    // Copies parked under an inactive holder stay out of play until SwitchPlayerDummy moves the
    // chosen one under a staged scene.
    holder.setActive(false);
    manager.dummiesHolder = &holder;
    for (const Dummy& d : scene.dummies) {
        engine::GameObject& copy = engine::instantiate(d.object, &holder.transform(), false);
        PlayerDummy& dummy = copy.addComponent<PlayerDummy>();
        dummy.characterType = d.type;
        dummy.animator = copy.getComponent<engine::Animator>();
        manager.playerDummies.emplace_back(&dummy);
    }

    for (const Profile& p : scene.profiles) {
        // Each profile gets its own copy of its scene up front, hidden until InitializeNarrative
        // shows the active one. Changing profile later needs no loading.
        engine::GameObject& root = engine::instantiate(p.prefab, nullptr, false);
        root.setActive(false);
        NarrativeProfile profile;
        profile.name = p.name;
        profile.prefab = &root;
        profile.opponent = objectAt(root, p.opponent);
        profile.cameraParent = objectAt(root, p.cameraParent);
        if (!p.loopableObjects.empty()) profile.loopableObjects = objectAt(root, p.loopableObjects);
        profile.runtimeAnimator = p.controller;
        profile.avatar = p.avatar;
        profile.voiceOver = p.voiceOver;
        profile.sfx = p.sfx;
        // The file's order is kept, because the clips' events name effects by their position in
        // this list.
        for (const std::string& path : p.vfx) profile.vfx.push_back(objectAt(root, path));
        for (const std::string& path : p.additionalAnimations) {
            engine::Handle<engine::GameObject> holderObject = objectAt(root, path);
            // An object without an Animation still adds a null entry. Dropping it would shift the
            // later ones: with three paths and the second one empty, index 2 must still mean the
            // third.
            profile.additionalAnimations.emplace_back(
                holderObject ? holderObject->getComponent<engine::Animation>() : nullptr);
        }
        for (const Pair& pair : p.transformPairs)
            profile.transformPairs.push_back(
                {pair.name, objectAt(root, pair.objectToApply), objectAt(root, pair.defaultTransform)});
        // Only the name comes from the file. The listener list starts empty, so invoking the event
        // does nothing until something is bound to it.
        for (const std::string& name : p.narrativeEvents) profile.narrativeEvents.push_back({name, {}});
        manager.profiles.push_back(std::move(profile));
    }
    // Set before activation, since awake stages whichever profile is active. With activeProfile 1
    // the setter leaves 1 active and the initial 0 in lastProfile.
    manager.ActiveProfile(scene.activeProfile);
    object.setActive(true);
    return &manager;
}

// Returns null after logging when the text cannot be loaded or is refused, so the caller must be
// ready to go on without a cut-scene.
NarrativeManager* Build(CameraController* camera, AIManager* opponents) {
    const std::optional<std::string> text = engine::Resources::loadText(FileName);
    if (!text) {
        engine::Log::error(std::string("NarrativeScene: ") + FileName + " is missing; no cut-scene");
        return nullptr;
    }
    return BuildFromText(*text, FileName, camera, opponents);
}

} // namespace NarrativeScene
