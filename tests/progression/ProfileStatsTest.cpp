// The profile panel: its star rows, its statistics file and its rows on the main scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/GameOverType.h"
#include "core/Startup/MainScene.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIDump.h"
#include "progression/ProfileManager.h"
#include "progression/StatsXMLReader.h"
#include "support/DataFolder.h"
#include "support/ShippedData.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

namespace {

using engine::GameObject;

// A grid of two rows of five stars, as the panel has it.
struct StarGrid {
    // Null only until the constructor runs. The panel code under test gets just this pointer and
    // has to find the rows and stars as its children.
    engine::ui::Grid* grid = nullptr;
    GameObject* rows[2] = {};

    StarGrid() {
        GameObject& root = GameObject::create("Stars");
        grid = &root.addComponent<engine::ui::Grid>();
        // One row per line stacks the two rows vertically, so the cell height of 140 becomes the
        // distance between them. The placement test below relies on that distance.
        grid->setMaxPerLine(1);
        grid->setCellSize(300, 140);
        for (int r = 0; r < 2; ++r) {
            rows[r] = &GameObject::create("Row " + std::to_string(r));
            // Rows and stars are found again by child index, so the order in which they are
            // parented here is the order that star() and row() read.
            rows[r]->transform().setParent(&root.transform());
            rows[r]->addComponent<engine::ui::Grid>().setCellSize(60, 60);
            for (int k = 0; k < 5; ++k) {
                GameObject& star = GameObject::create("Star " + std::to_string(k));
                star.transform().setParent(&rows[r]->transform());
                // Each star starts out filled and active. An "o" or "-" read later is therefore
                // the work of the draw, not of this setup.
                star.addComponent<engine::ui::Sprite>().setSpriteName("star");
            }
        }
    }
    // No bounds check: row must be 0 or 1 and k 0 to 4.
    GameObject& star(int row, int k) const {
        return rows[row]->transform().children()[static_cast<size_t>(k)]->gameObject();
    }
    // Each star of a row as "*" (filled), "o" (empty) or "-" (hidden).
    std::string row(int r) const {
        std::string out;
        for (int k = 0; k < 5; ++k) {
            const GameObject& s = star(r, k);
            // Hidden is tested before the sprite name, since a hidden star may still carry either
            // picture.
            out += !s.activeSelf()                                                ? '-'
                   : s.getComponent<engine::ui::Sprite>()->spriteName() == "star" ? '*'
                                                                                  : 'o';
        }
        // activeSelf reads an object's own flag and not its parent's, so a hidden row has to be
        // asked for itself. Its stars' marks are dropped then.
        return rows[r]->activeSelf() ? out : "hidden";
    }
};

TEST(ProfileStars, RowsByRequiredAndEarnedStars) {
    engine::Runtime rt;
    ProfileManager& profile = GameObject::create("Profile").addComponent<ProfileManager>();
    // The expected rows fit a split into halves with the larger half on top: 7 required gives 4
    // and 3, and 5 earned fill the 4 and then 1. With 12 required the halves are 6 and 6 but a row
    // has five stars; of 7 earned, 6 belong to the first row, which leaves one filled star in the
    // second. The 4 case stays on one row, and 0 hides each star of the first row.
    const struct {
        int required, earned;
        const char *row0, *row1;
    } cases[] = {
        {4, 2, "**oo-", "hidden"}, {7, 5, "****-", "*oo--"},   {6, 0, "ooo--", "ooo--"},
        {12, 7, "*****", "*oooo"}, {10, 10, "*****", "*****"}, {0, 0, "-----", "hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.required) + " required, " + std::to_string(c.earned) + " earned");
        // A new grid for each case keeps one draw's hidden stars and rows out of the next.
        // Redrawing the same grid is the next test's subject.
        StarGrid stars;
        profile.updateStarsGrid(stars.grid, c.required, c.earned);
        EXPECT_EQ(stars.row(0), c.row0);
        EXPECT_EQ(stars.row(1), c.row1);
    }
}

TEST(ProfileStars, ATwoRowGridAfterAOneRowOneShowsRowOneAgainAtItsPlace) {
    engine::Runtime rt;
    ProfileManager& profile = GameObject::create("Profile").addComponent<ProfileManager>();
    StarGrid stars;
    // Three required stars need one row, so this draw hides the second row and the last two stars
    // of the first. The next draw has to undo both.
    profile.updateStarsGrid(stars.grid, 3, 3);
    ASSERT_EQ(stars.row(0), "***--");
    ASSERT_EQ(stars.row(1), "hidden");
    // Eight required stars split into 4 and 4. The single earned star goes to the first row and
    // the second stays empty.
    profile.updateStarsGrid(stars.grid, 8, 1);
    EXPECT_EQ(stars.row(0), "*ooo-") << "the stars hidden by the first draw show again";
    EXPECT_EQ(stars.row(1), "oooo-");
    // The rows sit at 120 and -20, which is 140 apart: one cell height of the outer grid.
    EXPECT_EQ(stars.rows[0]->transform().localPosition(), engine::Vector3(0, 120, 0));
    EXPECT_EQ(stars.rows[1]->transform().localPosition(), engine::Vector3(0, -20, 0));
    // Only the screen manager's grids size their stars.
    EXPECT_EQ(stars.star(0, 0).getComponent<engine::ui::Sprite>()->width(), engine::ui::Sprite().width());
    // Going back to one row must also undo the placement: the first row moves from y 120 to 0
    // instead of keeping its two-row position.
    profile.updateStarsGrid(stars.grid, 2, 0);
    EXPECT_EQ(stars.row(1), "hidden");
    EXPECT_EQ(stars.rows[0]->transform().localPosition(), engine::Vector3(0, 0, 0)) << "the grid lays it out";
}

TEST(ProfileStars, AGridWithoutTwoRowsIsLoggedAndLeftAlone) {
    engine::Runtime rt;
    ProfileManager& profile = GameObject::create("Profile").addComponent<ProfileManager>();
    // Nothing can be read back from a null grid, so the check is that the call returns and the
    // test goes on.
    profile.updateStarsGrid(nullptr, 4, 2);
    GameObject& lone = GameObject::create("Lone");
    auto& grid = lone.addComponent<engine::ui::Grid>();
    // One child where two are needed. A draw that started before counting the rows would touch
    // this child, and its active flag would be the place to see it.
    GameObject::create("Only").transform().setParent(&lone.transform());
    profile.updateStarsGrid(&grid, 4, 2);
    EXPECT_TRUE(lone.transform().children()[0]->gameObject().activeSelf());
}

TEST(StatsFile, RefusesWhatIsNoStatisticsFile) {
    // Each text is meant to break one rule only. The large one is well-formed XML with 300 * 1024
    // = 307200 spaces, so its size is what is wrong with it. The one with 300 rows is about 15000
    // characters, far below that size, so its row count is what is refused. In the missing label
    // case a good Stat comes first, which shows that a late fault also throws away the rows
    // already read.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not XML", "<Stats><Stat>"},
        {"a Stat without its label",
         "<Stats><Stat><StatDescription>A</StatDescription></Stat><Stat/></Stats>"},
        {"too large", "<Stats>" + std::string(300u << 10, ' ') + "</Stats>"},
        {"too many rows",
         [] {
             std::string s = "<Stats>";
             for (int i = 0; i < 300; ++i) s += "<Stat><StatDescription>x</StatDescription></Stat>";
             return s + "</Stats>";
         }()},
    };
    for (const auto& c : cases) {
        // Two rows are put in beforehand so that an untouched output differs from one that was
        // cleared or partly filled.
        std::vector<ProfileManager::StatsData> rows(2);
        std::string error;
        EXPECT_FALSE(StatsXMLReader::ReadStats(c.text, rows, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(rows.size(), 2u) << c.what << ": the rows are kept";
    }
    std::vector<ProfileManager::StatsData> rows;
    std::string error;
    // The accepted edge cases: a Stat is found at any depth such as inside Group, the first of two
    // descriptions wins, and an empty description is fine although a missing one is refused.
    ASSERT_TRUE(StatsXMLReader::ReadStats(
        "<Stats><Group><Stat><StatDescription>Deep</StatDescription><StatDescription>x</StatDescription>"
        "</Stat></Group><Stat><StatDescription/></Stat></Stats>",
        rows, error))
        << error;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].GetDescription(), "Deep");
    // The text holds no value, so "0" is what a freshly read row starts with.
    EXPECT_EQ(rows[0].GetValue(), "0");
    EXPECT_EQ(rows[1].GetDescription(), "");
}

TEST(StatsFile, BothShippedFilesGiveElevenLabels) {
    engine::Runtime rt(testsupport::shippedSettings());
    for (const char* name : {StatsXMLReader::ResourceName, StatsXMLReader::ArabicResourceName}) {
        const std::optional<std::string> text = engine::Resources::loadText(name);
        ASSERT_TRUE(text) << name;
        std::vector<ProfileManager::StatsData> rows;
        std::string error;
        ASSERT_TRUE(StatsXMLReader::ReadStats(*text, rows, error)) << name << ": " << error;
        // Eleven is also the number of rows the panel tests below expect, so a label added to the
        // files has to be matched there.
        ASSERT_EQ(rows.size(), 11u) << name;
        for (const auto& row : rows) EXPECT_FALSE(row.GetDescription().empty()) << name;
    }
}

// The main scene over the shipped data, or over a data folder of the test's own.
class ProfilePanel : public ::testing::Test {
protected:
    explicit ProfilePanel(engine::RuntimeSettings settings = {})
        : rt(testsupport::shippedSettings(settings)) {
        // Set before the scene is built, so that code running during the build or in the first
        // frames already finds it.
        engine::Prefs::setInt("tutorial", 0);
        MainScene::Build();
        step(10);
        // The instances are taken after ten frames and may still be null. A constructor cannot use
        // ASSERT, so the tests check these pointers before using them.
        game = GameManager::instance.get();
        data = DataManager::instance.get();
        gui = GUIManager::instance.get();
    }
    void step(int frames = 1) {
        // A frame is 0.1 seconds: step(10) plays one second and the 60 frames of a run play six.
        for (int i = 0; i < frames; ++i) rt.step(0.1);
    }
    // Plays one run from start to end so that its figures reach the stored totals. A failed ASSERT
    // leaves this helper only and the test goes on, which is why the caller checks the play count
    // afterwards.
    void bankRun() {
        game->restartGame(true);
        step(60);
        ASSERT_TRUE(game->gameActive);
        game->gameOver_2(GameOverType::Wall);
        step(10);
        ASSERT_TRUE(game->IsRunOver());
    }
    // Requires gui and its statsPanel to be set. profile() also requires the component on the
    // panel, so a test that doubts it asserts it first.
    GameObject& panel() { return *gui->statsPanel; }
    ProfileManager& profile() { return *panel().getComponent<ProfileManager>(); }
    // Row i's description and value, or "?" without the row.
    std::pair<std::string, std::string> row(size_t i) {
        const auto& rows = profile().statistics;
        if (i >= rows.size() || !rows[i].statDescription || !rows[i].value) return {"?", "?"};
        return {rows[i].statDescription->text(), rows[i].value->text()};
    }

    // Declared first, so it is built before the pointers below are filled and destroyed after
    // them. Those pointers are borrowed and must not be deleted.
    engine::Runtime rt;
    GameManager* game = nullptr;
    DataManager* data = nullptr;
    GUIManager* gui = nullptr;
};

TEST_F(ProfilePanel, OpenedAfterTwoBankedRunsShowsTheLifetimeFigures) {
    ASSERT_TRUE(game && data && gui && gui->statsPanel);
    bankRun();
    bankRun();
    ASSERT_EQ(data->getPlayCount(), 2);
    // A score above zero keeps the first row from matching merely because nothing was recorded.
    ASSERT_GT(data->getHighScore(), 0);
    gui->showGUI(GUIState::MainMenu);
    step();
    gui->ShowProfile();
    step();
    ASSERT_NE(panel().getComponent<ProfileManager>(), nullptr);
    ASSERT_EQ(profile().statistics.size(), 11u);
    // The order is that of the rows on the panel. Figures that depend on how the run went are
    // taken from the data manager, so a change in scoring does not break the test. Minutes and
    // laps use whole-number division, as the panel must.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Best score", data->getHighScore()},
        {"Most coins in one run", data->TotalMissionCoins},
        {"Friends overtaken", 0},
        {"Coins earned", data->GetTotalEarnedCoins()},
        {"Badges earned", 0},
        {"Minutes survived", data->GetTotalTimePlayerSurvived() / 60},
        {"Runs played", 2},
        {"Distance covered", data->GetTotalDistanceCovered()},
        {"Missions completed", data->GetTotalMissionsCompleted()},
        {"Coins spent", data->GetTotalSpentCoins()},
        {"Laps completed", data->GetRunOnlyDistance() / gui->distanceforlap},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(row(i).first, expected[i].first) << "row " << i;
        EXPECT_EQ(row(i).second, std::to_string(expected[i].second)) << "row " << i;
        // Labels and values form two columns, at x -50 and 270, whatever the row.
        EXPECT_EQ(profile().statistics[i].statDescription->transform().localPosition().x, -50);
        EXPECT_EQ(profile().statistics[i].value->transform().localPosition().x, 270);
    }
    // The stored level counts from zero and the panel from one: level 0 is shown as "1".
    EXPECT_EQ(profile().currentLevel->text(), std::to_string(data->GetProgressionLevel() + 1));
    EXPECT_EQ(profile().BackButton->clickType, ClickType::BackFromProfile);
    EXPECT_FALSE(profile().BadgeGrid->gameObject().activeSelf());
    // The dump starts at the GUI root, so this finds the texts in the whole tree and not just
    // through the panel's own pointers.
    const std::string screen = engine::ui::dumpTree(gui->gameObject());
    EXPECT_NE(screen.find("label \"Runs played\""), std::string::npos) << screen;
    EXPECT_NE(screen.find("label \"" + std::to_string(data->getHighScore()) + "\""), std::string::npos);
}

TEST_F(ProfilePanel, MinutesAreWholeAndNoLapLengthCountsNoLaps) {
    ASSERT_TRUE(gui && data);
    // One second short of two minutes: 119 / 60 gives 1, where rounding would give 2.
    engine::Prefs::setInt("totalTimePlayerSurvived", 119);
    data->RunDistance_Pref = 13000;
    // With no lap length the division must be skipped, and the row shows 0 although 13000 of
    // distance is stored.
    gui->distanceforlap = 0;
    gui->ShowProfile();
    step();
    EXPECT_EQ(row(5).second, "1");
    EXPECT_EQ(row(10).second, "0");
    // Hiding and showing again with a lap of 6000 must give 13000 / 6000 = 2. A figure kept from
    // the first show would still be 0.
    gui->HideStats();
    gui->distanceforlap = 6000;
    gui->ShowProfile();
    step();
    EXPECT_EQ(row(10).second, "2") << "recomputed at every show";
}

// Built before the scene, which reads the statistics file from it.
struct ShortStatsFile {
    testsupport::DataFolder folder{"profile"};
    ShortStatsFile() {
        // The copy comes first because it overwrites what is there. Done after the write below, it
        // would put the shipped statistics file back.
        std::filesystem::copy(testsupport::shippedDataFolder(), folder.root,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        folder.write("Profile/GD_Stats.xml", "<Stats><Stat><StatDescription>Best</StatDescription></Stat>"
                                             "<Stat><StatDescription>Coins</StatDescription></Stat></Stats>");
    }
};

// Bases are built in the order listed, so the folder is complete before ProfilePanel's constructor
// takes its settings and builds the scene. It is also removed after the runtime is gone. Swapping
// the two bases would use the folder before it exists.
class ProfilePanelShortFile : private ShortStatsFile, public ProfilePanel {
protected:
    ProfilePanelShortFile() : ProfilePanel(folder.settings()) {}
};

TEST_F(ProfilePanelShortFile, RowsWithoutALabelKeepTheirText) {
    ASSERT_TRUE(gui && data);
    gui->ShowProfile();
    step();
    EXPECT_EQ(row(0), std::make_pair(std::string("Best"), std::to_string(data->getHighScore())));
    EXPECT_EQ(row(1).first, "Coins");
    // The file labels two rows, and the other nine keep an empty description and "0". A row that
    // was not there would read "?", so this also shows that the panel keeps its eleven rows
    // whatever the file holds.
    for (size_t i = 2; i < 11; ++i) EXPECT_EQ(row(i), std::make_pair(std::string(), std::string("0"))) << i;
}

} // namespace
