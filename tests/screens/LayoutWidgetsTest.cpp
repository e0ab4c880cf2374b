// The layout widgets on small built screens: the sizes they compute for given screens, the notch
// offsets, the scroll springs, the carousel's caption, the tool tip's timing and the bone renaming.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Data/DataManager.h"
#include "core/Utils/Globals.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "store/StoreData.h"
#include "ui/GUIManager.h"
#include "ui/Localization/PopupTexts.h"
#include "ui/Panel/AutoScroll.h"
#include "ui/Panel/GridPanelWidget.h"
#include "ui/Panel/PanelScaler.h"
#include "ui/Panel/RenameHierarchy.h"
#include "ui/Panel/RepositionItem.h"
#include "ui/Panel/RetainScale.h"
#include "ui/Panel/ScrollViewDelegate.h"
#include "ui/Panel/ToolTipAnimation.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The engine's create makes the object and the caller gets a reference to it; the tests never
// delete one themselves.
GameObject& childOf(GameObject& parent, const std::string& name) {
    GameObject& o = GameObject::create(name);
    o.transform().setParent(&parent.transform(), false);
    return o;
}

// The default step is 0.02 s, so waits below are counted in fiftieths of a second: 75 frames are
// 1.5 s.
void frames(engine::Runtime& rt, int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) rt.step(dt);
}

} // namespace

// The reference shape is 16:9. At 1080x2340 the screen is 2340 / 1920 = 1.21875 times taller than
// 16:9 for its width, and the panel's local scale becomes the inverse, about 0.82. The squatter
// 1536x2048 would give a ratio below 1 and stays at 1, so a panel is never enlarged in these
// cases.
TEST(LayoutWidgets, PanelScalerShrinksOnlyScreensTallerThanItsReference) {
    const struct {
        int width, height;
        float scale;
    } cases[] = {{720, 1280, 1}, {1080, 1920, 1}, {1080, 2340, 1.21875f}, {1536, 2048, 1}};
    for (const auto& c : cases) {
        // Each case gets its own runtime, and the resolution is set before the panel exists, so
        // the first step already computes from the right screen.
        engine::Runtime rt;
        engine::Screen::setResolution(c.width, c.height, true);
        PanelScaler& p = GameObject::create("Panel").addComponent<PanelScaler>();
        rt.step(0.02);
        EXPECT_FLOAT_EQ(p.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_NEAR(p.transform().localScale().x, 1 / c.scale, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(p.transform().localScale().z, 1 / c.scale, 1e-6) << c.width << "x" << c.height;
    }
}

// Exact halves go to the even side, so 228.5 falls to 228 while 229.5 rises to 230, and 0.5 gives
// 0. Values off the half, such as 228.75 and 720.4, go to the nearest whole number.
TEST(LayoutWidgets, RoundingTakesHalvesToTheEvenNeighbour) {
    const struct {
        float in, out;
    } cases[] = {{228.75f, 229}, {228.5f, 228}, {229.5f, 230}, {719.5f, 720}, {720.4f, 720}, {0.5f, 0}};
    for (const auto& c : cases) EXPECT_EQ(GridPanelWidget::RoundHalfToEven(c.in), c.out) << c.in;
}

// The runtime is declared first because members are built in order and destroyed in reverse: it
// has to exist before the constructor creates objects. The pointers below it own nothing.
struct GridScreen {
    engine::Runtime rt;
    engine::ui::UIRoot* root = nullptr;
    engine::ui::Grid* grid = nullptr;
    GridPanelWidget* widget = nullptr;
    std::vector<engine::ui::Sprite*> sprites;

    // A 1080x1920 screen with an active height of 1280 is 1080 * 1280 / 1920 = 720 units wide, the
    // width the tests divide among the buttons.
    explicit GridScreen(int buttons) {
        engine::Screen::setResolution(1080, 1920, true);
        GameObject& ui = GameObject::create("UI Root");
        root = &ui.addComponent<engine::ui::UIRoot>();
        root->setActiveHeight(1280);
        ui.addComponent<GUIManager>();
        GameObject& row = childOf(ui, "Row");
        grid = &row.addComponent<engine::ui::Grid>();
        // This starting width differs from the 240 expected with three buttons, so a test can tell
        // whether the widget wrote the cell width or left it alone.
        grid->setCellWidth(100);
        widget = &ui.addComponent<GridPanelWidget>();
        widget->GirdObject = grid;
        // The sprite and the button share one object: the widget is given the button, and the test
        // reads the resulting width from the sprite. With a count of 0 both lists stay empty.
        for (int i = 0; i < buttons; ++i) {
            GameObject& b = childOf(row, "Button" + std::to_string(i));
            sprites.push_back(&b.addComponent<engine::ui::Sprite>());
            widget->bgButtons.emplace_back(&b.addComponent<engine::ui::Button>());
        }
    }
};

// Three buttons on 720 units get cells of 720 / 3 = 240, with sprites a little narrower than their
// cell.
TEST(LayoutWidgets, GridPanelWidgetDividesTheScreenWidthAmongItsButtons) {
    GridScreen s(3);
    s.rt.step(0.02);
    EXPECT_FLOAT_EQ(s.widget->OffetX, 8.4375f);
    EXPECT_FLOAT_EQ(s.grid->cellWidth(), 240);
    for (engine::ui::Sprite* sprite : s.sprites) EXPECT_EQ(sprite->width(), 229);
    // The third button stands at 2 * 240 = 480. With the old cells of 100 it would be at 200, so
    // this also proves that the grid was laid out again after its width changed.
    EXPECT_FLOAT_EQ(s.sprites[2]->transform().localPosition().x, 480) << "laid out in the new cells";
}

// An empty button list gives no count to divide by, so the widget must log and keep the width of
// 100.
TEST(LayoutWidgets, GridPanelWidgetWithoutButtonsLeavesTheGridAsItIs) {
    GridScreen s(0);
    // The capture has to be in place before the step, since the message comes while the frame
    // runs.
    engine::LogCapture log;
    s.rt.step(0.02);
    EXPECT_FLOAT_EQ(s.grid->cellWidth(), 100);
    EXPECT_TRUE(log.contains("GridPanelWidget: UI Root has no buttons")) << log.text();
}

// Both objects move 48 units towards the middle on a notched screen: 600 becomes 552 and -600
// becomes -552. Without the notch they stay put.
TEST(LayoutWidgets, RepositionItemMovesObjectsClearOfTheNotchAfterItsDelay) {
    for (bool notch : {true, false}) {
        engine::Runtime rt;
        Globals::bIsIphoneX = notch;
        GameObject& top = GameObject::create("Top");
        GameObject& bottom = GameObject::create("Bottom");
        top.transform().setLocalPosition({0, 600, 0});
        bottom.transform().setLocalPosition({0, -600, 0});
        RepositionItem& r = GameObject::create("Screen").addComponent<RepositionItem>();
        r.TopAlignedObjects = {engine::Handle<GameObject>(top)};
        r.BottonAlignedObjects = {engine::Handle<GameObject>(bottom)};
        // Four frames reach 0.08 s, short of the delay, and two more reach 0.12 s, past it. The 20
        // frames after that would reveal a move that repeats.
        frames(rt, 4);
        EXPECT_EQ(top.transform().localPosition().y, 600) << "not before 0.1 s";
        frames(rt, 2);
        EXPECT_EQ(top.transform().localPosition().y, notch ? 552 : 600) << notch;
        EXPECT_EQ(bottom.transform().localPosition().y, notch ? -552 : -600) << notch;
        frames(rt, 20);
        EXPECT_EQ(top.transform().localPosition().y, notch ? 552 : 600) << "once";
    }
    // This flag is a global that outlives the runtime, so it is put back for later tests whatever
    // order the loop above uses.
    Globals::bIsIphoneX = false;
}

// A component that scales its object in its frame step, as a tween would.
struct Grower : engine::Component {
    void update() override { transform().setLocalScale({2, 2, 2}); }
};

// Both components act on one object within one frame. Reading 0.5 after the step means the
// retained scale is written after Grower's 2; if it were written earlier, the badge would end at
// 2.
TEST(LayoutWidgets, RetainScaleWinsOverAFrameStepThatScales) {
    engine::Runtime rt;
    GameObject& o = GameObject::create("Badge");
    o.addComponent<Grower>();
    o.addComponent<RetainScale>().scaleToRetain = {0.5f, 0.5f, 1};
    rt.step(0.02);
    EXPECT_EQ(o.transform().localScale(), Vector3(0.5f, 0.5f, 1));
}

// The first step only binds the parent's scroll view to dragPanel. After that, showing the text
// again and clicking it must have the same effect: back to the start, then a spring to y 3900.
TEST(LayoutWidgets, AutoScrollSpringsItsViewFromTheStartWhenShownAndClicked) {
    engine::Runtime rt;
    GameObject& view = GameObject::create("Credits");
    auto& scroll = view.addComponent<engine::ui::ScrollView>();
    GameObject& text = childOf(view, "Text");
    AutoScroll& a = text.addComponent<AutoScroll>();
    rt.step(0.02);
    EXPECT_EQ(a.dragPanel.get(), &scroll);
    EXPECT_FALSE(scroll.isSpringing()) << "the first showing comes before the view is known";

    for (bool click : {false, true}) {
        // The view is moved away first, as a reset could not be seen on a view already at its
        // start.
        scroll.moveTo({0, 1000, 0});
        if (click) {
            a.onClick();
        } else {
            // The object is already active, so it has to go off before switching it on counts as a
            // new showing.
            text.setActive(false);
            text.setActive(true);
        }
        // No frame has run since the trigger, so the spring has not yet carried the view off its
        // start position.
        EXPECT_EQ(scroll.position(), scroll.startPosition()) << "reset first, click " << click;
        EXPECT_TRUE(scroll.isSpringing()) << click;
        EXPECT_EQ(scroll.springTarget(), Vector3(0, 3900, 0)) << click;
    }
}

// A runtime with the three data objects and a horizontal carousel of three characters. The runtime
// comes first, because the initialisers after it already create objects.
struct Carousel {
    engine::Runtime rt;
    DataManager* data = &GameObject::create("DataManager").addComponent<DataManager>();
    PopupTexts* texts = &GameObject::create("PopupTexts").addComponent<PopupTexts>();
    StoreData* store = &GameObject::create("StoreData").addComponent<StoreData>();
    engine::ui::ScrollView* view = nullptr;
    engine::ui::Label* price = nullptr;
    std::vector<GameObject*> characters;

    Carousel() {
        texts->Store_Select_Eng = "SELECT";
        texts->Store_Selected_Eng = "SELECTED";
        // Only characters 1 and 2 are given a price, and the two differ, so a caption taken from
        // the wrong character is noticed.
        store->customizationData[1].setPrice(15000);
        store->customizationData[2].setPrice(30000);
        GameObject& panel = GameObject::create("CharacterCarousel");
        view = &panel.addComponent<engine::ui::ScrollView>();
        view->setMovement(engine::ui::ScrollView::Movement::Horizontal);
        GameObject& content = childOf(panel, "Grid");
        content.addComponent<engine::ui::CenterOnChild>();
        auto& delegate = content.addComponent<ScrollViewDelegate>();
        for (int i = 0; i < 3; ++i) {
            GameObject& c = childOf(content, "Character_" + std::to_string(i));
            c.transform().setLocalPosition({400.0f * static_cast<float>(i), 0, 0});
            characters.push_back(&c);
        }
        price = &childOf(panel, "Price").addComponent<engine::ui::Label>();
        delegate.price = price;
        rt.step(0.02);
    }
    // Drags the carousel so that the character lies nearest the middle, and lets go.
    void dragTo(int character) {
        view->beginDrag();
        // The drag takes a distance, not a target, so the current position is subtracted.
        // Character 2 sits at x 800: from position 0 the drag is -800, and from -400 it is another
        // -400.
        view->drag({-400.0f * static_cast<float>(character) - view->position().x, 0});
        view->endDrag();
    }
};

// The caption is the price while a character is not owned, and otherwise tells whether it is the
// selected one. Character 0 is never bought in these cases, yet it shows SELECTED or SELECT, so it
// counts as owned from the start.
TEST(LayoutWidgets, TheCarouselShowsTheCentredCharactersPriceOrSelection) {
    const struct {
        int centred;
        bool owned;
        int selected;
        const char* text;
    } cases[] = {{2, false, 0, "30000"}, {2, true, 2, "SELECTED"}, {2, true, 0, "SELECT"},
                 {1, false, 0, "15000"}, {1, true, 1, "SELECTED"}, {0, false, 0, "SELECTED"},
                 {0, false, 1, "SELECT"}};
    for (const auto& c : cases) {
        Carousel s;
        if (c.owned) s.data->purchaseCharacter(c.centred);
        if (c.selected != 0) {
            // The selected character is bought before it is selected. When it is also the centred
            // one, as in {2, true, 2}, it is bought twice and the caption must still be right.
            s.data->purchaseCharacter(c.selected);
            s.data->setSelectedCharacter(c.selected);
        }
        // With -1 matching no character, the check below can pass only if the drag itself set the
        // value, even for character 0.
        s.data->highLightedCharacter = -1;
        s.dragTo(c.centred);
        EXPECT_EQ(s.data->highLightedCharacter, c.centred)
            << c.centred << " " << c.owned << " " << c.selected;
        EXPECT_EQ(s.price->text(), c.text) << c.centred << " " << c.owned << " " << c.selected;
    }
}

// Hiding the tip has to drop its running wait. After the second 75 frames 3 s have passed since
// the first showing but only 1.5 s since the second, so a leftover wait would have hidden it.
// Thirty more frames make 2.1 s, by which time it must be gone.
TEST(LayoutWidgets, AToolTipHidesItselfAndWaitsTheFullTimeWhenShownAgain) {
    engine::Runtime rt;
    GameObject& tip = GameObject::create("ToolTip");
    tip.addComponent<ToolTipAnimation>();
    frames(rt, 75);
    ASSERT_TRUE(tip.activeSelf());
    tip.setActive(false);
    tip.setActive(true);
    frames(rt, 75);
    EXPECT_TRUE(tip.activeSelf()) << "1.5 s after showing it again";
    frames(rt, 30);
    EXPECT_FALSE(tip.activeSelf());
}

// A matching child gets " 1" added and the walk goes on below it. At Sword it stops, so the hand
// underneath keeps its name although it would match by itself.
TEST(LayoutWidgets, RenamingFollowsMatchingBonesAndStopsAtTheFirstOther) {
    engine::Runtime rt;
    GameObject& rig = GameObject::create("Rig");
    GameObject& pelvis = childOf(rig, "Bip001 Pelvis");
    GameObject& spine = childOf(pelvis, "Bip001 Spine");
    GameObject& prop = childOf(spine, "Sword");
    GameObject& hand = childOf(prop, "Bip001 R Hand");
    GameObject& other = childOf(rig, "Mesh");
    rig.addComponent<RenameHierarchy>().RenameRecursively(rig.transform());
    EXPECT_EQ(pelvis.name(), "Bip001 Pelvis 1");
    EXPECT_EQ(spine.name(), "Bip001 Spine 1");
    EXPECT_EQ(prop.name(), "Sword");
    EXPECT_EQ(hand.name(), "Bip001 R Hand") << "below a child that does not match";
    EXPECT_EQ(other.name(), "Mesh");
}
