/*
 * Exercises the widgets' own rules: font references, alpha and depth taken from panels, clamped
 * values, character limits, and scroll views with springs and centring. The tests create a
 * Runtime, build a few objects, call setters and read the components back directly. Frames are
 * stepped where something needs time to happen, such as a spring, a destroyed object or a
 * component's start. Callbacks write to local variables, which lets a test count notifications as
 * well as check values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SmallScreen.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIDump.h"

using namespace engine;

TEST(UIFont, ReferenceFontSwitchReachesEveryLabel) {
    Runtime rt;
    auto english = ui::Font::create("English_Font");
    auto hindi = ui::Font::create("hindiFont");
    auto arabic = ui::Font::create("arabicFont");
    auto slab = ui::Font::createReference("referenceFont_GearedSlab", english);
    auto& root = GameObject::create("Root");
    auto& a = uitest::child(root, "A").addComponent<ui::Label>();
    auto& b = uitest::child(root, "B").addComponent<ui::Label>();
    a.setFont(slab);
    b.setFont(slab);
    EXPECT_EQ(a.activeFont(), english.get());

    // Neither label is touched: both hold slab and find the new font through it.
    slab->setReplacement(hindi);
    EXPECT_EQ(a.activeFont(), hindi.get());
    EXPECT_EQ(b.activeFont(), hindi.get());
    EXPECT_EQ(a.font(), slab); // the label keeps its reference
    EXPECT_NE(ui::dumpTree(root).find("B | label \"\" font=hindiFont"), std::string::npos)
        << ui::dumpTree(root);

    // Chains resolve to their end; loops are refused.
    auto outer = ui::Font::createReference("outer", slab);
    slab->setReplacement(arabic);
    // Two hops, outer to slab to arabic, and the change made to slab after outer was created is
    // seen.
    EXPECT_EQ(&outer->resolved(), arabic.get());
    LogCapture log;
    // outer already leads to slab, so accepting it would close a circle. The refused call returns
    // false, logs, and leaves arabic in place.
    EXPECT_FALSE(slab->setReplacement(outer));
    EXPECT_EQ(a.activeFont(), arabic.get());
    EXPECT_TRUE(log.contains("chain would loop")) << log.text();
    EXPECT_FALSE(slab->setReplacement(slab));
    // Null clears the replacement, and the reference then resolves to itself.
    slab->setReplacement(nullptr);
    EXPECT_EQ(a.activeFont(), slab.get());
}

TEST(UIWidget, PanelAlphaAndDepthReachTheWidgetsBelow) {
    Runtime rt;
    auto& outer = GameObject::create("Store");
    outer.addComponent<ui::Panel>().setAlpha(0.5f);
    auto& inner = uitest::child(outer, "Clothes");
    auto& panel = inner.addComponent<ui::Panel>();
    panel.setAlpha(0.5f);
    panel.setDepth(20);
    auto& sprite = uitest::child(uitest::child(inner, "Row"), "Item").addComponent<ui::Sprite>();
    sprite.setAlpha(0.8f);
    sprite.setDepth(3);
    // Alphas multiply up the tree: 0.8 * 0.5 * 0.5 = 0.2. Row has no panel and changes nothing.
    EXPECT_FLOAT_EQ(sprite.finalAlpha(), 0.2f);
    EXPECT_EQ(sprite.panel(), &panel);
    // The pair holds the nearest panel's depth, then the widget's own.
    EXPECT_EQ(sprite.drawOrder(), (std::pair<int, int>{20, 3}));
    EXPECT_FLOAT_EQ(panel.finalAlpha(), 0.25f);

    sprite.setFillAmount(1.5f);
    EXPECT_EQ(sprite.fillAmount(), 1);
    // Comparisons with NaN are false, so a plain clamp can let it through; it must end as 0.
    sprite.setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(sprite.fillAmount(), 0);
    sprite.setSize(-4, 10);
    EXPECT_EQ(sprite.width(), 0);
}

TEST(UIProgressBar, ClampsAndNotifiesOnlyOnChange) {
    Runtime rt;
    auto& bar = GameObject::create("Bar").addComponent<ui::Slider>();
    std::vector<float> seen;
    bar.onChange().add([&](float v) { seen.push_back(v); });
    bar.setValue(0.5f);
    bar.setValue(0.5f);
    // Stored as 1, and the -1 after it as 0. NaN then leaves the value at 0 without a notice, so
    // five calls give three entries.
    bar.setValue(7);
    bar.setValue(-1);
    bar.setValue(std::nanf(""));
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 0}));
    EXPECT_NE(ui::dumpTree(bar.gameObject()).find("slider 0.00"), std::string::npos);
}

TEST(UIInputField, LimitCountsCharactersNotBytes) {
    Runtime rt;
    auto& go = GameObject::create("Feedback");
    auto& input = go.addComponent<ui::InputField>();
    auto& label = uitest::child(go, "Label").addComponent<ui::Label>();
    input.setLabel(&label);
    std::vector<std::string> changes, submits;
    input.onChange().add([&](const std::string& v) { changes.push_back(v); });
    input.onSubmit().add([&](const std::string& v) { submits.push_back(v); });

    input.setCharacterLimit(3);
    // Three bytes for each code point, so a limit of 3 keeps 9 of the 12 bytes.
    const std::string hindi = "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6"; // 4 code points
    input.setValue(hindi);
    EXPECT_EQ(input.value(), hindi.substr(0, 9));
    EXPECT_EQ(label.text(), input.value());
    input.setValue(hindi); // same stored value: no change
    input.submit();
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(submits, (std::vector<std::string>{hindi.substr(0, 9)}));
    // Lowering the limit trims the stored value at once, without another setValue.
    input.setCharacterLimit(1);
    EXPECT_EQ(input.value(), hindi.substr(0, 3));

    input.select();
    EXPECT_EQ(ui::InputField::selection(), &input);
    // An inactive field must give up the selection. It is then selected again to check the same
    // for a destroyed one, since selection() is shared and would otherwise point at a dead field.
    go.setActive(false);
    EXPECT_EQ(ui::InputField::selection(), nullptr);
    go.setActive(true);
    input.select();
    go.destroy();
    rt.step(0.1);
    EXPECT_EQ(ui::InputField::selection(), nullptr);
}

TEST(UIScrollView, ResetDragFinishedAndSpring) {
    Runtime rt;
    auto& go = GameObject::create("Credits");
    // Set before the view is added, because the view takes its start position from the transform
    // as it finds it.
    go.transform().setLocalPosition({0, -258, 0});
    auto& view = go.addComponent<ui::ScrollView>();
    EXPECT_EQ(view.startPosition(), (Vector3{0, -258, 0}));

    int finished = 0;
    view.onDragFinished().add([&] { ++finished; });
    // -258 + 100 = -158; the 30 sideways is dropped.
    view.drag({30, 100}); // vertical only
    EXPECT_EQ(view.position(), (Vector3{0, -158, 0}));
    EXPECT_TRUE(view.isDragging());
    view.endDrag();
    // No drag is in progress any more, so this second call must not report another finish.
    view.endDrag();
    EXPECT_EQ(finished, 1);
    view.resetPosition();
    EXPECT_EQ(view.position(), (Vector3{0, -258, 0}));

    // The spring moves in real time, so a paused world does not hold it.
    Time::setTimeScale(0);
    int arrived = 0;
    view.onSpringFinished().add([&] { ++arrived; });
    view.springTo({0, 3900, 0}, 8);
    rt.step(0.1);
    const float y1 = view.position().y;
    EXPECT_GT(y1, -258);
    EXPECT_LT(y1, 3900);
    // The cap of 40 steps keeps a spring that never settles from hanging the test. The exact
    // comparison below needs the spring to land on its target, not just near it.
    for (int i = 0; i < 40 && view.isSpringing(); ++i) rt.step(0.1);
    EXPECT_EQ(view.position(), (Vector3{0, 3900, 0}));
    EXPECT_EQ(arrived, 1);
}

TEST(UIScrollView, CenterOnChildPicksTheNearestAfterADrag) {
    Runtime rt;
    auto& viewGo = GameObject::create("Carousel");
    auto& view = viewGo.addComponent<ui::ScrollView>();
    view.setMovement(ui::ScrollView::Movement::Horizontal);
    // Woken before it is parented under the view: it finds the view when it starts.
    auto& grid = GameObject::create("Grid");
    auto& center = grid.addComponent<ui::CenterOnChild>();
    grid.transform().setParent(&viewGo.transform(), false);
    rt.step(0.1);
    // Added after the component has started, so it must look at the children when the drag ends.
    for (int i = 0; i < 3; ++i)
        uitest::child(grid, "Character" + std::to_string(i)).transform().setLocalPosition({300.0f * i, 0, 0});
    std::string centred;
    center.onCenter().add([&](GameObject& go) { centred = go.name(); });

    // The children at 0, 300 and 600 are now 340, 40 and 260 away from the middle, so Character1
    // is nearest.
    view.drag({-340, 0}); // Character1 is now 40 right of the middle
    view.endDrag();
    EXPECT_EQ(centred, "Character1");
    EXPECT_EQ(center.centeredObject()->name(), "Character1");
    // Bringing the child at 300 to the middle takes a view position of -300. The target is set by
    // endDrag itself, before any step.
    EXPECT_EQ(view.springTarget(), (Vector3{-300, 0, 0}));
    for (int i = 0; i < 40 && view.isSpringing(); ++i) rt.step(0.1);
    EXPECT_EQ(view.position(), (Vector3{-300, 0, 0}));
}
