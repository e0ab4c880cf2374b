#pragma once
// A scrolling area: its object's local position is the scroll position. Drags move it along the
// allowed axes; a spring eases it toward a target in real time, so it also moves while the world is
// paused. CenterOnChild, placed on the content object, springs the nearest child to the middle when
// a drag ends.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Event.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class ScrollView : public Component {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    Movement movement() const { return movement_; }
    void setMovement(Movement m) { movement_ = m; }

    Vector3 position() const;
    // Where the content starts: the position when the scroll view woke (or as set here).
    Vector3 startPosition() const { return start_; }
    void setStartPosition(Vector3 p) { start_ = p; }
    // Back to the start position at once; a running spring stops.
    void resetPosition();
    // Moves at once; a running spring stops.
    void moveTo(Vector3 position);

    // Eases toward the target; strength is the rate per second (higher is faster).
    void springTo(Vector3 target, float strength);
    bool isSpringing() const { return springing_; }
    Vector3 springTarget() const { return springTarget_; }

    // A player's drag, for the autopilot and tests.
    void beginDrag();
    void drag(Vector2 delta);
    void endDrag();
    bool isDragging() const { return dragging_; }

    // Runs when a drag ends (after the content is let go).
    Event<>& onDragFinished() { return onDragFinished_; }
    // Runs when a spring arrives.
    Event<>& onSpringFinished() { return onSpringFinished_; }

    void awake() override;
    void update() override;

private:
    Vector3 constrain(Vector3 delta) const;

    Movement movement_ = Movement::Vertical;
    Vector3 start_{};
    bool springing_ = false;
    Vector3 springTarget_{};
    float strength_ = 8;
    bool dragging_ = false;
    Event<> onDragFinished_;
    Event<> onSpringFinished_;
};

class CenterOnChild : public Component {
public:
    // Springs the child nearest the middle of the view there; returns it (null when there is none).
    GameObject* recenter();
    GameObject* centeredObject() const { return centered_.get(); }
    float springStrength() const { return strength_; }
    void setSpringStrength(float s) { strength_ = s; }
    // Runs with the newly centred child.
    Event<GameObject&>& onCenter() { return onCenter_; }

    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    ScrollView* view() const;
    void hook();

    Handle<GameObject> centered_;
    Handle<ScrollView> hooked_;
    int hookId_ = 0;
    float strength_ = 8;
    Event<GameObject&> onCenter_;
};

} // namespace engine::ui
