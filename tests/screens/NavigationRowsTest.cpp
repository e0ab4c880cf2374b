// The menu's navigation rows on the shipped interface: settings with its animation, the social and
// leaderboard panels, the feedback confirmation, the lap notice, the way back from the store to the
// revive offer, the quit with the exit ad, and the hover-board offer that no button may spend.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/VXAdSupportManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/Data/StaticData.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UIRoot.h"
#include "platform/Services.h"
#include "progression/ProfileManager.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/LapPercentage.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/InputController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "runner/PowerUps/SpecialPowerUpData.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "services/Analytics/VXPluginsNative.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "store/StorePanel.h"
#include "support/AdsOnline.h"
#include "support/RunScene.h"
#include "support/ShippedData.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/InterfaceLayout.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/LocalizationXML.h"
#include "ui/Localization/PopupTexts.h"
#include "world/WorldScene.h"

using engine::GameObject;

namespace {

// These flags are static and survive the scene. A popup flag left on by one test or table row
// would change how the next one's buttons behave, so they are cleared before and after.
void resetStatics() {
    GUIManager::ispopupOn = false;
    GUIManager::PopupObject.reset();
    GUIManager::IsmysteryboxRewardPanelOpen = false;
    GUIManager::bStoreFromEndGameScreen = false;
    GUIClickEventReceiver::enableGameBlockerPopup = false;
}

// The main scene: the run flow controller, the world, the screens and the lap widget.
struct NavigationRows : ::testing::Test {
    // Builds the scene in dependency order: bridge and texts first, then the core, the camera, the
    // interface, the lap widget and the world. The pointers kept from the scene builder are used
    // by the helpers, so no helper may run before this is done.
    NavigationRows() {
        resetStatics();
        GameManager::TotalGamesPlayed = 0;
        // Starts without the tutorial; a test that needs it turns it on itself.
        engine::Prefs::setInt("tutorial", 0);
        DesktopAndroidPlugin::Install();
        // The analytics service is reached through the native bridge.
        VXAndroidNativeManager::Initilize();
        // The recorded calls are static, so they are emptied here and makerEvents() sees just
        // those of the current test.
        VXPluginsNative::ClearCalls();
        LocalizationXML::ReadXMLData();
        GameObject::create("PopupTexts").addComponent<PopupTexts>().LoadTexts();
        testsupport::RunScene scene;
        scene.buildCore();
        data = scene.data;
        game = scene.game;
        GameObject& camera = GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        camera.addComponent<CameraController>();
        scene.buildInterface();
        gui = scene.gui;
        root = scene.root;
        lap = &GameObject::create("LapPercentage").addComponent<LapPercentage>();
        WorldScene::Build();
        // One second for the new components to start and settle before a test presses anything.
        step(10);
    }
    // The time scale and the connection are set through static calls and are not held by the
    // fixture. They are put back by hand, so a test that ends paused or offline does not affect
    // the next.
    ~NavigationRows() override {
        engine::Time::setTimeScale(1);
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        resetStatics();
        VXAndroidNativeManager::ResetForNewLaunch();
    }

    // Runs whole frames of a fixed length, so waits can be counted: with the default 0.1 s,
    // step(40) is four seconds of play.
    void step(int frames = 1, double seconds = 0.1) {
        for (int i = 0; i < frames; ++i) rt.step(seconds);
    }
    GameObject* at(const std::string& path) const { return root->findObject(path); }
    // True when the object and its parents are active. A path that finds nothing counts as hidden.
    bool shown(const std::string& path) const {
        GameObject* object = at(path);
        return object && object->activeInHierarchy();
    }
    // The path has to lead to an object with a label; neither is checked.
    std::string text(const std::string& path) const {
        return at(path)->getComponent<engine::ui::Label>()->text();
    }
    // Makes a fresh button under the interface root that carries the given click type. This
    // reaches a row directly, whether or not a shipped button for it is showing at the moment.
    GUIClickEventReceiver& button(ClickType type) {
        GameObject& object = GameObject::create("TestButton");
        object.transform().setParent(&root->gameObject().transform());
        object.addComponent<engine::ui::Button>();
        auto& receiver = object.addComponent<GUIClickEventReceiver>();
        receiver.clickType = type;
        return receiver;
    }
    void press(ClickType type) {
        GUIClickEventReceiver& receiver = button(type);
        // A failed assertion here returns from this helper but not from the test that called it,
        // which carries on with the failure recorded.
        ASSERT_EQ(engine::ui::press(receiver.gameObject()), engine::ui::PressResult::Pressed);
    }
    // Starts a run and gives it two seconds to become active. The tests that end a run rely on
    // this having happened.
    void startRun() {
        game->restartGame(true);
        step(20);
        ASSERT_TRUE(game->gameActive);
    }
    // The maker events of that name: event, sub-event and the first parameter.
    std::vector<std::vector<std::string>> makerEvents(const std::string& name) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : VXPluginsNative::Calls())
            if (call.entryPoint == "_SendEvent" && !call.args.empty() && call.args[0] == name) {
                // A call may come without its second argument or with an empty one; both are read
                // as an empty text.
                const std::string joined = call.args.size() > 1 ? call.args[1].value_or("") : "";
                // The argument joins the sub-event and its parameters with semicolons. In
                // "FB_Connect;No" the separator is at 10, so the sub-event is the first ten
                // characters and the parameter is "No".
                const size_t first = joined.find(';');
                // Without a first separator there is nothing to search after, and the whole text
                // is the sub-event. Without a second one the length below becomes huge and substr
                // stops at the end of the text.
                const size_t second = first == std::string::npos ? first : joined.find(';', first + 1);
                out.push_back(
                    {name, joined.substr(0, first),
                     first == std::string::npos ? "" : joined.substr(first + 1, second - first - 1)});
            }
        return out;
    }
    const platform::DesktopAnalyticsService& analytics() const {
        return platform::Services::current().desktopAnalytics();
    }
    // The taps in the order they were sent. An event without the parameter gives an empty entry,
    // so it still shows up in a comparison.
    std::vector<std::string> homeTaps() const {
        std::vector<std::string> out;
        for (const auto& event : analytics().events())
            if (event.name == "Home") out.push_back(event.params.value("HomeTap", ""));
        return out;
    }

    // Initialised before the constructor body runs, so the engine exists by the time the first
    // object is created. The pointers below only refer to objects in the scene and are not deleted
    // here.
    engine::Runtime rt{testsupport::shippedSettings()};
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    GUIManager* gui = nullptr;
    LapPercentage* lap = nullptr;
    engine::ui::UIRoot* root = nullptr;
};

TEST_F(NavigationRows, EachRowLeavesTheScreensAsItsPlayerExpects) {
    using Arrange = std::function<void(NavigationRows&)>;
    // The age is not reset between rows, so each row that presses the leaderboard button sets it
    // for itself.
    const auto adult = [](NavigationRows&) { AgeGate::AgeGateManager::Age(30); };
    const auto minor = [](NavigationRows&) { AgeGate::AgeGateManager::Age(9); };
    // A row is arranged, pressed and then compared. The state is listed apart from the panels
    // because the two can differ: the leaderboard opens over the settings while the state stays at
    // settings.
    const struct Case {
        const char* name;
        ClickType type;
        Arrange arrange;
        std::vector<std::string> shownAfter, hiddenAfter;
        GUIState state;
        bool popup;
    } cases[] = {
        {"settings", ClickType::Settings, nullptr, {"Settings"}, {"MainMenu"}, GUIState::Settings, false},
        {"about to settings",
         ClickType::ToggleAboutUsToSettings,
         [](NavigationRows& t) { t.gui->showAboutPanel(); },
         {"Settings"},
         {},
         GUIState::Settings,
         false},
        {"achievements",
         ClickType::Achievements,
         [](NavigationRows& t) { t.gui->ShowFacebookAchievemetns(true); },
         {"Achievements"},
         {"MainMenu", "MainMenuLeft", "FacebookAchievement"},
         GUIState::MainMenu,
         false},
        {"leaderboards for a minor",
         ClickType::Leaderboards,
         [minor](NavigationRows& t) {
             // A minor gets the leaderboard at once, without the prompt to connect. Settings are
             // shown first to prove that opening the leaderboard hides them.
             minor(t);
             t.gui->showGUI(GUIState::Settings);
         },
         {"Leaderboard"},
         {"MainMenu", "MainMenuLeft", "Settings", "FacebookPrompt"},
         GUIState::Settings,
         false},
        {"leaderboards online",
         ClickType::Leaderboards,
         adult,
         {"FacebookPrompt", "MainMenu"},
         {"Leaderboard"},
         GUIState::MainMenu,
         true},
        {"leaderboards offline",
         ClickType::Leaderboards,
         [adult](NavigationRows& t) {
             // An adult without a connection gets the offline notice in the general popup, and
             // neither the prompt nor the leaderboard.
             adult(t);
             engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
         },
         {"FullyUpgraded", "MainMenu"},
         {"Leaderboard", "FacebookPrompt"},
         GUIState::MainMenu,
         true},
        {"back from the leaderboard",
         ClickType::BackFromLeaderboard,
         [](NavigationRows& t) {
             // The leaderboard is left as a game would leave it, still loading and marked as
             // opened from there. Going back has to hide both panels and clear the mark, which the
             // loop checks.
             t.gui->ShowLeaderboards();
             t.gui->leaderBoardFromGame = true;
             t.gui->ShowLeaderboardLoading(true, false);
         },
         {"MainMenu"},
         {"Leaderboard", "Loading"},
         GUIState::MainMenu,
         false},
        {"back from the games service",
         ClickType::BackFromGPGS,
         [](NavigationRows& t) { t.gui->showGUI(GUIState::GPGSPanelOpen); },
         {"MainMenu"},
         {"GamesService"},
         GUIState::MainMenu,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStatics();
        gui->showGUI(GUIState::MainMenu);
        // Rows leave their panels open, so these are switched off directly. The main menu is then
        // shown again, so that each row starts from the same screen.
        for (const char* panel : {"Settings", "AboutUs", "Achievements", "Leaderboard", "GamesService",
                                  "FacebookPrompt", "FullyUpgraded", "Loading", "FacebookAchievement"})
            gui->activateObject(at(panel), false);
        gui->activateObject(at("MainMenuLeft"), true);
        gui->showGUI(GUIState::MainMenu);
        // Restored before the row's own arrangement, which may take the connection away again.
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        // An empty function marks a row that needs no arrangement; calling it would throw.
        if (c.arrange) c.arrange(*this);
        press(c.type);
        for (const std::string& panel : c.shownAfter) EXPECT_TRUE(shown(panel)) << panel;
        for (const std::string& panel : c.hiddenAfter) EXPECT_FALSE(shown(panel)) << panel;
        EXPECT_EQ(gui->guiState, c.state);
        EXPECT_EQ(GUIManager::ispopupOn, c.popup);
        EXPECT_FALSE(gui->leaderBoardFromGame);
    }
    // The label keeps its text after its popup is hidden, so the wording from the offline row can
    // still be read after the loop.
    EXPECT_EQ(text("FullyUpgraded/Description"), PopupTexts::instance->Store_Offline());
    // Three rows press the leaderboard button, but just the adult with a connection is asked to
    // connect, so one event is expected.
    const auto connects = makerEvents("Leaderboards");
    ASSERT_EQ(connects.size(), 1u) << "asked online only";
    EXPECT_EQ(connects[0], (std::vector<std::string>{"Leaderboards", "FB_Connect", "No"}));
}

TEST_F(NavigationRows, TheLoadingPanelRecordsItsStateAndRunsItsAnimationOnlyWhenAsked) {
    GameObject* loading = at("Loading");
    auto& spin = loading->addComponent<engine::Animation>();
    // Starting from another state makes it visible that the loading panel records its own, and
    // that hiding it does not bring this one back.
    gui->showGUI(GUIState::Settings);
    gui->ShowLeaderboardLoading(true, false);
    EXPECT_TRUE(shown("Loading"));
    EXPECT_FALSE(spin.enabled());
    EXPECT_EQ(gui->guiState, GUIState::Loading);
    // The first argument shows or hides the panel and the second switches its animation. They are
    // independent: the animation is on here although the panel is hidden.
    gui->ShowLeaderboardLoading(false, true);
    EXPECT_FALSE(shown("Loading"));
    EXPECT_TRUE(spin.enabled());
    EXPECT_EQ(gui->guiState, GUIState::Loading) << "hiding it restores nothing";
}

TEST_F(NavigationRows, SettingsRowsChooseWhetherTheScreensAnimationPlaysOnShowing) {
    auto& slide = at("Settings")->addComponent<engine::Animation>();
    // The clip lasts half a second and no frame passes between the press and the checks, so a clip
    // that was started is still playing when it is asked for.
    slide.addClip(engine::AnimationClip("SlideIn", 0.5f, engine::WrapMode::Once));
    const struct {
        ClickType type;
        bool plays;
    } cases[] = {{ClickType::Settings, true},
                 {ClickType::ToggleAboutUsToSettings, false},
                 {ClickType::Pause_Settings, true}};
    for (const auto& c : cases) {
        // The screen is hidden and the clip stopped first. Otherwise the second case, which must
        // not play, could find the clip still running from the first.
        gui->hideSettings();
        slide.stop();
        press(c.type);
        EXPECT_TRUE(shown("Settings")) << static_cast<int>(c.type);
        // Coming back from the about panel has to turn the automatic start off, and the next case
        // has to turn it on again, so the choice is made at each showing.
        EXPECT_EQ(slide.playAutomatically, c.plays) << static_cast<int>(c.type);
        EXPECT_EQ(slide.isPlaying("SlideIn"), c.plays) << static_cast<int>(c.type);
    }
}

TEST_F(NavigationRows, TheButtonsAnalyticsGoBesideTheMenuEvents) {
    // An adult, so the leaderboard row goes through the connect prompt, which is then taken down
    // by hand before Play is pressed.
    AgeGate::AgeGateManager::Age(30);
    press(ClickType::Settings);
    press(ClickType::Pause_Settings);
    press(ClickType::Leaderboards);
    // With the tutorial due, pressing Play also has to send the event that marks its beginning.
    game->showTutorial = true;
    gui->activateObject(at("FacebookPrompt"), false);
    GUIManager::ispopupOn = false;
    gui->showGUI(GUIState::MainMenu);
    // The shipped Play button is pressed here, and not one made for the test.
    ASSERT_EQ(engine::ui::press(at("MainMenu/Play")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(homeTaps(), (std::vector<std::string>{"Settings", "Settings", "Leaderboard", "Play"}));
    EXPECT_NE(analytics().last("tutorial_begin"), nullptr);
    const auto menu = makerEvents("Main_Menu");
    // Four taps are reported but just two of them also send a menu event.
    ASSERT_EQ(menu.size(), 2u) << "Play and the settings from the pause menu send the tap alone";
    EXPECT_EQ(menu[0][1], "Settings");
    EXPECT_EQ(menu[1][1], "Leaderboard");

    step(20);
    ASSERT_TRUE(game->gameActive);
    press(ClickType::Restart);
    const auto* start = analytics().last("Run_Start");
    ASSERT_NE(start, nullptr);
    // The event must carry the number of the run that is starting. If it were sent before the
    // counter went up, it would still have the previous one.
    EXPECT_EQ(start->params.value("RunNumber", -1), data->RunNumber()) << "counted before it is sent";
    // The stored level counts from zero and the event from one, so level 0 is sent as 1.
    EXPECT_EQ(start->params.value("LevelNum", -1), data->GetProgressionLevel() + 1);
}

TEST_F(NavigationRows, TheProfileButtonPutsTheLoggedInPictureOnTheProfile) {
    auto& profile = GameObject::create("Profile").addComponent<ProfileManager>();
    auto& image = GameObject::create("UserImage").addComponent<engine::ui::Texture>();
    profile.UserImage = &image;
    press(ClickType::MainMemuLeft);
    EXPECT_EQ(image.mainTexture(), "") << "nobody logged in";
    engine::Texture picture("player_picture", 64, 64);
    // The manager holds a plain pointer to this local picture, which therefore has to be alive
    // when the button is pressed.
    game->facebookPic = &picture;
    press(ClickType::MainMemuLeft);
    EXPECT_EQ(image.mainTexture(), "player_picture");
}

TEST_F(NavigationRows, TheFeedbackConfirmationSaysWhetherTheSendWorked) {
    // Failure, success, then failure again, so the label has to change in both directions and
    // cannot pass by keeping its first text.
    const struct {
        bool sent;
        const char* labelId;
    } cases[] = {
        {false, "Unable to connect to network"}, {true, "Thankyou"}, {false, "Unable to connect to network"}};
    for (const auto& c : cases) {
        press(ClickType::Feedback);
        ASSERT_TRUE(shown("FeedbackText"));
        // Set before the confirming press, which picks the message from it.
        game->responseStatus = c.sent;
        press(ClickType::Feedback_Text_ok);
        EXPECT_FALSE(shown("FeedbackText"));
        EXPECT_TRUE(shown("FeedbackConfirmation"));
        EXPECT_EQ(GUIManager::PopupObject.get(), at("FeedbackConfirmation"));
        auto* localiser = gui->Feedback_Conf_Text->gameObject().getComponent<Fix3dTextCS>();
        ASSERT_NE(localiser, nullptr);
        // The localiser holds the key and the label the text. Both are checked, because changing
        // the key alone would leave the old words on screen.
        EXPECT_EQ(localiser->LabelID, c.labelId);
        // Shown at once, not only from the next showing on.
        EXPECT_EQ(gui->Feedback_Conf_Text->text(), LocalizationXML::English_Dic().find(c.labelId)->second);
        press(ClickType::FeedbackConf_No);
        EXPECT_FALSE(shown("FeedbackConfirmation"));
        EXPECT_FALSE(GUIManager::ispopupOn);
    }
}

TEST_F(NavigationRows, TheLapNoticeNamesTheLapWithItsWordsInTheLanguagesOrder) {
    const PopupTexts& texts = *PopupTexts::instance;
    lap->NoOfLaps_InGame = 3;
    press(ClickType::LapNotification);
    // In English the finished word comes first, then the number, then the lap words. In the second
    // language the two phrases change places.
    EXPECT_EQ(text("MissionNotification/Text"), texts.Finished_Eng + " 3 " + texts.LapCompleteText_Eng);
    EXPECT_FALSE(shown("MissionNotification")) << "worded only; showing it is its caller's";

    engine::Prefs::setInt("language", 1);
    // The language is read at the press, so the changed preference takes effect without rebuilding
    // the interface.
    press(ClickType::LapNotification);
    EXPECT_EQ(text("MissionNotification/Text"),
              texts.LapCompleteNotificationText() + " 3 " + texts.FinishedText());
    // Shows that the second language has words of its own; if they matched the English ones, the
    // comparison above would prove little.
    EXPECT_NE(texts.LapCompleteNotificationText(), texts.LapCompleteText_Eng);
    engine::Prefs::setInt("language", 0);
}

TEST_F(NavigationRows, ALapBankedInARunIsWorded) {
    startRun();
    lap->NoOfLaps_InGame = 0;
    // Ten units past the length of a lap, so a single frame is enough to bank exactly one.
    data->score = gui->distanceforlap + 10;
    step();
    EXPECT_EQ(lap->NoOfLaps_InGame, 1);
    // The spaces on both sides keep a number such as 10 or 21 from matching.
    EXPECT_NE(text("MissionNotification/Text").find(" 1 "), std::string::npos);
}

// ---- the store and the revive offer ---------------------------------------------------------------

TEST_F(NavigationRows, LeavingTheCoinStoreForTheReviveOfferPausesThenReopensIt) {
    startRun();
    std::vector<bool> pauses;
    // The listener writes to a local vector, so it has to be removed before the test ends and the
    // vector is gone.
    auto token = game->onPauseGame.Add([&pauses](bool paused) { pauses.push_back(paused); });
    game->gameOver(GameOverType::Wall, false, {}, true);
    step(12);
    ASSERT_TRUE(game->IsReviveOfferOpen());
    // Taking away the whole stock leaves no revives, so the button opens the popup that leads to
    // the store instead of reviving the player.
    data->UpdateReviveCount(-data->GetReviveCount());
    ASSERT_EQ(engine::ui::press(at("Revive/Revive")), engine::ui::PressResult::Pressed);
    ASSERT_EQ(engine::ui::press(at("RevivePopup/Yes")), engine::ui::PressResult::Pressed);
    ASSERT_TRUE(shown("Store"));
    ASSERT_TRUE(gui->isReviveUsed);
    // The store remembers the panel it was opened for, and its back button uses that to find the
    // way.
    ASSERT_EQ(gui->CallBack_Object.get(), at("Revive"));
    // Pauses up to this point belong to the way in; just those of the way back are compared.
    pauses.clear();

    at("Store/Back")->getComponent<GUIClickEventReceiver>()->GotoSpecificPanel();
    EXPECT_FALSE(shown("Store"));
    EXPECT_EQ(pauses, (std::vector<bool>{true, false})) << "paused, then let go for the offer's clock";
    EXPECT_FALSE(gui->isReviveUsed);
    EXPECT_FALSE(shown("Pause"));
    step(12);
    EXPECT_TRUE(game->IsReviveOfferOpen());
    EXPECT_TRUE(shown("Revive"));
    // Four more seconds let the offer run out. If the game had stayed paused after the store, the
    // countdown would stand still and the run would not end.
    step(40);
    EXPECT_TRUE(game->IsRunOver()) << "its countdown runs";
    game->onPauseGame.Remove(token);
}

// The shipped mediation with a known country: the placements' interstitials and a rewarded video go
// through the mediation, the adapter and the stand-in, spaced by the shipped delays, up to a cap.
TEST_F(NavigationRows, PlacementsShowThroughTheMediationUpToTheirDailyCap) {
    auto& ads = platform::Services::current().desktopAds();
    testsupport::AdsOnline online;
    step(3);
    ASSERT_TRUE(ads.isInitialized());
    Util::DateTime now = AdMonetizationManager::LocalNow();
    // Moves the mediation's own clock, which stands still otherwise: frames stepped in the test do
    // not add to it.
    const auto later = [&now] {
        // Past the shipped spacing after any ad.
        now += std::chrono::seconds(61);
        AdMonetizationManager::SetLocalNow(now);
    };
    // Counts the interstitials the ad service was asked to show for one placement, from its record
    // of calls.
    const auto shownFor = [&ads](const std::string& placement) {
        size_t n = 0;
        for (const auto& entry : ads.calls().entries())
            n += entry.operation == "showInterstitial" && entry.args[0] == placement ? 1 : 0;
        return n;
    };

    later();
    GameManager::m_freepowerupCount = 1; // no free power-up offer holds this run up
    startRun();
    step(40);
    game->gameOver(GameOverType::Wall, false, {}, true);
    // Ten seconds, enough for the unanswered revive offer to run out and the result screen to
    // appear with its ad.
    step(100);
    ASSERT_TRUE(game->IsRunOver());
    EXPECT_EQ(shownFor(VXAdSupportManager::RESULT_SCREEN), 1u);
    step(2);

    later();
    gui->showGUI(GUIState::Store);
    step(2);
    EXPECT_EQ(shownFor(VXAdSupportManager::STORE), 1u);
    // No time is added before this, so the mediation's clock still reads the moment of the store's
    // ad and the menu's ad is held back.
    gui->showGUI(GUIState::MainMenu);
    EXPECT_EQ(shownFor(VXAdSupportManager::MAIN_MENU), 0u) << "within the spacing after the store's ad";
    step(2);

    std::vector<AdRequestInfo> videos;
    for (int i = 0; i < 4; ++i) {
        // The spacing is cleared before each try, so when the fourth video does not play, the
        // daily cap is the reason.
        later();
        VXAdSupportManager::ShowVideoRewardAd(
            VXAdSupportManager::FREE_SPIN, [&videos](const AdRequestInfo& info) { videos.push_back(info); });
        step(3);
    }
    ASSERT_EQ(videos.size(), 3u) << "the shipped cap of 3 a day; the fourth is not offered";
    for (const AdRequestInfo& info : videos)
        EXPECT_TRUE(info.ShouldReleaseReward() && info.IsRequestSuccessfull());
    EXPECT_FALSE(VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::FREE_SPIN));

    later();
    gui->showGUI(GUIState::MainMenu);
    step(2);
    // The menu just shown may have used the spacing again, so it is cleared once more for the exit
    // ad.
    later();
    press(ClickType::QuitMenuPopUp);
    step(2);
    EXPECT_EQ(shownFor(VXAdSupportManager::EXIT), 1u);
    EXPECT_TRUE(shown("QuitPopUp"));
    // Gives the mediation its real clock back; the static free power-up counter is put back as
    // well.
    AdMonetizationManager::SetLocalNow(std::nullopt);
    GameManager::m_freepowerupCount = 0;
}

TEST_F(NavigationRows, RunRowsTakeTheInRunBannerDownAndBackUnlessAdsAreRemoved) {
    auto& banners = platform::Services::current().desktopBanners();
    const std::string ingame = VXAdmobManager::AdUnitFor("Banner_Ingame");
    // The unit of the banner now up, or "none", so the two passes can share their comparisons.
    const auto current = [&banners]() -> std::string {
        return banners.banners().empty() ? "none" : banners.banners().begin()->second.adUnitId;
    };
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "ads removed" : "ads on");
        data->SetAdRemoval(removed ? 1 : 0);
        // Takes down what the previous pass left and then empties the record, so the count at the
        // end covers this pass alone.
        VXAdmobManager::Instance().DestroyBannerAd();
        banners.calls().clear();
        // With ads removed the same steps are expected to show nothing from start to finish.
        const std::string shownBanner = removed ? "none" : ingame;

        startRun();
        EXPECT_EQ(current(), shownBanner) << "the in-run display shows it";
        if (!removed) {
            EXPECT_EQ(banners.calls().last("showBanner")->args[2], "top");
        }
        press(ClickType::Pause);
        EXPECT_EQ(current(), "none");
        press(ClickType::Resume);
        EXPECT_EQ(current(), shownBanner);
        step(40);

        game->gameOver(GameOverType::Wall, false, {}, true);
        step(12);
        ASSERT_TRUE(game->IsReviveOfferOpen());
        // Taken down by the test, so a banner seen after the revive must have been put up by the
        // revive itself.
        VXAdmobManager::Instance().DestroyBannerAd();
        // With revives in stock the button revives at once, without the popup and the store.
        data->UpdateReviveCount(10);
        ASSERT_EQ(engine::ui::press(at("Revive/Revive")), engine::ui::PressResult::Pressed);
        EXPECT_EQ(current(), shownBanner) << "after the revive";
        step(40);
        game->gameOver(GameOverType::Wall, false, {}, true);
        step(80);

        gui->ShowLeaderboards();
        // The leaderboard's banner is put up here by hand, so the back row has something to take
        // down.
        if (!removed)
            VXAdmobManager::Instance().ShowAdMobBanner("Banner_Leaderboard",
                                                       platform::BannerPosition::Bottom);
        press(ClickType::BackFromLeaderboard);
        EXPECT_EQ(current(), "none");
        if (removed) {
            // Removing ads means no traffic to the banner service, not just no visible banner.
            // Taking down a banner that was never up must not reach the service either, and this
            // pass does that before the revive.
            EXPECT_EQ(banners.calls().count("showBanner") + banners.calls().count("destroyBanner"), 0u)
                << "no banner call at all";
        }
    }
}

// ---- quitting and the hover-board offer ------------------------------------------------------------

TEST_F(NavigationRows, TheBackKeyShowsTheExitAdAndTheQuitPopupFollowsItsResult) {
    auto& ads = platform::Services::current().desktopAds();
    testsupport::AdsOnline online;
    step(3);
    ASSERT_TRUE(ads.isInterstitialReady());
    // The press asks for the ad at once, but the popup appears a frame later, when the ad reports
    // that it has closed.
    press(ClickType::QuitMenuPopUp);
    EXPECT_EQ(ads.calls().count("showInterstitial"), 1u);
    EXPECT_FALSE(shown("QuitPopUp")) << "the popup waits for the ad";
    EXPECT_NE(analytics().last("Watch_Ad"), nullptr);
    step();
    EXPECT_TRUE(shown("QuitPopUp")) << "once the ad has closed";

    step();
    // Another ad is ready, so when none is shown below, the removal is the reason and not an empty
    // supply.
    ASSERT_TRUE(ads.isInterstitialReady());
    data->SetAdRemoval(1);
    // The popup from the first press is put away, so its showing again belongs to the second.
    gui->activateObject(at("QuitPopUp"), false);
    GUIManager::ispopupOn = false;
    press(ClickType::QuitMenuPopUp);
    EXPECT_EQ(ads.calls().count("showInterstitial"), 1u) << "no ad once ads are removed";
    EXPECT_TRUE(shown("QuitPopUp"));
}

TEST_F(NavigationRows, NoButtonCarriesTheHoverBoardOfferThatSpendsNothing) {
    // Counts the receivers carrying the hover-board click type. It is called again after the run
    // has started, because a screen can set a button's type while showing it.
    const auto carriers = [this] {
        int n = 0;
        for (GUIClickEventReceiver* receiver : rt.findObjectsOfType<GUIClickEventReceiver>())
            n += receiver->clickType == ClickType::ActivateHoverBoard ? 1 : 0;
        return n;
    };
    EXPECT_EQ(carriers(), 0) << "in the shipped interface";
    // Every offer and consumable in stock, shown by the run and its panels.
    data->UpdateHoverBoardCount(3);
    // With these items in stock the start of a run has as much as possible to offer, which is when
    // a screen would be likeliest to set such a button.
    data->UpdateHeadStartCount(1);
    data->UpdateMegaHeadStartCount(1);
    data->UpdateScoreBoosterCount(1);
    data->UpdateShieldCount(1);
    startRun();
    gui->ShowStartupPowerUp();
    step();
    EXPECT_EQ(carriers(), 0) << "nor set by a screen when shown";
    // Asking for the row by its type finds no button to press, so the three boards added above are
    // still there afterwards.
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::ActivateHoverBoard), engine::ui::PressResult::NotFound);
    EXPECT_EQ(data->GetHoverBoardCount(), 3);
}

} // namespace
