#pragma once
// The drawn parts of the 2D interface. A Widget has a tint (with alpha), a depth, a size and a
// pivot; a Panel groups the widgets below it: its alpha multiplies theirs and its depth orders them
// before their own depth does.
#include <cmath>
#include <utility>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

enum class Flip { Nothing, Horizontally, Vertically, Both };
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// 0..1, with NaN (a gauge over a zero duration) read as 0.
inline float clampUnit(float v) {
    return std::isnan(v) ? 0.0f : math::clamp01(v);
}

// Where the pivot sits in a box: x 0 left .. 1 right, y 0 top .. 1 bottom.
Vector2 pivotOffset(Pivot pivot);

class Panel;

class Widget : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = clampUnit(a); }

    int depth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }

    int width() const { return width_; }
    int height() const { return height_; }
    void setWidth(int w) { width_ = w < 0 ? 0 : w; }
    void setHeight(int h) { height_ = h < 0 ? 0 : h; }
    void setSize(int w, int h) {
        setWidth(w);
        setHeight(h);
    }

    Pivot pivot() const { return pivot_; }
    void setPivot(Pivot p) { pivot_ = p; }

    // The nearest panel on this object or above it, or null.
    Panel* panel() const;
    // Own alpha times the alpha of every panel above.
    float finalAlpha() const;
    // Drawing order: the panel's depth first, then the widget's.
    std::pair<int, int> drawOrder() const;

private:
    Color color_ = Color::white();
    int depth_ = 0;
    int width_ = 100;
    int height_ = 100;
    Pivot pivot_ = Pivot::Center;
};

class Panel : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = clampUnit(a); }
    int depth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }
    // Own alpha times the alpha of the panels above.
    float finalAlpha() const;

private:
    float alpha_ = 1;
    int depth_ = 0;
};

} // namespace engine::ui
