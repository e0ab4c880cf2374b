#pragma once
// Plays an AnimatorController on its object: parameters, the current state and its normalised time,
// transitions, and the animation events of the playing clip. Nothing is drawn; the state machine runs
// late in update() (after the game's own updates) so parameters set this frame count this frame.
// Time is scaled time times speed(); at speed 0 or time scale 0 the machine is frozen (pending
// triggers wait). Deactivating the object rewinds it to the default state and parameter defaults.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    static constexpr int executionOrder = 10000;

    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Empty with no controller.
    const std::string& currentStateName() const;
    bool isInState(std::string_view name) const { return hasState() && currentStateName() == name; }
    // Grows past 1 as a looping clip repeats (and as a clip that does not loop holds its end).
    float currentStateNormalizedTime() const { return static_cast<float>(stateTime_); }
    float currentStateLength() const;

    // Jumps to a state at a normalised time.
    void play(std::string_view state, float normalizedTime = 0);
    // Back to the default state with parameter defaults.
    void rebind();

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    bool hasState() const { return controller_ && state_ >= 0; }
    Value* find(std::string_view name, AnimatorParameterType type, const char* op);
    const Value* find(std::string_view name, AnimatorParameterType type, const char* op) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitReached(const AnimatorTransition& t) const;
    double secondsToExit(const AnimatorTransition& t) const;
    double stateLength() const;
    bool stateLoops() const;
    void enter(const AnimatorTransition& t);
    void advance(double seconds);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int state_ = -1;
    double stateTime_ = 0;
    bool justEntered_ = false;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool rebindOnEnable_ = false;
    // Moves whenever something outside the update changes the state, so a running update stops.
    unsigned generation_ = 0;
};

} // namespace engine
