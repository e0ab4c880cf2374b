// The run flow controller on the fixed-step runtime, over the real save data, world, screens, audio
// and a hero and pursuer built from small templates: the ways into a run and out of it, spawning,
// the run-start offer, the tutorial wait, purchases, the quality preset and the launch interstitial.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/VXAdSupportManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/Data/StaticData.h"
#include "core/GameManager.h"
#include "core/Graphics/QualityLevel.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/ui/ProgressBar.h"
#include "platform/Services.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/InputController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "support/AdsOnline.h"
#include "support/BareTemplates.h"
#include "support/ShippedData.h"
#include "ui/CoinGUICollection.h"
#include "ui/GUIManager.h"
#include "ui/InterfaceLayout.h"
#include "ui/Panel/TopLeftPanel.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/WorldScene.h"

using engine::GameObject;
using engine::Vector3;

namespace {

using json = nlohmann::ordered_json;

// Looks each kind up before defining it, so the function can be called for every scene that is
// built. The fixture does so once per test and the ad-removal test once per pass of its loop.
void defineKinds() {
    auto& kinds = engine::ComponentKinds::instance();
    if (!kinds.find("PlayerController")) kinds.define<PlayerController>("PlayerController");
    if (!kinds.find("ChaseController")) kinds.define<ChaseController>("ChaseController");
}

using testsupport::characterTemplate;
using testsupport::pursuerTemplate;

// Plain pointers to components that live on the runtime's objects. The struct owns nothing, so it
// is only good while the runtime that was current in buildScene exists.
struct Scene {
    DataManager* data = nullptr;
    CharacterManager* roster = nullptr;
    GameManager* game = nullptr;
    GUIManager* gui = nullptr;
    AudioManager* audio = nullptr;
    // Kept in the order the sources are added to the camera. The tests rely on the index: 0 plays
    // the music, 1 takes the crash effect and 5 carries the rocket loop.
    std::vector<engine::AudioSource*> sources;
};

// The main scene's managers in their wake order, with two characters and the pursuer.
Scene buildScene() {
    defineKinds();
    Scene s;
    GameObject& dataObject = GameObject::create("DataManager");
    s.data = &dataObject.addComponent<DataManager>();
    s.data->m_datahandler = DataTables::LoadDataHandler();
    s.roster = &dataObject.addComponent<CharacterManager>();
    // The position in this list is the character index. Hero is 0 and Heroine is 1, which is what
    // activeCharacter is compared with after CHARACTER_2 is selected.
    s.roster->characters = {characterTemplate("Hero"), characterTemplate("Heroine")};
    GameObject::create("StaticData").addComponent<StaticData>().setTables(DataTables::LoadStaticData());
    s.game = &GameObject::create("GameManager").addComponent<GameManager>();
    // The launch test expects a chaseController without any further setup, and this template is
    // what the pursuer comes from.
    s.game->prefabs = {pursuerTemplate()};

    GameObject& camera = GameObject::create("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    camera.addComponent<engine::AudioListener>();
    for (int i = 0; i < AudioManager::SourceCount; ++i)
        s.sources.push_back(&camera.addComponent<engine::AudioSource>());
    camera.addComponent<CameraController>();
    s.audio = &GameObject::create("AudioManager").addComponent<AudioManager>();
    // The music tests tell the menu track from the run track by these clip names, so "menu" and
    // "run" must stay different and match the strings compared below.
    s.audio->backgroundMusic_Menu = engine::AudioClip::create("menu", 60);
    s.audio->backgroundMusic_InGame = engine::AudioClip::create("run", 90);
    s.audio->Crash = engine::AudioClip::create("crash", 1);
    s.audio->Rocket_Expulsion = engine::AudioClip::create("rocket", 3);

    s.gui = InterfaceLayout::Load()->getComponent<GUIManager>();
    GameObject::create("PowerUpManager").addComponent<PowerUpManager>();
    GameObject::create("InputController").addComponent<InputController>();
    WorldScene::Build();
    return s;
}

class RunFlowTest : public ::testing::Test {
protected:
    // The runtime member is built before this body runs, so the preferences and the scene already
    // have one to go to. The preference is written before buildScene, so the managers wake with it
    // in place.
    RunFlowTest() {
        // These statics are not part of any object the runtime destroys, so a value left by one
        // test would change the offers and popups of the next one in the same process.
        GameManager::m_freepowerupCount = 0;
        GameManager::TotalGamesPlayed = 0;
        GUIManager::ispopupOn = false;
        engine::Prefs::setInt("tutorial", 0);
        s = buildScene();
        // The menu's opening: the texts, two frames, then the world behind the menu.
        step(10);
    }

    // One frame is 0.1 s, so step(10) is one second. The waits in these tests are chosen by that
    // measure.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step(0.1);
    }
    // Steps until the run-start routine has ended; false when it is still waiting after `frames`.
    bool runStartEnds(int frames = 60) {
        for (int i = 0; i < frames; ++i) {
            if (!s.game->GoAheadCoroutine.running()) return true;
            step();
        }
        // Counts a routine that ended during the very last step, which the loop has not looked at
        // yet.
        return !s.game->GoAheadCoroutine.running();
    }
    // Reads the handle on every call, so after a respawn it gives the new hero, and null while
    // there is none.
    GameObject* hero() const { return s.game->character.get(); }
    // The ads stay online until the fixture goes, because the helper is kept in a member and not
    // in a local. The three frames let the ad become ready before a run asks for it.
    void makeVideoAvailable() {
        adsOnline.emplace();
        step(3);
    }

    // Declared first, so it is built before the scene and destroyed after everything below it. The
    // pointers in s and the ads helper both need a living runtime, so this order must hold.
    engine::Runtime rt{testsupport::shippedSettings()};
    Scene s;
    std::optional<testsupport::AdsOnline> adsOnline;
};

// Nothing is called on the game here. Every expectation is met by the ten frames stepped in the
// fixture's constructor.
TEST_F(RunFlowTest, LaunchPutsTheHeroAndPursuerBehindTheMenu) {
    GameManager& game = *s.game;
    EXPECT_EQ(GameManager::instance.get(), &game);
    ASSERT_NE(hero(), nullptr);
    EXPECT_EQ(hero()->name(), "Hero(Clone)");
    EXPECT_EQ(game.activeCharacter, 0);
    EXPECT_EQ(game.playerController.get(), hero()->getComponent<PlayerController>());
    ASSERT_TRUE(game.chaseController);
    EXPECT_EQ(game.cameraController.get(), CameraController::instance.get());
    EXPECT_EQ(s.gui->guiState, GUIState::MainMenu);
    EXPECT_TRUE(s.gui->mainMenuPanel->activeSelf());
    EXPECT_FALSE(game.gameActive);
    EXPECT_FALSE(game.shouldPlayerRun);
    EXPECT_EQ(game.GameLevel, 1);
    EXPECT_TRUE(s.sources[0]->isPlaying());
    EXPECT_EQ(s.sources[0]->clip()->name(), "menu");
}

TEST_F(RunFlowTest, RestartStartsARunAtOnceWithoutTheCutScene) {
    GameManager& game = *s.game;
    game.restartGame(true);
    // No frame is stepped between restartGame and these checks, so the whole state, from the flags
    // to the screen and the music, has to be set inside the call itself.
    EXPECT_TRUE(game.gameActive) << "a restart runs at once";
    EXPECT_TRUE(game.shouldPlayerRun);
    EXPECT_EQ(s.gui->guiState, GUIState::InGame);
    EXPECT_FALSE(s.gui->mainMenuPanel->activeSelf());
    EXPECT_TRUE(CameraController::instance->gameActive);
    EXPECT_TRUE(InputController::instance->enabled());
    EXPECT_EQ(s.sources[0]->clip()->name(), "run");
    const engine::Transform& pursuer = game.chaseController->transform();
    // An exact comparison works only because it comes before the first frame. Once the run is
    // stepped, the pursuer may have moved.
    EXPECT_EQ(pursuer.localPosition(), Vector3(1, 1, -10));
    EXPECT_TRUE(runStartEnds()) << "the routine decides the offer after 1.5 s and ends";
}

// The name becomes the suffix of the generated test name, so it may hold only letters, digits and
// underscores. The flag chooses backToMainMenu over restartGame.
struct Way {
    const char* name;
    bool home;
};

class RunFlowWayOut : public RunFlowTest, public ::testing::WithParamInterface<Way> {};

// A paused run left by Restart or Home is closed once, as a Quit, and the next start does not wait
// for a resume that never comes. The coins still flying to the counter land, and the boss bar the
// exit portal hid is back for the next fight.
TEST_P(RunFlowWayOut, APausedRunIsClosedOnceAsAQuit) {
    GameManager& game = *s.game;
    // Created before the run starts, so that the game can find it. The assertion after the first
    // frames confirms that this very object is the one in use.
    CoinGUICollection& flying = GameObject::create("CoinGUICollection").addComponent<CoinGUICollection>();
    game.restartGame(true);
    ASSERT_TRUE(runStartEnds());
    step(5);
    ASSERT_EQ(game.coinGUICollection.get(), &flying);
    game.pauseGame(true, true, false);
    ASSERT_TRUE(game.gamePaused);
    EXPECT_EQ(s.gui->guiState, GUIState::Pause);
    // The coin is sent off after the pause, so it is still in the air when the run is left. It can
    // only land because leaving the run deals with it.
    flying.coinCollected(1);
    ASSERT_EQ(flying.getAnimatingCoins(), 1) << "a coin flies to the counter";
    ASSERT_TRUE(TopLeftPanel::instance && TopLeftPanel::instance->rurarFillBar);
    engine::GameObject& bar = TopLeftPanel::instance->rurarFillBar->gameObject();
    // Stands in for the exit portal: the bar is hidden by hand, so finding it active later shows
    // that the way out restored it.
    bar.setActive(false);

    std::vector<bool> announced;
    // Subscribed after the pause, so the pause's own announcement is not recorded. What remains is
    // the closing: exactly one false. An empty list would mean nobody was told, and two entries
    // that the run was closed twice.
    game.onPauseGame.Add([&announced](bool paused) { announced.push_back(paused); });
    if (GetParam().home)
        game.backToMainMenu(false);
    else
        game.restartGame(true);
    step(10);

    EXPECT_EQ(announced, std::vector<bool>{false}) << "the pause event fires once, with false";
    EXPECT_EQ(flying.getAnimatingCoins(), 0) << "the flying coin landed";
    EXPECT_TRUE(bar.activeSelf()) << "the boss bar is back";
    EXPECT_EQ(game.Revive_GameoverType, GameOverType::Quit);
    // Both the public flag and the underscored one must be down, since a leftover in either would
    // leave the game partly paused.
    EXPECT_FALSE(game.gamePaused);
    EXPECT_FALSE(game._gamePaused);
    if (GetParam().home) {
        EXPECT_FALSE(game.gameActive);
        EXPECT_EQ(s.gui->guiState, GUIState::MainMenu);
        ASSERT_NE(hero(), nullptr);
        EXPECT_EQ(hero()->transform().position(), Vector3(0, -0.85f, 10.5f));
    } else {
        EXPECT_TRUE(game.gameActive);
        // If the old pause were still in force, the routine would still be waiting after 60 frames
        // and this would be false.
        EXPECT_TRUE(runStartEnds()) << "the restarted run's start must not wait on the old pause";
        EXPECT_EQ(s.gui->guiState, GUIState::InGame);
    }
}

// Gives two tests, ending in /Restart and /Home, from the one body above.
INSTANTIATE_TEST_SUITE_P(RunFlow, RunFlowWayOut, ::testing::Values(Way{"Restart", false}, Way{"Home", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunFlowTest, HomeFromAnEndedRunLeavesTheHeroBehindTheMenu) {
    GameManager& game = *s.game;
    game.restartGame(true);
    ASSERT_TRUE(runStartEnds());
    step(20);
    // The flag is cleared directly, so no game-over path or result screen runs first. Unlike the
    // case above, the run is not paused when it is left.
    game.gameActive = false; // the run has ended behind the result screen
    // The second pass starts from the menu that the first one reached, so this also covers going
    // home twice. Passing true must not start a run either: gameActive stays false in both passes.
    for (bool restart : {false, true}) {
        game.backToMainMenu(restart);
        step(10);
        EXPECT_FALSE(game.gameActive) << restart;
        EXPECT_FALSE(game.shouldPlayerRun) << restart;
        EXPECT_EQ(s.gui->guiState, GUIState::MainMenu) << restart;
        ASSERT_NE(hero(), nullptr);
        EXPECT_EQ(hero()->transform().position(), Vector3(0, -0.85f, 10.5f)) << restart;
    }
}

// Wings put on in a run come off on the way home: the menu stands the hero on the ground.
TEST_F(RunFlowTest, TheMenuTakesTheWingsOff) {
    GameManager& game = *s.game;
    game.restartGame(true);
    ASSERT_TRUE(runStartEnds());
    // This local hides the fixture's hero() for the rest of the test and points at the controller,
    // not at its object.
    PlayerController* hero = game.playerController.get();
    ASSERT_NE(hero, nullptr);
    GameObject& wings = GameObject::create("Wings");
    // The template hero gets a plain object as its wings, so that the test can watch whether it is
    // switched off.
    hero->_WingsObj = &wings;
    hero->ActivateSolvaniWings(true);
    ASSERT_TRUE(hero->ActivateWings);
    game.gameActive = false;
    // The menu is shown directly and no frame follows, so the wings have to come off within
    // showGUI itself and not only on the path through backToMainMenu.
    s.gui->showGUI(GUIState::MainMenu);
    EXPECT_FALSE(hero->ActivateWings);
    EXPECT_FALSE(wings.activeSelf());
}

TEST_F(RunFlowTest, SpawnCharacterKeepsTheHeroForTheSameSelection) {
    GameManager& game = *s.game;
    // A handle reads as null once its object is destroyed, so it can be compared later without
    // keeping a dangling pointer to the old hero.
    const engine::Handle<GameObject> first = game.character;
    int spawned = 0;
    game.onPlayerSpawn.Add([&spawned] { ++spawned; });
    // Both calls are made with the selection unchanged. The same object and a spawn count of 0
    // show that neither one rebuilds the hero.
    game.SpawnCharacter();
    game.UpdateActiveCharacter();
    step();
    EXPECT_EQ(game.character.get(), first.get());
    EXPECT_EQ(spawned, 0);

    s.roster->CurrentSelChar(CharacterType::CHARACTER_2);
    game.SpawnCharacter();
    step();
    EXPECT_EQ(first.get(), nullptr) << "the old hero is destroyed";
    ASSERT_NE(hero(), nullptr);
    EXPECT_EQ(hero()->name(), "Heroine(Clone)");
    EXPECT_EQ(game.activeCharacter, 1);
    EXPECT_EQ(game.playerController.get(), hero()->getComponent<PlayerController>());
    // The listener has been attached since the start, so 1 means that the change of character
    // announced one spawn and the two earlier calls none.
    EXPECT_EQ(spawned, 1);
    ASSERT_NE(CameraController::instance.get(), nullptr);
    EXPECT_EQ(CameraController::instance->player.get(), game.playerController.get())
        << "the camera follows the hero spawned for the new selection";
}

// Choosing another character in the store takes the hero away at once, in the menu or from a paused
// run; the store's closing lays the new one and everything that follows the hero finds it.
TEST_F(RunFlowTest, ChoosingAnotherCharacterDestroysTheHeroUntilTheStoreCloses) {
    // Both passes share one scene, and the first leaves Heroine selected. The menu pass therefore
    // goes from Hero to Heroine, and the paused pass from Heroine back to Hero.
    for (const bool inRun : {false, true}) {
        SCOPED_TRACE(inRun ? "paused run" : "menu");
        GameManager& game = *s.game;
        if (inRun) {
            game.restartGame(true);
            ASSERT_TRUE(runStartEnds());
            step(5);
            game.pauseGame(true, true, false);
            ASSERT_TRUE(game.gamePaused);
        }
        const engine::Handle<GameObject> old = game.character;
        ASSERT_NE(old.get(), nullptr);
        // Picks whichever character is not selected now. A fixed choice would match the current
        // one in one of the passes, and then the hero would be kept.
        const auto other = s.roster->CurrentSelChar() == CharacterType::CHARACTER_1
                               ? CharacterType::CHARACTER_2
                               : CharacterType::CHARACTER_1;
        s.roster->CurrentSelChar(other);
        // One frame is enough for the destruction to take effect. After it, everything that
        // pointed at the hero must read null, not just the game's own handle.
        step();
        EXPECT_EQ(old.get(), nullptr);
        EXPECT_EQ(PlayerController::instance.get(), nullptr);
        EXPECT_EQ(game.playerController.get(), nullptr);
        EXPECT_EQ(CameraController::instance->player.get(), nullptr);
        EXPECT_EQ(InputController::instance->playerController.get(), nullptr);
        // The camera, the input and the game are updated here with no player, so each of them has
        // to cope with a null handle.
        step(10); // frames without a hero

        game.showStore(false);
        step();
        ASSERT_NE(hero(), nullptr);
        EXPECT_EQ(hero()->name(), other == CharacterType::CHARACTER_2 ? "Heroine(Clone)" : "Hero(Clone)");
        EXPECT_EQ(PlayerController::instance.get(), hero()->getComponent<PlayerController>());
        EXPECT_EQ(game.playerController.get(), PlayerController::instance.get());
        EXPECT_EQ(CameraController::instance->player.get(), PlayerController::instance.get());
        // Leaves the paused run, so that the check after the loop starts from the menu.
        if (inRun) game.backToMainMenu(false);
        step(10);
    }
    // Choosing the selected character again keeps the hero.
    const engine::Handle<GameObject> kept = s.game->character;
    s.roster->CurrentSelChar(s.roster->CurrentSelChar());
    step();
    EXPECT_NE(kept.get(), nullptr);
}

// With frequency 3 the offer is due at 0 and 3 shown, but not at 1 or 2. Frequency 1 makes it due
// at every count listed, 0 only while none has been shown, and a negative one regardless of the
// count, as with 7 shown.
TEST(RunFlowOffer, FrequencyRule) {
    const struct {
        int shown, frequency;
        bool due;
    } table[] = {{0, 3, true}, {1, 3, false}, {2, 3, false}, {3, 3, true},  {0, 1, true},
                 {5, 1, true}, {0, 0, true},  {1, 0, false}, {0, -1, true}, {7, -1, true}};
    for (const auto& row : table)
        EXPECT_EQ(GameManager::FreePowerUpFrequencyDue(row.shown, row.frequency), row.due)
            << row.shown << " shown, every " << row.frequency;
}

TEST_F(RunFlowTest, FreePowerUpOfferByFrequencyVideoNetworkAndAllowance) {
    makeVideoAvailable();
    GameManager& game = *s.game;
    // The last two rows keep frequency 1, by which every run is due, so the missing offer there
    // comes from the allowance of 0 or from the network alone.
    const struct {
        const char* name;
        int frequency;
        int allowance;
        bool online;
        std::vector<bool> offered; // per run of one launch
    } table[] = {
        {"every third: first only", 3, 5, true, {true, false, false}},
        {"every run", 1, 5, true, {true, true, true}},
        {"always", -1, 5, true, {true, true}},
        {"no allowance left", 1, 0, true, {false, false}},
        {"offline", 1, 5, false, {false}},
    };
    for (const auto& row : table) {
        // Makes each row begin like a new launch. Without the reset, the count left by the row
        // before would decide whether the first run is due.
        GameManager::m_freepowerupCount = 0;
        game.FreePowerUpFrequency = row.frequency;
        game.Boost_count(row.allowance);
        // Set for every row and not only for the offline one, so no row depends on the state the
        // previous row left.
        engine::Application::setInternetReachability(row.online
                                                         ? engine::NetworkReachability::ReachableViaLocalArea
                                                         : engine::NetworkReachability::NotReachable);
        for (size_t run = 0; run < row.offered.size(); ++run) {
            game.restartGame(true);
            ASSERT_TRUE(runStartEnds()) << row.name;
            EXPECT_EQ(GUIManager::ispopupOn, row.offered[run]) << row.name << ", run " << run;
            EXPECT_EQ(s.gui->FreePowerUpPopUp->activeSelf(), row.offered[run]) << row.name << ", run " << run;
            EXPECT_EQ(game.gamePaused, row.offered[run]) << "the offer pauses the run: " << row.name;
            // The player declines: the popup closes and the run resumes.
            if (GUIManager::ispopupOn) {
                s.gui->activateObject(s.gui->FreePowerUpPopUp.get(), false);
                GUIManager::ispopupOn = false;
                game.pauseGame(false, true, false);
            }
        }
    }
}

TEST_F(RunFlowTest, TheRunStartWaitsForTheTutorial) {
    GameManager& game = *s.game;
    // With a video ready and an allowance of 5 the offer is certain to come once it is decided, so
    // the absent popup below can only mean that the routine is still waiting.
    makeVideoAvailable();
    game.Boost_count(5);
    game.restartGame(true);
    // Raised after restartGame has started the routine but before any frame, so the routine meets
    // the flag on its way to the offer.
    game.showTutorial = true;
    EXPECT_FALSE(runStartEnds(100)) << "10 s into the tutorial the offer is still not decided";
    EXPECT_FALSE(GUIManager::ispopupOn);
    game.showTutorial = false;
    // 12 frames are 1.2 s, still short of the 1.5 s delay. The ten frames further down bring it to
    // 2.2 s, safely past it. The delay is thus measured from the end of the tutorial, not from the
    // start of the run.
    step(12);
    EXPECT_TRUE(game.GoAheadCoroutine.running()) << "the offer comes 1.5 s after the tutorial ends";
    step(10);
    EXPECT_FALSE(game.GoAheadCoroutine.running());
    EXPECT_TRUE(GUIManager::ispopupOn);
}

TEST_F(RunFlowTest, PurchasesRefuseWhatCannotBeBought) {
    GameManager& game = *s.game;
    DataManager& data = *s.data;
    // Enough coins that a refusal below comes from the item and not from an empty purse.
    data.adjustTotalCoins(100000);
    const int coins = data.GetTotalCoins();

    // The first character is owned (cost -1): buying it again gains nothing.
    ASSERT_EQ(data.getCharacterCost(0), -1);
    game.purchaseCharacter(0);
    EXPECT_EQ(data.GetTotalCoins(), coins);

    // Upgrading up to the top level costs coins; past it (cost -1) nothing changes.
    const auto magnet = PowerUpTypes::CoinMagnet;
    int upgrades = 0;
    // The cost is read again after every upgrade, because each level has its own, and the loop
    // ends when it turns negative. The assertion on the count stops the test if the top level is
    // never reached.
    for (int cost = data.getPowerUpCost(magnet); cost >= 0; cost = data.getPowerUpCost(magnet), ++upgrades) {
        const int before = data.GetTotalCoins();
        game.upgradePowerUp(static_cast<int>(magnet));
        EXPECT_EQ(data.GetTotalCoins(), before - cost);
        ASSERT_LT(upgrades, 20);
    }
    EXPECT_GT(upgrades, 0);
    const int top = data.getPowerUpLevel(magnet);
    // Charging a cost of -1 as if it were a price would add a coin, so the total is compared
    // exactly and not just checked for a loss.
    const int before = data.GetTotalCoins();
    game.upgradePowerUp(static_cast<int>(magnet));
    EXPECT_EQ(data.GetTotalCoins(), before) << "a cost of -1 is no price";
    EXPECT_EQ(data.getPowerUpLevel(magnet), top);
}

TEST_F(RunFlowTest, AudioObeysTheSettings) {
    GameManager& game = *s.game;
    DataManager& data = *s.data;
    const struct { bool music, sfx; } table[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& row : table) {
        data.setMusicState(row.music);
        data.setSFXState(row.sfx);
        // Silences what the previous pass left playing. Otherwise, with the music off, the old run
        // track could still be heard by the check.
        s.sources[0]->stop();
        game.restartGame(true);
        ASSERT_TRUE(runStartEnds());
        const bool runMusic = s.sources[0]->isPlaying() && s.sources[0]->clip()->name() == "run";
        EXPECT_EQ(runMusic, row.music) << "music " << row.music << " sfx " << row.sfx;

        // Frees the effect sources, so the crash has to land on source 1 and a sound from an
        // earlier pass cannot be taken for it.
        for (int i = 1; i <= 4; ++i) s.sources[static_cast<size_t>(i)]->stop();
        s.audio->playSoundEffect(SoundEffects::Crash);
        EXPECT_EQ(s.sources[1]->isPlaying(), row.sfx) << "music " << row.music << " sfx " << row.sfx;

        // The effects are switched on just long enough to start the loop, so there is something to
        // stop in every row. The row's own setting is back before the stop is asked for.
        data.setSFXState(true);
        s.audio->playloopableSoundEffects(true, SoundEffects::Rocket_Expulsion);
        data.setSFXState(row.sfx);
        s.audio->playloopableSoundEffects(false, SoundEffects::Rocket_Expulsion);
        EXPECT_FALSE(s.sources[5]->isPlaying()) << "a loop stops whatever the setting";
    }
}

// The table holds both sides of each limit: 1000 MB still gives preset 7, 1001 to 1500 give 6, and
// from 1501 the preset is 0.
TEST(RunFlowQuality, PresetByMemoryUnlessTheQualityCheckClassedTheDevice) {
    for (const auto& [memory, preset] :
         {std::pair{512, 7}, {1000, 7}, {1001, 6}, {1500, 6}, {1501, 0}, {4096, 0}}) {
        // A fresh runtime for each row, with the memory size set before the GameManager exists,
        // since its first frame is when the preset is applied.
        engine::Runtime rt;
        rt.module<engine::GraphicsSettings>().systemMemorySize = memory;
        EXPECT_EQ(GameManager::QualityPresetForMemory(memory), preset);
        GameObject::create("GameManager").addComponent<GameManager>();
        rt.step(0.1);
        EXPECT_EQ(engine::QualitySettings::getQualityLevel(), preset) << memory << " MB";
    }
    engine::Runtime rt;
    auto& g = rt.module<engine::GraphicsSettings>();
    // By memory alone this device would get preset 7, as in the table above.
    g.systemMemorySize = 1000;
    g.graphicsDeviceName = "Adreno (TM) 330";
    // The check has to run before the GameManager is created, because the test is about the
    // manager finding a device that is already classed.
    QualityLevel::Initialize();
    const int classed = QualityLevel::m_iQualityLevel();
    EXPECT_EQ(engine::QualitySettings::getQualityLevel(), classed);
    GameObject::create("GameManager").addComponent<GameManager>();
    rt.step(0.1);
    EXPECT_EQ(engine::QualitySettings::getQualityLevel(), classed) << "the quality check's level stands";
    EXPECT_EQ(QualityLevel::m_iQualityLevel(), classed);
}

// The launch interstitial is skipped for a player who paid to remove ads, which the store knows
// before the save data's start step copies it.
TEST(RunFlowLaunchAd, AdRemovalIsReadFromTheStore) {
    for (bool paid : {false, true}) {
        engine::Runtime rt{testsupport::shippedSettings()};
        auto& ads = platform::Services::current().desktopAds();
        testsupport::AdsOnline online;
        for (int i = 0; i < 3; ++i) rt.step(0.1);
        // Without a ready interstitial the count would be 0 for either player, and the paid case
        // would pass for the wrong reason.
        ASSERT_TRUE(ads.isInterstitialReady());
        // Written straight to the preferences before either manager exists, so the value is
        // already stored when the single frame below runs their start steps.
        engine::Prefs::setInt("AdRemoval", paid ? 1 : 0);
        defineKinds();
        GameObject::create("DataManager").addComponent<DataManager>();
        GameObject::create("GameManager").addComponent<GameManager>();
        rt.step(0.1);
        EXPECT_EQ(ads.calls().count("showInterstitial"), paid ? 0u : 1u) << (paid ? "paid" : "not paid");
    }
}

} // namespace
