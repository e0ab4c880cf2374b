#pragma once
// Lays the children of its object out in cells, in sibling order (or sorted by name), row after row.
// Inactive children are left out of the layout when hideInactive is set (the default), so hiding a
// child and repositioning closes the gap.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class GridSorting { None, Alphabetic, Custom };

// What Grid and Table share: which children take part, in what order, and when to lay them out.
class LayoutGroup : public Component {
public:
    GridSorting sorting() const { return sorting_; }
    void setSorting(GridSorting s) { sorting_ = s; }
    // Used by GridSorting::Custom: true when a goes before b.
    void setCustomSort(std::function<bool(const Transform&, const Transform&)> less) {
        less_ = std::move(less);
    }
    bool hideInactive() const { return hideInactive_; }
    void setHideInactive(bool on) { hideInactive_ = on; }

    // Lays the children out now (the group's own object need not be active).
    virtual void reposition() = 0;
    // Lays them out at the group's next frame step.
    void setRepositionNow() { repositionNow_ = true; }
    bool repositionPending() const { return repositionNow_; }
    // The children the layout takes, in layout order.
    std::vector<Transform*> layoutChildren() const;

    void start() override { reposition(); }
    void update() override {
        if (repositionNow_) reposition();
    }

protected:
    bool repositionNow_ = false;

private:
    GridSorting sorting_ = GridSorting::None;
    std::function<bool(const Transform&, const Transform&)> less_;
    bool hideInactive_ = true;
};

class Grid : public LayoutGroup {
public:
    enum class Arrangement { Horizontal, Vertical };

    float cellWidth() const { return cellWidth_; }
    float cellHeight() const { return cellHeight_; }
    void setCellWidth(float w) { cellWidth_ = w; }
    void setCellHeight(float h) { cellHeight_ = h; }
    void setCellSize(float w, float h) { cellWidth_ = w, cellHeight_ = h; }

    // Cells per row (Horizontal) or per column (Vertical); 0 puts everything on one line.
    int maxPerLine() const { return maxPerLine_; }
    void setMaxPerLine(int n) { maxPerLine_ = n < 0 ? 0 : n; }
    Arrangement arrangement() const { return arrangement_; }
    void setArrangement(Arrangement a) { arrangement_ = a; }

    // Which corner or edge of the laid-out block sits at the grid's origin.
    Pivot pivot() const { return pivot_; }
    void setPivot(Pivot p) { pivot_ = p; }

    void reposition() override;

private:
    float cellWidth_ = 200;
    float cellHeight_ = 200;
    int maxPerLine_ = 0;
    Arrangement arrangement_ = Arrangement::Horizontal;
    Pivot pivot_ = Pivot::TopLeft;
};

// Lays children out in columns whose widths and rows whose heights follow the largest widget in
// each, separated by padding. Sorting and hideInactive as for Grid.
class Table : public LayoutGroup {
public:
    // 0: one row.
    int columns() const { return columns_; }
    void setColumns(int n) { columns_ = n < 0 ? 0 : n; }
    Vector2 padding() const { return padding_; }
    void setPadding(Vector2 p) { padding_ = p; }
    void reposition() override;

private:
    int columns_ = 0;
    Vector2 padding_{};
};

} // namespace engine::ui
