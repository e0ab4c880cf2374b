/*
 * Turns the text of the character file into ready object templates, or into nothing at all when a
 * check fails. FromText registers the component kinds, parses the text, swaps controller names for
 * the state machines they stand for, checks each hero and then builds the templates. The checks
 * throw TemplateError and callers put the place in front of the message, so the log line written
 * at the end of FromText says where the fault is. Current keeps the result in a module of the
 * running engine, so later calls share one set.
 */
#include "runner/Characters/CharacterTemplates.h"

#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "runner/Characters/CharacterType.h"
#include "runner/Player/AddCharacterMaterial.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/ControlTemplates.h"
#include "runner/Player/EnableAnimatorWithDelay.h"
#include "runner/Player/PlayerAnimation.h"
#include "runner/Player/PlayerController.h"
#include "store/CharacterAdonsCustomization.h"
#include "store/GameCostume.h"
#include "world/InfiniteGenerator/DistanceValueList.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/WorldJson.h"

using engine::TemplateError;
using engine::TemplateJson;

namespace {

// Holds the templates for one runtime. A null pointer means the file has not been tried yet, while
// a failed read leaves an empty set here.
struct CharactersModule : engine::RuntimeModule {
    explicit CharactersModule(engine::Runtime&) {}
    std::shared_ptr<const CharacterTemplates> templates;
};

// The result points into the node, so the node must outlive it. Callers take null to mean that the
// component is absent.
const TemplateJson* componentOf(const TemplateJson& node, std::string_view kind) {
    return engine::findTemplateComponent(node, kind);
}

// The type is deduced from the fallback, so passing 0.0f asks for a float and true for a bool. A
// key that readTemplateMember does not fill leaves the fallback in place.
template <class T> T valueOf(const TemplateJson& component, std::string_view key, T fallback) {
    T out = fallback;
    engine::readTemplateMember(component, key, out);
    return out;
}

// What keeps a speed curve from giving a speed at every distance from 0 on; "" when it does.
std::string speedCurveFault(const DistanceValueList& list) {
    if (list.values.empty()) return "has no pieces";
    // The distance covered so far. Pieces 0 to 100, 100 to 300 and an open one from 300 move it
    // from 0 to 100 to 300 and pass; if the second started at 120 it would be refused, because the
    // curve has only reached 100.
    int reached = 0;
    for (size_t i = 0; i < list.values.size(); ++i) {
        const DistanceValue& v = list.values[i];
        const std::string piece = "piece " + std::to_string(i);
        // The test is for equality, so gaps and overlaps both fail, as does a first piece that
        // does not start at 0.
        if (v.startDistance != reached)
            return piece + " starts at " + std::to_string(v.startDistance) +
                   ", not where the curve has reached (" + std::to_string(reached) + ")";
        // The end value counts only when the piece has an end; an open piece needs just a start
        // value above 0.
        if (!(v.startValue > 0) || (v.useEndDistance && !(v.endValue > 0))) return piece + " gives no speed";
        // An open piece covers all the distance that remains, so anything listed after it would
        // never be reached.
        if (!v.useEndDistance) {
            if (i + 1 != list.values.size()) return piece + " has no end but is not the last";
            return {};
        }
        if (v.endDistance <= v.startDistance) return piece + " ends before it starts";
        reached = v.endDistance;
    }
    // Here the last piece has an end, so beyond it a speed exists only if the list loops.
    if (!list.loop) return "ends at " + std::to_string(reached) + " without a last open piece or a loop";
    return {};
}

// Compares a state machine with the names the animation code drives. It needs the machine itself,
// not its name, so resolveControllers has to run first. Extra states and parameters are accepted.
void checkController(const TemplateJson& controller) {
    std::set<std::string> states;
    const TemplateJson& stateList = engine::templateList(controller, "states");
    // The try sits inside the loop so that a bad entry is reported with its index, such as
    // "states[3]: ...".
    for (size_t i = 0; i < stateList.size(); ++i) try {
            states.insert(engine::templateText(stateList[i], "name"));
        } catch (const TemplateError& e) {
            throw TemplateError("states[" + std::to_string(i) + "]: " + e.what());
        }
    for (const std::string& state : CharacterTemplates::RequiredStates())
        if (!states.count(state)) throw TemplateError("has no state \"" + state + "\"");
    std::map<std::string, std::string> kinds;
    const TemplateJson& parameters = engine::templateList(controller, "parameters");
    for (size_t i = 0; i < parameters.size(); ++i) try {
            // If a name is listed twice, the later type replaces the earlier one and is the one
            // checked below.
            kinds[engine::templateText(parameters[i], "name")] = engine::templateText(parameters[i], "type");
        } catch (const TemplateError& e) {
            throw TemplateError("parameters[" + std::to_string(i) + "]: " + e.what());
        }
    // The type must match as well as the name: "Speed" declared as "Int" is refused with the
    // message that it must be a Float.
    for (const auto& [name, type] : CharacterTemplates::RequiredParameters()) {
        auto it = kinds.find(name);
        if (it == kinds.end()) throw TemplateError("has no parameter \"" + name + "\"");
        if (it->second != type) throw TemplateError("parameter \"" + name + "\" must be a " + type);
    }
}

// The hero's values that a run cannot do without.
void checkHero(const TemplateJson& node) {
    // These checks read the raw JSON before a template is built. Missing numbers mostly read as 0
    // here, so a value that must be above 0 is also one that must be present.
    const TemplateJson* hero = componentOf(node, "PlayerController");
    if (!hero) throw TemplateError("has no PlayerController");
    const TemplateJson* animation = componentOf(node, "PlayerAnimation");
    if (!animation) throw TemplateError("has no PlayerAnimation");
    if (!componentOf(node, "CapsuleCollider")) throw TemplateError("has no CapsuleCollider");
    // The inner call supplies the fallback: jumpHeight is used when given, else jumpForce, else 0,
    // which the check below refuses. Gravity falls back to jumpDownwardForce in the same way.
    const float jumpHeight = valueOf(*hero, "jumpHeight", valueOf(*hero, "jumpForce", 0.0f));
    const float gravity = valueOf(*hero, "gravity", valueOf(*hero, "jumpDownwardForce", 0.0f));
    if (!(jumpHeight > 0)) throw TemplateError("PlayerController: jumpHeight must be above 0");
    if (!(gravity < 0)) throw TemplateError("PlayerController: gravity must pull down (below 0)");
    if (!(valueOf(*hero, "slideDuration", 0.0f) > 0))
        throw TemplateError("PlayerController: slideDuration must be above 0");
    if (!(valueOf(*hero, "stumbleDuration", 0.0f) > 0))
        throw TemplateError("PlayerController: stumbleDuration must be above 0");
    // Only negative times are refused, so these two keys may be left out or set to 0.
    if (valueOf(*hero, "simultaneousTurnPreventionTime", 0.0f) < 0 ||
        valueOf(*hero, "turnGracePeriod", 0.0f) < 0)
        throw TemplateError("PlayerController: turn times cannot be negative");
    if (!(valueOf(*hero, "fastRotationSpeed", 0.0f) > 0) || valueOf(*hero, "slowRotationSpeed", 0.0f) < 0)
        throw TemplateError("PlayerController: the body needs a rotation speed above 0");
    // The costume is optional, but once present its three lists must have exactly these lengths; a
    // longer list fails just as a shorter one does.
    if (const TemplateJson* costume = componentOf(node, "GameCostume"))
        for (const auto& [key, count] : {std::pair{"Shirt_Type", 6}, {"Pant_Type", 5}, {"Shoe_Type", 1}}) {
            const auto it = costume->find(key);
            if (it == costume->end() || !it->is_array() || it->size() != static_cast<size_t>(count))
                throw TemplateError(std::string("GameCostume.") + key + " must list " +
                                    std::to_string(count) + " meshes");
        }
    // A variant's model shows any of its seven add-ons.
    if (const TemplateJson* addOns = componentOf(node, "CharacterAdonsCustomization")) {
        // A set counts distinct add-on names, so eight entries with one name repeated still give
        // seven. Entries without a text "adontype" are passed over, and the names themselves are
        // not compared with a known list.
        std::set<std::string> kinds;
        if (const auto it = addOns->find("m_List"); it != addOns->end() && it->is_array())
            for (const TemplateJson& entry : *it)
                if (entry.is_object() && entry.contains("adontype") && entry["adontype"].is_string())
                    kinds.insert(entry["adontype"].get<std::string>());
        if (kinds.size() != 7)
            throw TemplateError("CharacterAdonsCustomization.m_List must give objects for all seven add-ons");
    }
    DistanceValueList speeds = valueOf(*hero, "forwardSpeeds", DistanceValueList());
    if (const std::string fault = speedCurveFault(speeds); !fault.empty())
        throw TemplateError("PlayerController.forwardSpeeds " + fault);
    // A missing useMecanim counts as true, so a character has to switch it off explicitly to go
    // without an animator and its state machine.
    if (valueOf(*animation, "useMecanim", true)) {
        const TemplateJson* animator = componentOf(node, "Animator");
        if (!animator || !animator->contains("controller"))
            throw TemplateError("plays a state machine but has no Animator with a controller");
        try {
            checkController((*animator)["controller"]);
        } catch (const TemplateError& e) {
            throw TemplateError(std::string("Animator.controller ") + e.what());
        }
    }
}

// An animator may name a state machine of the file's "controllers"; the template reader is handed the
// machine itself.
void resolveControllers(TemplateJson& node, const TemplateJson& controllers, const std::string& where) {
    // Walks the object and its children depth first, changing the JSON in place. Only a controller
    // given as text is replaced; one written out as an object stays as it is.
    if (!node.is_object()) return;
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (auto& c : *it)
            if (c.is_object() && c.contains("kind") && c["kind"] == "Animator" && c.contains("controller") &&
                c["controller"].is_string()) {
                const std::string name = c["controller"].get<std::string>();
                if (!controllers.contains(name))
                    throw TemplateError(where + ": no controller is named " + name);
                if (!controllers[name].is_object())
                    throw TemplateError("controllers." + name + " is not an object");
                // The machine is copied in, so characters naming the same controller each get
                // their own JSON for it.
                c["controller"] = controllers[name];
            }
    // What is not an object, or names nothing, is left for the template reader to refuse.
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& child : *it) {
            // The path grows by one name per level, as in "characters[2]/Body", with "?" for a
            // child that has no text name.
            const auto name = child.is_object() ? child.find("name") : child.end();
            resolveControllers(
                child, controllers,
                where + "/" + (name != child.end() && name->is_string() ? name->get<std::string>() : "?"));
        }
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& CharacterTemplates::RequiredParameters() {
    static const std::vector<std::pair<std::string, std::string>> list = [] {
        std::vector<std::pair<std::string, std::string>> l;
        // Names are matched exactly against the file, so a spelling changed here must also change
        // in the file's state machines and wherever the animation sets the parameter.
        for (const char* b :
             {"RunSlide1", "RunJump1", "RunSlide2", "RunJump2", "bTurnFront", "Fly", "OnSkateBoard",
              "HoldonCatch", "RunRightStrafe", "RunLeftStrafe", "OnGround", "FlyRightStrafe", "FlyLeftStrafe",
              "BackwardDeath", "TruckJump", "CarCrash", "PeepExit"})
            l.emplace_back(b, "Bool");
        for (const char* t : {"Jump", "PlayHighStunt", "PlayLowStunt", "Deflect1", "TurnToCamera",
                              "DovuvCrash", "Peepentry", "PeepLoop", "OnSpotDeath", "Reset", "RurarAttack"})
            l.emplace_back(t, "Trigger");
        for (const char* f : {"HighStunt", "LowStunt", "JumpVariation", "Speed"}) l.emplace_back(f, "Float");
        l.emplace_back("BikeMode", "Int");
        return l;
    }();
    return list;
}

const std::vector<std::string>& CharacterTemplates::RequiredStates() {
    // The death pulse holds until its state is entered.
    static const std::vector<std::string> list = {"BackwardDeath"};
    return list;
}

void CharacterTemplates::DefineKinds() {
    // The flag lasts for the whole process, not for one runtime, and is set before the
    // registrations begin, so a nested call returns at once.
    static bool defined = false;
    if (defined) return;
    defined = true;
    // Coins pulled in by the magnet and the world objects under the hero share the world's kinds.
    WorldTemplates::DefineKinds();
    auto& kinds = engine::ComponentKinds::instance();
    PlayerController::defineKind(kinds);
    PlayerAnimation::defineKind(kinds);
    ChaseController::defineKind(kinds);
    ControlTemplates::DefineKinds();
    kinds.define<EnableAnimatorWithDelay>("EnableAnimatorWithDelay");
    kinds.define<AddCharacterMaterial>("AddCharacterMaterial");
    GameCostume::defineKind(kinds);
    CharacterAdonsCustomization::defineKind(kinds);
}

std::optional<CharacterTemplates> CharacterTemplates::FromText(std::string_view text,
                                                               std::string_view source) {
    // The kinds must be known before Template::fromJson meets the components that use them.
    DefineKinds();
    const std::string what = "CharacterTemplates: " + std::string(source);
    const auto json = WorldJson::Parse(text, what);
    if (!json) return std::nullopt;
    CharacterTemplates out;
    try {
        engine::requireOnlyKeys(*json, {"controllers", "characters", "pursuer"});
        const TemplateJson controllers = json->value("controllers", TemplateJson::object());
        if (!controllers.is_object()) throw TemplateError("controllers must be an object of state machines");
        const auto resolve = [&controllers](const TemplateJson& node, const std::string& where) {
            TemplateJson out = node;
            resolveControllers(out, controllers, where);
            return out;
        };
        // value() returns a temporary here; binding it to a const reference keeps it alive for the
        // loop below.
        const TemplateJson& list = json->value("characters", TemplateJson::array());
        // The position in the list is the character type, so entry 2 is CHARACTER_3. With MAX at
        // 5, four or six entries refuse the whole file.
        if (!list.is_array() || list.size() != static_cast<size_t>(CharacterType::MAX))
            throw TemplateError("characters must list " +
                                std::to_string(static_cast<int>(CharacterType::MAX)) +
                                " templates, one per character type");
        std::set<std::string> names;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "characters[" + std::to_string(i) + "]";
            // Names are resolved before checkHero, which looks inside the state machine for its
            // states and parameters.
            const TemplateJson node = resolve(list[i], where);
            try {
                checkHero(node);
            } catch (const TemplateError& e) {
                throw TemplateError(where + " " + e.what());
            }
            auto t = std::make_shared<engine::Template>(engine::Template::fromJson(node));
            if (!names.insert(t->name()).second) throw TemplateError("two characters are named " + t->name());
            out.characters.push_back(std::move(t));
        }
        if (!json->contains("pursuer")) throw TemplateError("there is no pursuer");
        const TemplateJson pursuer = resolve((*json)["pursuer"], "pursuer");
        if (!pursuer.is_object()) throw TemplateError("the pursuer is not an object");
        // The pursuer gets none of the hero's checks; beyond being an object it needs just this
        // component before its template is built.
        if (!componentOf(pursuer, "ChaseController"))
            throw TemplateError("the pursuer has no ChaseController");
        out.pursuer = std::make_shared<engine::Template>(engine::Template::fromJson(pursuer));
    } catch (const TemplateError& e) {
        engine::Log::error(what + " is not used: " + e.what());
        // Characters already added to the local result are dropped with it, so callers never see a
        // partly filled roster.
        return std::nullopt;
    }
    return out;
}

std::shared_ptr<const CharacterTemplates> CharacterTemplates::Current() {
    auto& module = engine::Runtime::current().module<CharactersModule>();
    // An empty set is a non-null pointer too, so a missing or refused file is neither read nor
    // logged again in this runtime.
    if (module.templates) return module.templates;
    std::optional<CharacterTemplates> read;
    if (auto text = engine::Resources::loadText(FileName))
        read = FromText(*text, FileName);
    else
        engine::Log::error("CharacterTemplates: " + std::string(FileName) +
                           " is missing from the data folder");
    if (!read) engine::Log::error("CharacterTemplates: the scene has no characters");
    // Callers get a shared pointer that is never null, but after a failure its character list is
    // empty and its pursuer is null.
    module.templates =
        std::make_shared<const CharacterTemplates>(read ? std::move(*read) : CharacterTemplates{});
    return module.templates;
}
