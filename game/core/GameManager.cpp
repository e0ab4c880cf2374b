/*
 * Carries the game from launch to menu, into a run and back, and passes power-up, shop and font
 * requests on to the managers that own them. startGame(false) sets up the scene behind the main
 * menu; PlayGame then leads through Go and the cut-scene to StartGamePlay, which launches the
 * GoAhead routine. startGame(true) skips menu and cut-scene and reaches GoAhead directly through
 * Go(true). restartGame resets the other systems before it calls startGame, and backToMainMenu
 * ends in restartGame(false). The waking step prepares settings and subscriptions, and the start
 * step caches the handles that the later methods test before use.
 */
#include "core/GameManager.h"

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/Graphics/QualityLevel.h"
#include "core/Narrative/NarrativeManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/ui/Font.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Tween.h"
#include "online/FacebookSDKManager.h"
#include "progression/MissionManager.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/LittleSolvaniManager.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/InputController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "store/GameCostume.h"
#include "store/StoreViewCustomCharacter.h"
#include "ui/CoinGUICollection.h"
#include "ui/GUIManager.h"
#include "ui/InGameRightPanel.h"
#include "ui/Panel/TopLeftPanel.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/PlatformObject.h"

namespace {

constexpr float MusicVolume = 0.3f;
const engine::Vector3 HeroSpawnPosition{0, -0.88f, 10.5f};
const engine::Vector3 PursuerRunPosition{1, 1, -10};

// Any state other than NotReachable counts as online; it does not tell whether a server would
// answer.
bool networkReachable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Passes over tagged cameras that carry no listener and returns the first listener found, or null
// when there is none.
engine::AudioListener* mainCameraListener() {
    for (engine::GameObject* camera : engine::GameObject::findGameObjectsWithTag("MainCamera"))
        if (auto* listener = camera->getComponent<engine::AudioListener>()) return listener;
    return nullptr;
}

void setMainCameraListener(bool enabled) {
    if (engine::AudioListener* listener = mainCameraListener()) listener->setEnabled(enabled);
}

// Without a data manager the music counts as on.
bool musicOn(const DataManager* data) {
    return data ? data->getMusicState() : true;
}

} // namespace

// Indexes 0 and 1 hold two extra letter forms; the 28 letters of the alphabet follow in their
// usual order, from index 2 to index 29. Each entry is a string because a letter takes more than
// one byte in UTF-8.
const std::array<std::string, 30> GameManager::fixedArabicLetters = {
    "ى", "ة", "ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش",
    "ص", "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ك", "ل", "م", "ن", "ه", "و", "ي"};

// ---- wake, start, disable -------------------------------------------------------------------------

void GameManager::awake() {
    // Set first, so that whatever the rest of this step calls can already find the manager.
    instance = this;
    // A launch starts without a wait; the free box's button reads the saved one.
    GachaLock = false;
    GACHAUnbiasedTimerEndTimeStamp = 0;
    // The handler captures this, so the token is kept for onDisable to take the handler off the
    // event again.
    pauseTimeToken_ = onPauseGame.Add([this](bool paused) { PauseTime(paused); });

    // DataManager loads its copy of the flag only in its start step, which follows this wake: the
    // store itself already holds the paid flag.
    if (engine::Prefs::getInt(AdRemovalKey, 0) == 0)
        VXAdSupportManager::ShowInterstitialAd(VXAdSupportManager::MAIN_MENU);

    LoadQalitySettings();
    // Holds only until the start step, which applies the configured runInBackground value.
    engine::Application::setRunInBackground(false);

    // The dataManager handle is filled only in the start step, so the static instance is read
    // here. A language other than 0 or 1 leaves the fonts as they are.
    if (const DataManager* data = DataManager::instance.get()) {
        const int language = data->getLanguage();
        if (language == 0)
            SetEnglishFont();
        else if (language == 1)
            SetHindiFont();
    }

    // A minor is never left logged in to the social network, whatever an older launch allowed.
    if (FacebookSDKManager* facebook = FacebookSDKManager::Instance();
        facebook && facebook->IsSessionValid() && AgeGate::AgeGateManager::IsMinor()) {
        facebook->Logout();
        // The cached id and name are dropped together with the session they came from.
        m_userID.clear();
        m_username.clear();
    }

    ReadLiveOpsVariables();

    engine::Screen::setSleepTimeout(static_cast<int>(engine::SleepTimeout::NeverSleep));

    // The daily word is requested from the timer routine's callback, so without a connection this
    // step makes no request.
    if (networkReachable())
        startRoutine("AccessTimerAPI", AccessTimerAPI([this] { RequestDailyChallengeWord(); }, 0));

    // The order matters: the plugin data supplies the festival, CheckForActiveFestival copies it
    // into activeFestival, and EnableJets decides from that copy.
    festivalsConfig.ReadDataFromPlugin();
    CheckForActiveFestival();
    EnableJets();
}

void GameManager::start() {
    bannerLoadedToken_ = VXAdmobManager::OnBannerAdLoadedEvent.Add(
        [this](const std::string& view) { OnBannerAdLoadedEvent(view); });
    // Most methods below read these cached handles and skip the step when one is empty. Those that
    // can be called before this point, such as activatePowerUp, fall back on the static instances.
    infiniteObjectGenerator = InfiniteObjectGenerator::instance;
    guiManager = GUIManager::instance;
    dataManager = DataManager::instance;
    audioManager = AudioManager::instance;
    powerUpManager = PowerUpManager::instance;
    missionManager = MissionManager::instance;
    inputController = InputController::instance;
    cameraController = CameraController::instance;
    FinalCloth = StoreViewCustomCharacter::instance;

    engine::Application::setRunInBackground(runInBackground);
    // No character is built yet; -1 keeps the same-selection test in SpawnCharacter from returning
    // before the first hero exists.
    activeCharacter = -1;
    if (LittleSolvaniManager* olderLine = LittleSolvaniManager::Instance()) olderLine->Init();

    SpawnCharacter();
    spawnChaseObject();
    if (AIBrain* brain = enemy.get()) brain->ResetAI();

    // From here on GetGameLevel answers from this field; while the field is -1 it reads the stored
    // value, with the same default of 1.
    GameLevel = engine::Prefs::getInt("GameLevel", 1);
    if (const DataManager* data = dataManager.get()) showTutorial = data->getTutorialState();

    // The listener stays off until StartStartupAnimation shows the main menu and turns it on.
    setMainCameraListener(false);
    if (engine::GameObject* pigeon = movingPigeon.get()) pigeon->setActive(false);

    arabicCharacterArray.clear();

    // The flag is cleared before the call, so one request raises the popup once.
    if (updatePopupDue_) {
        updatePopupDue_ = false;
        ShowUpdateFirstLaunchPopUp();
    }
    // Completes a login the platform kept from an earlier launch.
    GetMe();
}

void GameManager::onDisable() {
    // Zero means not subscribed, so a second disable does nothing.
    if (pauseTimeToken_ != 0) onPauseGame.Remove(pauseTimeToken_);
    pauseTimeToken_ = 0;
}

void GameManager::onDestroy() {
    // These events are static and outlive this object; a handler left on them would run with a
    // dangling this.
    VXAdmobManager::OnBannerAdLoadedEvent.Remove(bannerLoadedToken_);
    for (const auto token : profileTokens_) FacebookSDKManager::OnGraphApiSucceded.Remove(token);
    profileTokens_.clear();
    // Cleared only while it still points here, so that a newer manager that has taken the place
    // keeps it.
    if (instance == this) instance.reset();
}

void GameManager::OnBannerAdLoadedEvent(const std::string&) {
    FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Floater", BannerAdPlacement);
}

// ---- spawning -------------------------------------------------------------------------------------

void GameManager::SpawnCharacter() {
    CharacterManager* roster = CharacterManager::instance.get();
    if (!roster) return;
    const int selected = static_cast<int>(roster->CurrentSelChar());
    // The same selection keeps the present hero, so the method can be called at any time and
    // rebuilds only after a change.
    if (selected == activeCharacter) return;

    // The template is looked up before anything is destroyed. If it is missing, the old hero and
    // activeCharacter both stay, and the next call tries again.
    const std::shared_ptr<const engine::Template> source = roster->GetSelectedCharacter();
    if (!source) {
        engine::Log::warning("GameManager: no template for character " + std::to_string(selected));
        return;
    }
    if (engine::GameObject* old = character.get()) old->destroy();
    activeCharacter = selected;

    engine::GameObject& hero = engine::instantiate(*source);
    hero.transform().setPosition(HeroSpawnPosition);
    character = &hero;

    // Keeps the flag in step with the magnet trigger, which is switched off on the new hero below.
    isCoinMagnetActivated = false;
    PlayerController* controller = hero.getComponent<PlayerController>();
    if (!controller) {
        engine::Log::warning("GameManager: the hero template has no PlayerController");
        // Without this the handle would go on referring to the previous hero's controller.
        playerController.reset();
        return;
    }
    if (engine::GameObject* magnet = controller->coinMagnetTrigger.get()) magnet->setActive(false);

    // Stored before init and the spawn event, so code that runs from either of them reaches the
    // new controller.
    playerController = controller;
    controller->init();
    controller->RegisterPauseEvent();
    controller->EnableDisablePlayer(false);
    controller->setEnabled(true);

    // Raised last, when character and playerController both refer to the finished hero. The early
    // returns above do not raise it.
    onPlayerSpawn.Invoke();
}

void GameManager::UpdateActiveCharacter() {
    SpawnCharacter();
}

void GameManager::spawnChaseObject() {
    // An empty name means no pursuer and passes silently; a name that matches no template is
    // logged.
    const DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    const std::string name = data ? data->getChaseObjectPrefab() : std::string();
    const engine::Template* source = FindPrefab(name);
    if (source) {
        engine::GameObject& pursuer = engine::instantiate(*source);
        chaseController = pursuer.getComponent<ChaseController>();
        if (!chaseController)
            engine::Log::warning("GameManager: the pursuer template has no ChaseController");
    } else if (!name.empty()) {
        engine::Log::warning("GameManager: no pursuer template named " + name);
    }
    // Only the children are hidden. The root object stays active, so chaseController remains
    // usable by the run steps that move and animate it.
    if (!EnableChaseObject && chaseController) {
        engine::Transform& root = chaseController->transform();
        for (size_t i = 0; i < root.childCount(); ++i) root.getChild(i)->gameObject().setActive(false);
    }
}

// Returns the first template with that name, skipping empty slots. The pointer is borrowed: the
// prefabs list owns the template, so it must not be kept beyond the list's entry.
const engine::Template* GameManager::FindPrefab(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const std::shared_ptr<const engine::Template>& t : prefabs)
        if (t && t->name() == name) return t.get();
    return nullptr;
}

// On closing, the hero is rebuilt first if the selection changed in the store, and the handle is
// read afterwards, so it is the new hero that gets shown.
void GameManager::showStore(bool show) {
    if (!show) SpawnCharacter();
    if (engine::GameObject* hero = character.get()) hero->setActive(!show);
}

// ---- ways into a run ------------------------------------------------------------------------------

void GameManager::startGame(bool fromRestart) {
    // Both ways clear the leftovers of the last run. A restart goes on into the run from here,
    // while the other way leaves the hero waiting until PlayGame is called.
    if (DataManager* data = dataManager.get()) data->ReAssignTotalCoins();
    PlayerController* hero = playerController.get();
    if (hero) hero->DeActivatePlayerBlink(0);
    bDisableControlsAfterCollision = false;
    _gamePaused = false;

    InfiniteObjectGenerator* generator = infiniteObjectGenerator.get();
    CameraController* camera = cameraController.get();
    ChaseController* pursuer = chaseController.get();
    AIBrain* brain = enemy.get();
    if (fromRestart) {
        if (InfiniteObjectManager* objects = InfiniteObjectManager::instance.get()) objects->ResetRoadCurve();
        if (camera) camera->SetCamPositionForPeep();
        if (generator) generator->startGame();
        if (hero) {
            hero->reset();
            hero->startGame();
        }
        if (brain) brain->ResetAI();
        if (camera) camera->startGame(true);
        Go(true);
    } else {
        isCoinMagnetActivated = false;
        startRoutine("StartStartupAnimation", StartStartupAnimation());
        // Holds the hero in place behind the menu; GoAhead sets it to true when the run begins.
        shouldPlayerRun = false;
        if (InfiniteObjectManager* objects = InfiniteObjectManager::instance.get()) objects->ResetRoadCurve();
        if (generator) generator->startGame();
        if (hero) {
            hero->reset();
            hero->startGame();
            hero->SetStartUpPositionAndRotation();
        }
        if (pursuer) pursuer->startGame();
        if (brain) brain->ResetAI();
    }
    // On a restart GoAhead may already have begun by now, so gameActive and shouldPlayerRun, which
    // it sets, must not be cleared here.
    ReviveUsedCount = 0;
    runOver = false;
    isgamepaused = false;
    ClearScoreAndCoinsOnPause();
}

// The menu and the sound listener come on together, one frame and 0.3 seconds after the scene is
// prepared. Until then the blocker keeps its state.
engine::Routine GameManager::StartStartupAnimation() {
    if (NarrativeManager* narrative = NarrativeManager::instance.get()) narrative->InitializeNarrative();
    co_await engine::nextFrame();
    co_await engine::waitSeconds(0.3f);
    if (engine::GameObject* blocker = postPauseBlocker.get()) blocker->setActive(false);
    if (GUIManager* gui = guiManager.get()) gui->showGUI(GUIState::MainMenu);
    setMainCameraListener(true);
}

void GameManager::PlayGame() {
    if (GUIManager* gui = guiManager.get()) gui->GameStarted = true;
    // Must be false before Go, because GoAhead holds back its power-up offer for as long as this
    // flag is set.
    gamePaused = false;
    isgamepaused = false;
    Go(false);
    ++TotalGamesPlayed;
    if (PlayerController* hero = playerController.get()) hero->ResetFly();
    if (DataManager* data = dataManager.get()) data->RunNumber(data->RunNumber() + 1);
}

void GameManager::Go(bool fromRestart) {
    // The pursuer is started on both ways; the music volume and the cut-scene belong only to a run
    // entered from the menu.
    if (ChaseController* pursuer = chaseController.get()) pursuer->startGame();
    if (fromRestart) {
        StartGamePlay(true);
        return;
    }
    if (AudioManager* audio = audioManager.get())
        if (engine::AudioSource* music = audio->backgroundAudio.get()) music->setVolume(MusicVolume);
    // The cut-scene's last event starts the run; a scene without one starts it at once.
    if (NarrativeManager* narrative = NarrativeManager::instance.get()) {
        narrative->PlayNarrativeExit();
    } else {
        engine::Log::warning("GameManager: no cut-scene; the run starts at once");
        StartGamePlay(false);
    }
}

void GameManager::StartGamePlay(bool fromRestart) {
    // Listeners hear of the run before the GoAhead routine is launched.
    onStartGamePlay.Invoke();
    // An earlier GoAhead may still be waiting on the tutorial or a pause. Left alone, it would
    // wake during the new run and make a second power-up offer.
    if (GoAheadCoroutine.valid()) stopRoutine(GoAheadCoroutine);
    GoAheadCoroutine = startRoutine("GoAhead", GoAhead(fromRestart));
}

void GameManager::placePursuerForRun(bool zeroRotation) {
    ChaseController* pursuer = chaseController.get();
    if (!pursuer) return;
    engine::Transform& t = pursuer->transform();
    // The rotation is read first and written back when zeroRotation is false, so a run from the
    // menu keeps the pursuer's heading while a restart squares it to its parent.
    const engine::Quaternion rotation = t.localRotation();
    t.setLocalScale(engine::Vector3::one());
    t.setLocalPosition(PursuerRunPosition);
    t.setLocalRotation(zeroRotation ? engine::Quaternion::identity() : rotation);
    pursuer->ApplyRunAnimation();
}

engine::Routine GameManager::GoAhead(bool fromRestart) {
    // Runs the opening of a run in one of two orders. From the menu the hero sets off first and
    // the in-game screen and camera follow 0.75 seconds later; on a restart there is no such wait,
    // and screen and camera come before the hero.
    if (InfiniteObjectGenerator* generator = infiniteObjectGenerator.get()) {
        generator->CurrentMovingDistance = 0;
        generator->PrevPosition = 0;
        generator->prevposmilestone = 0;
        generator->prevDistance = 0;
    }
    // A copy is taken before the waits, so the later steps concern the hero this run began with
    // even if character has changed by then.
    const engine::Handle<engine::GameObject> hero = character;

    if (!fromRestart) {
        if (AudioManager* audio = audioManager.get())
            audio->playBackgroundMusic(false, audio->backgroundMusic_Menu, MusicVolume);
        if (engine::GameObject* h = hero.get()) h->setActive(true);
        if (PlayerController* controller = playerController.get()) controller->Run();
        placePursuerForRun(false);
        shouldPlayerRun = true;
        gameActive = true;
        playInRunMusic();
        co_await engine::waitSeconds(0.75f);
    } else {
        playInRunMusic();
    }

    if (engine::GameObject* h = hero.get())
        if (GameCostume* costume = h->getComponent<GameCostume>()) costume->SetCharacterCostume();

    if (GUIManager* gui = guiManager.get()) gui->showGUI(GUIState::InGame);
    if (CameraController* camera = cameraController.get()) camera->startGame(fromRestart);

    if (fromRestart) {
        if (CameraController* camera = cameraController.get()) camera->startGame(true);
        if (AIBrain* brain = enemy.get()) brain->StartRun();
        if (PlayerController* controller = playerController.get()) controller->Run();
        placePursuerForRun(true);
        shouldPlayerRun = true;
        gameActive = true;
    }

    if (InputController* input = inputController.get()) input->startGame();
    if (GUIManager* gui = guiManager.get()) gui->playerindex = gui->GetNextFriend();
    // Clears the three countdown images off the screen in case an earlier countdown left them
    // showing.
    for (engine::Handle<engine::GameObject>* image : {&countdown1, &countdown2, &countdown3})
        if (engine::GameObject* object = image->get()) object->setActive(false);

    // The run is already under way here. Only the power-up offer is held back: until the tutorial
    // is over, then 1.5 seconds more, then until no pause is in force.
    auto tutorialDue = waitingOnTutorial();
    co_await engine::waitWhile(tutorialDue);
    co_await engine::waitSeconds(1.5f);
    auto paused = waitingOnPause();
    co_await engine::waitWhile(paused);

    // Fetched again and checked again because much can change during the waits: the run may have
    // ended, be paused once more or stand at a revive, and then no offer is made.
    GUIManager* gui = guiManager.get();
    if (!gamePaused && !isReviveActive && gui && gui->guiState == GUIState::InGame) {
        if (ShouldOfferFreePowerUp()) {
            // Counted before the popup opens, so the next frequency test already includes this
            // offer.
            ++m_freepowerupCount;
            gui->ShowFreePowerUpPopUp(true);
        } else {
            gui->ShowStartupPowerUp();
        }
    }
    co_await engine::nextFrame();
}

// The test captures a handle and not this. If the manager is destroyed while a routine waits, the
// handle turns false and the wait ends, where a plain pointer would be read after its object is
// gone.
std::function<bool()> GameManager::waitingOnTutorial() const {
    const engine::Handle<const GameManager> self(this);
    return [self] { return self && self->showTutorial; };
}

// Built like waitingOnTutorial, with a handle that ends the wait if the manager goes away.
std::function<bool()> GameManager::waitingOnPause() const {
    const engine::Handle<const GameManager> self(this);
    return [self] { return self && self->gamePaused; };
}

void GameManager::playInRunMusic() {
    // With the music setting off nothing is started here, and the track already set is left as it
    // is.
    AudioManager* audio = audioManager.get();
    if (audio && musicOn(dataManager.get()))
        audio->playBackgroundMusic(true, audio->backgroundMusic_InGame, MusicVolume);
}

// A frequency of -1 is due each time and 0 only while nothing has been shown. Otherwise the count
// must be a multiple: with 3, counts 0, 3 and 6 are due, 1 and 2 are not. Zero has to be caught
// before the remainder, since dividing by it is undefined.
bool GameManager::FreePowerUpFrequencyDue(int shown, int frequency) {
    if (frequency == -1) return true;
    if (frequency == 0) return shown == 0;
    return shown % frequency == 0;
}

// All four conditions must hold; if one fails, GoAhead shows the start-up power-ups instead.
bool GameManager::ShouldOfferFreePowerUp() const {
    return VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::BOOST) && networkReachable() &&
           FreePowerUpFrequencyDue(m_freepowerupCount, FreePowerUpFrequency) && Boost_count() >= 1;
}

// ---- ways out of a run ----------------------------------------------------------------------------

void GameManager::closePausedRun() {
    // A run that is not paused is left alone, so callers need not check first.
    if (!gamePaused) return;
    _gamePaused = false;
    // The pause is lifted through the event, which also reaches PauseTime, before gameOver runs.
    onPauseGame.Invoke(false);
    // Nothing resumes a run closed from the pause menu: the flag is cleared here, or the next run's
    // start would wait on it for ever and a second way out would close the run again.
    gamePaused = false;
    gameOver(GameOverType::Quit, false, {}, false);
}

void GameManager::restartGame(bool start) {
    // The start argument is true to go directly into a new run and false to stop at the main menu;
    // it is handed on to startGame at the end.
    InfiniteObjectGenerator* generator = infiniteObjectGenerator.get();
    if (generator) {
        generator->CurrentMovingDistance = 0;
        generator->PrevPosition = 0;
        generator->prevposmilestone = 0;
        generator->prevDistance = 0;
    }
    isBossFightActive = false;
    // The exit portal hid the boss bar; the next fight needs it back.
    if (TopLeftPanel* display = TopLeftPanel::instance.get())
        if (engine::ui::ProgressBar* bar = display->rurarFillBar.get()) bar->gameObject().setActive(true);

    // Comes ahead of the system resets below, so the old run is closed before its state is wiped.
    closePausedRun();
    isgamepaused = false;

    PlayerController* hero = playerController.get();
    ChaseController* pursuer = chaseController.get();
    DataManager* data = dataManager.get();
    // A run closed from the pause never reached the end-of-run step that lands the flying coins.
    if (CoinGUICollection* coins = coinGUICollection.get()) coins->gameOver();
    if (data) data->reset();
    if (generator) generator->reset();
    if (PowerUpManager* powerUps = powerUpManager.get()) powerUps->reset();
    if (hero) hero->reset();
    if (CameraController* camera = cameraController.get()) camera->reset();
    if (AIBrain* brain = enemy.get()) brain->ResetAI();
    if (AudioManager* audio = audioManager.get()) audio->ResetTriggerZone();
    // The generator is reset early but made ready only after the hero, camera, power-ups and the
    // rest have been reset.
    if (generator) generator->readyFromReset();
    if (pursuer) pursuer->reset();

    if (hero) hero->EnableDisablePlayer(start);

    // Without a data manager the tutorial counts as off.
    showTutorial = data ? data->getTutorialState() : false;
    if (generator) {
        // The tutorial has its own start objects. Otherwise the normal ones are tried, and when
        // showStartupObjects reports false the track is filled by spawnObjectRun instead.
        if (showTutorial)
            generator->showStartupObjects(true);
        else if (!generator->showStartupObjects(false))
            generator->spawnObjectRun(false);
    }

    if (hero) hero->startGame();
    if (pursuer) pursuer->Snooze();

    startGame(start);

    // Has to follow startGame, which resets the road curve and starts the generator.
    if (generator) generator->spawnObjectRun(true);
}

void GameManager::backToMainMenu(bool restart) {
    if (CameraController* camera = cameraController.get()) camera->gameActive = false;
    closePausedRun();
    // Login prompts are left out for minors and during the tutorial. showTutorial is read here
    // before restartGame loads it afresh.
    if (!AgeGate::AgeGateManager::IsMinor() && !showTutorial) {
        invoke(
            "ShowFBloginPopUpOnMenu", [this] { ShowFBloginPopUpOnMenu(); }, 0.5f);
        // Zero turns the gift off and is tested first, as it cannot be a divisor. With a value of
        // 3 the gift is due at launch counts 3, 6 and 9.
        if (networkReachable() && FBLoingLaunchSession != 0 &&
            LaunchCountSessions % FBLoingLaunchSession == 0)
            invoke(
                "ShowFackLoginGift", [this] { ShowFackLoginGift(); }, 0.5f);
    }
    // Both branches come to restartGame(false); the second goes through a routine.
    if (restart) {
        restartGame(false);
    } else {
        startRoutine("StartGame", StartGame());
    }
    // startGame(false) does not touch this flag, so without this line the menu would still count
    // as an active run.
    gameActive = false;
    if (NarrativeManager* narrative = NarrativeManager::instance.get()) narrative->InitializeNarrative();
    if (PlayerController* hero = playerController.get()) hero->RemoveCoinsFromSolvani();
}

engine::Routine GameManager::StartGame() {
    restartGame(false);
    co_await engine::nextFrame();
}

// ---- power-ups -----------------------------------------------------------------------------------

void GameManager::activatePowerUp(PowerUpTypes type, bool activate) {
    // With activate false the manager is not told anything here; only the hero at the end hears of
    // it.
    PowerUpManager* powerUps = powerUpManager.get();
    if (!powerUps) powerUps = PowerUpManager::instance.get();
    if (activate && powerUps) {
        // A special head start's slot has no end of its own: it ends with the special power-up.
        if (!powerUps->holdsSpecialHeadStart()) powerUps->deactivatePowerUp();
        DataManager* data = dataManager.get();
        if (!data) data = DataManager::instance.get();
        switch (type) {
        case PowerUpTypes::SpeedIncrease:
            if (AIBrain* brain = enemy.get()) brain->RunClose();
            powerUps->activatePowerUp(type);
            break;
        case PowerUpTypes::HeadStart:
        case PowerUpTypes::MegaHeadStart: {
            // Without a data manager the head start gets a distance of 0.
            const int distance = !data                             ? 0
                                 : type == PowerUpTypes::HeadStart ? data->GetHeadStartPowerupDistance()
                                                                   : data->GetMegaHeadStartPowerupDistance();
            // The distance is handed over before the power-up itself is switched on.
            powerUps->activatePowerUpHeadStart(type, distance);
            powerUps->activatePowerUp(type);
            break;
        }
        case PowerUpTypes::ScoreBooster:
            // The booster is not passed to PowerUpManager: it works through the score multiplier
            // in the data manager, and the display's pulse shows it.
            if (data) data->scoreMult = 2;
            if (const TopLeftPanel* display = TopLeftPanel::instance.get())
                if (engine::GameObject* multiplier = display->Multiplier.get())
                    if (auto* pulse = multiplier->getComponent<engine::ui::TweenScale>())
                        pulse->setEnabled(true);
            break;
        case PowerUpTypes::JetPack:
            // The offers on the right are hidden so that a head start or a booster cannot be
            // picked from them once the jet pack is on.
            if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->DisableAll();
            if (GUIManager* gui = guiManager.get() ? guiManager.get() : GUIManager::instance.get())
                for (const engine::Handle<engine::GameObject>* offer :
                     {&gui->inGameRightPanel_MegaHeadStart, &gui->inGameRightPanel_HeadStart,
                      &gui->inGameRightPanel_ScoreBooster})
                    if (engine::GameObject* o = offer->get()) o->setActive(false);
            powerUps->activatePowerUp(type);
            break;
        default:
            powerUps->activatePowerUp(type);
            break;
        }
    }
    // Runs for activation and deactivation alike, even when no PowerUpManager was found.
    PlayerController* hero = playerController.get();
    if (!hero) hero = PlayerController::instance.get();
    if (hero) hero->activatePowerUp(type, activate);
}

void GameManager::ClearFrontObstacles() {
    InfiniteObjectGenerator* generator = infiniteObjectGenerator.get();
    if (!generator) generator = InfiniteObjectGenerator::instance.get();
    // Clears the last platform and its parent object. The cast gives null when the parent is
    // missing or is no platform, and then only the first is cleared.
    PlatformObject* last = generator ? generator->GetLastPlatform() : nullptr;
    if (!last) return;
    last->ClearAllCollidables();
    if (auto* next = dynamic_cast<PlatformObject*>(last->getInfiniteObjectParent()))
        next->ClearAllCollidables();
}

// ---- small operations -----------------------------------------------------------------------------

int GameManager::GetGameLevel() {
    // -1 means the level has not been loaded yet.
    return GameLevel == -1 ? engine::Prefs::getInt("GameLevel", 1) : GameLevel;
}

void GameManager::IncrementGameLevel() {
    // Goes through GetGameLevel because adding to an unloaded -1 would store level 0. The result
    // is saved at once, so it survives a sudden end of the app.
    GameLevel = GetGameLevel() + 1;
    engine::Prefs::setInt("GameLevel", GameLevel);
    engine::Prefs::save();
}

int GameManager::maktiCollected() {
    // Read from the store on the first call only; after that the field answers.
    if (dovuvCollectionCount == -1) dovuvCollectionCount = engine::Prefs::getInt("maktiCollected", 0);
    return dovuvCollectionCount;
}

void GameManager::maktiCollected(int count) {
    // The store and the field are both updated before the bar animates, so a reader called from
    // there gets the new count.
    engine::Prefs::setInt("maktiCollected", count);
    dovuvCollectionCount = count;
    if (TopLeftPanel* top = TopLeftPanel::instance.get()) top->AnimateFillLevel();
}

int GameManager::modakCollected() {
    // Same scheme as maktiCollected, with its own key and field.
    if (modakCollectionCount == -1) modakCollectionCount = engine::Prefs::getInt("modakCollected", 0);
    return modakCollectionCount;
}

void GameManager::modakCollected(int count) {
    engine::Prefs::setInt("modakCollected", count);
    modakCollectionCount = count;
    if (TopLeftPanel* top = TopLeftPanel::instance.get()) top->AnimateFillLevel();
}

void GameManager::CheckForActiveFestival() {
    activeFestival = festivalsConfig.data.festival;
}

void GameManager::EnableJets() {
    // The jets are also switched off here whenever the active festival is neither of these two.
    if (engine::GameObject* jets = flyingJets.get())
        jets->setActive(activeFestival == Festival::IndependenceDay ||
                        activeFestival == Festival::RepublicDay);
}

// The reference fonts are redirected, so text that uses them changes without being visited one by
// one. The two body fonts share one replacement, and a font with no replacement loaded keeps what
// it has.
void GameManager::SetEnglishFont() {
    if (referenceFont_GearedSlab && English_Font) referenceFont_GearedSlab->setReplacement(English_Font);
    for (const std::shared_ptr<engine::ui::Font>& font : {referenceFont_KirvyBold, referenceFont_KirvyLight})
        if (font && englishBodyFont) font->setReplacement(englishBodyFont);
}

void GameManager::SetHindiFont() {
    // One Hindi font stands in for all three reference fonts; if it is missing, nothing changes.
    if (!hindiFont) return;
    for (const std::shared_ptr<engine::ui::Font>& font :
         {referenceFont_GearedSlab, referenceFont_KirvyBold, referenceFont_KirvyLight})
        if (font) font->setReplacement(hindiFont);
}

// Both limits are inclusive: 1000 MB gives 7, 1200 or 1500 gives 6, and 1501 gives 0.
int GameManager::QualityPresetForMemory(int memoryMB) {
    if (memoryMB <= 1000) return 7;
    if (memoryMB <= 1500) return 6;
    return 0;
}

void GameManager::LoadQalitySettings() {
    // The start-up quality check classed the device by more than its memory; its level stands.
    if (QualityLevel::IsChecked()) return;
    engine::QualitySettings::setQualityLevel(QualityPresetForMemory(engine::SystemInfo::systemMemorySize()));
}

engine::Routine GameManager::SetAntiAliasing() {
    const int memory = engine::SystemInfo::systemMemorySize();
    // Uses the same memory limits as the quality presets: 900 MB gives 0 samples, 1200 gives 2 and
    // 3000 gives 8.
    engine::QualitySettings::setAntiAliasing(memory <= 1000 ? 0 : memory > 1500 ? 8 : 2);
    co_await engine::nextFrame();
}

void GameManager::ShowToastmsg(const std::string& msg) {
    engine::Log::info("Toast: " + msg);
}

// Turns a running index that starts at 1 into a slot of -1, 0 or 1: indexes 1, 2, 3 give -1, 0, 1,
// and 4 gives -1 again. The index must be at least 1, since the remainder of a negative number is
// negative and 0 would give -2.
int GameManager::PositionIndexToSlot(int PositionIndex) {
    return ((PositionIndex - 1) % 3) - 1;
}

void GameManager::showSettings() {
    if (GUIManager* gui = guiManager.get()) gui->showGUI(GUIState::Settings);
}

engine::Routine GameManager::LoadMainMenu() {
    co_await engine::waitSeconds(0.03f);
    if (GUIManager* gui = guiManager.get()) gui->showGUI(GUIState::MainMenu);
}

void GameManager::upgradePowerUp(int powerUpType) {
    DataManager* data = dataManager.get();
    if (!data) return;
    const auto type = static_cast<PowerUpTypes>(powerUpType);
    // The price is read before the upgrade, because afterwards the query would answer for the next
    // level.
    const int cost = data->getPowerUpCost(type);
    // -1 means the top level is reached: there is nothing to buy, and paying it would add a coin.
    if (cost < 0 || data->GetTotalCoins() < cost) return;
    data->upgradePowerUp(type);
    data->adjustTotalCoins(-cost);
    data->SpentCoinOnShopping(cost);
}

void GameManager::purchaseCharacter(int character) {
    DataManager* data = dataManager.get();
    if (!data) return;
    // Read before the purchase, after which the character counts as owned and has no price. A
    // balance equal to the cost is enough: 500 coins buy a 500-coin character and leave 0.
    const int cost = data->getCharacterCost(character);
    // -1 means already owned.
    if (cost < 0 || data->GetTotalCoins() < cost) return;
    data->purchaseCharacter(character);
    data->setSelectedCharacter(character);
    data->adjustTotalCoins(-cost);
    data->SpentCoinOnShopping(cost);
}

void GameManager::selectCharacter(int character) {
    DataManager* data = dataManager.get();
    // Writes only on a real change. The hero in the scene is not swapped here; that happens the
    // next time SpawnCharacter runs.
    if (data && data->getSelectedCharacter() != character) data->setSelectedCharacter(character);
}

void GameManager::RemoveReferance() {
    if (PlayerController* hero = playerController.get()) hero->RemoveReferance();
}
