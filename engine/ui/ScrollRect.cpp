/*
 * Moves content by drags and lets it coast afterwards. drag only shifts the content and reports
 * the step; lateUpdate measures the speed while dragging and applies it once the drag is over.
 * Position changes are found there by comparing with lastPosition_, so moves made from outside are
 * reported too.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Time.h"

namespace engine::ui {

void ScrollRect::start() {
    lastPosition_ = position();
}

void ScrollRect::beginDrag() {
    if (!isActiveAndEnabled() || dragging_) return;
    dragging_ = true;
    velocity_ = {};
    dragStartPosition_ = position();
    onBeginDrag_.invoke();
}

void ScrollRect::drag(Vector2 delta) {
    if (!dragging_ || !content) return;
    Vector2 p = content->anchoredPosition();
    if (horizontal) p.x += delta.x;
    if (vertical) p.y += delta.y;
    content->setAnchoredPosition(p);
    onDrag_.invoke(delta);
}

void ScrollRect::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag_.invoke();
}

void ScrollRect::lateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    Vector2 p = content->anchoredPosition();
    if (dragging_) {
        // Content held still for a frame gives 0, so letting go after that does not coast.
        if (dt > 0) velocity_ = (p - lastPosition_) * (1.0f / dt);
    } else if (inertia && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
        // Raising the rate to dt makes the slowing independent of the frame rate: at 0.135, a
        // speed of 1000 falls to 135 after one second.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        // Decay alone only approaches 0, so an axis slower than 1 unit per second is stopped.
        if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
        if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
        if (horizontal) p.x += velocity_.x * dt;
        if (vertical) p.y += velocity_.y * dt;
        content->setAnchoredPosition(p);
    } else if (!inertia) {
        velocity_ = {};
    }
    if (!(p == lastPosition_)) {
        lastPosition_ = p;
        onValueChanged_.invoke(p);
    }
}

} // namespace engine::ui
