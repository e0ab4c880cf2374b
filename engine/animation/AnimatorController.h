#pragma once
// A state machine for an Animator, built in code: parameters, states (each plays one clip) and
// transitions on parameter conditions, from one state or from any state, with an optional exit time.
//
//   auto ctl = std::make_shared<AnimatorController>();
//   ctl->addTrigger("Jump");
//   ctl->addState("Run", AnimationClip("run", 0.8f, WrapMode::Loop));
//   ctl->addState("Jump", AnimationClip("jump", 0.6f));
//   ctl->addTransition("Run", "Jump").when("Jump");
//   ctl->addTransition("Jump", "Run").exitTime(1.0f);
//   animator.setController(ctl);
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
};

class AnimatorController;

class AnimatorTransition {
public:
    // Conditions on parameters; all must hold. A trigger used here is consumed when the transition fires.
    AnimatorTransition& when(std::string_view parameter); // bool true or trigger set
    AnimatorTransition& whenNot(std::string_view parameter);
    AnimatorTransition& whenGreater(std::string_view parameter, float value);
    AnimatorTransition& whenLess(std::string_view parameter, float value);
    AnimatorTransition& whenEquals(std::string_view parameter, int value);
    AnimatorTransition& whenNotEqual(std::string_view parameter, int value);
    // Fires only once the source state's normalised time reaches `normalizedTime` (each cycle for a
    // looping clip when below 1).
    AnimatorTransition& exitTime(float normalizedTime);
    // Normalised time the destination starts at.
    AnimatorTransition& offset(float normalizedTime);
    // For transitions from any state: whether one may restart the state it leads to.
    AnimatorTransition& canTransitionToSelf(bool allowed);

    int from = -1; // -1: any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitNormalizedTime = 1;
    float startOffset = 0;
    bool toSelf = false;
    // A condition named a parameter the controller does not have: never fires.
    bool broken = false;

private:
    friend class AnimatorController;
    AnimatorTransition& add(std::string_view parameter, AnimatorConditionMode mode, float threshold);
    const AnimatorController* controller_ = nullptr;
};

class AnimatorController {
public:
    AnimatorController() = default;
    // Transitions point back at their controller while they are built.
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    void addFloat(std::string name, float value = 0);
    void addInt(std::string name, int value = 0);
    void addBool(std::string name, bool value = false);
    void addTrigger(std::string name);

    // The first state added is the default state.
    AnimatorState& addState(std::string name, AnimationClip clip, float speed = 1);
    void setDefaultState(std::string_view name);
    // An unknown state name is logged and gives a transition that never fires.
    AnimatorTransition& addTransition(std::string_view from, std::string_view to);
    AnimatorTransition& addAnyStateTransition(std::string_view to);

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

private:
    void addParameter(AnimatorParameter p);
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

} // namespace engine
