/*
 * Loads the state machines of the boss and its fight attachments from a JSON file and accepts them
 * when every state reacts at once to every trigger it can be sent. Current is the entry point: it
 * loads the text, passes it to FromText, and keeps the result in a runtime module. FromText checks
 * the keys, then reads each machine through readChecked, which relies on UnansweredTrigger. Faults
 * travel up as TemplateError, gaining the machine's name on the way, and end in FromText as one
 * log line.
 */
#include "runner/Boss/BossAnimators.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/animation/AnimationJson.h"
#include "runner/Boss/AIAnimationController.h"
#include "world/WorldJson.h"

using engine::TemplateError;
using engine::TemplateJson;

namespace {

// Holds the cached result for one runtime, so a new runtime reads the file again. A null pointer
// means that nothing has been tried yet, not that the read failed.
struct BossAnimatorsModule : engine::RuntimeModule {
    explicit BossAnimatorsModule(engine::Runtime&) {}
    std::shared_ptr<const BossAnimators> animators;
};

// A transition that leaves `state` as soon as `trigger` is set, and nothing else is asked.
bool answers(const engine::AnimatorTransition& t, int state, int trigger) {
    // An exit time would delay the reaction, and a second condition could hold it back while the
    // trigger stays set, so neither kind counts as an answer.
    if (t.broken || t.hasExitTime || t.conditions.size() != 1) return false;
    const engine::AnimatorCondition& c = t.conditions.front();
    if (c.parameter != trigger || c.mode != engine::AnimatorConditionMode::If) return false;
    if (t.from == state) return true;
    // From any state, but the engine never takes one back into the state it leads to unless allowed.
    return t.from == -1 && (t.to != state || t.toSelf);
}

// Throws TemplateError instead of returning null, so a caller that gets a value holds a checked
// machine.
std::shared_ptr<const engine::AnimatorController>
readChecked(const TemplateJson& controllers, const char* name, const std::vector<std::string>& triggers) {
    // Thrown outside the try block, because this message names the controller already and the
    // handler below would put the name in front a second time.
    if (!controllers.contains(name)) throw TemplateError(std::string("there is no controller ") + name);
    try {
        auto controller = engine::readAnimatorController(controllers[name]);
        if (std::string fault = BossAnimators::UnansweredTrigger(*controller, triggers); !fault.empty())
            throw TemplateError(fault);
        return controller;
    } catch (const TemplateError& e) {
        // Adds the machine's name to faults from both the reader and the trigger check, giving for
        // example: Boss: state "Dead" does not answer "Jump1".
        throw TemplateError(std::string(name) + ": " + e.what());
    }
}

} // namespace

std::string BossAnimators::UnansweredTrigger(const engine::AnimatorController& controller,
                                             const std::vector<std::string>& triggers) {
    // Every name is proved to be an existing Trigger parameter first, so the search below can use
    // its index without checking it again.
    for (const std::string& name : triggers) {
        const int trigger = controller.parameterIndex(name);
        if (trigger < 0) return "has no trigger \"" + name + "\"";
        if (controller.parameters()[static_cast<size_t>(trigger)].type !=
            engine::AnimatorParameterType::Trigger)
            return "\"" + name + "\" must be a Trigger";
    }
    const auto& states = controller.states();
    // Tries each pair of state and trigger until one fails. With states Run and Dead, and one
    // transition from Run on Jump1, the pair Run and Jump1 passes and Dead is reported. A single
    // any-state transition on Jump1 into a third state would satisfy both.
    for (size_t s = 0; s < states.size(); ++s)
        for (const std::string& name : triggers) {
            const int trigger = controller.parameterIndex(name);
            bool answered = false;
            for (const engine::AnimatorTransition& t : controller.transitions())
                if (answers(t, static_cast<int>(s), trigger)) {
                    answered = true;
                    break;
                }
            if (!answered) return "state \"" + states[s].name + "\" does not answer \"" + name + "\"";
        }
    return {};
}

std::optional<BossAnimators> BossAnimators::FromText(std::string_view text, std::string_view source) {
    const std::string what = "BossAnimators: " + std::string(source);
    const auto json = WorldJson::Parse(text, what);
    if (!json) return std::nullopt;
    BossAnimators out;
    try {
        engine::requireOnlyKeys(*json, {"controllers"});
        // A missing "controllers" key becomes an empty object, so it is reported below as a
        // missing Boss controller.
        const TemplateJson controllers = json->value("controllers", TemplateJson::object());
        if (!controllers.is_object()) throw TemplateError("controllers must be an object of state machines");
        engine::requireOnlyKeys(controllers, {"Boss", "FightAttachment"});
        // The list comes from the animation controller itself, so a trigger added there is
        // demanded of the file as well.
        out.boss = readChecked(controllers, "Boss", AIAnimationController::FiredTriggers());
        out.fightAttachment = readChecked(controllers, "FightAttachment", {"FlyAway"});
    } catch (const TemplateError& e) {
        engine::Log::error(what + " is not used: " + e.what());
        // The result is all or nothing: a fault in either machine drops both, even if the other
        // was read without trouble.
        return std::nullopt;
    }
    return out;
}

std::shared_ptr<const BossAnimators> BossAnimators::Current() {
    auto& module = engine::Runtime::current().module<BossAnimatorsModule>();
    if (module.animators) return module.animators;
    std::optional<BossAnimators> read;
    if (auto text = engine::Resources::loadText(FileName))
        read = FromText(*text, FileName);
    else
        engine::Log::error("BossAnimators: " + std::string(FileName) + " is missing from the data folder");
    if (!read) engine::Log::error("BossAnimators: the boss plays no animation");
    // A failed read is stored as an empty object, so the error is logged once and later calls do
    // not retry. The returned pointer is therefore not null, but its two machines can be.
    module.animators = std::make_shared<const BossAnimators>(read ? std::move(*read) : BossAnimators{});
    return module.animators;
}
