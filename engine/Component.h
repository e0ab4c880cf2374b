#pragma once
// Base of every behaviour attached to a GameObject. The Runtime calls the callbacks below in the
// frame order documented at Runtime::step.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Runtime;
struct AnimationEvent;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // Callbacks; all optional.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // At each fixed step (Time::fixedDeltaTime of scaled time), before update.
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    // An animation clip of this object's Animator or Animation reached an event: the component that
    // owns the operation named by event.functionName runs it, the others ignore it.
    virtual void onAnimationEvent(const AnimationEvent&) {}
    virtual void onApplicationPause(bool) {}
    virtual void onApplicationFocus(bool) {}
    virtual void onApplicationQuit() {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isBeingDestroyed() const { return destroying_; }
    // Removes this component at the end of the frame.
    void destroy();

    // Routines
    RoutineRef startRoutine(Routine routine);
    RoutineRef startRoutine(std::string_view name, Routine routine);
    void stopRoutine(const RoutineRef& ref);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Delayed calls by name, in scaled time; they go on while the object is inactive.
    void invoke(std::string_view name, std::function<void()> call, float delaySeconds);
    void invokeRepeating(std::string_view name, std::function<void()> call, float delaySeconds,
                         float repeatSeconds);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    // Execution order: lower runs first. A component class may declare
    //   static constexpr int executionOrder = -100;
    int executionOrder() const { return order_; }

protected:
    // For engine services that keep lists of what is live (enabled, on an object active in the
    // hierarchy, not being destroyed): called whenever that answer changes.
    virtual void liveChanged(bool /*live*/) {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    Runtime* runtime_ = nullptr;
    int order_ = 0;
    uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable delivered and onDisable not yet
    bool destroying_ = false;
    bool tornDown_ = false;
    bool live_ = false;
    bool runnable_ = false; // live and started: in its runtime's lists of what the frame calls
};

} // namespace engine
