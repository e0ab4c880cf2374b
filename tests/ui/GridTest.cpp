/*
 * Checks where the grid and the table put their children, using local positions after a layout
 * pass. A pass runs when the grid starts, on the frame after a request, or at once through
 * reposition(). The grid gives active children consecutive cells of fixed size, with x growing to
 * the right and y going down as negative numbers. The table instead sizes its columns and rows
 * from the widgets in them.
 */
#include <gtest/gtest.h>

#include "SmallScreen.h"
#include "engine/ui/Grid.h"

using namespace engine;

namespace {

// The result keeps creation order, so c[i] stays the same child however the grid sorts its cells.
std::vector<GameObject*> fill(GameObject& parent, std::vector<std::string> names) {
    std::vector<GameObject*> out;
    for (auto& n : names) out.push_back(&uitest::child(parent, n));
    return out;
}

Vector3 at(GameObject* go) {
    return go->transform().localPosition();
}

} // namespace

TEST(UIGrid, RepositionSkipsInactiveChildrenAndClosesTheGap) {
    Runtime rt;
    auto& go = GameObject::create("LetterGrid");
    auto& grid = go.addComponent<ui::Grid>();
    grid.setCellSize(80, 80);
    auto c = fill(go, {"L0", "L1", "L2", "L3", "L4"});
    // An odd position that no cell has, so any write to the hidden child would show. The depth of
    // 3 is checked again once the child is back in the layout.
    c[2]->transform().setLocalPosition({-7, -7, 3});
    c[2]->setActive(false);
    c[4]->transform().setLocalPosition({0, 0, 5});

    rt.step(0.1); // the grid lays itself out when it starts
    EXPECT_EQ(at(c[0]), (Vector3{0, 0, 0}));
    EXPECT_EQ(at(c[1]), (Vector3{80, 0, 0}));
    EXPECT_EQ(at(c[3]), (Vector3{160, 0, 0}));
    EXPECT_EQ(at(c[4]), (Vector3{240, 0, 5})); // depth kept
    EXPECT_EQ(at(c[2]), (Vector3{-7, -7, 3})); // hidden: left where it was
    EXPECT_EQ(grid.layoutChildren().size(), 4u);

    // Shown again and repositioned on the grid's next frame step.
    c[2]->setActive(true);
    // Only records the request: the child has not moved on the next line, and the step after it
    // does the layout. L2 then takes the third cell at 2 * 80 = 160 and pushes L4 from 240 to 320.
    grid.setRepositionNow();
    EXPECT_EQ(at(c[2]), (Vector3{-7, -7, 3}));
    rt.step(0.1);
    EXPECT_EQ(at(c[2]), (Vector3{160, 0, 3}));
    EXPECT_EQ(at(c[4]), (Vector3{320, 0, 5}));

    // A hidden grid still lays out its own active children.
    go.setActive(false);
    // With L0 hidden, L1 moves up from 80 to the first cell.
    c[0]->setActive(false);
    grid.reposition();
    EXPECT_EQ(at(c[1]), (Vector3{0, 0, 0}));
}

TEST(UIGrid, LinesArrangementSortingAndPivot) {
    Runtime rt;
    auto& go = GameObject::create("Grid");
    auto& grid = go.addComponent<ui::Grid>();
    grid.setCellSize(100, 50);
    auto c = fill(go, {"c", "a", "b", "d"});

    // Three cells fill the first line, so the fourth child starts the next one at x 0, y -50.
    grid.setMaxPerLine(3);
    grid.reposition();
    EXPECT_EQ(at(c[2]), (Vector3{200, 0, 0}));
    EXPECT_EQ(at(c[3]), (Vector3{0, -50, 0}));

    // Now the limit counts cells down a column: the second child goes below the first and the
    // third opens a new column at x 100.
    grid.setArrangement(ui::Grid::Arrangement::Vertical);
    grid.setMaxPerLine(2);
    grid.reposition();
    EXPECT_EQ(at(c[1]), (Vector3{0, -50, 0}));
    EXPECT_EQ(at(c[2]), (Vector3{100, 0, 0}));

    grid.setArrangement(ui::Grid::Arrangement::Horizontal);
    // Zero means no limit, so the children stay on one line.
    grid.setMaxPerLine(0);
    grid.setSorting(ui::GridSorting::Alphabetic);
    grid.reposition();
    EXPECT_EQ(at(c[1]), (Vector3{0, 0, 0}));   // a
    EXPECT_EQ(at(c[2]), (Vector3{100, 0, 0})); // b
    EXPECT_EQ(at(c[0]), (Vector3{200, 0, 0})); // c

    // Centred: the block of three stars sits around the origin.
    c[3]->setActive(false);
    // Going back to None restores child order, c, a, b, so the alphabetic pass did not reorder the
    // children themselves. The three cells start at 0, 100 and 200, and centring shifts them by
    // -100.
    grid.setSorting(ui::GridSorting::None);
    grid.setPivot(ui::Pivot::Center);
    grid.reposition();
    EXPECT_EQ(at(c[0]), (Vector3{-100, 0, 0}));
    EXPECT_EQ(at(c[1]), (Vector3{0, 0, 0}));
    EXPECT_EQ(at(c[2]), (Vector3{100, 0, 0}));

    grid.setSorting(ui::GridSorting::Custom);
    // Returns true when x goes before y, here by descending name. The centred pivot from above
    // still applies.
    grid.setCustomSort(
        [](const Transform& x, const Transform& y) { return x.gameObject().name() > y.gameObject().name(); });
    grid.reposition();
    EXPECT_EQ(at(c[0]), (Vector3{-100, 0, 0})); // c, b, a
    EXPECT_EQ(at(c[1]), (Vector3{100, 0, 0}));
}

// The first column is 120 wide, from c and not a, and the first row 60 high, from b. Padding
// counts on both sides of a cell, which gives the 10 between neighbours. The child d has no widget
// but still gets a cell.
TEST(UITable, ColumnsFollowTheLargestWidget) {
    Runtime rt;
    auto& go = GameObject::create("Table");
    auto& table = go.addComponent<ui::Table>();
    table.setColumns(2);
    table.setPadding({5, 5});
    auto c = fill(go, {"a", "b", "c", "d"});
    c[0]->addComponent<ui::Sprite>().setSize(100, 40);
    c[1]->addComponent<ui::Sprite>().setSize(50, 60);
    c[2]->addComponent<ui::Sprite>().setSize(120, 20);
    table.reposition();
    EXPECT_EQ(at(c[0]), (Vector3{5, -5, 0}));
    EXPECT_EQ(at(c[1]), (Vector3{135, -5, 0})); // 5 + 120 + 10
    EXPECT_EQ(at(c[2]), (Vector3{5, -75, 0}));  // -(5 + 60 + 10)
    EXPECT_EQ(at(c[3]), (Vector3{135, -75, 0}));
}
