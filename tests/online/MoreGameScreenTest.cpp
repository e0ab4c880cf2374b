// The cross-promotion screen on the shipped template: opening, the carousel's releases, clamps,
// glide and flick, recolouring, store links, the back key and closing; and the endless list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIRoot.h"
#include "online/MoreGames/InfinitScritp.h"
#include "online/MoreGames/MoreGameScreen.h"
#include "online/MoreGames/MoreGameUIItem.h"
#include "online/MoreGamesSupport.h"

namespace moregames {
namespace {

using VXMoreGames::MoreGameScreen;
using VXMoreGames::MoreGameUIItem;
using VXMoreGames::SnapController;
// Seconds per frame at 60 frames a second. Speeds and waits below follow from it: 20 frames are a
// third of a second and 120 frames are two seconds.
constexpr double Frame = 1.0 / 60;

// Puts the shade into different channels for different parts: red for the arrows, green for the
// close button, blue for the selected dot, red and green for the unselected one. A colour applied
// to the wrong part then fails its comparison.
Json Colored(const std::string& name, float shade, bool ad = false) {
    Json g = Game(name);
    g["m_ArrowColor"] = {{"r", shade}, {"g", 0}, {"b", 0}, {"a", 1}};
    g["m_CloseBtnColor"] = {{"r", 0}, {"g", shade}, {"b", 0}, {"a", 1}};
    g["m_DotSelectedColor"] = {{"r", 0}, {"g", 0}, {"b", shade}, {"a", 1}};
    g["m_DotUnSelectedColor"] = {{"r", shade}, {"g", shade}, {"b", 0}, {"a", 1}};
    g["m_DownloadBtnColor"] = {{"r", 0.2}, {"g", 0.6}, {"b", 0.2}, {"a", 1}};
    g["m_DownloadBtnTxtColor"] = {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}};
    g["m_DownloadBtnTxt"] = "Get " + name;
    g["m_bShowAd"] = ad;
    return g;
}

// Drives the carousel in two ways: through the widgets, as a player would, and by setting the
// controller's fields directly to start from a known page. Tests open the screen through the
// manager, change something, run frames and compare the panel's position with the centre of the
// expected page.
class MoreGameScreenTest : public MoreGamesTest {
protected:
    std::vector<Feed> Games(int n) {
        std::vector<Feed> feeds;
        // Game i is named 'A' + i and has the shade 0.2 + 0.2 * i, so B is 0.4 and C is 0.6. B
        // alone asks for the advertisement badge.
        for (int i = 0; i < n; ++i) {
            const std::string name = std::string(1, static_cast<char>('A' + i));
            feeds.push_back(Entry("MR_" + name, i, Colored(name, 0.2f + 0.2f * i, i == 1)));
        }
        return feeds;
    }
    // Opens the screen and runs its first frames: the carousel ready and the first page snapped.
    MoreGameScreen& Open(VXMoreGameManger& m) {
        m.ShowMoreGames();
        EXPECT_TRUE(m.m_ObjMoreGames);
        Step(20, Frame);
        auto* screen = m.m_ObjMoreGames->getComponent<MoreGameScreen>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    SnapController& Carousel(MoreGameScreen& s) { return *s.m_snapCont; }
    // Moves the panel sideways and keeps its height, without going through a drag, so no release
    // or speed is involved.
    static void SetPanel(SnapController& c, float x) {
        c.m_panel->setAnchoredPosition({x, c.m_panel->anchoredPosition().y});
    }
    void Settle(int frames = 120) { Step(frames, Frame); }
    // Where the glide leaves the panel: its next step would come within 5 of the target.
    static void ExpectGlidedTo(SnapController& c, float target) {
        // A glide step covers the fraction f of the distance left, so the next step would leave
        // distance * (1 - f). With f = 0.5 a panel 8 away passes, since 4 would be left. The
        // factor is limited here too because a test sets m_lerp above 1.
        const float f = std::clamp(c.m_lerp, 0.0f, 1.0f);
        EXPECT_LE(std::fabs(c.PanelX() - target) * (1 - f), 5.0f)
            << "panel " << c.PanelX() << ", target " << target;
        EXPECT_TRUE(c.bIsSnapOver());
    }
    // Works from the panel's position alone, so it can be compared with the page index the
    // controller believes in. A tie keeps the lower page.
    static int Centred(SnapController& c) {
        // The page whose middle is nearest the view's middle.
        int best = 0;
        for (int i = 0; i < static_cast<int>(c.m_gobArr.size()); ++i)
            if (std::fabs(c.PanelX() - c.CentredPosition(i)) <
                std::fabs(c.PanelX() - c.CentredPosition(best)))
                best = i;
        return best;
    }
};

TEST_F(MoreGameScreenTest, OpensAtTheFeaturedGameWithAPagePerGameAndADotEach) {
    VXMoreGameManger& m = Manager(Games(3));
    engine::GameObject& cameraObject = engine::GameObject::create("UICamera");
    m.SetGUICamera(&cameraObject.addComponent<engine::Camera>());
    // Set before the screen opens, because the opening page is taken from it.
    m.CurrentSelMoreGameIndex = 1;
    MoreGameScreen& s = Open(m);
    EXPECT_FALSE(cameraObject.activeSelf());
    EXPECT_TRUE(m.bIsMoreGamePopupOn);
    SnapController& c = Carousel(s);
    ASSERT_EQ(c.m_gobArr.size(), 3u);
    EXPECT_EQ(c.CurrentSelectedIndex(), 1);
    ExpectGlidedTo(c, c.CentredPosition(1));
    ASSERT_EQ(s.m_toggleList.size(), 3u);
    EXPECT_FALSE(s.m_toggleList[0]->value());
    EXPECT_TRUE(s.m_toggleList[1]->value());
    EXPECT_TRUE(s.m_btnLeft->gameObject().activeSelf());

    // Each page wears its game: banner at its native size, the download button's colour and text.
    auto* page = c.m_gobArr[1]->getComponent<MoreGameUIItem>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_image->texture(), m.m_MoreGameInfo->GameInfoList[1].m_Image);
    EXPECT_EQ(page->_image->width(), 320);
    EXPECT_EQ(page->_downloadBtn->colors().normalColor, (engine::Color{0.2f, 0.6f, 0.2f, 1}));
    EXPECT_EQ(page->_downloadBtn->colors().disabledColor, (engine::Color{0.2f, 0.6f, 0.2f, 1}));
    auto* label = page->_downloadBtn->gameObject().getComponentInChildren<engine::ui::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Get B");

    // Recoloured for game 1, whose record asks for the advertisement badge.
    EXPECT_EQ(s.m_btnLeft->gameObject().getComponentInChildren<engine::ui::Widget>()->color(),
              (engine::Color{0.4f, 0, 0, 1}));
    // Game B's shade is 0.2 + 0.2 * 1 = 0.4. It shows as red on the arrow above, green here, and
    // as blue and yellow on the two parts of a dot.
    EXPECT_EQ(s.m_btnClose->gameObject().getComponentInChildren<engine::ui::Widget>()->color(),
              (engine::Color{0, 0.4f, 0, 1}));
    // Dot 2 is not the selected one, yet both of its parts take game B's colours: the whole row of
    // dots follows the centred game.
    EXPECT_EQ(s.m_toggleList[2]->graphic->color(), (engine::Color{0, 0, 0.4f, 1}));
    EXPECT_EQ(s.m_toggleList[2]->targetGraphic->color(), (engine::Color{0.4f, 0.4f, 0, 1}));
    EXPECT_TRUE(s.m_AdImage->gameObject().activeSelf());

    // Opened again while open: the same screen, the page centred at once.
    SetPanel(c, 0);
    m.CurrentSelMoreGameIndex = 2;
    m.ShowMoreGames();
    EXPECT_EQ(m.m_ObjMoreGames->getComponent<MoreGameScreen>(), &s);
    EXPECT_EQ(c.m_gobArr.size(), 3u) << "pages are built once per screen";
    EXPECT_FLOAT_EQ(c.PanelX(), c.CentredPosition(2));
    EXPECT_FALSE(s.m_AdImage->gameObject().activeSelf());
}

TEST_F(MoreGameScreenTest, OneGameHasNoDotsNorArrowsAndIsCentred) {
    VXMoreGameManger& m = Manager(Games(1));
    MoreGameScreen& s = Open(m);
    EXPECT_TRUE(s.m_toggleList.empty());
    EXPECT_FALSE(s.m_btnLeft->gameObject().activeSelf());
    EXPECT_FALSE(s.m_btnRight->gameObject().activeSelf());
    EXPECT_NEAR(Carousel(s).PanelX(), Carousel(s).CentredPosition(0), 5);
    // The single game is game A, whose shade is 0.2.
    EXPECT_EQ(s.m_btnClose->gameObject().getComponentInChildren<engine::ui::Widget>()->color(),
              (engine::Color{0, 0.2f, 0, 1}));
}

TEST_F(MoreGameScreenTest, ReleasesStepOnePageWrappingUnlessClampedAndNotWhileTheClampHolds) {
    MoreGameScreen& s = Open(Manager(Games(3)));
    SnapController& c = Carousel(s);
    struct Case {
        int from;
        bool previous;
        bool clamp;
        int to;
    };
    // Read as page, previous, clamped, expected page. From page 0 a step back stays at 0 when
    // clamped and wraps to 2 otherwise; from page 1 both directions move one page whichever way
    // the clamp is set.
    const Case cases[] = {{0, true, true, 0}, {0, true, false, 2},  {2, false, true, 2}, {2, false, false, 0},
                          {1, true, true, 0}, {1, false, false, 2}, {0, false, true, 1}};
    for (const Case& k : cases) {
        // A release is ignored while this flag is up, as the check further down shows, so it is
        // lowered before each case.
        c.m_autoUpdate = false;
        c.m_minObjNum = k.from;
        c.OnDragRelased(k.previous, false, k.clamp);
        EXPECT_EQ(c.m_minObjNum, k.to)
            << k.from << (k.previous ? " previous" : " next") << (k.clamp ? " clamped" : "");
    }
    c.m_minObjNum = 1;
    c.OnDragRelased(false, true, true);
    EXPECT_EQ(c.m_minObjNum, 1) << "a nearest-page request steps nothing";
    EXPECT_TRUE(c.m_isFindMin);
    // With the flag up, an unclamped step from page 1, which would otherwise reach page 2, leaves
    // the page as it is.
    c.m_autoUpdate = true;
    c.OnDragRelased(false, false, false);
    EXPECT_EQ(c.m_minObjNum, 1);
    c.m_autoUpdate = false;
    c.SRect()->setEnabled(false);
    c.OnDragRelased(false, false, false);
    EXPECT_EQ(c.m_minObjNum, 1) << "a disabled scroll area takes no release";
}

TEST_F(MoreGameScreenTest, ArrowsWrapAroundAndAdvanceTheRotationWhileADragStopsAtTheEnd) {
    ShipConfig(R"({"m_ThumbnailLogic": 1})");
    VXMoreGameManger& m = Manager(Games(3));
    m.GetMoreGamePreviewImage();
    MoreGameScreen& s = Open(m);
    SnapController& c = Carousel(s);
    // The stored number is the index of the shown page plus one: 1 for page 0 here and 3 for page
    // 2 below.
    EXPECT_EQ(engine::Prefs::getInt("VX_MG_INDEX"), 1) << "opened at game 0";
    for (int expected : {1, 2}) {
        ASSERT_EQ(engine::ui::press(s.m_btnRight->gameObject()), engine::ui::PressResult::Pressed);
        Settle();
        EXPECT_EQ(c.CurrentSelectedIndex(), expected);
        // The controller's index and the panel's real position are checked separately, since the
        // index could change without the glide arriving.
        EXPECT_EQ(Centred(c), expected);
        EXPECT_TRUE(s.m_toggleList[expected]->value());
        EXPECT_FALSE(s.m_toggleList[expected - 1]->value());
    }
    EXPECT_EQ(engine::Prefs::getInt("VX_MG_INDEX"), 3) << "browsing to game 2 stores 3";
    engine::ui::press(s.m_btnRight->gameObject());
    Settle();
    EXPECT_EQ(c.CurrentSelectedIndex(), 0) << "the right arrow on the last page wraps to the first";
    engine::ui::press(s.m_btnLeft->gameObject());
    Settle();
    EXPECT_EQ(c.CurrentSelectedIndex(), 2) << "and the left arrow on the first to the last";

    // A slow drag to the left on the last page.
    c.SRect()->beginDrag();
    c.SRect()->drag({-30, 0});
    Step(1, Frame);
    c.SRect()->drag({-1, 0});
    Step(1, Frame);
    c.SRect()->endDrag();
    Settle();
    EXPECT_EQ(c.CurrentSelectedIndex(), 2) << "a drag past the last page stops at the last";
    EXPECT_EQ(Centred(c), 2);
}

TEST_F(MoreGameScreenTest, APanelPastEitherLimitIsPutBackThereAndGlidesToThatEndsPage) {
    MoreGameScreen& s = Open(Manager(Games(3)));
    SnapController& c = Carousel(s);
    std::vector<int> centred;
    // Records the pages announced as centred. Comparing the whole list later shows that a glide of
    // many frames announces its page once.
    c.OnCenterIndex.add([&](int i) { centred.push_back(i); });
    // Puts the controller at rest on page 1 with no drag going on, so what follows is caused by
    // the panel's position and not by a release.
    c.m_minObjNum = 1;
    c.m_preObjNum = 1;
    c.m_isDragging = false;
    c.m_isValueChange = false;
    SetPanel(c, c.MAX_POSX + 300);
    c.SRect()->setVelocity({900, 0});
    Step(1, Frame);
    EXPECT_LE(c.PanelX(), c.MAX_POSX);
    EXPECT_GT(c.PanelX(), c.CentredPosition(0)) << "it glides from the limit, not jumps";
    EXPECT_EQ(c.SRect()->velocity().x, 0);
    // The index changes in the frame that finds the panel past the limit, while the panel itself
    // is still on its way.
    EXPECT_EQ(c.CurrentSelectedIndex(), 0);
    Settle();
    ExpectGlidedTo(c, c.CentredPosition(0));
    EXPECT_EQ(centred, std::vector<int>{0});
    EXPECT_TRUE(s.m_toggleList[0]->value());

    c.m_isDragging = false;
    c.m_autoUpdate = false;
    // One unit past the lower limit is enough. The page goes from 0 straight to 2, and page 1 is
    // never announced.
    SetPanel(c, c.MIN_POSX - 1);
    Step(1, Frame);
    EXPECT_EQ(c.CurrentSelectedIndex(), 2);
    Settle();
    ExpectGlidedTo(c, c.CentredPosition(2));
    EXPECT_EQ(centred, (std::vector<int>{0, 2}));
}

TEST_F(MoreGameScreenTest, TheGlideStopsWithinFiveOfItsTargetAndAFactorOfOneNeverMoves) {
    MoreGameScreen& s = Open(Manager(Games(3)));
    SnapController& c = Carousel(s);
    const float target = c.CentredPosition(2);
    const float start = c.PanelX();
    c.startRoutine("LerpToObj", c.LerpToObj(target));
    // The glide counts as running from the moment the routine starts, before any frame has passed.
    EXPECT_FALSE(c.bIsSnapOver());
    Settle();
    ExpectGlidedTo(c, target);
    EXPECT_GT(std::fabs(c.PanelX() - target), 0) << "the glide stops short of its target";
    // The distance left is at most 5 / (1 - f), which stays below 7 for a factor f up to about
    // 0.28.
    EXPECT_LT(std::fabs(c.PanelX() - target), 7);

    c.m_lerp = 5; // limited to 1: the first prediction is the target itself
    // Starts from the same place as the first glide, far from the target, so any movement would
    // break the exact comparison below.
    SetPanel(c, start);
    c.startRoutine("LerpToObj", c.LerpToObj(target));
    Settle(10);
    EXPECT_EQ(c.PanelX(), start);
    EXPECT_TRUE(c.bIsSnapOver());
}

TEST_F(MoreGameScreenTest, AFastFlickCoastsUntilTheSpeedSteadiesThenCentresTheNearestPage) {
    MoreGameScreen& s = Open(Manager(Games(3)));
    SnapController& c = Carousel(s);
    c.m_findMin = true;
    c.SRect()->beginDrag();
    c.SRect()->drag({-30, 0});
    Step(1, Frame);
    c.SRect()->drag({-30, 0}); // 1800 per second at the release: it coasts past half a page
    Step(1, Frame);
    c.SRect()->endDrag();
    EXPECT_TRUE(c.m_isDragEnd) << "not settled at the release";
    EXPECT_TRUE(c.m_isDragging);
    int frames = 0;
    float lastSpeed = c.SRect()->velocity().x;
    // The frame limit of ten seconds ends the loop if the speed never steadies; the checks after
    // it then fail.
    while (c.m_isDragEnd && frames < 600) {
        Step(1, Frame);
        const float speed = c.SRect()->velocity().x;
        if (c.m_isDragEnd) {
            // While the release is still held back, the speed must have changed by at least DiffX
            // in this frame. A smaller change should already have ended the coasting.
            EXPECT_GE(std::fabs(speed - lastSpeed), c.DiffX) << "frame " << frames;
            lastSpeed = speed;
        }
        ++frames;
    }
    // The release stopped the area; the speed it saw was the coast's next step.
    const float seen = lastSpeed * std::pow(c.SRect()->decelerationRate, static_cast<float>(Frame));
    EXPECT_LT(std::fabs(seen - lastSpeed), c.DiffX) << "released once the speed changed by less than DiffX";
    EXPECT_EQ(c.SRect()->velocity().x, 0);
    EXPECT_FALSE(c.m_isDragging);
    EXPECT_GT(frames, 10) << "it coasted first";
    // Taken before the glide, because the nearest page is judged from where the coasting ended and
    // not from where the panel comes to rest.
    const float releasedAt = c.PanelX();
    Settle();
    int nearest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(releasedAt - c.CentredPosition(i)) < std::fabs(releasedAt - c.CentredPosition(nearest)))
            nearest = i;
    // Page 1 rather than 0 shows that the coasting really carried the panel past half a page.
    // Otherwise a carousel that fell back to its start would pass.
    EXPECT_EQ(nearest, 1);
    EXPECT_EQ(c.CurrentSelectedIndex(), nearest);
    ExpectGlidedTo(c, c.CentredPosition(nearest));
}

TEST_F(MoreGameScreenTest, SnappingStepsThePanelTwoHundredAFrameAndThenAsksForTheNearestPage) {
    MoreGameScreen& s = Open(Manager(Games(3)));
    SnapController& c = Carousel(s);
    auto* target = c.m_gobArr[2]->getComponent<engine::ui::RectTransform>();
    // The left edge of the page: its centre minus half its width. The panel has to move to minus
    // this value to bring that edge to its origin.
    const float x = target->anchoredPosition().x - target->width() / 2; // 2160
    ASSERT_FLOAT_EQ(x, 2160);
    SetPanel(c, 0);
    std::vector<float> seen;
    c.SnapToHorzontail(target, false);
    seen.push_back(c.PanelX());
    // One entry is added per frame, and the limit of 50 stops the loop if the routine does not
    // end.
    while (c.isRoutineRunning("Snap") && seen.size() < 50) {
        Step(1, Frame);
        seen.push_back(c.PanelX());
    }
    EXPECT_EQ(seen.front(), 0);
    // Ten steps of 200 reach 2000; an eleventh would reach 2200, past 2160, so it is not made. The
    // remaining 160 are left to the nearest-page search.
    EXPECT_EQ(seen.back(), -2000) << "it stops before s would pass X";
    EXPECT_EQ(seen[1], -200);
    EXPECT_TRUE(c.m_isFindMin);
    EXPECT_FALSE(c.m_isDragging);
    EXPECT_FALSE(c.m_isFirstTime);

    // From the side it comes from, 200 short of X; in time: equal steps over the time.
    SetPanel(c, 0);
    c.SnapToHorzontail(target, true);
    // The panel is placed at once at -(2160 - 200) = -1960, and a single step of 200 then lands
    // exactly on -2160.
    EXPECT_EQ(c.PanelX(), -1960);
    Step(1, Frame);
    EXPECT_EQ(c.PanelX(), -2160);
    EXPECT_TRUE(c.m_isFirstTime);
    SetPanel(c, 0);
    c.SnapToHorzontailInTime(target, 0.5f);
    Step(1, Frame);
    // Half a second holds 30 frames, so the first frame moves 2160 / 30 = 72.
    EXPECT_NEAR(c.PanelX(), -2160.0f / 30, 0.5f);
}

TEST_F(MoreGameScreenTest, TheBackKeyClosesAfterAFifthOfASecondAndAReopeningReloadsTheBanners) {
    VXMoreGameManger& m = Manager(Games(3));
    engine::GameObject& cameraObject = engine::GameObject::create("UICamera");
    m.SetGUICamera(&cameraObject.addComponent<engine::Camera>());
    int closed = 0, menuBacks = 0;
    // The event is static and the listener refers to a local counter, so the listener has to be
    // removed before the test ends.
    const auto token = VXMoreGameManger::OnMoreGameClose.Add([&] { ++closed; });
    // The interface underneath, whose back key would open its own popups.
    auto& ui = engine::GameObject::create("UI").addComponent<engine::ui::UIRoot>();
    ui.setBackHandler([&] { ++menuBacks; });
    Open(m);
    auto source = std::make_shared<engine::ScriptedTouchSource>();
    rt->input().setSource(source);
    source->key(engine::KeyCode::Escape);
    // The key is seen in this frame and the wait counts from its end: 0.15 s after the next frame
    // is still under 0.2 s, and 0.06 s more makes 0.21 s and closes the screen.
    Step(1, 0.1);
    Step(1, 0.15);
    EXPECT_TRUE(m.bIsMoreGamePopupOn) << "0.15 s after the key";
    Step(1, 0.06);
    VXMoreGameManger::OnMoreGameClose.Remove(token);
    EXPECT_FALSE(m.bIsMoreGamePopupOn);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(cameraObject.activeSelf());
    EXPECT_EQ(menuBacks, 0) << "the open screen takes the key";
    // The popup flag drops at the close, but the screen's object is gone one frame later.
    Step(1, Frame);
    EXPECT_FALSE(m.m_ObjMoreGames);
    source->key(engine::KeyCode::Escape);
    Step(1, Frame);
    EXPECT_EQ(menuBacks, 1) << "once closed, the interface hears the key again";
    EXPECT_FALSE(engine::GameObject::find("MoreGamesCanvasV"));
    // Closing releases the large banners and keeps the small icons, so a later opening has to load
    // the banners again, which the end of this test checks.
    for (const auto& g : m.m_MoreGameInfo->GameInfoList) {
        EXPECT_FALSE(g.m_Image) << "banners dropped";
        EXPECT_TRUE(g.m_Icon) << "icons kept for the menu's button";
    }

    MoreGameScreen& again = Open(m);
    for (const auto& g : m.m_MoreGameInfo->GameInfoList) EXPECT_TRUE(g.m_Image);
    EXPECT_EQ(again.m_snapCont->m_gobArr.size(), 3u);
    EXPECT_TRUE(again.m_snapCont->m_gobArr[0]->getComponent<MoreGameUIItem>()->_image->texture());
}

TEST_F(MoreGameScreenTest, PagesOpenOnlyWebAndStoreLinks) {
    Json hostile = Colored("H", 0.5f);
    // The second page's link uses the file scheme, so pressing its button must open nothing.
    hostile["m_GooglePlayStoreLink"] = "file:///data/data/game/prefs.json";
    Json market = Colored("M", 0.5f);
    market["m_GooglePlayStoreLink"] = "market://details?id=test.m";
    MoreGameScreen& s = Open(
        Manager({Entry("MR_A", 0, Colored("A", 0.2f)), Entry("MR_H", 1, hostile), Entry("MR_M", 2, market)}));
    auto& pages = s.m_snapCont->m_gobArr;
    auto& opened = services().desktopUrls().opened();
    // The download button and the button over the page both open the game's link, so game A
    // appears twice. Four presses lead to three opened links.
    engine::ui::press(pages[0]->getComponent<MoreGameUIItem>()->_downloadBtn->gameObject());
    engine::ui::press(pages[0]->getComponent<MoreGameUIItem>()->_openURLBtn->gameObject());
    engine::ui::press(pages[1]->getComponent<MoreGameUIItem>()->_downloadBtn->gameObject());
    engine::ui::press(pages[2]->getComponent<MoreGameUIItem>()->_downloadBtn->gameObject());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example.test/store/apps/details?id=A",
                                                "https://play.example.test/store/apps/details?id=A",
                                                "market://details?id=test.m"}));
    EXPECT_TRUE(
        logs.contains("MoreGameUIItem: store link refused (only http, https and market: pages open) for H"));
}

TEST_F(MoreGameScreenTest, TheLandscapeScreenLiftsTheBannerAndTheButton) {
    // The orientation is static and picks the canvas when the screen is built, so it is set before
    // Open.
    VXMoreGameManger::m_MoreGamesOrientation = VXMoreGames::MOREGAMES_ORIENTATION::LANDSCAPE;
    VXMoreGameManger& m = Manager(Games(2));
    MoreGameScreen& s = Open(m);
    EXPECT_EQ(m.m_ObjMoreGames->name(), "MoreGamesCanvasH");
    auto* page = s.m_snapCont->m_gobArr[0]->getComponent<MoreGameUIItem>();
    // Half of what the viewport's height leaves of 1536. A viewport 1336 high would give y = 100:
    // the banner moves up by 100 and the button by 200, to -550 + 140 + 200 = -210.
    const float y = (1536 - s.m_viewPort->height()) * 0.5f;
    EXPECT_EQ(page->_image->transform().localPosition(), (engine::Vector3{0, y, 1}));
    EXPECT_FLOAT_EQ(page->_downloadBtn->transform().localPosition().y, -550 + 140 + 2 * y);
}

TEST(EndlessList, MovesItemsBetweenTheEndsOnceTheContentHasMovedTwoItems) {
    engine::Runtime rt;
    auto& area = engine::GameObject::create("Area");
    auto& scroll = area.addComponent<engine::ui::ScrollRect>();
    auto& content = engine::GameObject::create("Content");
    content.transform().setParent(&area.transform());
    auto& rect = content.addComponent<engine::ui::RectTransform>();
    auto& layout = content.addComponent<engine::ui::HorizontalLayout>();
    layout.spacing = 15;
    for (int i = 0; i < 10; ++i) {
        auto& item = engine::GameObject::create("Item" + std::to_string(i));
        item.transform().setParent(&content.transform());
        item.addComponent<engine::ui::RectTransform>().setSizeDelta({170, 100});
    }
    scroll.content = &rect;
    // An item takes 170 plus the spacing of 15, so 185. The k in the messages below is the
    // distance moved divided by this, rounded down: 300 gives 1 and 400 gives 2.
    VXMoreGames::LoopScript loop(&scroll, &rect, 185);
    auto first = [&] { return content.transform().getChild(0)->gameObject().name(); };

    rect.setAnchoredPosition({300, 40});
    loop.OnScrollValueChange(rect.anchoredPosition());
    EXPECT_EQ(first(), "Item0") << "k = 1: nothing moves";
    EXPECT_EQ(rect.anchoredPosition(), (engine::Vector2{300, 40}));

    rect.setAnchoredPosition({400, 40});
    loop.OnScrollValueChange(rect.anchoredPosition());
    EXPECT_EQ(first(), "Item9") << "k = 2: the last item comes to the front";
    EXPECT_EQ(content.transform().getChild(1)->gameObject().name(), "Item0");
    // One item moved to the front makes the content 185 longer on that side, so 400 becomes 215
    // and the visible items stay in place. The height is set to 0.
    EXPECT_EQ(rect.anchoredPosition(), (engine::Vector2{215, 0}));

    // 600 / 185 gives k = 3, and k - 1 = 2 items move. Item9 and Item0 go to the end, and the
    // position is corrected by 2 * 185 = 370, from -600 to -230.
    rect.setAnchoredPosition({-600, 0});
    loop.OnEndDrag();
    EXPECT_EQ(first(), "Item1") << "k = 3 the other way: two items go to the end";
    EXPECT_EQ(rect.anchoredPosition().x, -230);

    loop.m_isDrag = true;
    // 1400 / 185 gives k = 7, which is below the limit of 10 - 2 = 8, so it is the drag flag that
    // holds the items here.
    rect.setAnchoredPosition({-1400, 0});
    loop.OnScrollValueChange(rect.anchoredPosition());
    EXPECT_EQ(rect.anchoredPosition().x, -1400) << "value changes wait while dragging";
    rect.setAnchoredPosition({-1500, 0});
    loop.OnScrollValueChange(rect.anchoredPosition());
    EXPECT_EQ(rect.anchoredPosition().x, -1500) << "k = 8 is past count - 2";

    loop.SetObjeItemSize(&rect);
    EXPECT_EQ(loop._objSize, 185) << "spacing 15 plus the first item's 170";
}

} // namespace
} // namespace moregames
