// The mirrored layout: objects mirrored once each, and the main menu's corner buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "ui/Localization/ArabicMenu.h"
#include "ui/Localization/arabicBackBtn.h"

using engine::GameObject;
using engine::Vector3;
using namespace engine::ui;

namespace {

// The parent is set first and without keeping the world position, so the position that follows is
// local to that parent. A null parent leaves the object at the root.
GameObject& placed(GameObject* parent, const char* name, Vector3 at) {
    GameObject& object = GameObject::create(name);
    if (parent) object.transform().setParent(&parent->transform(), false);
    object.transform().setLocalPosition(at);
    return object;
}

} // namespace

// The four objects differ in what they carry: a label, a sprite with a label, all three widgets,
// and none. Mirroring negates the local x and leaves y and z alone. Doing so twice would bring an
// object back where it began, so a repeated call, a repeated list entry or a second widget would
// show up as an unchanged x.
TEST(RightToLeft, EachObjectIsMirroredOnce) {
    engine::Runtime rt;
    engine::LogCapture log;
    GameObject& panel = GameObject::create("Panel");
    GameObject& title = placed(&panel, "Title", {120, 10, 0});
    title.addComponent<Label>();
    GameObject& back = placed(&panel, "Back", {-300, 40, 0});
    back.addComponent<Sprite>();
    back.addComponent<Label>();
    GameObject& picture = placed(&panel, "Picture", {50, 0, 0});
    picture.addComponent<Texture>();
    picture.addComponent<Sprite>();
    picture.addComponent<Label>();
    GameObject& plain = placed(&panel, "Plain", {70, 0, 0});

    auto& mirror = panel.addComponent<arabicBackBtn>();
    // Back is listed twice on purpose: mirrored for each entry it would go from -300 to 300 and
    // back to -300.
    mirror.Game_Objects = {&title, &back, &picture, &plain, &back};

    mirror.EnglishPositionSetting();
    EXPECT_EQ(title.transform().localPosition().x, 120) << "a fresh component is left to right already";
    EXPECT_EQ(title.getComponent<Label>()->alignment(), TextAlignment::Automatic);

    mirror.ArabicPositionSetting();
    // The second call finds Prv_Lang at Arabic already and must leave the positions alone.
    mirror.ArabicPositionSetting();
    EXPECT_EQ(mirror.Prv_Lang, "Arabic");
    EXPECT_EQ(title.transform().localPosition(), Vector3(-120, 10, 0));
    EXPECT_EQ(title.getComponent<Label>()->alignment(), TextAlignment::Right);
    EXPECT_EQ(back.transform().localPosition(), Vector3(300, 40, 0)) << "sprite and label, listed twice";
    EXPECT_EQ(back.getComponent<Sprite>()->flip(), Flip::Horizontally);
    EXPECT_EQ(back.getComponent<Label>()->alignment(), TextAlignment::Right);
    EXPECT_EQ(picture.transform().localPosition().x, -50) << "three mirrored widgets, one move";
    EXPECT_EQ(picture.getComponent<Texture>()->flip(), Flip::Horizontally);
    EXPECT_EQ(plain.transform().localPosition().x, 70) << "nothing to mirror on it";
    // Both calls are logged, including the one that moved nothing.
    EXPECT_EQ(log.count("ArabicPositionSetting"), 2u);

    mirror.EnglishPositionSetting();
    mirror.EnglishPositionSetting();
    EXPECT_EQ(mirror.Prv_Lang, "English");
    EXPECT_EQ(title.transform().localPosition(), Vector3(120, 10, 0));
    // The way back sets Left and not the Automatic the label began with, so a round trip restores
    // positions but not this alignment.
    EXPECT_EQ(title.getComponent<Label>()->alignment(), TextAlignment::Left);
    EXPECT_EQ(back.transform().localPosition(), Vector3(-300, 40, 0));
    EXPECT_EQ(back.getComponent<Sprite>()->flip(), Flip::Nothing);
    EXPECT_EQ(picture.transform().localPosition().x, 50);
    EXPECT_EQ(picture.getComponent<Texture>()->flip(), Flip::Nothing);
    // One call before the mirroring and two after it.
    EXPECT_EQ(log.count("EnglishPositionSetting"), 3u);
}

// Start1() lays out by the saved language, while OnEnable1() compares the remembered layout with
// the language's name and switches when they differ. Language 2 is named Kurdish, which matches
// neither layout, so each OnEnable1() switches again: 120, -120, 120.
TEST(RightToLeft, TheLayoutFollowsTheLanguageName) {
    engine::Runtime rt;
    GameObject& title = placed(nullptr, "Title", {120, 0, 0});
    title.addComponent<Label>();
    auto& mirror = GameObject::create("Mirror").addComponent<arabicBackBtn>();
    mirror.Game_Objects = {&title};

    engine::Prefs::setInt("language", 2);
    mirror.Start1();
    EXPECT_EQ(title.transform().localPosition().x, 120);
    mirror.OnEnable1();
    EXPECT_EQ(title.transform().localPosition().x, -120)
        << "a remembered layout that is not the language's toggles";
    mirror.OnEnable1();
    EXPECT_EQ(title.transform().localPosition().x, 120);
    EXPECT_EQ(mirror.Prv_Lang, "English");

    engine::Prefs::setInt("language", 1);
    // Arabic is a name the remembered layout can match. Start1() mirrors to -120 and the
    // OnEnable1() after it finds nothing to switch.
    mirror.Start1();
    EXPECT_EQ(title.transform().localPosition().x, -120);
    mirror.OnEnable1();
    EXPECT_EQ(title.transform().localPosition().x, -120) << "already the language's layout";
}

namespace {

// A main menu with a button in each corner, placed as for Arabic. Members are initialised in the
// order they are declared, so the four corner parents have to stay above the buttons created under
// them. Leaderboard and drawer sit at -380 and 380, mirror images of each other, as Store and
// Settings do at -400 and 400.
struct Menu {
    GameObject& left = GameObject::create("Left");
    GameObject& right = GameObject::create("Right");
    GameObject& topLeft = GameObject::create("TopLeft");
    GameObject& topRight = GameObject::create("TopRight");
    GameObject& store = placed(&left, "Store", {-400, -300, 0});
    GameObject& settings = placed(&right, "Settings", {400, -300, 0});
    GameObject& drawer = placed(&topRight, "MenuDrawer", {380, 250, 0});
    GameObject* leaderboard = nullptr;
    ArabicMenu* menu = nullptr;

    Menu(bool withLeaderboard, const char* placedIn) {
        // Both top sprites start flipped, so the tests can see the English layout take the flip
        // off.
        drawer.addComponent<Sprite>().setFlip(Flip::Horizontally);
        GameObject& object = GameObject::create("MainMenu");
        // Inactive until its fields are filled: the menu must not wake while its buttons and
        // parents are still null. placedIn says which language the corners are meant to be laid
        // out for.
        object.setActive(false);
        menu = &object.addComponent<ArabicMenu>();
        menu->Store_GO = &store;
        menu->Settings_GO = &settings;
        menu->MenuDrawer_GO = &drawer;
        if (withLeaderboard) {
            leaderboard = &placed(&topLeft, "LeaderBoard", {-380, 250, 0});
            leaderboard->addComponent<Sprite>().setFlip(Flip::Horizontally);
            menu->LeaderBoard_GO = leaderboard;
        }
        menu->Parent_Left = &left;
        menu->Parent_Right = &right;
        menu->Parent_TopLeft = &topLeft;
        menu->Parent_TopRight = &topRight;
        menu->Prev_LanguageSelected = placedIn;
        object.setActive(true);
    }
};

} // namespace

// No language is set, and the menu settles on English. The corners trade places in pairs, Store
// with Settings and leaderboard with drawer, each button taking over its partner's parent and its
// local position. Store thus goes from the left at -400 to the right at 400.
TEST(RightToLeft, TheMenuCornersChangeSidesForEnglish) {
    engine::Runtime rt;
    Menu m(true, "Arabic");
    // The constructor has activated the menu; the corners are looked at after a first frame has
    // run.
    rt.step(0.1);
    EXPECT_EQ(m.menu->Prev_LanguageSelected, "English");
    EXPECT_EQ(m.store.transform().parent(), &m.right.transform());
    EXPECT_EQ(m.store.transform().localPosition(), Vector3(400, -300, 0));
    EXPECT_EQ(m.settings.transform().parent(), &m.left.transform());
    EXPECT_EQ(m.settings.transform().localPosition(), Vector3(-400, -300, 0));
    EXPECT_EQ(m.leaderboard->transform().parent(), &m.topRight.transform());
    EXPECT_EQ(m.leaderboard->transform().localPosition(), Vector3(380, 250, 0));
    EXPECT_EQ(m.leaderboard->getComponent<Sprite>()->flip(), Flip::Nothing);
    EXPECT_EQ(m.drawer.transform().parent(), &m.topLeft.transform());
    EXPECT_EQ(m.drawer.transform().localPosition(), Vector3(-380, 250, 0));
    EXPECT_EQ(m.drawer.getComponent<Sprite>()->flip(), Flip::Nothing);

    // Prev_LanguageSelected is English by now, so this call does nothing. A second swap would put
    // Store back on the left.
    m.menu->EnglishSetting();
    EXPECT_EQ(m.store.transform().parent(), &m.right.transform()) << "once only";
    EXPECT_EQ(m.drawer.transform().localPosition(), Vector3(-380, 250, 0));
}

// Without a leaderboard the top pair is incomplete and the drawer keeps its parent and position,
// though it still loses its flip. The bottom pair changes sides regardless.
TEST(RightToLeft, TheDrawerStaysWithoutItsPartner) {
    engine::Runtime rt;
    Menu m(false, "Arabic");
    // A stale position from an earlier swap must not reach the drawer.
    m.menu->Global_Pos = Vector3(-999, -999, 0);
    rt.step(0.1);
    EXPECT_EQ(m.store.transform().parent(), &m.right.transform());
    EXPECT_EQ(m.drawer.transform().parent(), &m.topRight.transform());
    EXPECT_EQ(m.drawer.transform().localPosition(), Vector3(380, 250, 0));
    EXPECT_EQ(m.drawer.getComponent<Sprite>()->flip(), Flip::Nothing) << "the English layout is unflipped";
}

// The corners stay put when they are already laid out for the language, and also when
// Prev_LanguageSelected is empty, whichever of the two languages is saved. Compare the English
// tests above, where corners placed for Arabic do move.
TEST(RightToLeft, TheMenuStartMovesNothingWhenItNeedNot) {
    struct Case {
        int language;
        const char* placedIn;
    };
    for (const Case& c : {Case{0, ""}, Case{0, "English"}, Case{1, "Arabic"}, Case{1, ""}}) {
        // Each case gets its own runtime and its own menu, so no button starts where an earlier
        // case left it.
        engine::Runtime rt;
        engine::Prefs::setInt("language", c.language);
        Menu m(true, c.placedIn);
        rt.step(0.1);
        EXPECT_EQ(m.store.transform().parent(), &m.left.transform()) << c.language << ' ' << c.placedIn;
        EXPECT_EQ(m.drawer.transform().localPosition(), Vector3(380, 250, 0))
            << c.language << ' ' << c.placedIn;
        // The field is left as placed too: an empty one is not filled in with the current
        // language.
        EXPECT_EQ(m.menu->Prev_LanguageSelected, c.placedIn);
    }
}
