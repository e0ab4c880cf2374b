/*
 * Both layouts take their children from layoutChildren, which filters and orders them, then turn
 * each index into a column and row and write the local position, keeping z. Grid uses fixed cells
 * shifted by the pivot; Table first measures the widgets to size its columns and rows. Rows go
 * down, towards negative y.
 */
#include "engine/ui/Grid.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine::ui {

std::vector<Transform*> LayoutGroup::layoutChildren() const {
    std::vector<Transform*> out;
    for (Transform* child : gameObject().transform().children()) {
        const GameObject& go = child->gameObject();
        if (go.isBeingDestroyed()) continue;
        // activeSelf, not activeInHierarchy: a hidden grid is laid out ready for when it shows.
        if (hideInactive_ && !go.activeSelf()) continue;
        out.push_back(child);
    }
    // Stable sorting keeps children with equal names in sibling order. Custom sorting without a
    // comparison function leaves sibling order as it is.
    if (sorting_ == GridSorting::Alphabetic)
        std::stable_sort(out.begin(), out.end(), [](Transform* a, Transform* b) {
            return a->gameObject().name() < b->gameObject().name();
        });
    else if (sorting_ == GridSorting::Custom && less_)
        std::stable_sort(out.begin(), out.end(), [&](Transform* a, Transform* b) { return less_(*a, *b); });
    return out;
}

void Grid::reposition() {
    // Cleared here rather than in update, so a direct call also settles a pending request.
    repositionNow_ = false;
    auto children = layoutChildren();
    if (children.empty()) return;
    const int n = static_cast<int>(children.size());
    const int perLine = maxPerLine_ > 0 ? maxPerLine_ : n;
    const bool horizontal = arrangement_ == Arrangement::Horizontal;
    // Rounds up: 7 children at 3 per line need 3 lines, the last holding one.
    const int lines = (n + perLine - 1) / perLine;
    const int cols = horizontal ? std::min(n, perLine) : lines;
    const int rows = horizontal ? lines : std::min(n, perLine);
    const Vector2 pv = pivotOffset(pivot_);
    // Spans run between the first and last cell positions, hence the minus one: 3 columns of width
    // 200 with a pivot x of 0.5 shift by -200, giving -200, 0 and 200.
    const float shiftX = -pv.x * static_cast<float>(cols - 1) * cellWidth_;
    const float shiftY = pv.y * static_cast<float>(rows - 1) * cellHeight_;
    for (int i = 0; i < n; ++i) {
        const int a = i % perLine, b = i / perLine;
        const int col = horizontal ? a : b;
        const int row = horizontal ? b : a;
        Transform* t = children[static_cast<size_t>(i)];
        Vector3 p = t->localPosition();
        t->setLocalPosition({static_cast<float>(col) * cellWidth_ + shiftX,
                             -static_cast<float>(row) * cellHeight_ + shiftY, p.z});
    }
}

void Table::reposition() {
    repositionNow_ = false;
    auto children = layoutChildren();
    if (children.empty()) return;
    const size_t n = children.size();
    const size_t cols = columns_ > 0 ? static_cast<size_t>(columns_) : n;
    const size_t rows = (n + cols - 1) / cols;
    std::vector<float> widths(cols, 0), heights(rows, 0);
    for (size_t i = 0; i < n; ++i) {
        // A child without a widget still occupies its cell but adds nothing to the size of its
        // column or row.
        if (const Widget* w = children[i]->gameObject().getComponent<Widget>()) {
            widths[i % cols] = std::max(widths[i % cols], static_cast<float>(w->width()));
            heights[i / cols] = std::max(heights[i / cols], static_cast<float>(w->height()));
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t col = i % cols, row = i / cols;
        float x = padding_.x, y = -padding_.y;
        // Padding counts on both sides of a cell: with widths 50 and 30 and padding 5, the columns
        // start at 5 and 65.
        for (size_t c = 0; c < col; ++c) x += widths[c] + 2 * padding_.x;
        for (size_t r = 0; r < row; ++r) y -= heights[r] + 2 * padding_.y;
        Vector3 p = children[i]->localPosition();
        children[i]->setLocalPosition({x, y, p.z});
    }
}

} // namespace engine::ui
