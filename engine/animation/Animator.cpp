/*
 * Runs a controller's state machine on one object and fires the playing clip's events as time
 * passes. Parameter setters write into values_. update() turns frame time into seconds and hands
 * them to advance(), which alternates between taking ready transitions and playing up to the next
 * exit time or the end of the frame. Position is kept in stateTime_ as a multiple of the clip
 * length, so 2.5 is halfway through the third cycle. rebind() must fill values_ and pick a state
 * before anything can play; setController() does this. rebind() and play() also move generation_,
 * which tells a running advance() that its state was replaced.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Slack in normalised time for exit tests, so a step that lands a rounding error short of its exit
// still counts as there.
constexpr double Epsilon = 1e-6;
// Transitions one update may take, so two states that lead to each other at once cannot spin.
constexpr int MaxSwitchesPerUpdate = 8;
// currentStateName() returns a reference, so the case with no state needs an object that outlives
// the call.
const std::string noState;

const char* typeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}
} // namespace

// ---- parameters -----------------------------------------------------------------------------------

const Animator::Value* Animator::find(std::string_view name, AnimatorParameterType type,
                                      const char* op) const {
    // The checks run in order: controller, name, then type. Each failure logs and gives null,
    // which makes setters do nothing and getters return false or 0.
    if (!controller_) {
        Log::debug(std::string("Animator.") + op + " on '" + gameObject().name() + "' without a controller");
        return nullptr;
    }
    int index = controller_->parameterIndex(name);
    if (index < 0) {
        Log::warning("Parameter '" + std::string(name) + "' does not exist (animator on '" +
                     gameObject().name() + "')");
        return nullptr;
    }
    AnimatorParameterType actual = controller_->parameters()[index].type;
    if (actual != type) {
        Log::warning("Parameter '" + std::string(name) + "' is a " + typeName(actual) + ", not a " +
                     typeName(type));
        return nullptr;
    }
    // values_ runs parallel to the controller's parameters, so one index serves both. The pointer
    // is good only until the next rebind(), which clears the vector.
    return &values_[index];
}

// Casting const away is sound because this overload is called on a non-const Animator, which owns
// the values.
Animator::Value* Animator::find(std::string_view name, AnimatorParameterType type, const char* op) {
    return const_cast<Value*>(static_cast<const Animator*>(this)->find(name, type, op));
}

void Animator::setTrigger(std::string_view name) {
    if (Value* v = find(name, AnimatorParameterType::Trigger, "setTrigger")) v->b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (Value* v = find(name, AnimatorParameterType::Trigger, "resetTrigger")) v->b = false;
}
bool Animator::getTrigger(std::string_view name) const {
    const Value* v = find(name, AnimatorParameterType::Trigger, "getTrigger");
    return v && v->b;
}
void Animator::setBool(std::string_view name, bool value) {
    if (Value* v = find(name, AnimatorParameterType::Bool, "setBool")) v->b = value;
}
bool Animator::getBool(std::string_view name) const {
    const Value* v = find(name, AnimatorParameterType::Bool, "getBool");
    return v && v->b;
}
void Animator::setInteger(std::string_view name, int value) {
    if (Value* v = find(name, AnimatorParameterType::Int, "setInteger")) v->i = value;
}
int Animator::getInteger(std::string_view name) const {
    const Value* v = find(name, AnimatorParameterType::Int, "getInteger");
    return v ? v->i : 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (Value* v = find(name, AnimatorParameterType::Float, "setFloat")) v->f = value;
}
float Animator::getFloat(std::string_view name) const {
    const Value* v = find(name, AnimatorParameterType::Float, "getFloat");
    return v ? v->f : 0;
}
bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->parameterIndex(name) >= 0;
}

// ---- state ----------------------------------------------------------------------------------------

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    rebind();
}

// Clears everything before looking at the controller, so a null one leaves no parameters and no
// state. A controller without states gives state_ -1, and update() then does nothing.
void Animator::rebind() {
    ++generation_;
    values_.clear();
    state_ = -1;
    stateTime_ = 0;
    justEntered_ = false;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters())
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    state_ = controller_->defaultState();
    justEntered_ = state_ >= 0;
}

// Leaves parameters and triggers as they are. Without a controller it logs the same warning as for
// an unknown state. Naming the current state restarts it.
void Animator::play(std::string_view state, float normalizedTime) {
    int index = controller_ ? controller_->stateIndex(state) : -1;
    if (index < 0) {
        Log::warning("Animator.play: state '" + std::string(state) + "' could not be found on '" +
                     gameObject().name() + "'");
        return;
    }
    // Stops an advance() that is running further up the stack when an event calls play();
    // otherwise it would go on with the old state's step.
    ++generation_;
    state_ = index;
    stateTime_ = std::max(0.0f, normalizedTime);
    justEntered_ = true;
}

const std::string& Animator::currentStateName() const {
    return hasState() ? controller_->states()[state_].name : noState;
}

float Animator::currentStateLength() const {
    return hasState() ? controller_->states()[state_].clip.length() : 0.0f;
}

// The rewind asked for by onDisable() happens here, so until then the object still reports its old
// state and parameters.
void Animator::onEnable() {
    if (!rebindOnEnable_) return;
    rebindOnEnable_ = false;
    rebind();
}

void Animator::onDisable() {
    // Only a deactivated object starts over; a disabled animator resumes where it was.
    if (!gameObject().activeInHierarchy()) rebindOnEnable_ = true;
}

// ---- playing --------------------------------------------------------------------------------------

double Animator::stateLength() const {
    // The floor keeps divisions by the length finite for an empty clip. Callers must have a state,
    // as there is no check here.
    return std::max(1e-4, double(controller_->states()[state_].clip.length()));
}

// A looping clip of zero length counts as not looping, so its exit times are compared with the
// total time, not with a place in the cycle.
bool Animator::stateLoops() const {
    const AnimationClip& clip = controller_->states()[state_].clip;
    return clip.isLooping() && clip.length() > 0;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    // Without conditions or an exit time a transition would fire at once every time, so it is
    // refused. With an exit time alone the loop below has nothing to test and the result is true.
    if (t.broken || (!t.hasExitTime && t.conditions.empty())) return false;
    const auto& params = controller_->parameters();
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        bool isInt = params[c.parameter].type == AnimatorParameterType::Int;
        // Greater and Less compare as float for both number types: an Int of 3 passes Greater 2.5.
        float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            holds = v.b;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !v.b;
            break;
        case AnimatorConditionMode::Greater:
            holds = number > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = number < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            holds = v.i == static_cast<int>(c.threshold);
            break;
        case AnimatorConditionMode::NotEqual:
            holds = v.i != static_cast<int>(c.threshold);
            break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::exitReached(const AnimatorTransition& t) const {
    double e = t.exitNormalizedTime;
    // A looping state with an exit below 1 looks only at the current cycle: with exit 0.75, time
    // 2.8 gives 0.8 and passes, while 2.5 gives 0.5 and does not. Epsilon inside floor makes
    // 1.9999999 count as the start of the next cycle.
    if (stateLoops() && e < 1) return stateTime_ - std::floor(stateTime_ + Epsilon) >= e - Epsilon;
    return stateTime_ >= e - Epsilon;
}

double Animator::secondsToExit(const AnimatorTransition& t) const {
    float speed = controller_->states()[state_].speed;
    // A stopped state never plays forward to an exit, and this also avoids dividing by zero.
    if (speed <= 0) return std::numeric_limits<double>::infinity();
    double e = t.exitNormalizedTime;
    double target = e;
    if (stateLoops() && e < 1) {
        target = std::floor(stateTime_) + e;
        // This cycle's exit is behind, so aim for the next one. With length 0.8, speed 1 and exit
        // 0.75, time 2.5 gives 0.25 * 0.8 = 0.2 seconds; time 2.8 aims at 3.75 and gives 0.76.
        if (target <= stateTime_ + Epsilon) target += 1;
    }
    return std::max(0.0, target - stateTime_) * stateLength() / speed;
}

// Does not move generation_, because this switch belongs to the running advance(), which should
// carry on in the new state.
void Animator::enter(const AnimatorTransition& t) {
    const auto& params = controller_->parameters();
    // Clears the triggers before the next search for transitions, so one set trigger cannot drive
    // a second switch.
    for (const AnimatorCondition& c : t.conditions)
        if (params[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
    state_ = t.to;
    stateTime_ = t.startOffset;
    justEntered_ = true;
}

void Animator::update() {
    if (!hasState()) return;
    float dt =
        updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    double seconds = static_cast<double>(dt) * speed_;
    // A zero or negative product skips the transition search too, not just the playing.
    if (seconds > 0) advance(seconds);
}

void Animator::advance(double seconds) {
    // Held here: an event may swap the controller.
    std::shared_ptr<const AnimatorController> keep = controller_;
    const unsigned generation = generation_;
    const auto& transitions = keep->transitions();
    int switches = 0;
    double remaining = seconds;
    // Event handlers can call play(), rebind() or disable the object, so all of this is tested
    // again on every round.
    while (generation_ == generation && hasState() && isActiveAndEnabled()) {
        // Transitions that may fire now: from any state first, then from this state, in order.
        const AnimatorTransition* ready = nullptr;
        for (int pass = 0; pass < 2 && !ready; ++pass)
            for (const AnimatorTransition& t : transitions) {
                if (pass == 0 ? t.from != -1 : t.from != state_) continue;
                // Without this an any-state transition would restart its own target for as long as
                // its conditions held.
                if (t.from == -1 && t.to == state_ && !t.toSelf) continue;
                if (conditionsHold(t) && (!t.hasExitTime || exitReached(t))) {
                    ready = &t;
                    break;
                }
            }
        if (ready) {
            // The ninth switch ends the update before enter(), so its triggers stay set for the
            // next one.
            if (++switches > MaxSwitchesPerUpdate) return;
            enter(*ready);
            continue;
        }
        // Tested after the search, so a transition that becomes ready at the very end of the frame
        // still fires in it.
        if (remaining <= 0) return;

        // Play on, up to the nearest exit time whose conditions hold.
        const AnimatorTransition* next = nullptr;
        double toNext = std::numeric_limits<double>::infinity();
        for (const AnimatorTransition& t : transitions) {
            if (t.from != state_ || !t.hasExitTime || !conditionsHold(t)) continue;
            double s = secondsToExit(t);
            // Strictly less, so of two exits at the same moment the one declared first wins.
            if (s < toNext) toNext = s, next = &t;
        }
        const AnimatorState& state = keep->states()[state_];
        // With 0.1 seconds left and an exit 0.04 away, this plays 0.04, switches, and leaves 0.06
        // for the next state.
        double step = std::min(remaining, toNext);
        double from = stateTime_;
        double to = from + step * state.speed / stateLength();
        bool crossed = next && toNext <= remaining;
        bool includeFrom = justEntered_;
        // Flag, time and remainder are settled before events fire, so a handler's play() is not
        // overwritten afterwards.
        justEntered_ = false;
        stateTime_ = to;
        remaining -= step;
        if (!detail::fireClipEvents(*this, state.clip, stateLoops(), from, to, includeFrom, generation_))
            return;
        // Conditions are tested again because an event on the way may have changed a parameter.
        // The exit time needs no second test, since the step ended on it.
        if (crossed && generation_ == generation && conditionsHold(*next)) {
            if (++switches > MaxSwitchesPerUpdate) return;
            enter(*next);
        }
    }
}

} // namespace engine
