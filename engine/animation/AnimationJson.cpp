/*
 * Builds animation clips and animator controllers from JSON, refusing bad input with a
 * TemplateError instead of repairing it. A controller is read in dependency order: parameters,
 * states, default state, then transitions, since later parts are checked against names the earlier
 * ones added. Each level catches the error from below and puts its own place in front, so a
 * message reads like a path to the faulty value. An error leaves the reader by exception, so a
 * half-built controller is never returned.
 */
#include "engine/animation/AnimationJson.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

WrapMode readWrap(const TemplateJson& j) {
    static constexpr std::array<std::pair<std::string_view, WrapMode>, 5> names = {
        {{"Default", WrapMode::Default},
         {"Once", WrapMode::Once},
         {"Loop", WrapMode::Loop},
         {"PingPong", WrapMode::PingPong},
         {"ClampForever", WrapMode::ClampForever}}};
    std::string name;
    readTemplateValue(j, name);
    // The match is exact, including case; "loop" is refused.
    for (const auto& [n, mode] : names)
        if (n == name) return mode;
    throw TemplateError("unknown wrap mode \"" + name + "\"");
}

AnimationEvent readEvent(const TemplateJson& j) {
    requireOnlyKeys(j, {"function", "time", "int", "float", "string"});
    AnimationEvent e;
    readTemplateMember(j, "function", e.functionName);
    if (e.functionName.empty()) throw TemplateError("an event needs a function");
    readTemplateMember(j, "time", e.time);
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(e.time >= 0 && e.time <= 1)) throw TemplateError("an event's time is a normalised time, 0 to 1");
    readTemplateMember(j, "int", e.intParameter);
    readTemplateMember(j, "float", e.floatParameter);
    readTemplateMember(j, "string", e.stringParameter);
    return e;
}

void readParameter(const TemplateJson& p, AnimatorController& controller) {
    requireOnlyKeys(p, {"name", "type", "default"});
    std::string name, type;
    readTemplateMember(p, "name", name);
    readTemplateMember(p, "type", type);
    if (name.empty()) throw TemplateError("a parameter needs a name");
    // Conditions refer to parameters by name, so a second one of the same name would be ambiguous.
    if (controller.parameterIndex(name) >= 0) throw TemplateError("two parameters are named " + name);
    const bool hasDefault = p.contains("default");
    // The type is settled before the default is read, so the default is read as that type. Errors
    // in here gain the parameter's name, and the caller adds the index: "parameters[2]: parameter
    // speed: ...".
    try {
        if (type == "Trigger") {
            if (hasDefault) throw TemplateError("a trigger has no default");
            controller.addTrigger(name);
        } else if (type == "Bool") {
            bool v = false;
            readTemplateMember(p, "default", v);
            controller.addBool(name, v);
        } else if (type == "Int") {
            int v = 0;
            readTemplateMember(p, "default", v);
            controller.addInt(name, v);
        } else if (type == "Float") {
            float v = 0;
            readTemplateMember(p, "default", v);
            controller.addFloat(name, v);
        } else {
            throw TemplateError("has an unknown type \"" + type + "\"");
        }
    } catch (const TemplateError& e) {
        throw TemplateError("parameter " + name + ": " + e.what());
    }
}

// The parameter a condition names, which must be of one of the kinds the test reads.
void requireParameter(const AnimatorController& controller, const std::string& name,
                      std::initializer_list<AnimatorParameterType> types, const char* test) {
    const int index = controller.parameterIndex(name);
    if (index < 0) throw TemplateError("a transition tests no parameter " + name);
    const AnimatorParameterType type = controller.parameters()[static_cast<size_t>(index)].type;
    // One match is enough: "greater" passes both number kinds, while "equals" passes Int alone.
    for (AnimatorParameterType t : types)
        if (t == type) return;
    throw TemplateError(std::string("\"") + test + "\" cannot test parameter " + name + " of its kind");
}

// Needs the controller's parameters and states to be in place. Names and numeric tests are checked
// and gathered first, and only then is the transition added and filled in. The timing checks come
// after that, and an error there abandons the whole controller.
void readTransition(const TemplateJson& t, AnimatorController& controller) {
    requireOnlyKeys(t, {"from", "to", "when", "whenNot", "greater", "less", "equals", "notEqual", "exitTime",
                        "offset", "canTransitionToSelf"});
    std::string from, to;
    readTemplateMember(t, "from", from);
    readTemplateMember(t, "to", to);
    if (controller.stateIndex(to) < 0) throw TemplateError("a transition leads to no state \"" + to + "\"");
    // "Any" is compared before the state names, so as a source it means every state, even if a
    // state has that name.
    if (from != "Any" && controller.stateIndex(from) < 0)
        throw TemplateError("a transition leaves no state \"" + from + "\"");
    std::vector<std::string> when, whenNot;
    readTemplateMember(t, "when", when);
    readTemplateMember(t, "whenNot", whenNot);
    // Copies of an initializer_list share one array, which lives as long as the variable it was
    // made for. These named lists therefore have to outlast the Test entries that use them below.
    const auto flags = {AnimatorParameterType::Bool, AnimatorParameterType::Trigger};
    const auto numbers = {AnimatorParameterType::Float, AnimatorParameterType::Int};
    const auto wholes = {AnimatorParameterType::Int};
    for (const std::string& p : when) requireParameter(controller, p, flags, "when");
    for (const std::string& p : whenNot) requireParameter(controller, p, flags, "whenNot");
    // Numeric tests: {"parameter": threshold, ...}.
    struct Test {
        const char* key;
        std::initializer_list<AnimatorParameterType> types;
        // Set for tests whose threshold is read as an int. It is held as a float beside the others
        // and turned back into an int when the condition is added.
        bool whole;
    };
    // Grouped by test in the fixed order of the loop below, whatever order the keys have in the
    // JSON. The key pointers refer to string literals, so they stay valid.
    std::vector<std::pair<const char*, std::vector<std::pair<std::string, float>>>> tests;
    for (const Test& test : {Test{"greater", numbers, false}, Test{"less", numbers, false},
                             Test{"equals", wholes, true}, Test{"notEqual", wholes, true}}) {
        auto it = t.find(test.key);
        if (it == t.end()) continue;
        if (!it->is_object()) throw TemplateError(std::string(test.key) + ": expected an object");
        std::vector<std::pair<std::string, float>> items;
        for (const auto& [name, value] : it->items()) {
            requireParameter(controller, name, test.types, test.key);
            float threshold = 0;
            try {
                if (test.whole) {
                    int v = 0;
                    readTemplateValue(value, v);
                    threshold = static_cast<float>(v);
                } else {
                    readTemplateValue(value, threshold);
                }
            } catch (const TemplateError& e) {
                // Names the test and the parameter, as in "greater.speed: ...".
                throw TemplateError(std::string(test.key) + "." + name + ": " + e.what());
            }
            items.emplace_back(name, threshold);
        }
        tests.emplace_back(test.key, std::move(items));
    }
    AnimatorTransition& transition =
        from == "Any" ? controller.addAnyStateTransition(to) : controller.addTransition(from, to);
    for (const std::string& p : when) transition.when(p);
    for (const std::string& p : whenNot) transition.whenNot(p);
    for (const auto& [key, items] : tests)
        for (const auto& [name, threshold] : items) {
            // Compares the text; == on the bare pointers would compare addresses.
            const std::string_view k = key;
            if (k == "greater")
                transition.whenGreater(name, threshold);
            else if (k == "less")
                transition.whenLess(name, threshold);
            else if (k == "equals")
                transition.whenEquals(name, static_cast<int>(threshold));
            else
                transition.whenNotEqual(name, static_cast<int>(threshold));
        }
    // Guarded by contains() because 0 is a valid exit time and must stay distinct from having
    // none; the last check of this function relies on that difference. Values above 1 are
    // accepted, and the negated test refuses NaN.
    if (t.contains("exitTime")) {
        float exit = 0;
        readTemplateMember(t, "exitTime", exit);
        if (!(exit >= 0)) throw TemplateError("exitTime: expected a normalised time of 0 or more");
        transition.exitTime(exit);
    }
    if (t.contains("offset")) {
        float offset = 0;
        readTemplateMember(t, "offset", offset);
        if (!(offset >= 0)) throw TemplateError("offset: expected a normalised time of 0 or more");
        transition.offset(offset);
    }
    // Passed on even when the key is absent, so transitions read here do not depend on the
    // controller's own default.
    bool toSelf = false;
    readTemplateMember(t, "canTransitionToSelf", toSelf);
    transition.canTransitionToSelf(toSelf);
    // Has to come last, since conditions can come from six different keys. An empty list or object
    // adds none, so "when": [] alone does not count.
    if (!transition.hasExitTime && transition.conditions.empty())
        throw TemplateError("a transition with neither a condition nor an exit time never fires");
}

} // namespace

AnimationClip readAnimationClip(const TemplateJson& j) {
    requireOnlyKeys(j, {"name", "length", "wrap", "events"});
    std::string name;
    float length = 0;
    readTemplateMember(j, "name", name);
    readTemplateMember(j, "length", length);
    if (name.empty()) throw TemplateError("a clip needs a name");
    // Refuses zero, negative and NaN lengths, which could not serve as the divisor when a player
    // normalises time.
    if (!(length > 0)) throw TemplateError("clip " + name + " needs a length above 0");
    AnimationClip clip(name, length);
    // Without this key the clip keeps WrapMode::Default, which leaves the choice to the player.
    if (auto it = j.find("wrap"); it != j.end()) try {
            clip.setWrapMode(readWrap(*it));
        } catch (const TemplateError& e) {
            throw TemplateError("clip " + name + ": wrap: " + e.what());
        }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) throw TemplateError("clip " + name + ": events must be a list");
        for (size_t i = 0; i < it->size(); ++i) try {
                // addEvent() sorts by time, so the list may be in any order; position matters only
                // between events at the same time. The index in the error is the one in the JSON
                // list.
                clip.addEvent(readEvent((*it)[i]));
            } catch (const TemplateError& e) {
                throw TemplateError("clip " + name + ": events[" + std::to_string(i) + "]: " + e.what());
            }
    }
    return clip;
}

std::shared_ptr<const AnimatorController> readAnimatorController(const TemplateJson& j) {
    requireOnlyKeys(j, {"parameters", "states", "default", "transitions"});
    auto controller = std::make_shared<AnimatorController>();
    if (auto it = j.find("parameters"); it != j.end()) {
        if (!it->is_array()) throw TemplateError("parameters must be a list");
        for (size_t i = 0; i < it->size(); ++i) try {
                readParameter((*it)[i], *controller);
            } catch (const TemplateError& e) {
                throw TemplateError("parameters[" + std::to_string(i) + "]: " + e.what());
            }
    }
    auto states = j.find("states");
    // Unlike parameters and transitions, states are required and may not be an empty list.
    if (states == j.end() || !states->is_array() || states->empty())
        throw TemplateError("a controller needs a list of states");
    for (size_t i = 0; i < states->size(); ++i) {
        const TemplateJson& s = (*states)[i];
        if (!s.is_object()) throw TemplateError("states[" + std::to_string(i) + "]: a state is an object");
        // A state is its clip plus the speed it plays at.
        TemplateJson clipJson = s;
        float speed = 1;
        // readAnimationClip() refuses keys it does not know, so the speed is read from the
        // original and erased from the copy before the copy is passed on. A state without the key
        // plays at 1.
        if (auto sp = clipJson.find("speed"); sp != clipJson.end()) {
            readTemplateMember(s, "speed", speed);
            clipJson.erase("speed");
        }
        AnimationClip clip;
        try {
            clip = readAnimationClip(clipJson);
        } catch (const TemplateError& e) {
            throw TemplateError("states[" + std::to_string(i) + "]: " + e.what());
        }
        if (controller->stateIndex(clip.name()) >= 0)
            throw TemplateError("two states are named " + clip.name());
        // Copied out first, because clip is moved from in the same call and a reference into it
        // could then read an emptied string.
        const std::string name = clip.name();
        controller->addState(name, std::move(clip), speed);
    }
    if (auto it = j.find("default"); it != j.end()) {
        std::string name;
        readTemplateMember(j, "default", name);
        // Can be checked only now that every state has been added; so can the ends of the
        // transitions below.
        if (controller->stateIndex(name) < 0)
            throw TemplateError("the default state \"" + name + "\" is no state");
        controller->setDefaultState(name);
    }
    if (auto it = j.find("transitions"); it != j.end()) {
        if (!it->is_array()) throw TemplateError("transitions must be a list");
        for (size_t i = 0; i < it->size(); ++i) {
            try {
                readTransition((*it)[i], *controller);
            } catch (const TemplateError& e) {
                throw TemplateError("transitions[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    // Handed out as pointer to const, so holders can share one controller without changing it
    // through this pointer.
    return controller;
}

} // namespace engine
