/*
 * Builds the parameters, states and transitions that an Animator later reads. Names are turned
 * into indices as soon as they are given, so parameters and states must be added before the
 * transitions that use them. Mistakes are logged, not thrown: a transition with an unknown name is
 * marked broken and stays in the list without firing.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/Log.h"

namespace engine {

// An unknown parameter breaks the whole transition. Just dropping the condition would let it fire
// more easily than was asked.
AnimatorTransition& AnimatorTransition::add(std::string_view parameter, AnimatorConditionMode mode,
                                            float threshold) {
    int index = controller_ ? controller_->parameterIndex(parameter) : -1;
    if (index < 0) {
        Log::error("Animator transition condition on unknown parameter '" + std::string(parameter) + "'");
        broken = true;
        return *this;
    }
    conditions.push_back({index, mode, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::when(std::string_view p) {
    return add(p, AnimatorConditionMode::If, 0);
}
AnimatorTransition& AnimatorTransition::whenNot(std::string_view p) {
    return add(p, AnimatorConditionMode::IfNot, 0);
}
AnimatorTransition& AnimatorTransition::whenGreater(std::string_view p, float v) {
    return add(p, AnimatorConditionMode::Greater, v);
}
AnimatorTransition& AnimatorTransition::whenLess(std::string_view p, float v) {
    return add(p, AnimatorConditionMode::Less, v);
}
// The threshold is stored as float and cast back when compared; whole numbers up to 16777216 in
// size survive that exactly.
AnimatorTransition& AnimatorTransition::whenEquals(std::string_view p, int v) {
    return add(p, AnimatorConditionMode::Equals, static_cast<float>(v));
}
AnimatorTransition& AnimatorTransition::whenNotEqual(std::string_view p, int v) {
    return add(p, AnimatorConditionMode::NotEqual, static_cast<float>(v));
}
// Also lets a transition without conditions fire. A negative time becomes 0, which is reached on
// entry.
AnimatorTransition& AnimatorTransition::exitTime(float normalizedTime) {
    hasExitTime = true;
    exitNormalizedTime = std::max(0.0f, normalizedTime);
    return *this;
}
AnimatorTransition& AnimatorTransition::offset(float normalizedTime) {
    startOffset = std::max(0.0f, normalizedTime);
    return *this;
}
AnimatorTransition& AnimatorTransition::canTransitionToSelf(bool allowed) {
    toSelf = allowed;
    return *this;
}

// Indices are positions in the vector and conditions store them, so entries are only appended.
// Names stay unique, whatever their types.
void AnimatorController::addParameter(AnimatorParameter p) {
    if (parameterIndex(p.name) >= 0) {
        Log::warning("Animator parameter '" + p.name + "' declared twice; the first one stays");
        return;
    }
    parameters_.push_back(std::move(p));
}

// The typed adders set only their own default field; the others keep the struct's defaults.
void AnimatorController::addFloat(std::string name, float value) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.defaultFloat = value;
    addParameter(std::move(p));
}
void AnimatorController::addInt(std::string name, int value) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = value;
    addParameter(std::move(p));
}
void AnimatorController::addBool(std::string name, bool value) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = value;
    addParameter(std::move(p));
}
// defaultBool stays false, so a trigger starts unset after each rebind.
void AnimatorController::addTrigger(std::string name) {
    addParameter(AnimatorParameter{std::move(name), AnimatorParameterType::Trigger});
}

AnimatorState& AnimatorController::addState(std::string name, AnimationClip clip, float speed) {
    states_.push_back({std::move(name), std::move(clip), speed});
    // Only the first state gets here with a negative default, so later ones leave the choice
    // alone.
    if (defaultState_ < 0) defaultState_ = 0;
    // The deque keeps this reference valid when more states are appended.
    return states_.back();
}

// An unknown name leaves the earlier default in place.
void AnimatorController::setDefaultState(std::string_view name) {
    int index = stateIndex(name);
    if (index < 0)
        Log::error("Animator default state '" + std::string(name) + "' does not exist");
    else
        defaultState_ = index;
}

AnimatorTransition& AnimatorController::addTransition(std::string_view from, std::string_view to) {
    transitions_.emplace_back();
    AnimatorTransition& t = transitions_.back();
    // Must be set before the caller chains conditions, since add() looks parameters up through it.
    t.controller_ = this;
    t.from = stateIndex(from);
    t.to = stateIndex(to);
    if (t.from < 0 || t.to < 0) {
        Log::error("Animator transition " + std::string(from) + " -> " + std::string(to) +
                   " names an unknown state");
        // An unknown source leaves from at -1, which otherwise means any state. The flag keeps a
        // misspelt name from turning into an any-state transition.
        t.broken = true;
    }
    return t;
}

// Leaves from at its initial -1, the mark for any state, so only the target can be unknown.
AnimatorTransition& AnimatorController::addAnyStateTransition(std::string_view to) {
    transitions_.emplace_back();
    AnimatorTransition& t = transitions_.back();
    t.controller_ = this;
    t.to = stateIndex(to);
    if (t.to < 0) {
        Log::error("Animator transition from any state -> " + std::string(to) + " names an unknown state");
        t.broken = true;
    }
    return t;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Names match exactly. addState() accepts repeated names, and the earliest one is found here.
int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace engine
