// The button dispatcher and the screen manager's popup slot on the shipped interface: the command
// families, the click blocker and the update notice, the button sound, the lap percentage, the slot's
// record, real-time toasts, the daily word panel, and presses by click type during a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/Data/StaticData.h"
#include "core/GameManager.h"
#include "core/Utils/UIManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "platform/Services.h"
#include "progression/CharacterTokenNotification.h"
#include "runner/Characters/CharacterManager.h"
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
#include "support/RunScene.h"
#include "support/ShippedData.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/InterfaceLayout.h"
#include "ui/Localization/PopupTexts.h"
#include "ui/Panel/EndGamePanel.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/WorldScene.h"

using engine::GameObject;

namespace {

using json = nlohmann::ordered_json;

// A button of its own under the interface root, carrying the value.
GUIClickEventReceiver& testButton(engine::ui::UIRoot& root, ClickType type) {
    GameObject& object = GameObject::create("TestButton");
    object.transform().setParent(&root.gameObject().transform());
    object.addComponent<engine::ui::Button>();
    auto& receiver = object.addComponent<GUIClickEventReceiver>();
    receiver.clickType = type;
    return receiver;
}

// Presses the button as the given value.
void pressAs(GUIClickEventReceiver& receiver, ClickType type) {
    receiver.clickType = type;
    ASSERT_EQ(engine::ui::press(receiver.gameObject()), engine::ui::PressResult::Pressed);
}

const engine::Color White{1, 1, 1, 1};
const engine::Color Green{0, 1, 0, 1};

// The families as the screens' designers listed them; every value 0..185 is in exactly one.
std::vector<int> expand(std::initializer_list<std::pair<int, int>> spans) {
    std::vector<int> out;
    for (const auto& [first, last] : spans)
        for (int v = first; v <= last; ++v) out.push_back(v);
    return out;
}

TEST(ClickTypes, TheFiveCommandFamiliesPartitionEveryValue) {
    const std::vector<std::pair<ClickTypeGroup, std::vector<int>>> families = {
        {ClickTypeGroup::RunAndNavigation, expand({{2, 2},
                                                   {4, 12},
                                                   {19, 31},
                                                   {41, 49},
                                                   {69, 69},
                                                   {71, 74},
                                                   {76, 78},
                                                   {86, 90},
                                                   {112, 112},
                                                   {129, 129},
                                                   {134, 134},
                                                   {146, 149},
                                                   {156, 156},
                                                   {163, 163},
                                                   {173, 175},
                                                   {179, 179},
                                                   {184, 185}})},
        {ClickTypeGroup::MissionsAndRewards, expand({{53, 55},
                                                     {57, 59},
                                                     {79, 79},
                                                     {81, 82},
                                                     {93, 93},
                                                     {143, 144},
                                                     {150, 150},
                                                     {161, 161},
                                                     {169, 171},
                                                     {176, 178},
                                                     {182, 182}})},
        {ClickTypeGroup::StoreAndWardrobe, expand({{3, 3},
                                                   {17, 18},
                                                   {32, 38},
                                                   {50, 50},
                                                   {56, 56},
                                                   {60, 64},
                                                   {68, 68},
                                                   {94, 100},
                                                   {106, 106},
                                                   {113, 126},
                                                   {172, 172},
                                                   {180, 181}})},
        {ClickTypeGroup::SocialAdsAndLegal, expand({{67, 67},
                                                    {75, 75},
                                                    {80, 80},
                                                    {83, 84},
                                                    {91, 91},
                                                    {101, 103},
                                                    {105, 105},
                                                    {107, 107},
                                                    {109, 111},
                                                    {127, 128},
                                                    {131, 132},
                                                    {135, 141},
                                                    {151, 155},
                                                    {157, 157},
                                                    {160, 160},
                                                    {164, 168},
                                                    {183, 183}})},
        {ClickTypeGroup::SoundOnly, expand({{0, 1},
                                            {13, 16},
                                            {39, 40},
                                            {51, 52},
                                            {65, 66},
                                            {70, 70},
                                            {85, 85},
                                            {92, 92},
                                            {104, 104},
                                            {108, 108},
                                            {130, 130},
                                            {133, 133},
                                            {142, 142},
                                            {145, 145},
                                            {158, 159},
                                            {162, 162}})},
    };
    std::vector<int> seen(186, 0);
    for (const auto& [group, values] : families)
        for (int v : values) {
            ASSERT_GE(v, 0);
            ASSERT_LT(v, 186);
            ++seen[static_cast<size_t>(v)];
            EXPECT_EQ(GroupOf(static_cast<ClickType>(v)), group) << "value " << v;
        }
    for (int v = 0; v < 186; ++v) EXPECT_EQ(seen[static_cast<size_t>(v)], 1) << "value " << v;
    for (int v = 0; v < 186; ++v)
        EXPECT_EQ(ClickTypeName(static_cast<ClickType>(v)).empty(), v == 108 || v == 130) << "value " << v;
}

TEST(ClickTypes, LapPercentageIsTheTruncatedShareOfTheCurrentLap) {
    const struct {
        int total, lap, expected;
    } cases[] = {{13500, 6000, 25}, {12000, 6000, 0}, {0, 6000, 0}, {5999, 6000, 99},
                 {6059, 6000, 0},   {6060, 6000, 1},  {300, 0, 0},  {300, -5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GUIClickEventReceiver::LapPercentage(c.total, c.lap), c.expected)
            << c.total << " of " << c.lap;
}

// The sources of the main camera, with one clip for the interface taps.
struct Sound {
    AudioManager* audio = nullptr;
    std::vector<engine::AudioSource*> sources;

    void build() {
        GameObject& camera = GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        camera.addComponent<engine::AudioListener>();
        for (int i = 0; i < AudioManager::SourceCount; ++i)
            sources.push_back(&camera.addComponent<engine::AudioSource>());
        audio = &GameObject::create("AudioManager").addComponent<AudioManager>();
        audio->guiTap = engine::AudioClip::create("tap", 0.2f);
        audio->backgroundMusic_Menu = engine::AudioClip::create("menu", 60);
        audio->backgroundMusic_InGame = engine::AudioClip::create("run", 90);
    }
    // Taps playing in the one-shot pool.
    int taps() const {
        int n = 0;
        for (int i = 1; i <= 4; ++i) {
            const engine::AudioSource* s = sources[static_cast<size_t>(i)];
            n += s->isPlaying() && s->clip() && s->clip()->name() == "tap" ? 1 : 0;
        }
        return n;
    }
    void quiet() {
        for (int i = 1; i <= 4; ++i) sources[static_cast<size_t>(i)]->stop();
    }
};

void resetStatics() {
    GUIManager::ispopupOn = false;
    GUIManager::PopupObject.reset();
    GUIManager::IsmysteryboxRewardPanelOpen = false;
    GUIManager::bStoreFromEndGameScreen = false;
    GUIClickEventReceiver::enableGameBlockerPopup = false;
    CharacterTokenNotification::CollectedCharToken = CharacterType::NONE;
}

struct Dispatcher : ::testing::Test {
    std::unique_ptr<engine::Runtime> rt;
    GUIManager* gui = nullptr;
    DataManager* data = nullptr;
    engine::ui::UIRoot* root = nullptr;
    Sound sound;

    void SetUp() override {
        engine::RuntimeSettings settings;
        settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
        rt = std::make_unique<engine::Runtime>(settings);
        resetStatics();
        DesktopAndroidPlugin::Install();
        VXAndroidNativeManager::Initilize();
        data = &GameObject::create("DataManager").addComponent<DataManager>();
        GameObject::create("PopupTexts").addComponent<PopupTexts>().LoadTexts();
        sound.build();
        GameObject* ui = InterfaceLayout::Load();
        ASSERT_NE(ui, nullptr);
        gui = ui->getComponent<GUIManager>();
        root = ui->getComponent<engine::ui::UIRoot>();
        ASSERT_NE(gui, nullptr);
        step(3);
        sound.quiet();
    }
    void TearDown() override {
        engine::Time::setTimeScale(1);
        resetStatics();
        VXAndroidNativeManager::ResetForNewLaunch();
    }

    void step(int frames = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) rt->step(seconds);
    }
    GameObject* at(const std::string& path) const { return root->findObject(path); }
    bool shown(const std::string& path) const {
        GameObject* object = at(path);
        return object && object->activeInHierarchy();
    }
    const std::vector<platform::DesktopToastService::Toast>& toasts() const {
        return platform::Services::current().desktopToasts().shown();
    }
    GUIClickEventReceiver& button(ClickType type) { return testButton(*root, type); }
    void press(GUIClickEventReceiver& receiver, ClickType type) { pressAs(receiver, type); }
    // The panels shown directly under the interface root.
    std::set<std::string> shownPanels() const {
        std::set<std::string> out;
        for (const auto& child : root->gameObject().transform().children())
            if (child->gameObject().activeSelf()) out.insert(child->gameObject().name());
        return out;
    }
};

TEST_F(Dispatcher, TheBlockerRefusesEveryValueWithAToastAndNoSound) {
    gui->ShowErrorPopUp();
    gui->EnableBlockerPopup(true);
    EXPECT_TRUE(shown("Blocker"));
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    const std::set<std::string> before = shownPanels();
    for (int v = 0; v < 186; ++v) {
        press(receiver, static_cast<ClickType>(v));
        step();
    }
    EXPECT_EQ(sound.taps(), 0);
    ASSERT_EQ(toasts().size(), 186u);
    for (const auto& toast : toasts()) {
        EXPECT_EQ(toast.text, "Can't go back");
        EXPECT_EQ(toast.length, platform::ToastLength::Long);
    }
    EXPECT_TRUE(GUIManager::ispopupOn);
    EXPECT_EQ(shownPanels(), before);

    gui->EnableBlockerPopup(false);
    EXPECT_FALSE(shown("Blocker"));
    press(receiver, ClickType::DisablePopup);
    EXPECT_FALSE(shown("Error"));
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_EQ(sound.taps(), 1);
    EXPECT_EQ(toasts().size(), 186u);
}

TEST_F(Dispatcher, TheUpdateNoticeRefusesOtherButtonsButItsOwnClosePasses) {
    gui->ShowErrorPopUp();
    gui->updateFirstLaunchPopUp->setActive(true);
    GUIClickEventReceiver& close = button(ClickType::DisablePopup);
    press(close, ClickType::DisablePopup);
    EXPECT_TRUE(shown("Error")) << "refused while the notice is up";
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_EQ(sound.taps(), 0);

    ASSERT_EQ(engine::ui::press(at("UpdateNotice/Close")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("UpdateNotice"));
    EXPECT_EQ(toasts().size(), 1u) << "the notice's own close is not refused";
    EXPECT_EQ(sound.taps(), 1);

    press(close, ClickType::DisablePopup);
    EXPECT_FALSE(shown("Error"));
}

TEST_F(Dispatcher, AValueWithoutItsCommandOnlyPlaysTheButtonSound) {
    engine::LogCapture logs;
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    const std::set<std::string> before = shownPanels();
    const struct {
        ClickType type;
        bool laterCommand;
    } cases[] = {
        {ClickType::NONE, false},     {ClickType::StorePurchase, false}, {static_cast<ClickType>(108), false},
        {ClickType::FreeCoins, true}, {ClickType::OnClick_Accept, true}, {ClickType::LevelUpCollect, true}};
    for (const auto& c : cases) {
        sound.quiet();
        logs.clear();
        press(receiver, c.type);
        EXPECT_EQ(sound.taps(), 1) << static_cast<int>(c.type);
        EXPECT_EQ(logs.contains("comes with its screens"), c.laterCommand) << static_cast<int>(c.type);
        EXPECT_EQ(shownPanels(), before) << static_cast<int>(c.type);
        EXPECT_EQ(gui->guiState, GUIState::MainMenu);
        EXPECT_FALSE(GUIManager::ispopupOn);
    }
}

TEST_F(Dispatcher, EachPressWorksOutTheLapPercentageFromDistanceAndScore) {
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    data->UpdateTotalDistanceCovered(12000);
    data->score = 1500;
    press(receiver, ClickType::NONE);
    EXPECT_EQ(receiver.lapPercentage, "25");
    data->score = 6000;
    press(receiver, ClickType::NONE);
    EXPECT_EQ(receiver.lapPercentage, "0");
}

TEST_F(Dispatcher, AShowRecordsItsPopupAndAHideOnlyClearsTheFlag) {
    using Show = void (*)(GUIManager&, bool);
    const struct {
        const char* path;
        Show show;
    } flagged[] = {
        {"FullyUpgraded", [](GUIManager& g, bool on) { g.ShowFullyUpgradePopup(on); }},
        {"SharePopUp", [](GUIManager& g, bool on) { g.ShareErrorPopUp(on); }},
        {"BadgeSharePopUp", [](GUIManager& g, bool on) { g.BadgeShareErrorPopUp(on); }},
        {"RateUs", [](GUIManager& g, bool on) { g.ShowRateusPopup(on); }},
        {"FeedbackText", [](GUIManager& g, bool on) { g.FeedBaack_TextPopup(on); }},
        {"FeedbackConfirmation", [](GUIManager& g, bool on) { g.FeedBaack_ConformationPopup(on); }},
        {"MysteryBoxTimerPopup", [](GUIManager& g, bool on) { g.ShowMysterBoxTimerPopup(on); }},
        {"LevelUpPopup", [](GUIManager& g, bool on) { g.ShowLevelUpPopup(on); }},
        {"CodePopup", [](GUIManager& g, bool on) { g.ShowCodePopup(on); }},
        {"FreeFacebookReward", [](GUIManager& g, bool on) { g.ShowFreeFackbookReward(on); }},
        {"FacebookLoginGift", [](GUIManager& g, bool on) { g.ShowFackLoginGift(on); }},
        {"FacebookAchievement", [](GUIManager& g, bool on) { g.ShowFacebookAchievemetns(on); }},
    };
    for (const auto& c : flagged) {
        GUIManager::PopupObject.reset();
        c.show(*gui, true);
        EXPECT_TRUE(shown(c.path)) << c.path;
        EXPECT_EQ(GUIManager::PopupObject.get(), at(c.path)) << c.path;
        EXPECT_TRUE(GUIManager::ispopupOn) << c.path;
        c.show(*gui, false);
        EXPECT_FALSE(shown(c.path)) << c.path;
        EXPECT_FALSE(GUIManager::ispopupOn) << c.path;
        EXPECT_EQ(GUIManager::PopupObject.get(), at(c.path)) << c.path << ": the record stays";
    }

    using Plain = void (*)(GUIManager&);
    const struct {
        const char* path;
        Plain show, hide;
    } plain[] = {
        {"Error", [](GUIManager& g) { g.ShowErrorPopUp(); }, nullptr},
        {"RevivePopup", [](GUIManager& g) { g.ShowRevivePopUp(); }, nullptr},
        {"MainMenuPopUp", [](GUIManager& g) { g.ShowMainMenuPopUp(); }, nullptr},
        {"QuitPopUp", [](GUIManager& g) { g.ShowQuitPopup(); }, nullptr},
        {"BuyMoreCoins", [](GUIManager& g) { g.ShowBuyMoreCoinsPopup(); },
         [](GUIManager& g) { g.HideBuyMoreCoinsPopup(); }},
        {"BuyMoreTokens", [](GUIManager& g) { g.ShowBuyMoreCurrencyPopup(); },
         [](GUIManager& g) { g.HideBuyMoreCurrencyPopup(); }},
        {"RewardPopup", [](GUIManager& g) { g.ShowRewardPopup(PowerUpDataManager::eRewardType::COINS, 100); },
         [](GUIManager& g) { g.HideRewardPopup(); }},
    };
    for (const auto& c : plain) {
        c.show(*gui);
        EXPECT_TRUE(shown(c.path)) << c.path;
        EXPECT_EQ(GUIManager::PopupObject.get(), at(c.path)) << c.path;
        EXPECT_TRUE(GUIManager::ispopupOn) << c.path;
        if (c.hide) {
            c.hide(*gui);
            EXPECT_FALSE(shown(c.path)) << c.path;
            EXPECT_FALSE(GUIManager::ispopupOn) << c.path;
            EXPECT_EQ(GUIManager::PopupObject.get(), at(c.path)) << c.path;
        } else {
            gui->activateObject(at(c.path), false);
        }
    }
}

TEST_F(Dispatcher, ASecondPopupTakesTheRecordWhileTheFirstStaysOnScreen) {
    GUIClickEventReceiver& close = button(ClickType::DisablePopup);
    gui->ShowErrorPopUp();
    gui->ShowQuitPopup();
    EXPECT_EQ(GUIManager::PopupObject.get(), at("QuitPopUp"));
    press(close, ClickType::DisablePopup);
    EXPECT_FALSE(shown("QuitPopUp"));
    EXPECT_TRUE(shown("Error")) << "only the recorded popup is closed";
    EXPECT_FALSE(GUIManager::ispopupOn);
}

TEST_F(Dispatcher, BothClosesTakeDownTheRecordedPopup) {
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    // A close that tests the flag first leaves a hidden-then-reshown popup alone once the flag is off.
    gui->ShowFullyUpgradePopup(true);
    gui->ShowFullyUpgradePopup(false);
    at("FullyUpgraded")->setActive(true);
    press(receiver, ClickType::BackFromUpgrades);
    EXPECT_TRUE(shown("FullyUpgraded"));
    // The other form closes whatever is recorded.
    press(receiver, ClickType::DisablePopup);
    EXPECT_FALSE(shown("FullyUpgraded"));

    gui->ShowRewardPopup(PowerUpDataManager::eRewardType::COINS, 250);
    press(receiver, ClickType::BackFromMissions);
    EXPECT_FALSE(shown("RewardPopup"));
    EXPECT_FALSE(GUIManager::ispopupOn);

    // With nothing recorded the close only clears the flag.
    GUIManager::PopupObject.reset();
    GUIManager::ispopupOn = true;
    press(receiver, ClickType::FreeFaceBookRewardClose_btn);
    EXPECT_FALSE(GUIManager::ispopupOn);
}

TEST_F(Dispatcher, TheCustomizationPopupStaysOutOfTheSlot) {
    gui->CustomizationPopup(true);
    EXPECT_TRUE(shown("Customization"));
    EXPECT_FALSE(GUIManager::ispopupOn);
    gui->showGUI(GUIState::Settings);
    EXPECT_TRUE(shown("Settings"));
}

TEST_F(Dispatcher, ToastsHideOnRealTimeWithTheWorldStopped) {
    engine::Time::setTimeScale(0);
    gui->ShowMissionNotification();
    step(30, 0.1);
    gui->ShowMissionNotification();
    step(19, 0.1);
    EXPECT_TRUE(shown("MissionNotification")) << "4.9 s after the first show";
    step(2, 0.1);
    EXPECT_FALSE(shown("MissionNotification")) << "the first show's delay ends it";

    gui->ShowDailyChallengeNotification();
    gui->ShowCharacterTokenNotification(CharacterType::CHARACTER_2);
    EXPECT_EQ(CharacterTokenNotification::CollectedCharToken, CharacterType::CHARACTER_2);
    step(19, 0.1);
    EXPECT_TRUE(shown("DailyChallengeNotification"));
    EXPECT_TRUE(shown("CharacterTokenNotification"));
    step(2, 0.1);
    EXPECT_FALSE(shown("DailyChallengeNotification"));
    EXPECT_FALSE(shown("CharacterTokenNotification"));
}

TEST_F(Dispatcher, TheBoxRewardPanelRaisesTheOverlayAndKeepsItsOpenFlag) {
    gui->ShowMysteryBoxRewardPanel();
    EXPECT_TRUE(GUIManager::IsmysteryboxRewardPanelOpen);
    EXPECT_TRUE(shown("MysteryBoxReward"));
    engine::ui::Sprite* overlay = UIManager::Instance()->Blacktilt.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_EQ(overlay->depth(), 100);
    gui->HideMysteryBoxRewardPanel();
    EXPECT_FALSE(GUIManager::IsmysteryboxRewardPanelOpen);
    EXPECT_FALSE(shown("MysteryBoxReward"));
    EXPECT_EQ(overlay->depth(), 0);
}

TEST_F(Dispatcher, TheDayRewardSpriteFollowsTheDaysCompleted) {
    const struct {
        int days;
        const char* sprite;
    } cases[] = {{0, "safe"}, {1, "bag"}, {3, "bag"}, {4, "safeBox_silver"}, {9, "safeBox_silver"}};
    for (const auto& c : cases) {
        data->SetTotalDaysForDailyChallenge(c.days);
        EXPECT_EQ(gui->CurrentDayReward(), c.sprite) << c.days;
    }
}

TEST_F(Dispatcher, BackFromTheProfileReturnsToSettingsUnlessAPopupIsUp) {
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    press(receiver, ClickType::Stats);
    EXPECT_EQ(gui->guiState, GUIState::Stats);
    EXPECT_TRUE(shown("Stats"));
    press(receiver, ClickType::BackFromProfile);
    EXPECT_FALSE(shown("Stats"));
    EXPECT_TRUE(shown("Settings"));
    EXPECT_EQ(gui->guiState, GUIState::Settings);

    gui->hideSettings();
    press(receiver, ClickType::Stats);
    gui->ShowErrorPopUp();
    press(receiver, ClickType::BackFromProfile);
    EXPECT_EQ(gui->guiState, GUIState::Settings);
    EXPECT_FALSE(shown("Settings")) << "the settings screen does not open over a popup";
    EXPECT_FALSE(shown("Stats"));
}

// ---- the main scene: the run flow controller, the world and the screens -----------------------------

class DispatcherInRun : public ::testing::Test {
protected:
    DispatcherInRun() {
        resetStatics();
        GameManager::m_freepowerupCount = 0;
        GameManager::TotalGamesPlayed = 0;
        engine::Prefs::setInt("tutorial", 0);
        DesktopAndroidPlugin::Install();
        testsupport::RunScene scene;
        scene.buildCore();
        data = scene.data;
        game = scene.game;
        sound.build();
        sound.sources.front()->gameObject().addComponent<CameraController>();
        scene.buildInterface();
        gui = scene.gui;
        root = scene.root;
        WorldScene::Build();
        step(10);
        sound.quiet();
    }
    ~DispatcherInRun() override {
        engine::Time::setTimeScale(1);
        resetStatics();
    }

    void step(int frames = 1, double seconds = 0.1) {
        for (int i = 0; i < frames; ++i) rt.step(seconds);
    }
    GameObject* at(const std::string& path) const { return root->findObject(path); }
    bool shown(const std::string& path) const {
        GameObject* object = at(path);
        return object && object->activeInHierarchy();
    }
    void startRun() {
        game->restartGame(true);
        step(20);
        ASSERT_TRUE(game->gameActive);
    }

    engine::Runtime rt{testsupport::shippedSettings()};
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    GUIManager* gui = nullptr;
    engine::ui::UIRoot* root = nullptr;
    Sound sound;
};

TEST_F(DispatcherInRun, RestartPressedByClickTypeStartsTheNextRun) {
    gui->showGUI(GUIState::EndGame);
    ASSERT_TRUE(shown("EndGame/Restart"));
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::Restart), engine::ui::PressResult::Pressed);
    EXPECT_TRUE(game->gameActive);
    EXPECT_EQ(gui->guiState, GUIState::InGame);
    EXPECT_EQ(sound.taps(), 1);
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::Restart), engine::ui::PressResult::NotFound)
        << "the result screen is gone";
}

TEST_F(DispatcherInRun, PauseAndResumeThroughTheirButtons) {
    startRun();
    EXPECT_EQ(engine::ui::press(at("PauseButton")), engine::ui::PressResult::Pressed);
    EXPECT_TRUE(game->gamePaused);
    EXPECT_TRUE(shown("Pause"));
    EXPECT_FALSE(at("InGameLeft")->activeSelf());

    EXPECT_EQ(engine::ui::press(at("Pause/Resume")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("Pause"));
    EXPECT_TRUE(game->gamePaused) << "the 3-2-1 countdown runs first";
    step(35);
    EXPECT_FALSE(game->gamePaused);
}

TEST_F(DispatcherInRun, PauseOverAPopupOnlyClearsTheFlag) {
    startRun();
    gui->ShowErrorPopUp();
    EXPECT_EQ(engine::ui::press(at("PauseButton")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_TRUE(shown("Error"));
    EXPECT_FALSE(game->gamePaused);
    EXPECT_EQ(sound.taps(), 1);
}

TEST_F(DispatcherInRun, PlayOverAPopupOnlyPlaysTheSound) {
    ASSERT_TRUE(shown("MainMenu/Play"));
    gui->ShowErrorPopUp();
    const int runs = GameManager::TotalGamesPlayed;
    EXPECT_EQ(engine::ui::press(at("MainMenu/Play")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(GameManager::TotalGamesPlayed, runs);
    EXPECT_FALSE(gui->GameStarted);
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_EQ(sound.taps(), 1);

    GUIManager::ispopupOn = false;
    EXPECT_EQ(engine::ui::press(at("MainMenu/Play")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(GameManager::TotalGamesPlayed, runs + 1);
    EXPECT_TRUE(gui->GameStarted);
    EXPECT_FALSE(at("MainMenu")->activeSelf());
}

TEST_F(DispatcherInRun, TheHoverBoardButtonStartsARideThroughItsOwnHandler) {
    data->UpdateHoverBoardCount(2);
    startRun();
    // The fixture's hero has no board of its own; a ride needs one to stand on.
    PlayerController::instance->_HoverBoard = &GameObject::create("Board");
    GameObject* board = at("InGameRight/HoverBoard");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getComponent<GUIClickEventReceiver>(), nullptr);
    at("InGameRight")->setActive(true);
    board->setActive(true);
    step();
    EXPECT_EQ(engine::ui::press(board), engine::ui::PressResult::Pressed);
    EXPECT_EQ(PowerUpManager::instance->activeSpecialPowerUp, SpecialPowerUpTypes::HoverBoard);
    EXPECT_EQ(data->GetHoverBoardCount(), 1);
    EXPECT_TRUE(board->activeSelf());
    engine::ui::press(board);
    EXPECT_EQ(data->GetHoverBoardCount(), 1) << "no second ride while one runs";
}

TEST_F(DispatcherInRun, BackFromSettingsPausesARunAndOtherwiseShowsTheMenu) {
    gui->showGUI(GUIState::Settings);
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::BackFromSettings), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("Settings"));
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);
    EXPECT_TRUE(shown("MainMenu"));

    startRun();
    gui->showGUI(GUIState::Settings);
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::BackFromSettings), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("Settings"));
    EXPECT_TRUE(game->gamePaused);
    EXPECT_TRUE(shown("Pause"));
}

// The daily word: the word the track lays, green letters as they are picked, and the completion.
TEST_F(DispatcherInRun, PickedLettersTurnGreenLeftToRightOncePerPick) {
    data->SetActiveDailyChallengeWord_En("BOOK");
    game->DailyChallengeWord = "BOOK";
    ASSERT_EQ(game->GetDailyChallengeWord(), "BOOK");
    const struct {
        const char* picked;
        std::vector<bool> green;
    } cases[] = {{"", {false, false, false, false}},  {"O", {false, true, false, false}},
                 {"OO", {false, true, true, false}},  {"KOB", {true, true, false, true}},
                 {"OOO", {false, true, true, false}}, {"Z", {false, false, false, false}}};
    for (const auto& c : cases) {
        data->SetActiveDailyChallengePickedUpWord(c.picked);
        gui->HandleDailyChallengePanel(true);
        for (size_t i = 0; i < 4; ++i) {
            auto* label = at("DailyChallengeLetters/Word/Letters/Letter " + std::to_string(i))
                              ->getComponent<engine::ui::Label>();
            EXPECT_EQ(label->text(), std::string(1, "BOOK"[i])) << c.picked;
            EXPECT_EQ(label->color() == Green, c.green[i]) << c.picked << " letter " << i;
        }
    }
    // The second-language slot holds no word: the panel still shows the word being collected.
    data->SetDailyChallengeLanguage("Ar");
    data->SetActiveDailyChallengePickedUpWord("K");
    gui->HandleDailyChallengePanel(true);
    auto* last = at("DailyChallengeLetters/Word/Letters/Letter 3")->getComponent<engine::ui::Label>();
    EXPECT_EQ(last->text(), "K");
    EXPECT_EQ(last->color(), Green);

    EXPECT_TRUE(shown("DailyChallengeLetters"));
    EXPECT_EQ(GUIManager::PopupObject.get(), at("DailyChallengeLetters"));
    EXPECT_TRUE(GUIManager::ispopupOn);
    gui->HandleDailyChallengePanel(false);
    EXPECT_FALSE(shown("DailyChallengeLetters"));
    EXPECT_FALSE(GUIManager::ispopupOn);
}

TEST_F(DispatcherInRun, AWordLongerThanThePanelShowsWhatFits) {
    engine::LogCapture logs;
    data->SetActiveDailyChallengeWord_En("ABCDEFGHIJKLM");
    game->DailyChallengeWord = "ABCDEFGHIJKLM";
    data->SetActiveDailyChallengePickedUpWord("M");
    gui->HandleDailyChallengePanel(true);
    EXPECT_EQ(at("DailyChallengeLetters/Word/Letters/Letter 10")->getComponent<engine::ui::Label>()->text(),
              "K");
    EXPECT_TRUE(logs.contains("boxes"));
}

TEST_F(DispatcherInRun, ACompletedWordShowsItsRewardAfterThreeSecondsOfPlay) {
    GameObject& grid = GameObject::create("Letters");
    auto& letters = grid.addComponent<engine::ui::Grid>();
    GameObject& row = GameObject::create("Row");
    row.transform().setParent(&grid.transform());
    for (int i = 0; i < 3; ++i) GameObject::create("Letter").transform().setParent(&row.transform());
    InfiniteObjectGenerator::instance->DailyChallengeGrid = &letters;
    data->SetTotalDaysForDailyChallenge(2);
    startRun();

    gui->waitforDailyChallengeCompletePanel();
    engine::Time::setTimeScale(0);
    step(40);
    EXPECT_FALSE(shown("DailyChallengeNotification")) << "a stopped world holds it back";
    engine::Time::setTimeScale(1);
    step(31);
    EXPECT_TRUE(shown("DailyChallengeNotification"));
    EXPECT_TRUE(at("DailyChallengeLetters/Complete")->activeSelf());
    EXPECT_EQ(at("DailyChallengeLetters/Reward")->getComponent<engine::ui::Sprite>()->spriteName(), "bag");
    EXPECT_FALSE(at("DailyChallengeLetters/Calendar")->activeSelf());
    for (const auto& letter : row.transform().children()) EXPECT_FALSE(letter->gameObject().activeSelf());
}

// ---- the run commands: revives, leaving and restarting ---------------------------------------------

struct RunCommands : DispatcherInRun {
    RunCommands() {
        engine::Prefs::setInt(GUIClickEventReceiver::ReviveUsedKey, 0);
        engine::Prefs::setInt(GUIClickEventReceiver::ReviveAchievementId, 0);
        VXPluginsNative::ClearCalls();
    }
    // Ends the run on a wall and waits for the revive offer.
    void crash() {
        game->gameOver(GameOverType::Wall, false, {}, true);
        step(12);
        ASSERT_TRUE(game->IsReviveOfferOpen());
        ASSERT_TRUE(shown("Revive"));
    }
    GUIClickEventReceiver& button(ClickType type) { return testButton(*root, type); }
    void press(GUIClickEventReceiver& receiver, ClickType type) { pressAs(receiver, type); }
    void tokens(int balance) { data->UpdateReviveCount(balance - data->GetReviveCount()); }
    std::vector<std::vector<std::string>> events(const std::string& name) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : VXPluginsNative::Calls())
            if (call.entryPoint == "_SendEvent" && !call.args.empty() && call.args[0] == name) {
                // The record joins the sub-event and the ten parameters: split them out again.
                std::vector<std::string> fields{name};
                std::string joined = call.args.size() > 1 ? call.args[1].value_or("") : "";
                for (size_t at = 0; fields.size() < 12; ++at) {
                    const size_t end = joined.find(';', at);
                    fields.push_back(joined.substr(at, end == std::string::npos ? end : end - at));
                    if (end == std::string::npos) break;
                    at = end;
                }
                fields.resize(12);
                for (size_t i = 2; i < 5; ++i)
                    fields.push_back(i < call.args.size() ? call.args[i].value_or("") : "");
                out.push_back(fields);
            }
        return out;
    }
};

TEST_F(RunCommands, AReviveWithEnoughTokensSpendsThemAndTheRunGoesOn) {
    startRun();
    crash();
    tokens(game->ReviveNeedCount);
    const int need = game->ReviveNeedCount;
    ASSERT_GT(need, 0);
    EXPECT_EQ(engine::ui::press(at("Revive/Revive")), engine::ui::PressResult::Pressed);
    step(3);
    EXPECT_TRUE(game->gameActive);
    EXPECT_FALSE(game->IsReviveOfferOpen());
    EXPECT_FALSE(shown("Revive"));
    EXPECT_FALSE(shown("RevivePopup"));
    EXPECT_EQ(data->GetReviveCount(), 0);
    EXPECT_EQ(engine::Prefs::getInt(GUIClickEventReceiver::ReviveUsedKey, 0), 1);
    const auto revives = events("Revive_Popup");
    ASSERT_EQ(revives.size(), 1u);
    EXPECT_EQ(revives[0][1], "Revive");
    EXPECT_EQ(revives[0][3], std::to_string(need)) << "the balance before the spend";
    EXPECT_EQ(revives[0][14], "1") << "the lifetime count after it";
    EXPECT_EQ(events("Run_Obstacle_Revives").size(), 1u);
}

TEST_F(RunCommands, OneTokenShortOpensTheRevivePopupAndNoGoesBackToTheOffer) {
    startRun();
    crash();
    tokens(game->ReviveNeedCount - 1);
    const int before = data->GetReviveCount();
    EXPECT_EQ(engine::ui::press(at("Revive/Revive")), engine::ui::PressResult::Pressed);
    step();
    EXPECT_FALSE(game->IsReviveOfferOpen());
    EXPECT_FALSE(game->gameActive);
    EXPECT_TRUE(game->gamePaused);
    EXPECT_TRUE(shown("RevivePopup"));
    EXPECT_EQ(gui->CallBack_Object.get(), gui->revivePanel.get());
    EXPECT_EQ(data->GetReviveCount(), before);
    EXPECT_EQ(engine::Prefs::getInt(GUIClickEventReceiver::ReviveUsedKey, 0), 0);
    step(40);
    EXPECT_FALSE(game->IsRunOver()) << "the offer's countdown is stopped while the popup is up";

    EXPECT_EQ(engine::ui::press(at("RevivePopup/No")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("RevivePopup"));
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_FALSE(game->gamePaused) << "a paused run would hold the offer back for good";
    EXPECT_FALSE(shown("Pause"));
    step(12);
    EXPECT_TRUE(game->IsReviveOfferOpen());
    EXPECT_TRUE(shown("Revive"));
    step(40);
    EXPECT_TRUE(game->IsRunOver()) << "its countdown runs again";
}

TEST_F(RunCommands, YesOpensTheCoinStoreAndResumeReturnsToTheOffer) {
    startRun();
    crash();
    tokens(0);
    engine::ui::press(at("Revive/Revive"));
    ASSERT_TRUE(shown("RevivePopup"));
    EXPECT_EQ(engine::ui::press(at("RevivePopup/Yes")), engine::ui::PressResult::Pressed);
    EXPECT_TRUE(gui->isReviveUsed);
    EXPECT_FALSE(shown("RevivePopup"));
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_TRUE(at("Store")->activeSelf());
    if (StorePanel* store = StorePanel::instance.get()) {
        EXPECT_EQ(store->m_estore, StorePanel::eStore::COINS);
    }

    // Back from the store to the pause menu, then its resume.
    gui->activateObject(at("Store"), false);
    gui->TogglePauseMenu(true);
    EXPECT_EQ(GUIClickEventReceiver::Press(ClickType::Resume), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(gui->isReviveUsed);
    EXPECT_FALSE(shown("Pause"));
    EXPECT_FALSE(game->gamePaused);
    step(12);
    EXPECT_TRUE(game->IsReviveOfferOpen());
    EXPECT_TRUE(shown("Revive"));
    EXPECT_TRUE(events("Run_Pause").empty()) << "a return to the offer is no resume of the run";
}

TEST_F(RunCommands, NoThanksEndsTheOfferAtOnce) {
    startRun();
    crash();
    EXPECT_EQ(engine::ui::press(at("Revive/NoThanks")), engine::ui::PressResult::Pressed);
    step(2);
    EXPECT_FALSE(game->IsReviveOfferOpen());
    EXPECT_TRUE(game->IsRunOver());
}

TEST_F(RunCommands, TheTwentyFifthTokenReviveUnlocksTheAchievement) {
    startRun();
    engine::Prefs::setInt(GUIClickEventReceiver::ReviveUsedKey, 23);
    const struct {
        int used;
        bool unlocked;
    } steps[] = {{24, false}, {25, true}};
    for (const auto& s : steps) {
        crash();
        tokens(game->ReviveNeedCount);
        engine::ui::press(at("Revive/Revive"));
        step(3);
        ASSERT_TRUE(game->gameActive);
        EXPECT_EQ(engine::Prefs::getInt(GUIClickEventReceiver::ReviveUsedKey, 0), s.used);
        EXPECT_EQ(engine::Prefs::getInt(GUIClickEventReceiver::ReviveAchievementId, 0) == 1, s.unlocked)
            << s.used;
    }
}

TEST_F(RunCommands, AReviveWithNoOfferOpenGrantsNothing) {
    startRun();
    tokens(5);
    GUIClickEventReceiver& receiver = button(ClickType::Revive);
    ASSERT_EQ(engine::ui::press(receiver.gameObject()), engine::ui::PressResult::Pressed);
    step(2);
    EXPECT_EQ(data->GetReviveCount(), 5);
    EXPECT_EQ(engine::Prefs::getInt(GUIClickEventReceiver::ReviveUsedKey, 0), 0);
    EXPECT_TRUE(events("Revive_Popup").empty());
}

TEST_F(RunCommands, ResumeSendsAnEmptyLapWhileTheLeaveRunPopupCarriesIt) {
    startRun();
    GUIClickEventReceiver& receiver = button(ClickType::Pause);
    press(receiver, ClickType::Pause);
    press(receiver, ClickType::Resume);
    press(receiver, ClickType::MainMenuPopUp);
    const auto pauses = events("Run_Pause");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0][4], "");
    EXPECT_EQ(pauses[0][8], "Resume");
    EXPECT_EQ(pauses[1][4], receiver.lapPercentage);
    EXPECT_FALSE(pauses[1][4].empty());
    EXPECT_EQ(pauses[0][7], std::to_string(GameManager::TotalGamesPlayed));
    EXPECT_TRUE(shown("MainMenuPopUp"));
}

TEST_F(RunCommands, HomeAndRestartLeaveTheRunWithItsCountersReset) {
    startRun();
    data->setLevelPremiumCoins(7);
    EndGamePanel::FreeCoinCount = 3;
    game->bossFightCount = 2;
    GUIClickEventReceiver& receiver = button(ClickType::MainMenu);
    press(receiver, ClickType::MainMenu);
    step(10);
    EXPECT_FALSE(game->gameActive);
    EXPECT_EQ(data->getLevelPremiumCoins(), 0);
    EXPECT_EQ(EndGamePanel::FreeCoinCount, 0);
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);

    const int runs = GameManager::TotalGamesPlayed;
    const int number = data->RunNumber();
    EndGamePanel::FreeCoinCount = 3;
    PlayerController::instance->transform().setPosition({2, 1, 40});
    press(receiver, ClickType::Restart);
    step();
    EXPECT_TRUE(game->gameActive);
    EXPECT_EQ(game->bossFightCount, 0);
    EXPECT_EQ(GameManager::TotalGamesPlayed, runs + 1);
    EXPECT_EQ(data->RunNumber(), number + 1);
    EXPECT_EQ(EndGamePanel::FreeCoinCount, 0);
    const engine::Vector3 at = PlayerController::instance->transform().position();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, 0);
    const auto starts = events("Run_Start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0][7], std::to_string(runs + 1));
}

TEST_F(RunCommands, LeavingThroughThePopupRestoresTheClockAndClosesIt) {
    startRun();
    gui->ShowMainMenuPopUp();
    engine::Time::setTimeScale(0);
    EXPECT_EQ(engine::ui::press(at("MainMenuPopUp/Yes")), engine::ui::PressResult::Pressed);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(shown("MainMenuPopUp"));
    EXPECT_FALSE(GUIManager::ispopupOn);
    step(10);
    EXPECT_FALSE(game->gameActive);
}

TEST_F(RunCommands, QuitAsksOnceAndTheBackKeyOffersTheQuitPopup) {
    GUIClickEventReceiver& receiver = button(ClickType::QuitMenuPopUp);
    gui->ShowErrorPopUp();
    press(receiver, ClickType::QuitMenuPopUp);
    EXPECT_FALSE(shown("Error")) << "a popup on screen is closed first";
    EXPECT_FALSE(shown("QuitPopUp"));
    press(receiver, ClickType::QuitMenuPopUp);
    EXPECT_TRUE(shown("QuitPopUp"));

    GUIManager::ispopupOn = true;
    press(receiver, ClickType::QuitGame);
    EXPECT_TRUE(game->killInitiated);
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(RunCommands, TheTutorialToggleFollowsTheShownFlag) {
    GUIClickEventReceiver& receiver = button(ClickType::ToggleTutorial);
    for (bool showTutorial : {true, false}) {
        game->showTutorial = showTutorial;
        press(receiver, ClickType::ToggleTutorial);
        EXPECT_EQ(game->isTutorialPending, !showTutorial);
    }
}

} // namespace
