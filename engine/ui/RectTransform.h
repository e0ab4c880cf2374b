#pragma once
// A rectangle of the engine's own interface components. Anchors are always collapsed to the
// parent's pivot, so the anchored position is the local position's x and y and the size delta is the
// rectangle's size. The pivot is where the position sits in the rectangle (0, 0 bottom-left).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    Vector2 anchoredPosition() const;
    // Keeps the local z.
    void setAnchoredPosition(Vector2 p);

    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 s) { sizeDelta_ = s; }
    float width() const { return sizeDelta_.x; }
    float height() const { return sizeDelta_.y; }

    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 p) { pivot_ = p; }

private:
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
};

// The smallest width a layout gives its object, when it is not the rectangle's own.
class LayoutElement : public Component {
public:
    float minWidth = -1;
};

// Lays the active children of its object out left to right, each as wide as its rectangle with
// spacing between (a child's position is where its pivot falls), and widens the object's rectangle
// to hold them. Laid out when
// asked (rebuild), as the content changes only when a screen is built.
class HorizontalLayout : public Component {
public:
    float spacing = 0;
    float paddingLeft = 0;

    void rebuild();
    // The layout's width for a child: its LayoutElement's minimum, else its rectangle's width.
    static float minWidth(const GameObject& child);
};

} // namespace engine::ui
