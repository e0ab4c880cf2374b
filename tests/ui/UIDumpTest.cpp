/*
 * Pins the output of the tree dump, as text and as JSON, for the shared small screen and for small
 * trees holding awkward strings. The screen tests create a Runtime and a SmallScreen and dump from
 * its root: one compares with the literal below, one with a fixture file, and one alters the tree
 * and looks for fragments. The remaining tests feed non-ASCII and malformed UTF-8 through the dump
 * and through the UTF-8 helpers directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "SmallScreen.h"
#include "engine/ui/UIDump.h"
#include "engine/ui/Utf8.h"

using namespace engine;
using uitest::SmallScreen;

namespace {

// Compared character by character: the states come first, each level indents by two spaces, and
// the last line ends in a newline. Fonts appear under the name the reference resolves to, not the
// reference's own.
const char* const ExpectedText = R"(screen: MainMenu
popup: none
UI Root
  MainMenu | panel depth=2
    Title | label "Run!" font=GearedSlab_English size=48 effect=outline effectColor=#000000FF
    Coins | label "1250" font=GearedSlab_English size=24 color=#FF8000FF
    Play | sprite "button_play" 200x80 | button StartGame(1)
    Store | sprite "label_Shop 1" 105x38 | button Store(3) disabled
    Timer | sprite "Circle2" 64x64 filled radial360 fill=0.25 flip=horizontal
    Progress | progress 0.40
    Music | toggle on
    Picture | texture "profilePicture" 128x128
    Name | input "Ann" limit=12
)";

// A file that cannot be opened gives an empty string, which the golden test turns into its
// "missing fixture" message. Binary mode keeps line endings as stored.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST(UIDump, TextShowsVisibleTreeInHierarchyOrder) {
    Runtime rt;
    SmallScreen s;
    EXPECT_EQ(ui::dumpTree(*s.root), ExpectedText);
    // Same tree, same text: also through the root component and after frames have run.
    rt.step(0.1);
    EXPECT_EQ(s.root->getComponent<ui::UIRoot>()->dump(), ExpectedText);
}

TEST(UIDump, FollowsSiblingOrderActiveFlagsAndDisabledWidgets) {
    Runtime rt;
    SmallScreen s;
    s.play->transform().setAsFirstSibling();
    s.menu->transform().find("Music")->gameObject().setActive(false);
    s.menu->transform().find("Timer")->gameObject().getComponent<ui::Sprite>()->setEnabled(false);
    s.settings->setActive(true);
    // The state changes the header and does not choose what is shown: MainMenu is still active, so
    // both screens are in the tree.
    s.root->getComponent<ui::UIRoot>()->setState("screen", "Settings");

    std::string text = ui::dumpTree(*s.root);
    EXPECT_NE(text.find("screen: Settings\npopup: none\n"), std::string::npos) << text;
    // Compares offsets in the text; the four spaces and the bar tie each match to an object line
    // at menu level.
    EXPECT_LT(text.find("    Play |"), text.find("    Title |")) << text;
    EXPECT_EQ(text.find("Music"), std::string::npos) << text;
    // A disabled sprite is not drawn; its object still shows.
    EXPECT_NE(text.find("    Timer\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Settings\n    Back | button\n"), std::string::npos) << text;

    // Hiding the whole root leaves only the header.
    s.root->setActive(false);
    // The states are printed even though the root is inactive, and JSON keeps its "tree" member
    // with a null value.
    EXPECT_EQ(ui::dumpTree(*s.root), "screen: Settings\npopup: none\n");
    EXPECT_TRUE(ui::dumpJson(*s.root)["tree"].is_null());
}

TEST(UIDump, JsonMatchesGoldenFile) {
    Runtime rt;
    SmallScreen s;
    const std::string path = std::string(RUNNER_FIXTURES_DIR) + "/ui/small_screen.json";
    const std::string actual = ui::dumpJsonText(*s.root);
    // With UPDATE_GOLDEN set the fixture is rewritten first, so the comparison below then passes
    // by construction. The temporary stream closes at the end of this statement, before the file
    // is read back.
    if (std::getenv("UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << actual;
    const std::string golden = readFile(path);
    // Stops here because parsing empty text below would throw.
    ASSERT_FALSE(golden.empty()) << "missing fixture " << path;
    EXPECT_EQ(actual, golden);
    // Members keep their order: the file reads top-down like the screen.
    auto doc = nlohmann::ordered_json::parse(golden);
    EXPECT_EQ(doc.begin().key(), "states");
    // Root, then MainMenu, then its third child after Title and Coins.
    EXPECT_EQ(doc["tree"]["children"][0]["children"][2]["name"], "Play");
}

TEST(UIDump, NonAsciiTextShowsCodePoints) {
    Runtime rt;
    auto& root = GameObject::create("Root");
    // Shaped Arabic (presentation forms, with a lam-alef ligature) and Devanagari with the vowel
    // sign moved before its consonant.
    const std::string arabic = "\xEF\xBB\xB3\xEF\xBB\xBC\xEF\xBA\xA1"; // U+FEF3 U+FEFC U+FEA1
    const std::string hindi = "\xE0\xA4\xBF\xE0\xA4\xB9\xE0\xA4\x82";  // U+093F U+0939 U+0902
    auto& a = uitest::child(root, "Arabic").addComponent<ui::Label>();
    a.setText("Level " + arabic + "!");
    auto& h = uitest::child(root, "Hindi").addComponent<ui::Label>();
    h.setText(hindi + "\n\"<x>\"");

    const std::string text = ui::dumpTree(root);
    EXPECT_NE(text.find(R"(label "Level <U+FEF3 U+FEFC U+FEA1>!")"), std::string::npos) << text;
    // A literal "<" is escaped as "\<", so text typed by a user cannot be mistaken for a code
    // point group; the newline and quotes are escaped as well.
    EXPECT_NE(text.find(R"(label "<U+093F U+0939 U+0902>\n\"\<x>\"")"), std::string::npos) << text;

    // JSON keeps the UTF-8 itself.
    auto doc = ui::dumpJson(root);
    EXPECT_EQ(doc["tree"]["children"][0]["items"][0]["text"], "Level " + arabic + "!");
    EXPECT_EQ(ui::decodeUtf8(doc["tree"]["children"][1]["items"][0]["text"].get<std::string>()).substr(0, 3),
              (std::u32string{0x093F, 0x0939, 0x0902}));
}

TEST(UIDump, BrokenUtf8IsShownAsReplacementAndNeverThrows) {
    Runtime rt;
    auto& root = GameObject::create("Root");
    // C3 needs a continuation byte but meets "(", so it becomes one U+FFFD and "(" survives. The
    // cut-off F0 9F at the end becomes one for each byte.
    root.addComponent<ui::Label>().setText("ok\xC3(\xF0\x9F");
    EXPECT_NE(ui::dumpTree(root).find(R"("ok<U+FFFD>(<U+FFFD U+FFFD>")"), std::string::npos)
        << ui::dumpTree(root);
    std::string json;
    // The JSON library throws by default when it serialises invalid UTF-8, so the text has to be
    // repaired before that; EF BF BD is U+FFFD in UTF-8.
    EXPECT_NO_THROW(json = ui::dumpJsonText(root));
    EXPECT_NE(json.find("ok\xEF\xBF\xBD("), std::string::npos) << json;
}

TEST(Utf8, CodePointsRoundTripAndTruncateOnBoundaries) {
    // Sequences of one, two, three and four bytes: 10 bytes, 4 code points.
    const std::string mixed = "a\xC3\xA9\xE0\xA4\xB9\xF0\x9F\x98\x80"; // a é ह 😀
    EXPECT_EQ(ui::decodeUtf8(mixed), (std::u32string{U'a', 0xE9, 0x0939, 0x1F600}));
    EXPECT_EQ(ui::encodeUtf8(ui::decodeUtf8(mixed)), mixed);
    EXPECT_EQ(ui::codePointCount(mixed), 4u);
    // Three code points are 1 + 2 + 3 = 6 bytes; a limit beyond the length returns the text whole.
    EXPECT_EQ(ui::truncateCodePoints(mixed, 3), "a\xC3\xA9\xE0\xA4\xB9");
    EXPECT_EQ(ui::truncateCodePoints(mixed, 10), mixed);
    // Overlong and surrogate encodings are not text.
    EXPECT_EQ(ui::decodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(ui::decodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
}
