/*
 * Scrolls by moving the view's own transform: at once, by drags, or by a spring that update
 * advances each frame. A drag or moveTo cancels the spring. CenterOnChild adds recenter to the
 * drag-finished event, so endDrag leads to recenter, which picks a child and calls springTo, and
 * later updates do the moving.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine::ui {

namespace {
// Close enough to call the spring arrived (interface units).
constexpr float ArriveDistance = 0.5f;
} // namespace

Vector3 ScrollView::position() const {
    return transform().localPosition();
}

void ScrollView::awake() {
    start_ = transform().localPosition();
}

void ScrollView::resetPosition() {
    moveTo(start_);
}

void ScrollView::moveTo(Vector3 p) {
    springing_ = false;
    transform().setLocalPosition(p);
}

void ScrollView::springTo(Vector3 target, float strength) {
    springTarget_ = target;
    // A strength of 0 would never move and a negative one would move away, so both fall back to 8.
    strength_ = strength > 0 ? strength : 8;
    // Set during a drag, the spring waits, as update skips it until the drag ends.
    springing_ = true;
}

Vector3 ScrollView::constrain(Vector3 d) const {
    if (movement_ == Movement::Horizontal) d.y = 0;
    if (movement_ == Movement::Vertical) d.x = 0;
    d.z = 0;
    return d;
}

void ScrollView::beginDrag() {
    dragging_ = true;
    springing_ = false;
}

void ScrollView::drag(Vector2 delta) {
    if (!dragging_) beginDrag();
    transform().setLocalPosition(transform().localPosition() + constrain({delta.x, delta.y, 0}));
}

void ScrollView::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    onDragFinished_.invoke();
}

void ScrollView::update() {
    if (!springing_ || dragging_) return;
    const double dt = ticksToSeconds(gameObject().runtime().time().unscaledDeltaTicks);
    const Vector3 current = transform().localPosition();
    // The share of the remaining way covered this frame. Being exponential, it makes two half
    // frames go as far as one whole: strength 8 over 0.1 s gives 1 - e^-0.8, about 0.55.
    const float t = static_cast<float>(1.0 - std::exp(-static_cast<double>(strength_) * dt));
    Vector3 next = current + (springTarget_ - current) * t;
    // Easing only approaches the target, so the last stretch is jumped. The flag is cleared before
    // the event, which lets a listener start the next spring.
    if ((springTarget_ - next).magnitude() <= ArriveDistance) {
        springing_ = false;
        transform().setLocalPosition(springTarget_);
        onSpringFinished_.invoke();
        return;
    }
    transform().setLocalPosition(next);
}

ScrollView* CenterOnChild::view() const {
    return gameObject().getComponentInParent<ScrollView>();
}

void CenterOnChild::onEnable() {
    hook();
}

// Built objects may be parented under their scroll view only after the component wakes.
void CenterOnChild::start() {
    hook();
}

void CenterOnChild::hook() {
    // Both onEnable and start come here; without this check recenter would be added twice.
    if (hooked_) return;
    if (ScrollView* v = view()) {
        hooked_ = v;
        hookId_ = v->onDragFinished().add([this] { recenter(); });
    }
}

void CenterOnChild::onDisable() {
    // Uses the remembered view, not view(), because the object may have been moved under another
    // parent since.
    if (ScrollView* v = hooked_.get()) v->onDragFinished().remove(hookId_);
    hooked_.reset();
}

GameObject* CenterOnChild::recenter() {
    ScrollView* v = view();
    if (!v) return nullptr;
    Transform& viewT = v->transform();
    // The middle of the view is where the content's origin sits at the start position.
    GameObject* best = nullptr;
    Vector3 bestOffset{};
    float bestDistance = std::numeric_limits<float>::max();
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf() || child->gameObject().isBeingDestroyed()) continue;
        Vector3 inView = viewT.inverseTransformPoint(child->position());
        // How far the child is from the middle. With the view at x -200, the child at 250 inside
        // it and the start at 0, the offset is 50; the spring then goes to -250, which brings the
        // child to 0.
        Vector3 offset = viewT.localPosition() + inView - v->startPosition();
        // Distance along an axis the view cannot scroll must neither affect the choice nor enter
        // the spring target.
        if (v->movement() == ScrollView::Movement::Horizontal) offset.y = 0;
        if (v->movement() == ScrollView::Movement::Vertical) offset.x = 0;
        offset.z = 0;
        float d = offset.magnitude();
        // On a tie the earlier child stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = &child->gameObject();
            bestOffset = offset;
        }
    }
    if (!best) return nullptr;
    v->springTo(viewT.localPosition() - bestOffset, strength_);
    // Recorded and announced as the spring starts, before the content has moved.
    centered_ = best;
    onCenter_.invoke(*best);
    return best;
}

} // namespace engine::ui
