// The screen manager on the shipped interface: the state table of showGUI (nested entries, missing
// references), the routing at the end of a run, the star grid, the mission-set screen's stars and
// the screen dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Data/DataManager.h"
#include "core/Data/SaveDataPrefs.h"
#include "core/Utils/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/UIRoot.h"
#include "platform/Services.h"
#include "progression/DailyChallengePanel.h"
#include "progression/LevelUpManager.h"
#include "progression/MissionManager.h"
#include "progression/MysteryBox.h"
#include "runner/LittleSolvaniManager.h"
#include "services/Analytics/VXPluginsNative.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "store/StorePanel.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/InterfaceLayout.h"
#include "ui/Localization/PopupTexts.h"

namespace {

using engine::GameObject;

// Loads the shipped interface with just the managers it needs, without the run dispatcher. The
// runtime is owned here, while the raw pointers refer to scene objects created after it and are
// useful only as long as it lives.
struct Screens : ::testing::Test {
    std::unique_ptr<engine::Runtime> rt;
    GUIManager* gui = nullptr;
    DataManager* data = nullptr;
    MissionManager* missions = nullptr;
    LevelUpManager* levels = nullptr;
    engine::ui::UIRoot* root = nullptr;

    // The runtime comes first because the objects below are created in it, and the managers come
    // before the interface is loaded. A failed ASSERT in SetUp keeps the test body from running,
    // so tests can use the pointers without checking them.
    void SetUp() override {
        engine::RuntimeSettings settings;
        settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
        rt = std::make_unique<engine::Runtime>(settings);
        // These are static members, which a new runtime doesn't reset. An open popup or a chest
        // source left by an earlier test would change how showGUI routes in the next one.
        GUIManager::ispopupOn = false;
        GUIManager::bStoreFromEndGameScreen = false;
        GUIManager::PopupObject.reset();
        DailyChallengePanel::m_TodayRewardPanel.reset();
        MysteryBox::m_transitionfrom = GUIState::None;
        MysteryBox::m_ChestSource = MysteryBox::eChestSource::NONE;
        VXPluginsNative::ClearCalls();
        data = &GameObject::create("DataManager").addComponent<DataManager>();
        missions = &GameObject::create("MissionManager").addComponent<MissionManager>();
        levels = &GameObject::create("LevelUpManager").addComponent<LevelUpManager>();
        GameObject::create("PopupTexts").addComponent<PopupTexts>().LoadTexts();
        GameObject* ui = InterfaceLayout::Load();
        ASSERT_NE(ui, nullptr);
        gui = ui->getComponent<GUIManager>();
        root = ui->getComponent<engine::ui::UIRoot>();
        ASSERT_NE(gui, nullptr);
        // Gives the loaded objects a few frames to finish their start-up before a test looks at
        // the tree.
        for (int i = 0; i < 3; ++i) rt->step(1.0 / 60);
    }

    GameObject* at(const std::string& path) const { return root->findObject(path); }
    // Visible means active along with every parent. A path that finds nothing counts as not shown,
    // so a check for false can't tell a hidden object from a wrong path.
    bool shown(const std::string& path) const {
        GameObject* object = at(path);
        return object && object->activeInHierarchy();
    }
    bool overlayOn() const { return shown("BlackTilt"); }
    // The dump's tree without the overlay and without the header of states.
    std::string treeWithoutOverlay() const {
        std::istringstream lines(root->dump());
        std::string out;
        std::string line;
        // The dump opens with one line per recorded state, and these are dropped first because
        // guiState differs between the dumps being compared.
        size_t header = root->states().size();
        size_t skipDeeperThan = std::string::npos;
        while (std::getline(lines, line)) {
            if (header > 0) {
                --header;
                continue;
            }
            const size_t indent = line.find_first_not_of(' ');
            // The tree is written by indentation. With the overlay at indent 2, lines at 4 or more
            // are its children and are skipped; the first line back at 2 ends the skip and is
            // examined as usual.
            if (skipDeeperThan != std::string::npos && indent > skipDeeperThan) continue;
            skipDeeperThan = std::string::npos;
            if (line.compare(indent, 9, "BlackTilt") == 0) {
                skipDeeperThan = indent;
                continue;
            }
            out += line + "\n";
        }
        return out;
    }
    // A missing object or label yields a marker text instead of a crash, so a wrong path shows up
    // as a readable mismatch.
    std::string text(const std::string& path) const {
        GameObject* object = at(path);
        auto* label = object ? object->getComponent<engine::ui::Label>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // Counts events that arrived at the desktop analytics service. The function below counts
    // native _SendEvent calls instead, so a test can check the two routes separately.
    size_t analyticsEvents(const std::string& name) const {
        return platform::Services::current().desktopAnalytics().count(name);
    }
    size_t events(const std::string& name) const {
        size_t n = 0;
        for (const auto& call : VXPluginsNative::Calls())
            if (call.entryPoint == "_SendEvent" && !call.args.empty() && call.args[0] == name) ++n;
        return n;
    }
    // Builds a mission with just the fields the mission-set screen draws. The id also feeds the
    // saved flag that remembers granted stars, so missions in one test need different ids.
    std::shared_ptr<Mission> mission(const std::string& id, MissionDifficulty difficulty, bool completed) {
        auto m = std::make_shared<Mission>();
        m->id = id;
        m->difficulty = difficulty;
        m->MissionDes_NonConcatinate = "Do " + id;
        m->iconBaseImage = "icon_" + id;
        m->MarkCompleteStatus(completed);
        return m;
    }
};

TEST_F(Screens, TheInterfaceLoadsBehindTheMenuWithTheOverlayOff) {
    // The stored state already says MainMenu although no panel is up yet, so the state alone
    // doesn't tell that the menu has been shown.
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);
    EXPECT_FALSE(shown("MainMenu"));
    EXPECT_FALSE(shown("Pause"));
    EXPECT_FALSE(shown("Store"));
    EXPECT_FALSE(overlayOn());
    EXPECT_EQ(root->state("guiState"), "MainMenu");
    EXPECT_EQ(root->state("popup"), "none");
}

// Each state's entry: what it shows, what it hides, the overlay, and the state stored.
TEST_F(Screens, EachStateShowsItsPanels) {
    struct Case {
        GUIState state;
        std::vector<std::string> on, off;
        bool overlay;
    };
    // Each entry lists panels that must be up and panels that must be down, chosen among those the
    // state could leave wrong. The overlay is on for most of the screens laid over the game, but
    // not for the menu, the run or the special power-up.
    const std::vector<Case> cases = {
        {GUIState::MainMenu, {"MainMenu"}, {"EndGame", "Pause", "InGameLeft", "Revive", "MysteryBox"}, false},
        {GUIState::InGame, {"InGameLeft", "PauseButton"}, {"MainMenu", "EndGame"}, false},
        {GUIState::Store,
         {"Store", "Store/CoinPacks"},
         {"MainMenu", "Store/Upgrades", "MissionComplete"},
         true},
        {GUIState::Settings, {"Settings"}, {"MainMenu", "Pause", "AboutUs"}, true},
        {GUIState::Missions, {"Missions"}, {"MainMenu"}, true},
        {GUIState::Upgrade, {"Upgrades"}, {"MainMenu", "MainMenuLeft"}, true},
        {GUIState::CharacterSelection, {"CharacterSelection"}, {"MainMenu", "Pause"}, true},
        {GUIState::DailyChallenge, {"DailyChallenge"}, {"MainMenu", "MysteryBox"}, true},
        {GUIState::GPGSPanelOpen, {"GamesService"}, {"MainMenu"}, true},
        {GUIState::DiwaliRewardPanel, {"FestivalReward"}, {"MainMenu"}, true},
        {GUIState::FreeSpin, {"FreeSpin"}, {"MainMenu", "Store", "DailyChallenge"}, true},
        {GUIState::SpecialPowerUp, {"SpecialPowerUp"}, {"MainMenu", "MysteryBox"}, false},
        {GUIState::LevelUp, {"LevelUp", "LevelUp/Stars"}, {"MissionComplete", "Badge"}, true},
        {GUIState::LevelNext, {"NextLevel"}, {"LevelUp"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Every case enters from the menu, so what it hides is really hidden by its own entry and
        // doesn't depend on the case before it.
        gui->showGUI(GUIState::MainMenu);
        gui->showGUI(c.state);
        EXPECT_EQ(gui->guiState, c.state);
        for (const std::string& path : c.on) EXPECT_TRUE(shown(path)) << path;
        for (const std::string& path : c.off) EXPECT_FALSE(shown(path)) << path;
        EXPECT_EQ(overlayOn(), c.overlay);
    }
}

TEST_F(Screens, RecordOnlyStatesChangeNothingButTheStateAndTheOverlay) {
    gui->showGUI(GUIState::MainMenu);
    const std::string before = treeWithoutOverlay();
    ASSERT_NE(before.find("MainMenu"), std::string::npos);
    // The value 40 has no name in the enumeration. It must be stored like the others, and the root
    // then reports it as the number itself, which the last check reads because 40 comes at the end
    // of the list.
    for (GUIState state : {GUIState::Tutorial, GUIState::Inactive, GUIState::Achievements, GUIState::Loading,
                           GUIState::None, GUIState::TimerMysteryBox, static_cast<GUIState>(40)}) {
        gui->showGUI(GUIState::MainMenu);
        gui->showGUI(state);
        EXPECT_EQ(gui->guiState, state);
        EXPECT_TRUE(overlayOn());
        // Comparing the whole tree catches any panel that changed. The overlay and the state
        // header are left out since those two are expected to differ.
        EXPECT_EQ(treeWithoutOverlay(), before) << static_cast<int>(state);
    }
    EXPECT_EQ(root->state("guiState"), "40");
}

TEST_F(Screens, SettingsUnderAPopupShowNothingButAreRecorded) {
    gui->showGUI(GUIState::MainMenu);
    // With a popup marked as open, the entry for Settings must not touch the panels, so the menu
    // stays visible. The state is recorded all the same, so guiState and the visible panel
    // disagree here.
    GUIManager::ispopupOn = true;
    gui->showGUI(GUIState::Settings);
    EXPECT_EQ(gui->guiState, GUIState::Settings);
    EXPECT_FALSE(shown("Settings"));
    EXPECT_TRUE(shown("MainMenu"));
}

TEST_F(Screens, TheMenuOpensTheMissionSetScreenWhenALevelUpIsDueAndStillRecordsTheMenu) {
    // Three completed missions make a set, which is what IsLevelUp looks for. The menu entry then
    // leads to the mission-set screen while the stored state remains MainMenu.
    data->IncrementCurrentMissionsCompleted(3);
    ASSERT_TRUE(missions->IsLevelUp());
    gui->showGUI(GUIState::MainMenu);
    EXPECT_TRUE(shown("MissionComplete"));
    EXPECT_FALSE(shown("MainMenu"));
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);

    // Past the last level with missions only the menu shows.
    missions->maxLevel = 1;
    // Leaves the menu first, so that the second request for it starts from a run and has to decide
    // between the menu and the mission-set screen anew.
    gui->showGUI(GUIState::InGame);
    gui->showGUI(GUIState::MainMenu);
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);
}

TEST_F(Screens, AnEntryThatMeetsAMissingReferenceLogsAndStops) {
    engine::LogCapture log;
    // The menu's entry uses the pause panel before it shows the menu. With the reference gone, it
    // logs the member's name and stops there, so the menu stays hidden although the state is
    // stored.
    gui->pausePanel.reset();
    gui->showGUI(GUIState::InGame);
    gui->showGUI(GUIState::MainMenu);
    EXPECT_TRUE(log.contains("GUIManager: pausePanel is not set"));
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);
    EXPECT_FALSE(shown("MainMenu"));

    gui->endGameScore.reset();
    gui->showGUI(GUIState::EndGame);
    EXPECT_TRUE(log.contains("GUIManager: endGameScore is not set"));
    EXPECT_EQ(gui->guiState, GUIState::EndGame);
    // The event is sent after the labels are filled, so an entry that stops at a missing label
    // doesn't report the run as complete.
    EXPECT_EQ(events("Run_Complete"), 0u);
}

TEST_F(Screens, TheEndOfARunWithTodaysRewardFinishedShowsTheRewardFirst) {
    // Today's word finished and not yet claimed, online.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    // The picked-up letters equal the active word and the claimed flag is 0, which together mean a
    // finished reward that waits to be collected. The language suffix belongs to the word's key
    // alone.
    engine::Prefs::setString("_ActiveDailyChallengeWord_En", "JOY");
    engine::Prefs::setString("_ActiveDailyChallengePickedUpWord", "JOY");
    engine::Prefs::setInt("DailyChallenge_Claimed", 0);
    gui->showGUI(GUIState::InGame);
    gui->showGUI(GUIState::EndGame);
    EXPECT_TRUE(shown("DailyChallengeReward"));
    EXPECT_FALSE(shown("EndGame"));
    EXPECT_FALSE(shown("DailyChallenge"));
    // The reward takes the place of the result screen, so the run isn't reported yet even though
    // guiState already says EndGame.
    EXPECT_EQ(events("Run_Complete"), 0u);
    EXPECT_EQ(gui->guiState, GUIState::EndGame);
}

TEST_F(Screens, TheEndOfARunWithBoxesCollectedShowsTheBoxScreen) {
    data->SetNumOfMysteryBoxCollected(2);
    gui->showGUI(GUIState::InGame);
    gui->showGUI(GUIState::EndGame);
    EXPECT_TRUE(shown("MysteryBox"));
    EXPECT_FALSE(shown("EndGame"));
    EXPECT_FALSE(shown("InGameLeft"));
    EXPECT_FALSE(overlayOn());
    // The box screen learns from these fields where it was opened and why, so that it can go on to
    // the result afterwards. The box count is left at 2, because showing the screen doesn't use
    // the boxes up.
    EXPECT_EQ(gui->formerState, GUIState::EndGame);
    EXPECT_EQ(MysteryBox::m_transitionfrom, GUIState::EndGame);
    EXPECT_EQ(MysteryBox::m_ChestSource, MysteryBox::eChestSource::DAILY_CHALLENGE_BOX);
    EXPECT_EQ(gui->guiState, GUIState::EndGame);
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), 2);
    EXPECT_EQ(root->state("formerState"), "EndGame");
}

TEST_F(Screens, TheResultScreenIsFilledAndTheRunCompleteEventGoesOutOnce) {
    // The analytics service's events travel over the phone bridge.
    struct Bridge {
        // Installs the desktop plugin before the native manager is initialized, and resets the
        // manager on destruction. As a local object it is torn down even when an ASSERT leaves the
        // test early.
        Bridge() {
            DesktopAndroidPlugin::Install();
            VXAndroidNativeManager::Initilize();
        }
        ~Bridge() { VXAndroidNativeManager::ResetForNewLaunch(); }
    } bridge;
    data->levelCoins = 40;
    data->levelPremiumCoins = 2;
    // Two revives before the end of the run; the result screen uses the counter for its report and
    // sets it back to 0, so the next run starts counting afresh.
    LittleSolvaniManager::Revive_Count = 2;
    gui->showGUI(GUIState::InGame);
    gui->showGUI(GUIState::EndGame);
    EXPECT_TRUE(shown("EndGame"));
    EXPECT_EQ(text("EndGame/Coins"), "40");
    EXPECT_EQ(text("EndGame/Tokens"), "2");
    EXPECT_EQ(text("EndGame/TotalCoins"), std::to_string(data->GetTotalCoinsFromPref()));
    EXPECT_FALSE(shown("EndGame/Highscore"));
    EXPECT_EQ(events("Run_Complete"), 1u);
    EXPECT_EQ(analyticsEvents("Run_Complete"), 1u);
    // Checks the payload by position: the event name, a text containing the source, the count 1,
    // the 40 coins of the run and the total balance. A change in the argument order breaks whoever
    // reads the event.
    const auto maker = VXPluginsNative::LastCall("_SendEvent");
    ASSERT_TRUE(maker);
    EXPECT_EQ(maker->args[0], "Run_Complete");
    EXPECT_NE(maker->args[1].value_or("").find(";Source;"), std::string::npos);
    EXPECT_EQ(maker->args[2], "1");
    EXPECT_EQ(maker->args[3], "40");
    EXPECT_EQ(maker->args[4], std::to_string(data->GetTotalCoins()));
    EXPECT_EQ(LittleSolvaniManager::Revive_Count, 0);
    EXPECT_EQ(gui->guiState, GUIState::EndGame);

    // To the store and back: the result screen again, no second event of either kind.
    gui->showGUI(GUIState::Store);
    EXPECT_FALSE(shown("EndGame"));
    // A return from the store shows the same run's result once more, so neither counter may move.
    // Sending the event again would count one run twice.
    gui->showGUI(GUIState::EndGame);
    EXPECT_TRUE(shown("EndGame"));
    EXPECT_EQ(events("Run_Complete"), 1u);
    EXPECT_EQ(analyticsEvents("Run_Complete"), 1u);

    // The next run's result screen sends both again.
    GUIManager::bStoreFromEndGameScreen = false;
    // The store flag is cleared just before, so this result screen is treated as the end of a new
    // run and not as a way back from the store.
    gui->showGUI(GUIState::InGame);
    gui->showGUI(GUIState::EndGame);
    EXPECT_EQ(events("Run_Complete"), 2u);
    EXPECT_EQ(analyticsEvents("Run_Complete"), 2u);
}

TEST_F(Screens, TheBoxesCollectedSurviveAStoreVisit) {
    data->SetNumOfMysteryBoxCollected(3);
    gui->showGUI(GUIState::Store);
    EXPECT_TRUE(shown("Store"));
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), 3);
    // Neither opening the store nor hiding the box panel may reset the count, since the end of the
    // run decides by it whether the box screen comes first.
    gui->HideMysteryBoxPanel();
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), 3);
    // The end of the run still finds them.
    gui->showGUI(GUIState::EndGame);
    EXPECT_TRUE(shown("MysteryBox"));
}

// Row 0 and row 1 of a star grid, one letter per star: F full, E empty, - hidden.
std::string starRow(GameObject& row) {
    // Turns a row into a short text so that a whole grid can be compared at once. Size is checked
    // along with the sprite: a full star must be 172 by 172 and an empty one 116 by 112, and a
    // mismatch gives '?', which no expected row contains.
    std::string out;
    for (engine::Transform* star : row.transform().children()) {
        GameObject& object = star->gameObject();
        const auto* sprite = object.getComponent<engine::ui::Sprite>();
        if (!object.activeInHierarchy())
            out += '-';
        else if (sprite->spriteName() == "star")
            out += sprite->width() == 172 && sprite->height() == 172 ? 'F' : '?';
        else
            out += sprite->width() == 116 && sprite->height() == 112 ? 'E' : '?';
    }
    return out;
}

TEST_F(Screens, TheStarGridShowsTheLevelsStarsInOneOrTwoRows) {
    struct Case {
        int levelStars, earned;
        std::string row0, row1;
    };
    // Up to five stars fit in one row; more are split with the larger half on top, so 7 becomes 4
    // and 3. Earned stars fill the upper row first: of 5 earned, 4 go on top and 1 below.
    const std::vector<Case> cases = {
        {5, 2, "FFEEE", "-----"},   {7, 5, "FFFF-", "FEE--"}, {3, 0, "EEE--", "-----"},
        {10, 10, "FFFFF", "FFFFF"}, {6, 1, "FEE--", "EEE--"}, {0, 0, "-----", "-----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelStars) + " stars, " + std::to_string(c.earned) + " earned");
        // As the level screens do: the panel is shown with every row and star first.
        gui->activateObject(gui->levelUpPanel.get(), true);
        engine::ui::Grid* grid = gui->levelUpStars.get();
        gui->updateStarsGrid(grid, c.levelStars, c.earned);
        GameObject& stars = grid->gameObject();
        GameObject& row0 = stars.transform().children()[0]->gameObject();
        GameObject& row1 = stars.transform().children()[1]->gameObject();
        EXPECT_EQ(starRow(row0), c.row0);
        // When one row is enough the second may be switched off as a whole, which counts as five
        // hidden stars.
        EXPECT_EQ(row1.activeSelf() ? starRow(row1) : "-----", c.row1);
    }
}

TEST_F(Screens, TheLevelScreensDrawTheStarsOfTheCurrentLevel) {
    // A single level with seven stars and a reward of 500, of which five stars are earned. The
    // drawn rows match the 7 and 5 case of the grid test, which shows that the screen passes the
    // level's own numbers on.
    levels->gameLevels = {LevelUp{7, 500}};
    data->UpdateStarCount(5);
    gui->showGUI(GUIState::LevelUp);
    EXPECT_EQ(text("LevelUp/Reward"), "500");
    GameObject& stars = gui->levelUpStars->gameObject();
    EXPECT_EQ(starRow(stars.transform().children()[0]->gameObject()), "FFFF-");
    EXPECT_EQ(starRow(stars.transform().children()[1]->gameObject()), "FEE--");
}

TEST_F(Screens, AHardMissionsStarsAreGivenOncePerMission) {
    auto hard = mission("Hard_Run", MissionDifficulty::Hard, true);
    auto easy = mission("Easy_Jump", MissionDifficulty::Easy, false);
    auto standard = mission("Std_Coins", MissionDifficulty::Standard, true);
    *missions->MissionProgressionList.front() = {easy, standard, hard};
    const int before = data->GetStarCount();

    gui->showGUI(GUIState::MissionComplete);
    // The completed Hard mission gives 3 stars and the completed Standard one 2, while the open
    // Easy mission gives none, which makes 5.
    EXPECT_EQ(data->GetStarCount(), before + 5);
    // Shows the screen again both directly and by way of the menu. The saved flag per mission id
    // stops a second payment on each visit.
    gui->showGUI(GUIState::MissionComplete);
    gui->showGUI(GUIState::MainMenu);
    gui->showGUI(GUIState::MissionComplete);
    EXPECT_EQ(data->GetStarCount(), before + 5);
    EXPECT_TRUE(SaveDataPrefs::GetFlagText("MissionStarsGranted_Hard_Run"));
    EXPECT_FALSE(SaveDataPrefs::GetFlagText("MissionStarsGranted_Easy_Jump"));

    // Rows: the incomplete Easy mission shows one empty star and its skip button; the Hard one three
    // stars, its tick and the patch.
    EXPECT_EQ(starRow(*at("MissionComplete/Missions/Mission 0/Stars")), "E--");
    EXPECT_TRUE(shown("MissionComplete/Missions/Mission 0/Skip"));
    EXPECT_FALSE(shown("MissionComplete/Missions/Mission 0/CheckMark"));
    // The Hard mission is the third in the list, so it fills row 2. Its three stars use the small
    // sprite although the mission is complete; completion is shown by the tick and the patch
    // instead.
    EXPECT_EQ(starRow(*at("MissionComplete/Missions/Mission 2/Stars")), "EEE");
    EXPECT_FALSE(shown("MissionComplete/Missions/Mission 2/Skip"));
    EXPECT_TRUE(shown("MissionComplete/Missions/Mission 2/CheckMark"));
    EXPECT_EQ(
        at("MissionComplete/Missions/Mission 2/BaseIcon")->getComponent<engine::ui::Sprite>()->spriteName(),
        "Indian-patch");
    EXPECT_EQ(text("MissionComplete/Missions/Mission 0/Description"), "Do Easy_Jump");

    // A mission marked not completed again (a new round of the catalogue) can earn its stars again.
    hard->MarkCompleteStatus(false);
    // Marking the mission as not completed withdraws its grant, so completing it again pays the 3
    // Hard stars once more and the total rises from 5 to 8. The Standard mission keeps its flag
    // and adds nothing.
    hard->MarkCompleteStatus(true);
    gui->showGUI(GUIState::MissionComplete);
    EXPECT_EQ(data->GetStarCount(), before + 8);
}

TEST_F(Screens, AFinishedDifficultyGivesNoStars) {
    *missions->MissionProgressionList.front() = {nullptr, nullptr,
                                                 mission("Hard_Done", MissionDifficulty::Hard, true)};
    // With the whole Hard difficulty finished, a completed Hard mission no longer pays. The two
    // null entries show that the screen also copes with slots that hold no mission.
    missions->HardMissionComplete = true;
    const int before = data->GetStarCount();
    gui->showGUI(GUIState::MissionComplete);
    EXPECT_EQ(data->GetStarCount(), before);
}

// A file that can't be opened gives an empty string, so a missing golden file appears as a
// mismatch with the dump and not as a pass.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(RUNNER_FIXTURES_DIR) + "/screens/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Set RUNNER_WRITE_GOLDEN=1 to write the files afresh (then read them before committing).
void expectGolden(const std::string& name, const std::string& dump) {
    // The unnamed stream is closed at the end of its statement, so the text is on disk before
    // golden() reads it back. In this mode the comparison is made against the dump just written,
    // so it checks only that the write worked.
    if (std::getenv("RUNNER_WRITE_GOLDEN"))
        std::ofstream(std::string(RUNNER_FIXTURES_DIR) + "/screens/" + name) << dump;
    EXPECT_EQ(dump, golden(name)) << name;
}

TEST_F(Screens, DumpsOfTheMenuTheRunAndTheResult) {
    gui->showGUI(GUIState::MainMenu);
    expectGolden("main_menu.txt", root->dump());
    gui->showGUI(GUIState::InGame);
    // Score and coins are set after the run's screen is up, so that the dump contains values that
    // differ from the defaults and a label that isn't updated shows in the comparison.
    gui->setInGameScore(120);
    gui->setInGameCoinCount(7);
    expectGolden("in_game.txt", root->dump());
    data->levelCoins = 7;
    gui->showGUI(GUIState::EndGame);
    expectGolden("end_game.txt", root->dump());
}

TEST_F(Screens, TheDumpShowsShapedTextWithItsLogicalForm) {
    // Selects the language before the screen is shown, since its labels are filled on entry. The
    // dump must hold the shaped text next to its logical form, so a failure in shaping can be told
    // from a wrong translation.
    engine::Prefs::setInt("language", 1);
    levels->gameLevels = {LevelUp{3, 100}};
    gui->showGUI(GUIState::LevelNext);
    expectGolden("level_next_arabic.txt", root->dump());
}

} // namespace

namespace {

TEST_F(Screens, LeavingTheStoreReturnsToTheScreenThatOpenedIt) {
    struct Case {
        engine::Handle<GameObject> GUIManager::*target;
        GUIState state;
        std::string shownAfter;
        bool storeStays;
    };
    // Pairs the panel remembered as the return target with the state it must lead to. A target
    // without a state of its own, here the settings panel, falls back to the menu, and a target
    // that is the store itself keeps the store open.
    const std::vector<Case> cases = {
        {&GUIManager::endGamePanel, GUIState::EndGame, "EndGame", false},
        {&GUIManager::pausePanel, GUIState::Pause, "Pause", false},
        {&GUIManager::missionCompletedPanel, GUIState::MissionComplete, "MissionComplete", false},
        {&GUIManager::upgradesPanel, GUIState::Upgrade, "Upgrades", false},
        {&GUIManager::specialPowerUpPanel, GUIState::SpecialPowerUp, "SpecialPowerUp", false},
        {&GUIManager::storePanel, GUIState::Store, "Store", true},
        {&GUIManager::settingsPanel, GUIState::MainMenu, "MainMenu", false},
    };
    auto* receiver = at("Store/Back")->getComponent<GUIClickEventReceiver>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownAfter);
        // Starts each case from a run, so the panel expected afterwards isn't still visible from
        // the previous case.
        gui->showGUI(GUIState::InGame);
        gui->showGUI(GUIState::Store);
        ASSERT_TRUE(shown("Store"));
        // Set after the store has opened, so this target is the one the back button finds,
        // whatever the store's entry may have stored there.
        gui->CallBack_Object = (gui->*c.target).get();
        receiver->GotoSpecificPanel();
        EXPECT_EQ(gui->guiState, c.state);
        EXPECT_TRUE(shown(c.shownAfter));
        EXPECT_EQ(shown("Store"), c.storeStays);
    }
    // The way back to the menu also takes the overlay away.
    EXPECT_FALSE(overlayOn());
}

} // namespace
