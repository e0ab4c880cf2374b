// The screen manager's displays on the shipped interface: the balance count-ups of the result screen
// and the store, the pulse of the in-run coin and token labels, the reward screens' counters bar, the
// tutorial panels, the power-up icon's cut-off, and, during a run, the boosters' run-start offer
// window through pauses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/Data/StaticData.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIRoot.h"
#include "progression/DailyChallengePanel.h"
#include "progression/MysteryBox.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/InputController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "runner/PowerUps/SpecialPowerUpData.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "store/StorePanel.h"
#include "support/RunScene.h"
#include "support/ShippedData.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/HUDPanel.h"
#include "ui/InGameRightPanel.h"
#include "ui/InterfaceLayout.h"
#include "ui/Localization/PopupTexts.h"
#include "ui/Panel/EndGamePanel.h"
#include "world/WorldScene.h"

using engine::GameObject;

namespace {

// These statics outlive a test's runtime, and some refer to objects inside it. Both fixtures
// therefore call this before they build their scene and again at the end, while the runtime still
// exists.
void resetStatics() {
    GUIManager::ispopupOn = false;
    GUIManager::PopupObject.reset();
    GUIManager::IsmysteryboxRewardPanelOpen = false;
    GUIManager::bStoreFromEndGameScreen = false;
    DailyChallengePanel::m_TodayRewardPanel.reset();
    MysteryBox::m_transitionfrom = GUIState::None;
}

// The interface over the save data, without a run.
struct Displays : ::testing::Test {
    // Owns the engine that the objects behind the raw pointers below live in. TearDown runs before
    // this member is destroyed, so the statics are cleared first.
    std::unique_ptr<engine::Runtime> rt;
    GUIManager* gui = nullptr;
    DataManager* data = nullptr;
    engine::ui::UIRoot* root = nullptr;

    // The runtime comes first, since objects are created in it, then the save data and the texts,
    // and the interface last on top of them. Three frames pass before a test begins.
    void SetUp() override {
        engine::RuntimeSettings settings;
        settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
        rt = std::make_unique<engine::Runtime>(settings);
        resetStatics();
        data = &GameObject::create("DataManager").addComponent<DataManager>();
        GameObject::create("PopupTexts").addComponent<PopupTexts>().LoadTexts();
        GameObject* ui = InterfaceLayout::Load();
        ASSERT_NE(ui, nullptr);
        gui = ui->getComponent<GUIManager>();
        root = ui->getComponent<engine::ui::UIRoot>();
        ASSERT_NE(gui, nullptr);
        step(3);
    }
    void TearDown() override { resetStatics(); }

    // The default frame is 1/60 s. Tests that measure time pass 0.02 instead, so that five frames
    // make one tenth of a second.
    void step(int frames = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) rt->step(seconds);
    }
    GameObject* at(const std::string& path) const { return root->findObject(path); }
    // A path that doesn't exist counts as not shown, so a check for false can't tell a hidden
    // object from a misspelt one; label() does report a missing path.
    bool shown(const std::string& path) const {
        GameObject* object = at(path);
        return object && object->activeInHierarchy();
    }
    engine::ui::Label& label(const std::string& path) const {
        GameObject* object = at(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->getComponent<engine::ui::Label>();
    }
    // The data manager takes differences, so the wanted balance is turned into one: going from 100
    // to 355 adds 255.
    void coins(int balance) { data->adjustTotalCoins(balance - data->GetTotalCoins()); }
    void tokens(int balance) { data->UpdateReviveCount(balance - data->GetReviveCount()); }

    // Every value the label takes, with the time it took it, over the given seconds.
    std::vector<std::pair<float, std::string>> watch(const engine::ui::Label& shown, float seconds) {
        // Starts with the text already on the label, so a value written before the call is
        // included. Only changes are added: a repeated text gives no entry, and of two changes
        // within a frame just the later one is seen. The times are exact to one frame of 0.02 s.
        std::vector<std::pair<float, std::string>> seen{{engine::Time::time(), shown.text()}};
        const float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end) {
            step(1, 0.02);
            if (shown.text() != seen.back().second) seen.emplace_back(engine::Time::time(), shown.text());
        }
        return seen;
    }
    static std::vector<std::string> values(const std::vector<std::pair<float, std::string>>& seen) {
        std::vector<std::string> out;
        for (const auto& [when, text] : seen) out.push_back(text);
        return out;
    }
    // Includes last when the steps meet it exactly: range(492, 420, -8) gives ten values and ends
    // on 420. The sign of step decides the direction of the comparison, and step must not be 0, as
    // the value would then never move.
    static std::vector<std::string> range(int first, int last, int step) {
        std::vector<std::string> out;
        for (int v = first; step > 0 ? v <= last : v >= last; v += step) out.push_back(std::to_string(v));
        return out;
    }
};

// From the number shown to the balance: ten steps for a large change either way, one by one for a
// small one, down as well as up, one step per 0.1 s; the result screen's labels while it is the
// state, else the store's.
TEST_F(Displays, TheBalanceCountsTowardTheSavedOneInStepsOfATenth) {
    // Adds the final value that equal steps miss. From 100 to 355 the change of 255 gives a step
    // of 25 in whole numbers; ten steps reach 350, and the count then ends on 355 instead of
    // running past it.
    const auto upTo = [](std::vector<std::string> steps, const std::string& last) {
        steps.push_back(last);
        return steps;
    };
    // The cases sit on both sides of the change from single steps to tenths. A change of 9 has a
    // tenth of 0 in whole numbers and goes by one; a change of 10 has a tenth of 1 and looks the
    // same. From 3 to 43 the step is 4.
    struct Case {
        const char* name;
        GUIState screen;
        bool tokens;
        std::string shownFirst;
        int balance;
        std::vector<std::string> expected;
    } cases[] = {
        {"coins up on the result screen", GUIState::EndGame, false, "100", 355,
         upTo(range(125, 350, 25), "355")},
        {"coins down in the store", GUIState::Store, false, "500", 420, range(492, 420, -8)},
        {"tokens up in the store", GUIState::Store, true, "3", 43, range(7, 43, 4)},
        {"tokens a little down on the result screen", GUIState::EndGame, true, "30", 26, range(29, 26, -1)},
        {"coins a little up", GUIState::Store, false, "300", 309, range(301, 309, 1)},
        {"coins 9 below", GUIState::EndGame, false, "300", 291, range(299, 291, -1)},
        {"coins 10 below", GUIState::EndGame, false, "300", 290, range(299, 290, -1)},
        {"already there", GUIState::Store, true, "12", 12, {"12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui->showGUI(c.screen);
        ASSERT_EQ(gui->guiState, c.screen);
        const std::string panel = c.screen == GUIState::EndGame ? "EndGame" : "Store";
        engine::ui::Label& counter = label(panel + (c.tokens ? "/CurrentPremiumCoins" : "/CurrentCoins"));
        // The count starts from the label's text, not from an earlier balance, so the text is set
        // before the count is started. The screen shown before that decides which panel's label is
        // used.
        counter.setText(c.shownFirst);
        c.tokens ? tokens(c.balance) : coins(c.balance);
        c.tokens ? gui->TokenUpdate() : gui->CoinUpdate();
        // The first step is written at once.
        const auto seen = watch(counter, 2);
        EXPECT_EQ(values(seen), c.expected);
        // The allowance of 0.021 s is one frame of watch() and a little for rounding, since a step
        // can only be noticed at the end of a frame.
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i].first - seen[i - 1].first, 0.1f, 0.021f) << seen[i].second;
    }
}

// A second start stops the first count and goes on from what the label shows then.
TEST_F(Displays, ARestartedCountEndsOnTheBalanceOfItsLastStart) {
    gui->showGUI(GUIState::Store);
    engine::ui::Label& counter = label("Store/CurrentCoins");
    counter.setText("0");
    coins(1000);
    gui->CoinUpdate();
    // The first count goes by 100: one step at once and two more within 0.24 s make 300. The
    // second start takes the new step from there, (500 - 300) / 10 = 20. If the first count were
    // still running, its larger steps would appear among the values.
    step(12, 0.02); // two more steps after the first
    ASSERT_EQ(counter.text(), "300");
    coins(500);
    gui->CoinUpdate();
    const auto seen = watch(counter, 2);
    EXPECT_EQ(values(seen), range(320, 500, 20));
}

// A label that holds no whole number stops the count, logged, and keeps its text.
TEST_F(Displays, ACounterShowingNoNumberStopsTheCount) {
    gui->showGUI(GUIState::EndGame);
    coins(250);
    // Letters, trailing letters, a fraction and a number too large for a 32-bit int. Each has to
    // end the routine, not just hold it, and 0.6 s of frames would be enough for several steps if
    // it went on.
    for (const char* bad : {"abc", "", "12x", "1.5", "3000000000"}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        engine::ui::Label& counter = label("EndGame/CurrentCoins");
        counter.setText(bad);
        gui->CoinUpdate();
        step(30, 0.02);
        EXPECT_EQ(counter.text(), bad);
        EXPECT_TRUE(log.contains("CurrentCoins shows")) << log.text();
        EXPECT_FALSE(gui->isRoutineRunning("CoinUpdateAnimation"));
    }
    // The change of 10 goes by one and needs ten steps, about 0.9 s after the first; the 60 frames
    // make 1.2 s.
    label("EndGame/CurrentCoins").setText(" 240 ");
    gui->CoinUpdate();
    step(60, 0.02);
    EXPECT_EQ(label("EndGame/CurrentCoins").text(), "250") << "blanks around a number are read";
}

// Each change pulses the label once from the start of its tween; a change mid-pulse starts it over.
TEST_F(Displays, EachChangeOfTheRunsCoinsOrTokensPulsesTheLabelOnce) {
    // The pulse shrinks the label from the tween's larger scale to its smaller one. The jump to
    // the larger scale happens inside the call that sets the number, so it is checked without a
    // step.
    gui->showGUI(GUIState::InGame);
    for (const char* path : {"InGameLeft/InGameCoins", "InGameLeft/InGameCurrency"}) {
        SCOPED_TRACE(path);
        GameObject& object = *at(path);
        auto& pulse = *object.getComponent<engine::ui::TweenScale>();
        const bool coinsLabel = std::string(path).ends_with("Coins");
        const auto set = [&](int value) {
            coinsLabel ? gui->setInGameCoinCount(value) : gui->setInGameCurrencyCount(value);
        };
        ASSERT_FALSE(pulse.enabled());
        set(5);
        EXPECT_EQ(label(path).text(), "5");
        EXPECT_TRUE(pulse.enabled());
        EXPECT_FLOAT_EQ(object.transform().localScale().x, pulse.from.x);
        // After 0.12 s the scale lies strictly between both ends. This proves that the next change
        // really comes in mid-pulse and that the jump back to the start is a restart.
        step(6, 0.02);
        const float midway = object.transform().localScale().x;
        EXPECT_LT(midway, pulse.from.x);
        EXPECT_GT(midway, pulse.to.x);
        set(6);
        EXPECT_EQ(label(path).text(), "6");
        EXPECT_FLOAT_EQ(object.transform().localScale().x, pulse.from.x) << "started over";
        // 0.4 s is past the end of the tween, which then switches itself off at its final scale.
        // Being off again is what lets the next change be seen as a new pulse.
        step(20, 0.02);
        EXPECT_FALSE(pulse.enabled()) << "one pulse";
        EXPECT_FLOAT_EQ(object.transform().localScale().x, pulse.to.x);
        set(7);
        EXPECT_TRUE(pulse.enabled()) << "a later change pulses again";
    }
}

// The counters bar on the box screen and the day's reward screen shows the balances when shown and
// again when asked; labels left out are skipped; the timed box's button gets its value.
TEST_F(Displays, TheCountersBarShowsTheBalancesOnTheRewardScreens) {
    coins(1234);
    tokens(17);
    data->SetNumOfMysteryBoxCollected(2);
    gui->showGUI(GUIState::InGame);
    gui->showGUI(GUIState::EndGame);
    ASSERT_TRUE(shown("MysteryBox/HUD"));
    EXPECT_EQ(label("MysteryBox/HUD/Coins").text(), "1234");
    EXPECT_EQ(label("MysteryBox/HUD/Tokens").text(), "17");
    EXPECT_EQ(label("MysteryBox/HUD/Boxes").text(), "2");
    // The balance changes while the bar is on screen, so the bar is asked to read it again by
    // Updatelabels().
    coins(2000);
    at("MysteryBox/HUD")->getComponent<HUDPanel>()->Updatelabels();
    EXPECT_EQ(label("MysteryBox/HUD/Coins").text(), "2000");

    gui->HideMysteryBoxPanel();
    gui->ShowDailyChallengeRewardPanel();
    ASSERT_TRUE(shown("DailyChallengeReward/HUD"));
    // The screen pays the first day's box as it shows, before the bar reads the balances.
    EXPECT_EQ(label("DailyChallengeReward/HUD/Coins").text(), "2000");
    // The two boxes set above and the one paid by this screen. If the bar read the balances before
    // the payment, it would show 2.
    EXPECT_EQ(label("DailyChallengeReward/HUD/Boxes").text(), "3");

    GameObject& bar = GameObject::create("Bar");
    // The object stays inactive while its fields are filled in, so that the component is enabled
    // only with setActive(true) and finds them set. Only the token label and the button are given;
    // the other labels remain unset and must be passed over.
    bar.setActive(false);
    auto& hud = bar.addComponent<HUDPanel>();
    GameObject& button = GameObject::create("TimedBox");
    button.addComponent<engine::ui::Button>();
    auto& receiver = button.addComponent<GUIClickEventReceiver>();
    hud.TimerMysteryBox = &receiver;
    hud.premiumcurrencylabel = &GameObject::create("Tokens").addComponent<engine::ui::Label>();
    bar.setActive(true);
    EXPECT_EQ(receiver.clickType, ClickType::OnClickTimerMysteryBox);
    // Fixes the number itself as well as the name, so a value inserted earlier in the enumeration
    // is noticed here.
    EXPECT_EQ(static_cast<int>(receiver.clickType), 150);
    EXPECT_EQ(hud.premiumcurrencylabel->text(), "17");
}

TEST_F(Displays, TheTutorialPanelAndItsTexts) {
    const std::pair<TutorialType, const char*> texts[] = {
        {TutorialType::Jump, "Swipe up to jump"},
        {TutorialType::Slide, "Swipe down to slide"},
        {TutorialType::Strafe, "Tilt to turn"},
        {TutorialType::Attack, "Tap to attack"},
        {TutorialType::Turn, "Swipe left or right\nto turn"},
        {TutorialType::GoodLuck, "Good luck!"},
    };
    for (const auto& [type, text] : texts) {
        gui->showTutorial(true, type);
        EXPECT_TRUE(shown("Tutorial"));
        EXPECT_EQ(label("Tutorial/Text").text(), text);
    }
    // A value outside the list still shows the panel but writes no text, so the text of the last
    // case of the loop remains.
    gui->showTutorial(true, static_cast<TutorialType>(9));
    EXPECT_EQ(label("Tutorial/Text").text(), "Good luck!") << "another value leaves the text";
    // Hiding ignores the type it is given: the text isn't changed to the one for jumping.
    gui->showTutorial(false, TutorialType::Jump);
    EXPECT_FALSE(shown("Tutorial"));
    EXPECT_EQ(label("Tutorial/Text").text(), "Good luck!");
    gui->showTutorial(true, TutorialType::Slide);
    gui->gameOver();
    EXPECT_FALSE(shown("Tutorial"));

    // The two panels are switched independently of each other and can be on screen together.
    gui->TogglePlaceholderTutorial(true);
    gui->ToggleCountdownPanel(true);
    EXPECT_TRUE(shown("PlaceholderTutorial"));
    EXPECT_TRUE(shown("Countdown"));
    gui->TogglePlaceholderTutorial(false);
    gui->ToggleCountdownPanel(false);
    EXPECT_FALSE(shown("PlaceholderTutorial"));
    EXPECT_FALSE(shown("Countdown"));
}

// The icon's cut-off runs only once a power-up has been marked active: a resume then restarts it and a
// pause stops it; a record of no length uncovers the icon at once.
TEST_F(Displays, TheIconCutoffFollowsThePauseOnlyForAnActivePowerUp) {
    gui->showGUI(GUIState::InGame);
    engine::Material& cutoff = *gui->inGameActivePowerUpCutoffMaterial;
    auto& icon = *at("InGameLeft/ActivePowerUpCutoff")->getComponent<engine::ui::Sprite>();
    EXPECT_FLOAT_EQ(gui->inGamePowerUpData.duration, 0);
    gui->gamePaused(false);
    EXPECT_FALSE(gui->isRoutineRunning("updatePowerUpProgress")) << "nothing marked active";

    gui->activatePowerUp(PowerUpTypes::CoinMagnet, true, 8);
    EXPECT_TRUE(gui->powerUpActive);
    // The record is filled in by hand and the icon enabled, since activating alone isn't what
    // starts the cut-off here; the resume after it does.
    gui->inGamePowerUpData.duration = 1;
    icon.setEnabled(true);
    gui->gamePaused(false);
    // The resume makes a first step at once and nine frames add nine more: 10 * 0.05 = 0.5.
    step(9);
    EXPECT_NEAR(cutoff.getFloat("_Cutoff"), 0.5f, 0.001f) << "0.05 per second of record, one step a frame";
    gui->gamePaused(true);
    step(5);
    EXPECT_NEAR(cutoff.getFloat("_Cutoff"), 0.5f, 0.001f);
    gui->gamePaused(false);
    // The cut-off goes on from 0.5, not from 0: ten steps are needed to reach 1, and twelve frames
    // are enough. From 0 they would come to about 0.65. On reaching 1 it also disables the icon.
    step(12);
    EXPECT_FLOAT_EQ(cutoff.getFloat("_Cutoff"), 1);
    EXPECT_FALSE(icon.enabled());

    // Puts the cut-off back to covered, so that the 1 expected below has to come from the record
    // without length and not from the run before it.
    cutoff.setFloat("_Cutoff", 0);
    gui->inGamePowerUpData.duration = 0;
    icon.setEnabled(true);
    gui->gamePaused(false);
    step(2);
    EXPECT_FLOAT_EQ(cutoff.getFloat("_Cutoff"), 1);
    EXPECT_FALSE(icon.enabled());
    gui->activatePowerUp(PowerUpTypes::CoinMagnet, false, 8);
    EXPECT_FALSE(gui->powerUpActive);
}

TEST_F(Displays, ComponentsAreEnabledAfterTheWait) {
    GameObject& object = GameObject::create("Later");
    auto& first = object.addComponent<engine::ui::Label>();
    auto& second = object.addComponent<engine::ui::Sprite>();
    first.setEnabled(false);
    second.setEnabled(false);
    gui->startRoutine(gui->enableComponents(0.5f, {&first, &second}));
    // 20 frames of 0.02 s make 0.4 s, still short of the 0.5 s wait; six more make 0.52 s, and
    // both components come on together.
    step(20, 0.02);
    EXPECT_FALSE(first.enabled());
    step(6, 0.02);
    EXPECT_TRUE(first.enabled());
    EXPECT_TRUE(second.enabled());
}

// ---- the run-start offer window ---------------------------------------------------------------------

class OfferWindow : public ::testing::Test {
protected:
    // Builds a whole run scene in order: core managers, camera with its audio sources, audio
    // manager, interface, world. The runtime is a member and already exists here. The scene helper
    // is local, so the pointers the tests need are copied out of it before it goes.
    OfferWindow() {
        resetStatics();
        GameManager::m_freepowerupCount = 0;
        GameManager::TotalGamesPlayed = 0;
        engine::Prefs::setInt("tutorial", 0);
        DesktopAndroidPlugin::Install();
        testsupport::RunScene scene;
        scene.buildCore();
        data = scene.data;
        game = scene.game;
        GameObject& camera = GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        camera.addComponent<engine::AudioListener>();
        for (int i = 0; i < AudioManager::SourceCount; ++i) camera.addComponent<engine::AudioSource>();
        camera.addComponent<CameraController>();
        GameObject::create("AudioManager").addComponent<AudioManager>();
        scene.buildInterface();
        gui = scene.gui;
        root = scene.root;
        WorldScene::Build();
        // One second of frames passes, so a test starts from a settled scene.
        step(10, 0.1);
    }
    ~OfferWindow() override {
        // A pause sets the time scale to 0, and a test that ends early may leave it there; it is
        // put back for whatever runs next.
        engine::Time::setTimeScale(1);
        resetStatics();
    }

    void step(int frames = 1, double seconds = Frame) {
        for (int i = 0; i < frames; ++i) rt.step(seconds);
    }
    bool shown(const std::string& path) const {
        GameObject* object = root->findObject(path);
        return object && object->activeInHierarchy();
    }
    // Sets the stock of each kind to an exact number, whatever the save data held. The kinds
    // without a parameter go to 0 by taking away their own count, so only head starts, shields and
    // boards can affect the offers and buttons.
    void stock(int headStarts, int shields, int boards) {
        data->UpdateHeadStartCount(headStarts - data->GetHeadStartCount());
        data->UpdateMegaHeadStartCount(-data->GetMegaHeadStartCount());
        data->UpdateScoreBoosterCount(-data->GetScoreBoosterCount());
        data->UpdateShieldCount(shields - data->GetShieldCount());
        data->UpdateMagnetCount(-data->GetMagnetCount());
        data->UpdateSpeedBoostCount(-data->GetSpeedBoostCount());
        data->UpdateCoinDoublerCount(-data->GetCoinDoublerCount());
        data->UpdateHoverBoardCount(boards - data->GetHoverBoardCount());
    }
    float now() const { return engine::Time::time(); }
    // Steps until the condition holds and returns the game time then, or -1 when the limit runs
    // out, which the comparisons of the callers turn into a failure. The limit is in real time
    // because game time stands still in a pause and would never reach it.
    template <class F> float until(F condition, float limit = 15) {
        const float end = engine::Time::realtimeSinceStartup() + limit;
        while (!condition() && engine::Time::realtimeSinceStartup() < end) step();
        return condition() ? now() : -1;
    }
    // Waits in game time, so it must not be called during a pause: with a time scale of 0 the loop
    // would not end.
    void run(float seconds) {
        const float end = now() + seconds;
        while (now() < end) step();
    }
    // Counts the frames' own length, as game time gives no measure while paused. Three seconds
    // take about 90 frames, by which real time moves on and now() does not.
    void pauseFor(float seconds) {
        game->pauseGame(true, false, false);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        for (float waited = 0; waited < seconds; waited += static_cast<float>(Frame)) step();
        game->pauseGame(false, false, false);
    }

    static constexpr double Frame = 1.0 / 30;
    // Three frames, 0.1 s, for events that can only be seen at a frame's end and for the frames
    // spent on starting and ending a pause.
    static constexpr float Tolerance = 3 * static_cast<float>(Frame);
    engine::Runtime rt{testsupport::shippedSettings()};
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    GUIManager* gui = nullptr;
    engine::ui::UIRoot* root = nullptr;
};

// The boosters are offered for 5 s of play, the consumable buttons come 2 s of play later; a pause in
// the first phase only holds its count, a pause in the second starts its 2 s over.
struct WindowCase {
    float pauseAt; // seconds of play into the window, < 0: no pause
    float buttonsAfter;
};

class OfferWindowPhases : public OfferWindow, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(OfferWindowPhases, TheOffersLastFiveSecondsOfPlayAndTheButtonsComeTwoLater) {
    const WindowCase c = GetParam();
    stock(1, 1, 0);
    // A grid of the test's own, disabled at first, takes the place of the panel's, so that
    // enabling it and setting its cell height can be traced to the opening of the window.
    auto& offers = GameObject::create("Offers").addComponent<engine::ui::Grid>();
    offers.setEnabled(false);
    InGameRightPanel::OfScreenManager()->singleUsePowerGrid = &offers;
    game->restartGame(true);
    until([this] { return shown("HeadStartOffer"); }, 5);
    ASSERT_TRUE(shown("HeadStartOffer"));
    EXPECT_TRUE(offers.enabled());
    EXPECT_FLOAT_EQ(offers.cellHeight(), 180);
    EXPECT_FALSE(shown("MegaHeadStartOffer")) << "none in stock";
    EXPECT_FALSE(shown("InGameRight/Shield")) << "the buttons wait for the window";
    // This flag doesn't tell whether the game is paused: it is false while the offers are open and
    // true once they have closed, with the run going on in both cases.
    EXPECT_FALSE(game->isgamepaused);
    const float start = now();
    const float realStart = engine::Time::realtimeSinceStartup();
    const auto pauseAt = [&](float at) {
        // Runs only what is left until the given second of the window, so the same helper works
        // both right after the opening and after the offers have closed.
        run(at - (now() - start));
        pauseFor(3);
        EXPECT_NEAR(now() - start, at, Tolerance) << "game time stood still";
    };
    if (c.pauseAt >= 0 && c.pauseAt < 5) pauseAt(c.pauseAt);
    const float closed = until([this] { return !shown("HeadStartOffer"); });
    EXPECT_NEAR(closed - start, 5, Tolerance);
    EXPECT_TRUE(game->isgamepaused) << "this run's window has closed";
    EXPECT_FALSE(shown("InGameRight/Shield"));
    // A pause in the second phase has to wait until here: made earlier, it would run past the
    // closing of the offers before that moment could be measured.
    if (c.pauseAt >= 5) pauseAt(c.pauseAt);
    const float buttons = until([this] { return shown("InGameRight/Shield"); });
    EXPECT_NEAR(buttons - start, c.buttonsAfter, Tolerance);
    if (c.pauseAt >= 0) {
        // Real time includes the 3 s of the pause, game time doesn't. Checking both shows that the
        // window really counts play. The allowance is doubled because the pause adds its own
        // rounding to frames.
        EXPECT_NEAR(engine::Time::realtimeSinceStartup() - realStart, c.buttonsAfter + 3, 2 * Tolerance);
    }
    EXPECT_TRUE(game->gameActive);
}

// Without a pause the buttons come at 5 + 2 = 7 s. A pause at 2 s changes nothing in game time. A
// pause at 6 s falls one second into the second phase, which starts over: 6 + 2 = 8 s.
INSTANTIATE_TEST_SUITE_P(Pauses, OfferWindowPhases,
                         ::testing::Values(WindowCase{-1, 7}, WindowCase{2, 7}, WindowCase{6, 8}));

// Boards have no offer of their own, so there is nothing to wait for. The check after 2 s lies
// well before the 7 s of a normal window, so buttons seen by then can't have waited for one, and
// the routine that would bring them later isn't running.
TEST_F(OfferWindow, OnlyHoverBoardsInStockShowNoOfferAndTheButtonsAtOnce) {
    stock(0, 1, 2);
    game->restartGame(true);
    run(2);
    EXPECT_FALSE(shown("HeadStartOffer"));
    EXPECT_FALSE(shown("HoverboardOffer"));
    EXPECT_TRUE(shown("InGameRight/Shield"));
    EXPECT_TRUE(shown("InGameRight/HoverBoard"));
    EXPECT_FALSE(gui->isRoutineRunning("ShowInGameRightpanel"));
}

} // namespace
