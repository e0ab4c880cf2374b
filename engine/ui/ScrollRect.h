#pragma once
// A scroll area of the engine's own interface components: drags move its content's anchored position
// on the allowed axes without limits; let go, the content coasts at the drag's speed, slowing by the
// deceleration rate per second. The speed during a drag is the content's movement over the last frame.
// Listeners hear every change of the content's position (once per frame, after the frame steps), and
// the drag's beginning, steps and end.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public Component {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    // The share of speed kept after one second of coasting.
    float decelerationRate = 0.135f;

    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }

    // A player's drag, for tests and the autopilot; a disabled scroll area takes none.
    void beginDrag();
    void drag(Vector2 delta);
    void endDrag();
    bool isDragging() const { return dragging_; }

    // The content's anchored position after it changed.
    Event<Vector2>& onValueChanged() { return onValueChanged_; }
    Event<>& onBeginDrag() { return onBeginDrag_; }
    Event<Vector2>& onDrag() { return onDrag_; }
    Event<>& onEndDrag() { return onEndDrag_; }

    void start() override;
    void lateUpdate() override;

private:
    Vector2 position() const { return content ? content->anchoredPosition() : Vector2{}; }

    Vector2 velocity_{};
    Vector2 lastPosition_{};
    Vector2 dragStartPosition_{};
    bool dragging_ = false;
    Event<Vector2> onValueChanged_;
    Event<> onBeginDrag_;
    Event<Vector2> onDrag_;
    Event<> onEndDrag_;
};

} // namespace engine::ui
