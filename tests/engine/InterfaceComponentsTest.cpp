// The engine's own interface components: the scroll area's speed, coasting and events, the row
// layout, and a button's colour block.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Holds a scroll area with one content rect and records each value change it reports. The listener
// captures this, so a fixture must stay where it was constructed; a copy or move would leave the
// listener writing into the old object.
struct ScrollFixture {
    Runtime rt;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vector2> changes;

    ScrollFixture() {
        auto& area = GameObject::create("Area");
        scroll = &area.addComponent<ScrollRect>();
        auto& c = GameObject::create("Content");
        c.transform().setParent(&area.transform());
        content = &c.addComponent<RectTransform>();
        scroll->content = content;
        scroll->onValueChanged().add([this](Vector2 p) { changes.push_back(p); });
        // One frame passes before a test touches the area. It must add nothing to changes, because
        // a later test expects exactly one entry after its first drag.
        rt.step(0.1);
    }
};

} // namespace

TEST(ScrollRect, ADragGivesTheLastFrameSpeedAndTheContentCoastsSlowingToRest) {
    ScrollFixture f;
    f.scroll->vertical = false;
    f.scroll->beginDrag();
    // A drag of 30 over a 0.1 s frame is 30 / 0.1 = 300 units a second. The 40 on y is dropped
    // because vertical is off.
    f.scroll->drag({30, 40});
    f.rt.step(0.1);
    EXPECT_FLOAT_EQ(f.scroll->velocity().x, 300);
    EXPECT_FLOAT_EQ(f.scroll->velocity().y, 0) << "a locked axis does not move";
    // The second frame gives -10 / 0.1 = -100, while the average over both frames would be 20 /
    // 0.2 = +100, so the sign tells the two apart. The content ends at 30 - 10 = 20.
    f.scroll->drag({-10, 0});
    f.rt.step(0.1);
    EXPECT_FLOAT_EQ(f.scroll->velocity().x, -100) << "the speed is the last frame's, not the drag's average";
    EXPECT_FLOAT_EQ(f.content->anchoredPosition().x, 20);
    f.scroll->endDrag();

    float last = f.content->anchoredPosition().x;
    float speed = f.scroll->velocity().x;
    int frames = 0;
    // The cap of 200 frames turns coasting that never settles into a failed check below instead of
    // a hang.
    while (f.scroll->velocity().x != 0 && frames < 200) {
        f.rt.step(0.1);
        const float now = f.content->anchoredPosition().x;
        // The release speed is negative, so the content may only move left. Equality is allowed
        // for a frame too slow to change the position, whereas the speed must strictly fall.
        EXPECT_LE(now, last);
        EXPECT_LT(std::abs(f.scroll->velocity().x), std::abs(speed));
        last = now;
        speed = f.scroll->velocity().x;
        ++frames;
    }
    // Guards the other extreme: an area that stopped dead on release would leave the loop almost
    // at once.
    EXPECT_GT(frames, 5);
    EXPECT_LT(frames, 200) << "coasting ends";
    const float rest = f.content->anchoredPosition().x;
    const size_t heard = f.changes.size();
    f.rt.step(0.1);
    EXPECT_EQ(f.content->anchoredPosition().x, rest);
    EXPECT_EQ(f.changes.size(), heard) << "no event while nothing moves";
}

TEST(ScrollRect, ValueChangesAreHeardOncePerFrameAndAStoppedOrDisabledAreaHoldsStill) {
    ScrollFixture f;
    int begins = 0, ends = 0;
    std::vector<Vector2> drags;
    f.scroll->onBeginDrag().add([&] { ++begins; });
    f.scroll->onDrag().add([&](Vector2 d) { drags.push_back(d); });
    f.scroll->onEndDrag().add([&] { ++ends; });
    f.scroll->beginDrag();
    f.scroll->drag({5, 0});
    f.scroll->drag({5, 0});
    f.rt.step(0.1);
    ASSERT_EQ(f.changes.size(), 1u);
    // Two drags of 5 in one frame add up to a single change carrying the final position, 10,
    // though onDrag fires for both.
    EXPECT_EQ(f.changes[0], (Vector2{10, 0}));
    EXPECT_EQ(drags.size(), 2u);
    f.scroll->endDrag();
    // Ending a drag that has already ended must not raise the event again, so ends stays at 1.
    f.scroll->endDrag();
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    // The drag left a speed of 10 / 0.1 = 100 units a second. Without this call the next frame
    // would coast past 10.
    f.scroll->stopMovement();
    f.rt.step(0.1);
    EXPECT_EQ(f.content->anchoredPosition().x, 10);

    // Moved by code: heard too.
    f.content->setAnchoredPosition({-50, 0});
    f.rt.step(0.1);
    EXPECT_EQ(f.changes.back(), (Vector2{-50, 0}));

    f.scroll->setEnabled(false);
    // A disabled area refuses the drag from its start: no begin event, no dragging state and no
    // movement, so begins is still 1 from the first drag.
    f.scroll->beginDrag();
    f.scroll->drag({100, 0});
    EXPECT_FALSE(f.scroll->isDragging());
    EXPECT_EQ(f.content->anchoredPosition().x, -50);
    EXPECT_EQ(begins, 1);
}

TEST(HorizontalLayout, LaysActiveChildrenOutLeftToRightWithSpacingAndWidensItsRect) {
    Runtime rt;
    auto& row = GameObject::create("Row");
    auto& rowRect = row.addComponent<RectTransform>();
    auto& layout = row.addComponent<HorizontalLayout>();
    layout.spacing = 10;
    layout.paddingLeft = 5;
    std::vector<RectTransform*> items;
    for (float w : {100.f, 50.f, 70.f, 30.f}) {
        auto& child = GameObject::create("Item");
        child.transform().setParent(&row.transform());
        auto& r = child.addComponent<RectTransform>();
        r.setSizeDelta({w, 20});
        items.push_back(&r);
    }
    items[2]->gameObject().setActive(false);
    // The minimum of 40 overrides the item's own width of 30, which moves its centre from 190 to
    // 195.
    items[3]->gameObject().addComponent<LayoutElement>().minWidth = 40;
    items[1]->setPivot({0, 0.5f});
    // Positions are computed by this call, with no frame stepped. With padding 5 and spacing 10,
    // the shown items take 5..105, 115..165 and 175..215, and the row's width becomes that last
    // edge, 215.
    layout.rebuild();
    EXPECT_EQ(items[0]->anchoredPosition().x, 55) << "centred pivot: the middle of 5..105";
    EXPECT_EQ(items[1]->anchoredPosition().x, 115) << "left pivot: the left edge";
    EXPECT_EQ(items[3]->anchoredPosition().x, 195) << "the hidden item takes no place";
    EXPECT_EQ(rowRect.width(), 215);
    EXPECT_EQ(HorizontalLayout::minWidth(items[3]->gameObject()), 40);
}

TEST(ButtonColors, TheTargetGraphicTakesTheNormalOrDisabledColourTimesTheMultiplier) {
    Runtime rt;
    auto& go = GameObject::create("Download");
    auto& button = go.addComponent<Button>();
    auto& label = GameObject::create("Label").addComponent<Sprite>();
    label.gameObject().transform().setParent(&go.transform());
    auto& background = GameObject::create("Background").addComponent<Sprite>();
    background.gameObject().transform().setParent(&go.transform());
    button.targetGraphic = &background;

    ColorBlock colors;
    colors.normalColor = {0.2f, 0.4f, 0.6f, 1};
    colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    colors.colorMultiplier = 2;
    button.setColors(colors);
    // Channel by channel: 0.2 * 2 = 0.4, 0.4 * 2 = 0.8, and 0.6 * 2 = 1.2 is cut to 1, as is the
    // alpha of 2.
    EXPECT_EQ(background.color(), (Color{0.4f, 0.8f, 1, 1})) << "multiplied, limited to 1";
    EXPECT_EQ(label.color(), Color::white()) << "only the target graphic";
    button.setIsEnabled(false);
    // The disabled colour goes through the same multiplier, alpha included: 0.5 * 2 = 1 in each
    // channel.
    EXPECT_EQ(background.color(), (Color{1, 1, 1, 1}));
    colors.colorMultiplier = 1;
    // New colours given while the button is disabled take effect at once and use the disabled
    // entry, not the normal one.
    button.setColors(colors);
    EXPECT_EQ(background.color(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(button.colors(), colors);
}

TEST(ToggleGraphic, TheMarkShowsOnlyWhileTheToggleIsOn) {
    Runtime rt;
    auto& dot = GameObject::create("Dot").addComponent<Toggle>();
    auto& mark = GameObject::create("Checkmark").addComponent<Sprite>();
    dot.graphic = &mark;
    // Brings the newly assigned mark in line with the toggle's current value, which starts off.
    dot.refreshGraphic();
    EXPECT_FALSE(mark.enabled());
    dot.setValue(true);
    EXPECT_TRUE(mark.enabled());
    // A press flips the value, so the toggle that was just switched on goes off again and hides
    // the mark.
    dot.press();
    EXPECT_FALSE(mark.enabled());
}
