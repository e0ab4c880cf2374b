/*
 * Switches the game between its screens and fills in what each one shows. LoadUI caches the
 * managers and hides the panels; after that callers use showGUI, which puts up the overlay, runs
 * the step for the requested state and then records it in guiState. Steps switch panels through
 * activateObject, which passes over unset references silently, or setActive, which logs them and
 * lets the step stop early. Their numbers come from the save data and the mission and level
 * managers. update publishes the resulting state to the UI root.
 */
#include "ui/GUIManager.h"

#include <string>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIRoot.h"
#include "online/SocailTabEventListener.h"
#include "progression/AchievementManager.h"
#include "progression/BannerDisplay.h"
#include "progression/DailyChallengePanel.h"
#include "progression/LevelUpManager.h"
#include "progression/MissionCompletePanel.h"
#include "progression/MissionManager.h"
#include "progression/MysteryBox.h"
#include "progression/MysteryBoxTimer.h"
#include "runner/LittleSolvaniManager.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "store/StoreData.h"
#include "store/StorePanel.h"
#include "store/UpgradeData.h"
#include "store/UpgradeXMLReader.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/InGameRightPanel.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/LanguageSelectionType.h"
#include "ui/Localization/LocalizationXML.h"
#include "ui/Localization/PopupTexts.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

// A reference with its name, for the log line when it is missing.
#define REF(field) field, #field

namespace {

// The names are looked up by the state's number, so their order must match GUIState exactly; a
// state added in the middle of the enumeration needs its name at the same place. Numbers outside
// the table give null.
const char* stateName(GUIState state) {
    static const char* const names[] = {"MainMenu",
                                        "InGame",
                                        "EndGame",
                                        "Store",
                                        "Stats",
                                        "Pause",
                                        "Tutorial",
                                        "Missions",
                                        "Inactive",
                                        "Settings",
                                        "MissionComplete",
                                        "LevelUp",
                                        "LevelNext",
                                        "Upgrade",
                                        "Achievements",
                                        "Loading",
                                        "BadgeUnlock",
                                        "CharacterSelection",
                                        "DailyChallenge",
                                        "GPGSPanelOpen",
                                        "None",
                                        "TimerMysteryBox",
                                        "DiwaliRewardPanel",
                                        "FreeSpin",
                                        "SpecialPowerUp"};
    const int value = static_cast<int>(state);
    return value >= 0 && value < static_cast<int>(std::size(names)) ? names[value] : nullptr;
}

// Keeps states without a name readable: with 25 names, numbered 0 to 24, a value of 25 is
// published as "25".
std::string stateText(GUIState state) {
    const char* name = stateName(state);
    return name ? name : std::to_string(static_cast<int>(state));
}

// Logs which reference is missing and returns null, so callers must still test the result. The REF
// macro supplies both arguments, the field and its spelled-out name.
template <class T> T* need(const engine::Handle<T>& ref, const char* name) {
    T* object = ref.get();
    if (!object) engine::Log::error(std::string("GUIManager: ") + name + " is not set");
    return object;
}

// Switches the one object, not its children.
bool setActive(const engine::Handle<engine::GameObject>& ref, const char* name, bool active) {
    // The result says whether the reference was set, not whether the object is now visible. Screen
    // steps use a false result to stop before the rest of their work.
    engine::GameObject* object = need(ref, name);
    if (object) object->setActive(active);
    return object;
}

// Like setActive, reports whether the label exists, so several texts can be chained with || and
// the chain stops at the first missing one.
bool setText(const engine::Handle<engine::ui::Label>& ref, const char* name, const std::string& text) {
    engine::ui::Label* label = need(ref, name);
    if (label) label->setText(text);
    return label;
}

bool setSprite(const engine::Handle<engine::ui::Sprite>& ref, const char* name, const std::string& sprite) {
    engine::ui::Sprite* widget = need(ref, name);
    if (widget) widget->setSpriteName(sprite);
    return widget;
}

// The text through the vowel-sign fix, shown with the text it came from.
void setFixed(engine::ui::Label& label, const std::string& logical, const std::string& display) {
    // setText takes the shown text first and its source second, the reverse of this helper's own
    // parameters.
    label.setText(display, logical);
}

// Children are found by position, so the order of objects under a row or grid matters. An index
// past the end gives null instead of reading outside the list.
engine::GameObject* childObject(engine::GameObject& parent, size_t index) {
    const auto& children = parent.transform().children();
    return index < children.size() ? &children[index]->gameObject() : nullptr;
}

// Null covers both a missing child and a child without a sprite; callers skip either.
engine::ui::Sprite* childSprite(engine::GameObject& parent, size_t index) {
    engine::GameObject* child = childObject(parent, index);
    return child ? child->getComponent<engine::ui::Sprite>() : nullptr;
}

void repositionRow(engine::GameObject* row) {
    if (!row) return;
    if (auto* grid = row->getComponent<engine::ui::Grid>()) grid->reposition();
}

} // namespace

void GUIManager::awake() {
    // Other code reaches this object through instance and backs out or logs while it is null, so
    // it is set before anything else here.
    instance = this;
    UIRootObject = gameObject().getComponent<engine::ui::UIRoot>();
    distanceforlap = 6000;
}

void GUIManager::start() {
    // A second try, for the case where the lookup in awake found nothing.
    if (!UIRootObject) UIRootObject = gameObject().getComponent<engine::ui::UIRoot>();
    bindUpdatePopupClose();
    // Run as a routine because LoadUI may have to wait a frame for the localization data, which an
    // ordinary call could not do.
    startRoutine("LoadUI", LoadUI());
    // A missing key reads as 0 and so counts as a first launch. The key is only read here, not
    // written.
    if (engine::Prefs::getInt("isFirstLaunchForFB", 0) == 0) {
        engine::Log::info("This is First Launch");
        isFirstLaunchForFB = true;
    }
}

void GUIManager::update() {
    if (guiState == GUIState::Loading)
        if (engine::ui::Sprite* naan = loadingPanelNaan.get())
            naan->gameObject().transform().rotate(engine::Vector3(0, 20, 0));
    FriendFrameStep();
    // Published every frame as well as at the end of showGUI, because guiState also changes
    // outside it, for example in activateObject.
    publishState();
}

void GUIManager::publishState() {
    auto* root = gameObject().getComponent<engine::ui::UIRoot>();
    if (!root) return;
    root->setState("guiState", stateText(guiState));
    root->setState("formerState", stateText(formerState));
    // A popup is named only while ispopupOn is set and its object still exists; either one alone
    // gives "none".
    engine::GameObject* popup = PopupObject.get();
    root->setState("popup", ispopupOn && popup ? popup->name() : "none");
}

// ---- numbers of the in-run display ----------------------------------------------------------------

namespace {

// One pulse per change: the tween starts over from its beginning.
void showPulsed(engine::ui::Label* label, int value) {
    if (!label) return;
    // The tween is optional: a label without one still gets its number. It is enabled before the
    // reset, so a pulse that has been switched off can run again.
    auto* pulse = label->gameObject().getComponent<engine::ui::TweenScale>();
    if (pulse) pulse->setEnabled(true);
    label->setText(std::to_string(value));
    if (pulse) pulse->resetToBeginning();
}

} // namespace

// Sets the text without a pulse, unlike the coin and currency counters below.
void GUIManager::setInGameScore(int score) {
    if (engine::ui::Label* label = inGameScore.get()) label->setText(std::to_string(score));
}

void GUIManager::setInGameCoinCount(int coins) {
    showPulsed(inGameCoins.get(), coins);
}

void GUIManager::setInGameCurrencyCount(int currency) {
    showPulsed(inGameCurrency.get(), currency);
}

// ---- loading and the opening sequence -------------------------------------------------------------

engine::Routine GUIManager::LoadUI() {
    if (!LocalizationXML::isXMLDone()) co_await engine::nextFrame();
    gameManager = GameManager::instance;
    dataManager = DataManager::instance;
    missionManager = MissionManager::instance;
    if (GameManager* game = gameManager.get()) coinGUICollection = game->coinGUICollection;
    storeData = StoreData::instance;
    inGamePowerUpData = CoroutineData(0, 0);
    subscribePause();
    // Set by hand because the menu panel is being hidden here, and activateObject sets this state
    // only when it shows the menu.
    guiState = GUIState::MainMenu;
    if (engine::GameObject* friendPanel = FriendPanel.get())
        FriendPanelPos = friendPanel->transform().localPosition();

    activateObject(mainMenuPanel.get(), false);
    // The store is switched on and straight off again, so its whole tree has been active once
    // before the player opens it and still starts out hidden.
    activateObject(storePanel.get(), true);
    activateObject(storePanel.get(), false);
    for (engine::Handle<engine::GameObject>* panel :
         {&revivePanel, &inGameRightPanel_MegaHeadStart, &inGameRightPanel_HeadStart,
          &inGameRightPanel_ScoreBooster, &inGameRightPanel_Hoverboard, &endGamePanel, &countdownPanel})
        activateObject(panel->get(), false);
    // The pause panel alone goes through setActive, so a missing one is logged and its children
    // keep their own flags; the panels around it are hidden with their whole trees.
    setActive(REF(pausePanel), false);
    for (engine::Handle<engine::GameObject>* panel :
         {&settingsPanel, &missionNotificationPanel, &AboutUsPanel, &profilePanel, &leaderboardPanel,
          &loadingPanel, &levelUpPanel, &missionCompletedPanel, &BuyMoreCoinsPopup, &FullyupgradePopup,
          &FacebookPopUp, &ErrorPopUp, &MysteryBoxPanel, &BuyMoreCurrencyPopUp})
        activateObject(panel->get(), false);
    publishState();
    Camera_Pan();
}

// First link of a chain of routines: PlayInitialCameraSequence waits a frame, enables the
// listeners and the music, then starts StartGame, which waits another frame before calling the
// game manager.
void GUIManager::Camera_Pan() {
    startRoutine("PlayInitialCameraSequence", PlayInitialCameraSequence());
}

// Silent unless the audio manager and the save data both exist and music is switched on.
void GUIManager::playMenuMusic() {
    const DataManager* data = DataManager::instance.get();
    AudioManager* audio = AudioManager::instance.get();
    if (audio && data && data->getMusicState())
        audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, 0.3f);
}

engine::Routine GUIManager::PlayInitialCameraSequence() {
    co_await engine::nextFrame();
    for (engine::GameObject* camera : engine::GameObject::findGameObjectsWithTag("MainCamera"))
        if (auto* listener = camera->getComponent<engine::AudioListener>()) listener->setEnabled(true);
    playMenuMusic();
    startRoutine("StartGame", StartGame());
}

engine::Routine GUIManager::StartGame() {
    co_await engine::nextFrame();
    if (GameManager* game = GameManager::instance.get()) game->startGame(false);
}

// ---- panels ---------------------------------------------------------------------------------------

void GUIManager::activateObject(engine::GameObject* obj, bool activate) {
    if (!obj) return;
    // The menu shown already keeps the buttons and holders its own show step hid.
    const bool menuUp = obj == mainMenuPanel.get() && activate && obj->activeSelf();
    if (!menuUp) InfiniteRunnerStarterPackUtility::ActiveRecursively(&obj->transform(), activate);
    // Showing every descendant shows a festival banner too, even on a panel already up.
    if (activate)
        for (BannerDisplay* banner : obj->getComponentsInChildren<BannerDisplay>()) banner->Refresh();
    // Runs even when the menu was already up and its tree was left alone, so the state is
    // corrected in that case too.
    if (obj == mainMenuPanel.get() && activate) {
        GameStarted = false;
        guiState = GUIState::MainMenu;
    }
}

void GUIManager::overlay(bool on) {
    if (UIManager* ui = UIManager::Instance()) ui->SetActiveBlackTilt(on);
}

// Uses the manager cached by LoadUI, not the live instance.
void GUIManager::floatingAd(const char* placement) {
    if (GameManager* game = gameManager.get()) game->ShowFlotAds(placement);
}

// Any value of getAdRemoval other than 0 suppresses the ad; missing save data does not. The
// analytics event is sent only when an ad is ready, while the show call is made either way.
void GUIManager::interstitial(const char* placement) {
    const DataManager* data = DataManager::instance.get();
    if (data && data->getAdRemoval() != 0) return;
    if (VXAdSupportManager::IsInterstitialAvailable(placement))
        FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Interstitial", placement);
    VXAdSupportManager::ShowInterstitialAd(placement);
}

// The price rises by a fixed step per mission set. With a base of 1000 and a step of 500, set
// count 1 costs 1000 and set count 3 costs 1000 + 500 * 2 = 2000. Without the managers it is 0.
int GUIManager::GetSkipCost() const {
    const GameManager* game = GameManager::instance.get();
    const DataManager* data = DataManager::instance.get();
    if (!game || !data) return 0;
    return game->MissionSkipBasePrice + game->MissionSkipDifference * (data->GetMissionSetCount() - 1);
}

void GUIManager::ShowMissionsPanel() {
    // Descriptions are refreshed before the panel appears, so it does not open with old progress.
    if (MissionManager* missions = MissionManager::instance.get()) missions->UpdateDescription();
    activateObject(missionsPanel.get(), true);
}

void GUIManager::showUpgradesScreen() {
    activateObject(mainMenuLeftPanel.get(), false);
    activateObject(mainMenuPanel.get(), false);
    activateObject(upgradesPanel.get(), true);
}

// The end-of-run reward screens replace whatever the run left on screen.
void GUIManager::showRewardScreen(engine::GameObject* screen) {
    activateObject(levelUpPanel.get(), false);
    // A missing in-run panel ends the step here, before the reward screen is shown.
    if (!setActive(REF(inGameLeftPanel), false)) return;
    overlay(false);
    // The popup flag is dropped along with the overlay, so the reward screen does not count as
    // lying under a popup.
    ispopupOn = false;
    for (engine::Handle<engine::GameObject>* panel :
         {&BadgePanel, &missionCompletedPanel, &RateusPanel, &storePanel})
        activateObject(panel->get(), false);
    activateObject(screen, true);
}

void GUIManager::ShowDailyChallengeRewardPanel() {
    showRewardScreen(DailyChallengeRewardPanel.get());
}

void GUIManager::ShowMysteryBoxPanel() {
    showRewardScreen(MysteryBoxPanel.get());
}

// Also hides the level-up and badge panels and the in-run panel. enterEndGame calls it as a
// general clean-up before the result, whether or not a daily reward was showing.
void GUIManager::HideDailyChallengeRewardPanel() {
    activateObject(DailyChallengeRewardPanel.get(), false);
    activateObject(levelUpPanel.get(), false);
    if (!setActive(REF(inGameLeftPanel), false)) return;
    activateObject(BadgePanel.get(), false);
}

// Hiding also resets the count of mystery boxes spawned. Since enterStore and enterEndGame call
// this, opening the store or building the result resets it too.
void GUIManager::HideMysteryBoxPanel() {
    if (InfiniteObjectManager* objects = InfiniteObjectManager::instance.get())
        objects->mysterybox_SpawnCount = 0;
    activateObject(MysteryBoxPanel.get(), false);
    activateObject(levelUpPanel.get(), false);
    if (!setActive(REF(inGameLeftPanel), false)) return;
    activateObject(BadgePanel.get(), false);
}

// ---- the switch -----------------------------------------------------------------------------------

void GUIManager::showGUI(GUIState state) {
    // Taken before the step runs, because several steps overwrite guiState on the way.
    // enterEndGame needs it to tell a run that has just ended from a return to the result.
    const GUIState before = guiState;
    // The overlay goes up for every screen first; steps that need a clear view, such as
    // enterInGame and enterSpecialPowerUp, take it down again themselves.
    overlay(true);
    switch (state) {
    case GUIState::MainMenu:
        enterMainMenu();
        break;
    case GUIState::InGame:
        enterInGame();
        break;
    case GUIState::EndGame:
        enterEndGame(before);
        break;
    case GUIState::Store:
        enterStore();
        break;
    case GUIState::Stats:
        enterStats();
        break;
    case GUIState::Pause:
        enterPause();
        break;
    case GUIState::Missions:
        enterMissions();
        break;
    case GUIState::Settings:
        enterSettings();
        break;
    case GUIState::MissionComplete:
        enterMissionComplete();
        break;
    case GUIState::LevelUp:
        enterLevelUp();
        break;
    case GUIState::LevelNext:
        enterLevelNext();
        break;
    case GUIState::Upgrade:
        enterUpgrade();
        break;
    case GUIState::BadgeUnlock:
        enterBadgeUnlock();
        break;
    case GUIState::CharacterSelection:
        enterCharacterSelection();
        break;
    case GUIState::DailyChallenge:
        enterDailyChallenge();
        break;
    case GUIState::GPGSPanelOpen:
        enterGPGSPanelOpen();
        break;
    case GUIState::DiwaliRewardPanel:
        enterDiwaliRewardPanel();
        break;
    case GUIState::FreeSpin:
        enterFreeSpin();
        break;
    case GUIState::SpecialPowerUp:
        enterSpecialPowerUp();
        break;
    default:
        // Tutorial, Inactive, Achievements, Loading, None, TimerMysteryBox and values outside the
        // enumeration are only recorded.
        break;
    }
    // Written after the step, so a change of guiState made while switching panels does not replace
    // the requested state.
    guiState = state;
    publishState();
}

// Clears what a run or another screen left behind and shows the menu. If a mission set has been
// finished and there is a level left to reach, it goes on to the mission-set screen.
void GUIManager::enterMainMenu() {
    floatingAd("float-2594");
    guiState = GUIState::MainMenu;
    overlay(false);
    playMenuMusic();
    MysteryBox::m_transitionfrom = GUIState::None;
    GameStarted = false;
    // Wings and hoverboard belong to the run that was left, so the hero does not stand in the menu
    // with them.
    if (PlayerController* hero = PlayerController::instance.get()) {
        hero->ActivateSolvaniWings(false);
        hero->ActivateHoverBoard(false);
    }
    interstitial(VXAdSupportManager::MAIN_MENU);
    // From here on a missing required panel ends the step, leaving the later panels as they were.
    if (!setActive(REF(specialPowerUpPanel), false)) return;
    activateObject(endGamePanel.get(), false);
    if (!setActive(REF(pausePanel), false) || !setActive(REF(inGameLeftPanel), false)) return;
    activateObject(inGameRightPanel_Hoverboard.get(), false);
    activateObject(revivePanel.get(), false);
    activateObject(MysteryBoxPanel.get(), false);
    activateObject(mainMenuPanel.get(), true);
    activateObject(inGameRightPanel_MegaHeadStart.get(), false);
    activateObject(inGameRightPanel_HeadStart.get(), false);
    activateObject(inGameRightPanel_ScoreBooster.get(), false);
    if (!setActive(REF(AboutUsPanel), false)) return;
    if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->DisableAll();

    const MissionManager* missions = MissionManager::instance.get();
    DataManager* data = DataManager::instance.get();
    // The stored level plus 2 must not pass maxLevel. With a maxLevel of 30, level 28 gives 30 and
    // goes on, while 29 gives 31 and stays in the menu.
    if (missions && data && missions->IsLevelUp() && data->GetProgressionLevel() + 2 <= missions->maxLevel) {
        // Set before showGUI, so the source is already known when the mission-set panel appears.
        MissionCompletePanel::_Source = MissionCompletePanel::eSourceType::MAINMENU;
        showGUI(GUIState::MissionComplete);
    }
}

// Puts up the in-run display. The overlay is removed last, so if a required reference is missing
// the step stops with the overlay still on.
void GUIManager::enterInGame() {
    activateObject(endGamePanel.get(), false);
    activateObject(mainMenuPanel.get(), false);
    engine::ui::Sprite* icon = need(REF(inGameActivePowerUp));
    engine::ui::Sprite* cutoff = need(REF(inGameActivePowerUpCutoff));
    if (!icon || !cutoff) return;
    // The icon and its cutoff follow powerUpActive together, so coming back from a pause restores
    // the display of a running power-up.
    icon->setEnabled(powerUpActive);
    cutoff->setEnabled(powerUpActive);
    if (DataManager* data = DataManager::instance.get()) data->ReAssignTotalCoins();
    if (!setActive(REF(inGameLeftPanel), true) || !setActive(REF(pauseButton), true)) return;
    overlay(false);
}

// Fills mission rows for both the result and the pause menu. Rows and active missions are matched
// by position, and the shorter list sets the count: 3 rows with 2 missions leave the third row
// unchanged. A null mission is skipped, but a missing widget ends the whole fill.
void GUIManager::fillActiveMissionRows(std::vector<AciveMissionDetails>& rows, bool icons) {
    const MissionManager* missions = MissionManager::instance.get();
    if (!missions || !missions->activeMissions) return;
    const PopupTexts* texts = PopupTexts::instance.get();
    for (size_t i = 0; i < rows.size() && i < missions->activeMissions->size(); ++i) {
        const Mission* mission = (*missions->activeMissions)[i].get();
        if (!mission) continue;
        AciveMissionDetails& row = rows[i];
        engine::ui::Label* title = need(row.title, "mission row title");
        engine::ui::Label* description = need(row.description, "mission row description");
        if (!title || !description) return;
        setFixed(*title, mission->missionName, Fix3dTextCS::hindiglyphchange(mission->missionName));
        setFixed(*description, mission->completeMissionDescription,
                 Fix3dTextCS::hindiglyphchange(mission->completeMissionDescription));
        // The pause menu passes icons as false and gets the same patch sprite in both places; the
        // result shows each mission's own images.
        if (!setSprite(row.Icon, "mission row Icon", icons ? mission->iconImage : "Indian-patch") ||
            !setSprite(row.BaseIcon, "mission row BaseIcon", icons ? mission->iconBaseImage : "Indian-patch"))
            return;
        // Replaces the description written just above. "Collect 50 coins" with the word
        // "Completed" becomes "Collect 50 coins: Completed!". The tail is added after the glyph
        // fix, so the fix is applied to the description alone.
        if (mission->IsCompleted()) {
            const std::string tail = ": " + (texts ? texts->MissionCompleted() : std::string()) + "!";
            setFixed(*description, mission->MissionDes_NonConcatinate + tail,
                     Fix3dTextCS::hindiglyphchange(mission->MissionDes_NonConcatinate) + tail);
        }
    }
}

// Decides what follows a run. A finished daily challenge comes first, then a collected mystery
// box, and either one ends the step early. The result, its statistics and its analytics are
// handled only when the step is entered with neither of them waiting.
void GUIManager::enterEndGame(GUIState before) {
    _score = 0;
    // Today's tile is refreshed without showing the screen, which would ask the timer service.
    if (engine::GameObject* daily = DailyChallengePanelObj.get())
        if (DailyChallengePanel* panel = daily->getComponent<DailyChallengePanel>()) panel->RefreshTodayReward();
    const DailyRewardSubPanel* today = DailyChallengePanel::m_TodayRewardPanel.get();
    if (today && today->m_PanelStatus_Obj == DailyRewardSubPanel::PanelStatus::FINISHED) {
        ShowDailyChallengeRewardPanel();
        return;
    }
    DataManager* data = DataManager::instance.get();
    if (!data) {
        engine::Log::error("GUIManager: no save data for the result screen");
        return;
    }
    // Counted before the reward panels are cleared. One box is enough to put the box screen ahead
    // of the result.
    const int boxes = data->GetNumOfMysteryBoxCollected();
    HideDailyChallengeRewardPanel();
    if (boxes >= 1) {
        // Both the former state and the box's own record point to the result, so the box screen
        // has a place to return to.
        formerState = GUIState::EndGame;
        MysteryBox::m_ChestSource = MysteryBox::eChestSource::DAILY_CHALLENGE_BOX;
        MysteryBox::m_transitionfrom = GUIState::EndGame;
        ShowMysteryBoxPanel();
        return;
    }

    HideMysteryBoxPanel();
    // The first missing label ends the step, before the statistics are updated or the panel is
    // shown.
    if (!setText(REF(endGameScore), std::to_string(data->getScore(false))) ||
        !setText(REF(endGameCoins), std::to_string(data->levelCoins)) ||
        !setText(REF(endGamePremiumCoins), std::to_string(data->levelPremiumCoins)) ||
        !setText(REF(endGameTotalCoins), std::to_string(data->GetTotalCoinsFromPref())))
        return;

    // The save data is brought up to date before the achievement check below, so the check comes
    // after this run's distance has been added.
    data->UpdateLongestRun(data->getHighScore());
    data->UpdateTotalDistanceCovered(data->getScore(false));
    data->UpdateOnlyDistance(data->GetRunDistance());
    data->UpdateRunDistance();
    if (AchievementManager* achievements = AchievementManager::instance.get())
        achievements->CheckAchievementsComplete();

    if (MissionManager* missions = MissionManager::instance.get();
        missions && missions->maxLevel >= data->GetProgressionLevel())
        missions->UpdateDescription();
    // Filled after UpdateDescription, so the rows carry the progress made in this run.
    fillActiveMissionRows(endGameActiveMissions, true);

    activateObject(missionCompletedPanel.get(), false);
    // Hidden and shown again on purpose: a panel that was already up is then switched on afresh
    // with all its children.
    activateObject(endGamePanel.get(), false);
    activateObject(endGamePanel.get(), true);
    // Showing the result screen hides its missions tab; it opens on that tab.
    if (engine::GameObject* panel = endGamePanel.get())
        if (auto* tabs = panel->getComponent<SocailTabEventListener>()) tabs->SetMissionTabSelected();
    if (before == GUIState::InGame) {
        for (engine::Handle<engine::GameObject>* offer :
             {&inGameRightPanel_MegaHeadStart, &inGameRightPanel_HeadStart, &inGameRightPanel_ScoreBooster,
              &inGameRightPanel_Hoverboard})
            activateObject(offer->get(), false);
        if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->DisableAll();
    }
    // Must follow the activation above, which shows every descendant; a marker hidden before it
    // could come back.
    if (!data->isHighScore) activateObject(Highscore.get(), false);

    // Here the flag works as a once-only latch. It is set with the first event, and the
    // StoreFromEndGameScreen command sets it too, so coming back from the store does not send the
    // same run again.
    if (!bStoreFromEndGameScreen) {
        bStoreFromEndGameScreen = true;
        const std::string word = data->GetActiveDailyChallengePickedUpWord();
        VXAnalyticsManager::SendEvent_LittleDuravek(
            "Run_Complete", std::to_string(data->GetProgressionLevel() + 1),
            std::to_string(data->getScore(false)), std::to_string(data->GetReviveCount()), "",
            VXAnalyticsManager::LastCollidedObstacleName, std::to_string(word.size()),
            std::to_string(GameManager::TotalGamesPlayed), "", "", "", "Source", "1",
            std::to_string(data->levelCoins), std::to_string(data->GetTotalCoins()));
    }
    LittleSolvaniManager::Revive_Count = 0;
}

// Opens the store over whatever was showing. It hides the menu and result panels but leaves
// CallBack_Object alone; the commands that open the store set that themselves.
void GUIManager::enterStore() {
    guiState = GUIState::Store;
    floatingAd("float-2590");
    interstitial(VXAdSupportManager::STORE);
    activateObject(missionCompletedPanel.get(), false);
    if (!setActive(REF(specialPowerUpPanel), false)) return;
    activateObject(storePanel.get(), true);
    activateObject(mainMenuPanel.get(), false);
    activateObject(endGamePanel.get(), false);
    // Besides the box panel this hides the level-up, badge and in-run panels.
    HideMysteryBoxPanel();
    // Checked once the panel is on. A tab chosen beforehand is kept; only NONE is replaced by the
    // coin page.
    if (StorePanel* store = StorePanel::instance.get())
        if (store->m_estore == StorePanel::eStore::NONE) store->_estore(StorePanel::eStore::COINS);
    UpgradeXMLReader::ReadUpgradesXML();
}

// Only writes the labels; no panel is switched here.
void GUIManager::enterStats() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    if (!setText(REF(statsHighScore), std::to_string(data->getHighScore())) ||
        !setText(REF(statsCoins), std::to_string(data->GetTotalCoins())))
        return;
    setText(REF(statsPlayCount), std::to_string(data->getPlayCount()));
}

// Prepares the contents of the pause menu but does not show the panel. GotoSpecificPanel, for
// example, calls TogglePauseMenu before asking for this state.
void GUIManager::enterPause() {
    floatingAd("float-2591");
    if (MissionManager* missions = MissionManager::instance.get()) missions->UpdateDescription();
    fillActiveMissionRows(pauseMenuActiveMissions, false);
}

void GUIManager::enterMissions() {
    ShowMissionsPanel();
    if (MissionManager* missions = MissionManager::instance.get()) {
        missions->UpdateDescription();
        missions->UpdateActiveMissionStatus();
    }
    activateObject(mainMenuPanel.get(), false);
}

void GUIManager::enterSettings() {
    if (ispopupOn) return;
    floatingAd("float-2593");
    activateObject(AboutUsPanel.get(), false);
    activateObject(CreditsPanel.get(), false);
    if (!setActive(REF(mainMenuPanel), false)) return;
    activateObject(settingsPanel.get(), true);
    setActive(REF(pausePanel), false);
}

// Shows the finished or running mission set, hands out the stars its completed missions earned and
// then draws the star grid. Stars are granted before the grid is drawn, so the count shown already
// includes them.
void GUIManager::enterMissionComplete() {
    floatingAd("float-2592");
    guiState = GUIState::MissionComplete;
    for (engine::Handle<engine::GameObject>* offer :
         {&inGameRightPanel_MegaHeadStart, &inGameRightPanel_HeadStart, &inGameRightPanel_ScoreBooster,
          &inGameRightPanel_Hoverboard})
        activateObject(offer->get(), false);
    if (!setActive(REF(inGameLeftPanel), false)) return;
    activateObject(levelUpPanel.get(), false);
    activateObject(MysteryBoxPanel.get(), false);
    activateObject(missionCompletedPanel.get(), true);
    activateObject(mainMenuPanel.get(), false);
    DataManager* data = DataManager::instance.get();
    MissionManager* missions = MissionManager::instance.get();
    if (!data || !missions) {
        engine::Log::error("GUIManager: no save data or missions for the mission-set screen");
        return;
    }
    // Shown once for the finished set; the next run's end goes to the result.
    MissionManager::LoadMissionCompletePanel = false;
    missions->UpdateDescription();
    data->ReAssignTotalCoins();

    const int cost = GetSkipCost();
    // Rebuilt on each visit from the first set in the progression list. With an empty list it
    // stays empty, and the rows below are left untouched.
    currentMissionSet.clear();
    if (!missions->MissionProgressionList.empty() && missions->MissionProgressionList.front())
        for (const auto& mission : *missions->MissionProgressionList.front())
            currentMissionSet.push_back(mission);

    for (size_t i = 0; i < missionCompletionMissions.size() && i < currentMissionSet.size(); ++i) {
        Mission* mission = currentMissionSet[i].get();
        if (!mission) continue;
        CompletedMissionDetails& row = missionCompletionMissions[i];
        engine::ui::Label* description = need(row.description, "missionCompletionMissions description");
        engine::ui::Label* skipCost = need(row.SkipButtonCost, "missionCompletionMissions SkipButtonCost");
        engine::ui::Sprite* baseIcon = need(row.baseIcon, "missionCompletionMissions baseIcon");
        engine::ui::Sprite* checkMark = need(row.checkMark, "missionCompletionMissions checkMark");
        engine::ui::Grid* grid = need(row.grid, "missionCompletionMissions grid");
        // A row with a missing widget ends the whole step, including the star grid and the totals
        // after the loop.
        if (!description || !skipCost || !baseIcon || !checkMark || !grid) return;
        setFixed(*description, mission->MissionDes_NonConcatinate,
                 Fix3dTextCS::Arabic(mission->MissionDes_NonConcatinate, description));
        skipCost->setText(std::to_string(cost));
        baseIcon->setSpriteName(mission->iconBaseImage);
        engine::GameObject& stars = grid->gameObject();
        if (mission->IsCompleted()) {
            checkMark->setEnabled(true);
            if (GUIClickEventReceiver* skip = row.SkipButton.get()) skip->gameObject().setActive(false);
            // Overrides the mission's own base image set a few lines above.
            baseIcon->setSpriteName("Indian-patch");
            // Each completed mission gives its stars once; the mark is saved with the mission.
            int award = 0;
            // Easy is worth 1 star, Standard 2 and Hard 3, so a full set gives 6. The award drops
            // to 0 when the manager already counts that difficulty as complete.
            switch (mission->difficulty) {
            case MissionDifficulty::Easy:
                award = missions->EasyMissionComplete ? 0 : 1;
                break;
            case MissionDifficulty::Standard:
                award = missions->StandardMissionComplete ? 0 : 2;
                break;
            case MissionDifficulty::Hard:
                award = missions->HardMissionComplete ? 0 : 3;
                break;
            case MissionDifficulty::None:
                break;
            }
            // The saved mark is what prevents paying twice when this screen is opened again. It is
            // set only together with an actual award, so a mission worth 0 stays unmarked.
            if (award > 0 && !mission->StarsGranted()) {
                data->UpdateStarCount(award);
                mission->MarkStarsGranted();
            }
        } else {
            checkMark->gameObject().setActive(false);
            checkMark->setEnabled(false);
            for (size_t k = 0; k < 3; ++k)
                if (engine::ui::Sprite* star = childSprite(stars, k)) star->setSpriteName("star_empty");
        }
        // The number of star places the mission keeps. Easy keeps 1, so places 1 and 2 are hidden;
        // Standard keeps 2 and hides place 2; anything else keeps all 3.
        const size_t kept = mission->difficulty == MissionDifficulty::Easy       ? 1
                            : mission->difficulty == MissionDifficulty::Standard ? 2
                                                                                 : 3;
        for (size_t k = kept; k < 3; ++k)
            if (engine::GameObject* star = childObject(stars, k)) activateObject(star, false);
    }

    const LevelUpManager* levels = LevelUpManager::instance.get();
    updateStarsGrid(missionCompletedStars.get(),
                    levels ? levels->GetNumberOfStarsRequiredforCurrenLevel() : 0, data->GetStarCount());
    if (!setText(REF(missionCompletedScore), std::to_string(data->GetTotalCoins()))) return;
    // The label shows the stored level plus 2: a stored 0 reads as 2. The next-level screen adds
    // only 1.
    setText(REF(missionCompletedCurrentLevel), std::to_string(data->GetProgressionLevel() + 2));
}

// Shows the reward for a level. Without a level manager the bonus is written as 0 and the grid
// gets 0 required stars.
void GUIManager::enterLevelUp() {
    floatingAd("float-2588");
    activateObject(missionCompletedPanel.get(), false);
    activateObject(levelUpPanel.get(), true);
    activateObject(BadgePanel.get(), false);
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    data->ReAssignTotalCoins();
    const LevelUpManager* levels = LevelUpManager::instance.get();
    if (!setText(REF(levelUpRewardAmount),
                 std::to_string(levels ? levels->GetBonusCoinsForCurrentLevel() : 0)))
        return;
    updateStarsGrid(levelUpStars.get(), levels ? levels->GetNumberOfStarsRequiredforCurrenLevel() : 0,
                    data->GetStarCount());
    // The missions are reset last, after the grid above has read the stars and the requirement of
    // the level just reached, and only when all three difficulties are complete.
    if (MissionManager* missions = MissionManager::instance.get();
        missions && missions->EasyMissionComplete && missions->StandardMissionComplete &&
        missions->HardMissionComplete)
        missions->ResetMissions();
}

void GUIManager::enterLevelNext() {
    floatingAd("float-2589");
    activateObject(levelUpPanel.get(), false);
    activateObject(nextLevelPanel.get(), true);
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    const LevelUpManager* levels = LevelUpManager::instance.get();
    updateStarsGrid(levelNextStars.get(), levels ? levels->GetNumberOfStarsRequiredforCurrenLevel() : 0,
                    data->GetStarCount());
    data->ReAssignTotalCoins();
    engine::ui::Label* level = need(REF(levelNextCurrentLevel));
    if (!level) return;
    const PopupTexts* texts = PopupTexts::instance.get();
    // The stored level counts from one below the shown one: a stored 4 is written as 5.
    const std::string number = std::to_string(data->GetProgressionLevel() + 1);
    const std::string word = texts ? texts->LevelNum() : std::string();
    const bool arabic = LanguageSelectionName(data->getLanguage()) == "Arabic";
    // The unfixed form of the word, passed as the label's source text beside the display form.
    const std::string logicalWord =
        texts ? (Language::IsSecondLanguage() ? texts->Level_Arb : texts->Level_Eng) : "";
    // Arabic puts the number before the word, "5" and then the word, where other languages get
    // "Level 5". Source and display text must use the same order.
    if (arabic)
        level->setText(number + " " + word, number + " " + logicalWord);
    else
        level->setText(word + " " + number, logicalWord + " " + number);
    setText(REF(levelNextScore), std::to_string(data->GetTotalCoins()));
}

// The upgrade table is read before the screen is shown and its rows are filled last, so
// ShowUpgradeData works on freshly read data.
void GUIManager::enterUpgrade() {
    UpgradeXMLReader::ReadUpgradesXML();
    showUpgradesScreen();
    const DataManager* data = DataManager::instance.get();
    if (!data || !setText(REF(upgradeScreenScore), std::to_string(data->GetTotalCoins()))) return;
    if (UpgradeData* upgrades = UpgradeData::instance.get()) upgrades->ShowUpgradeData();
}

void GUIManager::enterBadgeUnlock() {
    activateObject(endGamePanel.get(), false);
    // The badge screen itself, or its next button could never be pressed.
    activateObject(missionCompletedPanel.get(), false);
    activateObject(BadgePanel.get(), true);
    if (DataManager* data = DataManager::instance.get()) data->ReAssignTotalCoins();
}

void GUIManager::enterCharacterSelection() {
    floatingAd("float-2595");
    // Acts as a check as well: without a pause panel the selection screen is not opened.
    if (!setActive(REF(pausePanel), false)) return;
    activateObject(mainMenuPanel.get(), false);
    activateObject(CharacterSelectionPanel.get(), true);
    activateObject(pausePanel.get(), false);
}

void GUIManager::enterDailyChallenge() {
    activateObject(MysteryBoxPanel.get(), false);
    activateObject(mainMenuPanel.get(), false);
    activateObject(DailyChallengePanelObj.get(), true);
    setActive(REF(pausePanel), false);
}

void GUIManager::enterGPGSPanelOpen() {
    floatingAd("float-2596");
    activateObject(AboutUsPanel.get(), false);
    activateObject(mainMenuPanel.get(), false);
    activateObject(GPGSPanel.get(), true);
    setActive(REF(pausePanel), false);
}

void GUIManager::enterDiwaliRewardPanel() {
    activateObject(mainMenuPanel.get(), false);
    activateObject(DiwaliRewardPanel.get(), true);
}

// All four panels that could cover the wheel are hidden first, and a missing one stops the step
// before the wheel appears. setActive switches just the panel object, so the children keep their
// own flags.
void GUIManager::enterFreeSpin() {
    if (!setActive(REF(missionCompletedPanel), false) || !setActive(REF(storePanel), false) ||
        !setActive(REF(DailyChallengePanelObj), false) || !setActive(REF(mainMenuPanel), false))
        return;
    setActive(REF(freeSpinPanel), true);
}

void GUIManager::enterSpecialPowerUp() {
    // Takes down the overlay that showGUI has just put up; this screen is shown without it.
    overlay(false);
    if (!setActive(REF(mainMenuPanel), false) || !setActive(REF(MysteryBoxPanel), false)) return;
    setActive(REF(specialPowerUpPanel), true);
}

// ---- the star grid --------------------------------------------------------------------------------

void GUIManager::updatestargridSize(engine::ui::Sprite& sprite) {
    if (sprite.spriteName() == "star")
        sprite.setSize(172, 172);
    else if (sprite.spriteName() == "star_empty")
        sprite.setSize(116, 112);
}

// Draws the stars needed for a level, the earned ones filled, in one row of up to five or split
// over two. The grid's first two children must be the rows, with the stars as their children. A
// hidden second row is not switched back on here; callers first show their panel with
// activateObject, which switches on all of its descendants.
void GUIManager::updateStarsGrid(engine::ui::Grid* goGrid, int levelStars, int earnedStars) {
    if (!goGrid) {
        engine::Log::error("GUIManager: the star grid is not set");
        return;
    }
    engine::GameObject* rows[2] = {childObject(goGrid->gameObject(), 0),
                                   childObject(goGrid->gameObject(), 1)};
    if (!rows[0] || !rows[1]) {
        engine::Log::error("GUIManager: star grid " + goGrid->gameObject().name() +
                           " has fewer than two rows");
        return;
    }
    for (engine::GameObject* row : rows)
        for (size_t k = 0; k < 5; ++k)
            if (engine::ui::Sprite* star = childSprite(*row, k)) {
                // Every star starts out empty, so stars filled on an earlier visit do not remain
                // when fewer are earned now.
                star->setSpriteName("star_empty");
                updatestargridSize(*star);
            }
    const auto fill = [](engine::ui::Sprite& star) {
        star.setSpriteName("star");
        updatestargridSize(star);
        // Filled stars pulse from the beginning on each draw; a star without a tween is just
        // filled.
        if (auto* pulse = star.gameObject().getComponent<engine::ui::TweenScale>()) {
            pulse->setEnabled(true);
            pulse->resetToBeginning();
        }
    };
    // One row. With 4 required and 2 earned, stars 0 and 1 are filled, 2 and 3 stay empty but
    // visible, and 4 is hidden. With 0 required all five are hidden.
    if (levelStars < 6) {
        rows[1]->setActive(false);
        for (int k = 0; k < 5; ++k) {
            engine::GameObject* star = childObject(*rows[0], static_cast<size_t>(k));
            if (!star) continue;
            if (k >= levelStars) {
                star->setActive(false);
            } else if (k < earnedStars) {
                if (auto* sprite = star->getComponent<engine::ui::Sprite>()) fill(*sprite);
            } else {
                star->setActive(true);
            }
        }
        repositionRow(rows[0]);
    } else {
        // Rounds up, so the first row takes the odd star: 7 required gives 4 and 3.
        const int firstRow = (levelStars + 1) / 2;
        for (int r = 0; r < 2; ++r) {
            const int shown = r == 0 ? firstRow : levelStars - firstRow;
            // Stars left over for the second row. With 7 required and 5 earned the first row fills
            // its 4 and the second gets 5 - 4 = 1; with 2 earned the value is -2 and nothing there
            // is filled.
            const int full = r == 0 ? earnedStars : earnedStars - firstRow;
            for (int k = 0; k < 5; ++k) {
                engine::GameObject* star = childObject(*rows[r], static_cast<size_t>(k));
                if (!star) continue;
                // Tested before the fill, so earning more than a row holds cannot light a star
                // outside the required number.
                if (k >= shown)
                    star->setActive(false);
                else if (k < full)
                    if (auto* sprite = star->getComponent<engine::ui::Sprite>()) fill(*sprite);
            }
        }
        // Each row closes the gaps left by hidden stars before the outer grid arranges the rows.
        repositionRow(rows[0]);
        repositionRow(rows[1]);
    }
    goGrid->reposition();
}

// ---- popups and the run-start offer ---------------------------------------------------------------

void GUIManager::hideStartupOffers() {
    for (const engine::Handle<engine::GameObject>* offer :
         {&inGameRightPanel_MegaHeadStart, &inGameRightPanel_HeadStart, &inGameRightPanel_ScoreBooster,
          &inGameRightPanel_Hoverboard})
        activateObject(offer->get(), false);
}

// Decides what the right side shows at the start of a run: nothing during the tutorial, the
// consumable buttons straight away when no booster is owned, otherwise the owned boosters for a
// limited time.
void GUIManager::ShowStartupPowerUp() {
    DataManager* data = DataManager::instance.get();
    if (!data || data->getTutorialState()) {
        hideStartupOffers();
        return;
    }
    const int megaHeadStarts = data->GetMegaHeadStartCount();
    const int headStarts = data->GetHeadStartCount();
    const int scoreBoosters = data->GetScoreBoosterCount();
    if (megaHeadStarts <= 0 && headStarts <= 0 && scoreBoosters <= 0) {
        hideStartupOffers();
        const PlayerController* hero = PlayerController::instance.get();
        InGameRightPanel* right = InGameRightPanel::OfScreenManager();
        if (hero && hero->enabled() && right) right->enablePowerUps();
        return;
    }
    const PlayerController* hero = PlayerController::instance.get();
    // Without an enabled hero there is nothing to offer, and the timing routine is not started
    // either.
    if (!hero || !hero->enabled()) return;
    const GameManager* game = GameManager::instance.get();
    // ShowInGameRightpanel sets isgamepaused once the offer has run out, so the boosters are not
    // shown again while that flag stays set.
    if (!game || !game->isgamepaused) {
        // Each booster appears only if at least one is owned: counts of 0, 2 and 1 show the head
        // start and the score booster.
        activateObject(inGameRightPanel_MegaHeadStart.get(), megaHeadStarts > 0);
        activateObject(inGameRightPanel_HeadStart.get(), headStarts > 0);
        activateObject(inGameRightPanel_ScoreBooster.get(), scoreBoosters > 0);
    }
    if (InGameRightPanel* right = InGameRightPanel::OfScreenManager())
        if (engine::ui::Grid* offers = right->singleUsePowerGrid.get()) {
            offers->setEnabled(true);
            offers->setCellHeight(180);
            offers->setRepositionNow();
        }
    // The old routine is stopped first, so two timers never run side by side and the offer gets
    // its full time again.
    stopRoutine("ShowInGameRightpanel");
    startRoutine("ShowInGameRightpanel", ShowInGameRightpanel());
}

void GUIManager::DisableInGameRightPanelItems() {
    // Stops only the timing. Buttons on screen stay as they are, and the later steps of the
    // routine, hiding the boosters and enabling the consumables, no longer happen.
    stopRoutine("ShowInGameRightpanel");
}

// The boosters are offered for 5 s of unpaused play; the consumable buttons come back after 2 s more
// of unpaused play, unless a power-up runs by then.
engine::Routine GUIManager::ShowInGameRightpanel() {
    // The consumable buttons are cleared first, so they do not share the space with the boosters.
    if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->DisableAll();
    float timer = 0;
    while (timer < 5) {
        const GameManager* game = GameManager::instance.get();
        if (game && game->_gamePaused) co_await engine::nextFrame();
        timer += engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    activateObject(inGameRightPanel_MegaHeadStart.get(), false);
    activateObject(inGameRightPanel_HeadStart.get(), false);
    activateObject(inGameRightPanel_ScoreBooster.get(), false);
    // Marks the offer as over; ShowStartupPowerUp reads this flag before showing the boosters.
    if (GameManager* game = GameManager::instance.get()) game->isgamepaused = true;
    timer = 0;
    while (timer < 2) {
        const GameManager* game = GameManager::instance.get();
        if (game && game->_gamePaused) {
            // A pause sends this second wait back to 0, while the first keeps what it has counted.
            // Paused after 1.5 s, the player still waits about the full 2 s after resuming.
            timer = 0;
            co_await engine::nextFrame();
        }
        timer += engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    const PowerUpManager* powerUps = PowerUpManager::instance.get();
    const PlayerController* hero = PlayerController::instance.get();
    // Conditions may have changed during the waits, so they are checked again: back in the menu,
    // with either kind of power-up active or with the hero disabled, the buttons stay away.
    if (guiState != GUIState::MainMenu && powerUps && powerUps->activePowerUp == PowerUpTypes::None &&
        powerUps->activeSpecialPowerUp == SpecialPowerUpTypes::None && hero && hero->enabled())
        if (InGameRightPanel* right = InGameRightPanel::OfScreenManager()) right->enablePowerUps();
}
