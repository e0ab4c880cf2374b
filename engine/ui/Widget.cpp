/*
 * Places pivots within a box and works out what a widget or panel inherits from the panels above
 * it. Inherited alpha is multiplied afresh up the parent chain on each call, so a change above
 * shows at once.
 */
#include "engine/ui/Widget.h"

#include "engine/GameObject.h"

namespace engine::ui {

Vector2 pivotOffset(Pivot pivot) {
    switch (pivot) {
    case Pivot::TopLeft:
        return {0, 0};
    case Pivot::Top:
        return {0.5f, 0};
    case Pivot::TopRight:
        return {1, 0};
    case Pivot::Left:
        return {0, 0.5f};
    case Pivot::Center:
        return {0.5f, 0.5f};
    case Pivot::Right:
        return {1, 0.5f};
    case Pivot::BottomLeft:
        return {0, 1};
    case Pivot::Bottom:
        return {0.5f, 1};
    case Pivot::BottomRight:
        return {1, 1};
    }
    return {0.5f, 0.5f};
}

namespace {

float panelAlphaFrom(const Transform* t) {
    float a = 1;
    for (; t; t = t->parent())
        if (const Panel* p = t->gameObject().getComponent<Panel>()) a *= p->alpha();
    return a;
}

} // namespace

Panel* Widget::panel() const {
    return gameObject().getComponentInParent<Panel>();
}

float Widget::finalAlpha() const {
    return color_.a * panelAlphaFrom(&gameObject().transform());
}

// Pairs compare by their first part, so (1, 50) sorts before (2, 0). Without a panel, depth 0
// stands in.
std::pair<int, int> Widget::drawOrder() const {
    const Panel* p = panel();
    return {p ? p->depth() : 0, depth_};
}

float Panel::finalAlpha() const {
    return panelAlphaFrom(&gameObject().transform());
}

} // namespace engine::ui
