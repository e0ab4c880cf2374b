/*
 * Maps anchored positions onto the local position and lays children out in a row. rebuild carries
 * a running x over the children, takes each width from minWidth, and ends by storing x as its own
 * rectangle's width.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"

namespace engine::ui {

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    const Vector3 old = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, old.z});
}

float HorizontalLayout::minWidth(const GameObject& child) {
    // A negative minimum means unset, so 0 is a real width.
    if (const auto* e = child.getComponent<LayoutElement>(); e && e->minWidth >= 0) return e->minWidth;
    if (const auto* r = child.getComponent<RectTransform>()) return r->width();
    return 0;
}

void HorizontalLayout::rebuild() {
    float x = paddingLeft;
    bool first = true;
    for (Transform* t : transform().children()) {
        GameObject& child = t->gameObject();
        if (!child.activeSelf() || child.isBeingDestroyed()) continue;
        // Skipped children never reach this, so they leave no gap.
        if (!first) x += spacing;
        first = false;
        const float w = minWidth(child);
        if (auto* r = child.getComponent<RectTransform>()) {
            // With x at 10, width 100 and pivot 0.5 the position is 60, which puts the left edge
            // on 10.
            r->setAnchoredPosition({x + w * r->pivot().x, r->anchoredPosition().y});
        } else {
            const Vector3 p = t->localPosition();
            t->setLocalPosition({x, p.y, p.z});
        }
        x += w;
    }
    if (auto* own = gameObject().getComponent<RectTransform>()) own->setSizeDelta({x, own->sizeDelta().y});
}

} // namespace engine::ui
