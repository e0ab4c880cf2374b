#include "ui/GUIClickEventReceiver.h"

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/UIManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Label.h"
#include "online/GPGSManager.h"
#include "runner/LapPercentage.h"
#include "runner/LittleSolvaniManager.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "services/Permissions/AndroidUtil.h"
#include "services/Utils/Debug.h"
#include "ui/GUIManager.h"
#include "ui/InGameRightPanel.h"
#include "ui/Panel/EndGamePanel.h"

namespace {

void menuEvent(const std::string& event, const std::string& subEvent) {
    VXAnalyticsManager::SendEvent_LittleDuravek(event, subEvent, "", "", "", "", "", "", "", "", "", "", "",
                                                "", "");
}

void playSound(SoundEffects effect) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSoundEffect(effect);
}

// The run events carry the run's own figures beside the fields each command gives.
void runEvent(const std::string& event, const std::string& param3, const std::string& param4,
              const std::string& param7) {
    DataManager* data = DataManager::instance.get();
    const auto text = [](int v) { return std::to_string(v); };
    VXAnalyticsManager::SendEvent_LittleDuravek(
        event, data ? text(data->GetProgressionLevel() + 1) : "", data ? text(data->getScore(false)) : "",
        data ? text(data->GetReviveCount()) : "", param3, param4,
        data ? text(static_cast<int>(data->GetActiveDailyChallengePickedUpWord().size())) : "",
        text(GameManager::TotalGamesPlayed), param7, "", "", "", "", "", "");
}

void fontByLanguage() {
    const DataManager* data = DataManager::instance.get();
    GameManager* game = GameManager::instance.get();
    if (!data || !game) return;
    if (data->getLanguage() == 0)
        game->SetEnglishFont();
    else if (data->getLanguage() == 1)
        game->SetHindiFont();
}

// Whether `object` is `ancestor` or lies below it.
bool within(const engine::GameObject& object, const engine::GameObject* ancestor) {
    if (!ancestor) return false;
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

} // namespace

std::string GUIClickEventReceiver::clickDescription() const {
    return std::string(ClickTypeName(clickType)) + "(" + std::to_string(static_cast<int>(clickType)) + ")";
}

int GUIClickEventReceiver::LapPercentage(int total, int distanceforlap) {
    if (distanceforlap <= 0) return 0;
    return static_cast<int>(static_cast<float>(total % distanceforlap) * 100.0f /
                            static_cast<float>(distanceforlap));
}

engine::ui::PressResult GUIClickEventReceiver::Press(ClickType type) {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!rt) return engine::ui::PressResult::NotFound;
    engine::ui::PressResult result = engine::ui::PressResult::NotFound;
    for (GUIClickEventReceiver* receiver : rt->findObjectsOfType<GUIClickEventReceiver>()) {
        if (receiver->clickType != type) continue;
        result = engine::ui::press(receiver->gameObject());
        if (result == engine::ui::PressResult::Pressed) break;
    }
    return result;
}

// The update notice blocks every button but its own, or a player could never close it.
bool GUIClickEventReceiver::refused() const {
    if (enableGameBlockerPopup) return true;
    const GUIManager* gui = GUIManager::instance.get();
    const engine::GameObject* notice = gui ? gui->updateFirstLaunchPopUp.get() : nullptr;
    return notice && notice->activeSelf() && !within(gameObject(), notice);
}

void GUIClickEventReceiver::OnClick() {
    Debug::Log(std::string("OnClick() :: enableGameBlockerPopup : ") +
               (enableGameBlockerPopup ? "True" : "False"));
    if (refused()) {
        AndroidUtil::ShowToast("Can't go back", ToastDuration::LENGTH_LONG, ToastPosition::CENTER_BOTTOM);
        return;
    }
    const GUIManager* gui = GUIManager::instance.get();
    DataManager* data = DataManager::instance.get();
    const int total = data ? data->GetTotalDistanceCovered() + data->getScore(false) : 0;
    lapPercentage = std::to_string(LapPercentage(total, gui ? gui->distanceforlap : 6000));
    if (dispatch()) playSound(SoundEffects::ButtonPress);
}

void GUIClickEventReceiver::DisablePopUp() {
    engine::GameObject* popup = GUIManager::PopupObject.get();
    Debug::Log("DisablePopUp() :: GUIManager.PopupObject = " + (popup ? popup->name() : std::string("null")));
    if (popup) {
        if (GUIManager* gui = GUIManager::instance.get())
            gui->activateObject(popup, false);
        else
            popup->setActive(false);
    }
    GUIManager::ispopupOn = false;
}

void GUIClickEventReceiver::popupClose() {
    if (!GUIManager::ispopupOn) return;
    if (engine::GameObject* popup = GUIManager::PopupObject.get()) {
        if (GUIManager* gui = GUIManager::instance.get()) gui->activateObject(popup, false);
    }
    GUIManager::ispopupOn = false;
}

void GUIClickEventReceiver::buttonBackSound() {
    const DataManager* data = DataManager::instance.get();
    if (data && data->getSFXState()) playSound(SoundEffects::ButtonBack);
}

void GUIClickEventReceiver::ShowToastmsg(const std::string& message) {
    AndroidUtil::ShowToast(message, ToastDuration::LENGTH_LONG, ToastPosition::CENTER_BOTTOM);
}

engine::Routine GUIClickEventReceiver::Disable() {
    co_await engine::waitSeconds(2);
    gameObject().setActive(false);
}

engine::Routine GUIClickEventReceiver::ApplicationKill() {
    co_await engine::waitSeconds(0.5f);
}

void GUIClickEventReceiver::notBuiltYet() {
    engine::Log::info("GUIClickEventReceiver: " + gameObject().name() + " pressed, command " +
                      clickDescription() + " comes with its screens");
}

void GUIClickEventReceiver::returnToRunOrMenu() {
    buttonBackSound();
    GUIManager* gui = GUIManager::instance.get();
    GameManager* game = GameManager::instance.get();
    if (!gui) return;
    if (game && game->gameActive) {
        game->pauseGame(true, true, false);
        gui->TogglePauseMenu(true);
    } else {
        gui->showGUI(GUIState::MainMenu);
    }
}

bool GUIClickEventReceiver::dispatch() {
    GUIManager* gui = GUIManager::instance.get();
    GameManager* game = GameManager::instance.get();
    DataManager* data = DataManager::instance.get();
    PowerUpManager* powerUps = PowerUpManager::instance.get();

    // The in-run consumables: their buttons are shown only while something is owned.
    const auto consume = [&](PowerUpTypes type, void (DataManager::*spend)(int)) {
        if (game) game->activatePowerUp(type, true);
        if (data) (data->*spend)(-1);
        if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->DisableAll();
    };
    const auto hideOffers = [gui] {
        if (!gui) return;
        for (engine::GameObject* offer :
             {gui->inGameRightPanel_MegaHeadStart.get(), gui->inGameRightPanel_HeadStart.get(),
              gui->inGameRightPanel_ScoreBooster.get(), gui->inGameRightPanel_Hoverboard.get()})
            gui->activateObject(offer, false);
    };
    const auto headStart = [&](SpecialPowerUpTypes type, int owned, void (DataManager::*spend)(int),
                               int (DataManager::*used)() const, void (DataManager::*setUsed)(int)) {
        if (!data || !game || owned <= 0 || !game->gameActive) return;
        if (powerUps) powerUps->ActivateSpecialPowerUp(type);
        (data->*spend)(-1);
        hideOffers();
        (data->*setUsed)((data->*used)() + 1);
    };

    switch (clickType) {
    // ---- run control, through the run flow controller's own operations
    case ClickType::PlaceholderTutorial:
        if (GUIManager::ispopupOn || !game) return true;
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Play);
        game->PlayGame();
        game->bossFightCount = 0;
        if (game->showTutorial) FirebaseAnalyticsManager::SendAnalyticEvent_tutorial_begin();
        if (gui && gui->mainMenuPanel && gui->mainMenuPanel->activeSelf()) gui->ToggleMainMenuPanel(false);
        return true;
    case ClickType::Restart:
        if (data) data->levelPremiumCoins = 0;
        GUIManager::bStoreFromEndGameScreen = false;
        EndGamePanel::FreeCoinCount = 0;
        if (game) {
            game->restartGame(true);
            if (PlayerController* hero = PlayerController::instance.get()) {
                hero->ResetFly();
                engine::Vector3 at = hero->transform().position();
                hero->transform().setPosition({0, 0, at.z});
            }
            ++GameManager::TotalGamesPlayed;
            game->bossFightCount = 0;
            VXAnalyticsManager::SendEvent_LittleDuravek(
                "Run_Start", data ? std::to_string(data->GetProgressionLevel() + 1) : "", "", "", "", "", "",
                std::to_string(GameManager::TotalGamesPlayed), "", "", "", "", "", "", "");
            if (data) data->RunNumber(data->RunNumber() + 1);
            FirebaseAnalyticsManager::SendAnalyticsEvent_Run_Start();
        }
        return true;
    case ClickType::Pause:
        if (GUIManager::ispopupOn) {
            GUIManager::ispopupOn = false;
            return true;
        }
        if (game) game->pauseGame(true, true, false);
        if (gui) gui->TogglePauseMenu(true);
        return true;
    case ClickType::Resume:
        if (game)
            for (engine::GameObject* digit :
                 {game->countdown1.get(), game->countdown2.get(), game->countdown3.get()})
                if (digit) digit->setActive(false);
        if (GUIManager::ispopupOn || !gui || !game) return true;
        if (gui->isReviveUsed) {
            // Back to the revive offer that was left for the pause menu.
            liftPauseForOffer();
            game->sRevivePanel_Show();
            return true;
        }
        gui->TogglePauseMenu(false);
        game->pauseGame(false, true, true);
        runEvent("Run_Pause", "", "", "Resume");
        return true;
    case ClickType::ToggleTutorial:
        if (game) game->isTutorialPending = !game->showTutorial;
        return true;
    case ClickType::Revive:
        revive();
        return true;
    case ClickType::ReviveYes:
        if (!gui) return true;
        gui->isReviveUsed = true;
        if (engine::GameObject* popup = GUIManager::PopupObject.get()) gui->activateObject(popup, false);
        GUIManager::ispopupOn = false;
        gui->ShowStoreNaans_Revive();
        return true;
    case ClickType::ReviveNo:
        if (engine::Transform* parent = transform().parent())
            if (gui) gui->activateObject(&parent->gameObject(), false);
        GUIManager::ispopupOn = false;
        liftPauseForOffer();
        if (game) game->ResetToRevive();
        return true;
    case ClickType::ClearReviveTimer:
        if (game) game->ClearReviveTimer();
        return true;
    case ClickType::MainMenuRestart:
        engine::Time::setTimeScale(1);
        if (game) game->backToMainMenu(true);
        buttonBackSound();
        if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->ForceDisableHoverBoard();
        if (gui) gui->activateObject(gui->MainMenuPopUp.get(), false);
        GUIManager::ispopupOn = false;
        if (PlayerController* hero = PlayerController::instance.get()) hero->ResetParticles();
        return true;
    case ClickType::MainMenuPopUp:
        runEvent("Run_Pause", lapPercentage, "", "Resume");
        if (gui) gui->ShowMainMenuPopUp();
        return true;
    case ClickType::QuitGame:
        if (!game || game->killInitiated) return true;
        GUIManager::ispopupOn = false;
        game->killInitiated = true;
        engine::Application::quit();
        return true;
    case ClickType::Marshmallow_No:
        engine::Application::quit();
        return true;
    case ClickType::QuitMenuPopUp: {
        if (GUIManager::ispopupOn) {
            popupClose();
            return true;
        }
        const bool adsRemoved = data && data->getAdRemoval() != 0;
        const bool available = VXAdSupportManager::IsInterstitialAvailable(VXAdSupportManager::EXIT);
        if (available && !adsRemoved)
            FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Interstitial", VXAdSupportManager::EXIT);
        if (!available || adsRemoved) {
            if (gui) gui->ShowQuitPopup();
        } else {
            // The ad layer reports no result yet: the ad is shown and the popup follows at once.
            VXAdSupportManager::ShowInterstitialAd(VXAdSupportManager::EXIT);
            engine::Log::info(
                "GUIClickEventReceiver: the exit ad gives no result yet; the quit popup follows");
            OnExitAd();
        }
        return true;
    }
    case ClickType::OnClick_EulaMenuBack:
        AndroidUtil::ShowToast("Back Key functionality disabled", ToastDuration::LENGTH_LONG,
                               ToastPosition::CENTER_BOTTOM);
        return true;
    case ClickType::NoBackKey:
        if (game) game->ShowToastmsg("You can not go back at this stage");
        return true;
    case ClickType::MainMenu:
        if (GUIManager::ispopupOn) {
            popupClose();
            return true;
        }
        if (data) data->levelPremiumCoins = 0;
        if (game) {
            if (engine::GameObject* blocker = game->postPauseBlocker.get()) blocker->setActive(true);
            game->backToMainMenu(false);
        }
        buttonBackSound();
        GUIManager::bStoreFromEndGameScreen = false;
        EndGamePanel::FreeCoinCount = 0;
        return true;
    case ClickType::ActivateMegaHeadStart:
        if (data)
            headStart(SpecialPowerUpTypes::MegaHeadStart, data->GetMegaHeadStartCount(),
                      &DataManager::UpdateMegaHeadStartCount, &DataManager::GetUsedMegaHeadStartCount,
                      &DataManager::SetUsedMegaHeadStartCount);
        return true;
    case ClickType::ActivateHeadStart:
        if (data)
            headStart(SpecialPowerUpTypes::HeadStart, data->GetHeadStartCount(),
                      &DataManager::UpdateHeadStartCount, &DataManager::GetUsedHeadStartCount,
                      &DataManager::SetUsedHeadStartCount);
        return true;
    case ClickType::ActivateScoreBooster:
        if (!data || !game || data->GetScoreBoosterCount() < 1 || !game->gameActive) return true;
        game->activatePowerUp(PowerUpTypes::ScoreBooster, true);
        playSound(SoundEffects::SpeedBoost);
        data->UpdateScoreBoosterCount(-1);
        hideOffers();
        return true;
    case ClickType::ActivateHoverBoard:
        if (!game || !game->gameActive) return true;
        game->activatePowerUp(PowerUpTypes::HoverBoard, true);
        hideOffers();
        return true;
    case ClickType::OnClickShield:
        consume(PowerUpTypes::Invincibility, &DataManager::UpdateShieldCount);
        return true;
    case ClickType::OnClickSpeedBoost:
        consume(PowerUpTypes::SpeedIncrease, &DataManager::UpdateSpeedBoostCount);
        return true;
    case ClickType::OnClickMagnet:
        consume(PowerUpTypes::CoinMagnet, &DataManager::UpdateMagnetCount);
        return true;
    case ClickType::OnClickDoubleCoin:
        consume(PowerUpTypes::DoubleCoin, &DataManager::UpdateCoinDoublerCount);
        return true;

    // ---- the popup slot and the panels of the screen manager
    case ClickType::MainmenupopupNo:
        if (engine::GameObject* popup = GUIManager::PopupObject.get())
            if (gui) gui->activateObject(popup, false);
        GUIManager::ispopupOn = false;
        return true;
    case ClickType::DisablePopup:
        Debug::Log("OnClick() :: DisablePopup.......!");
        DisablePopUp();
        return true;
    case ClickType::FreeFaceBookRewardOk_btn:
    case ClickType::FreeFaceBookRewardClose_btn:
        DisablePopUp();
        return true;
    case ClickType::Stats:
        if (gui) gui->ShowProfile();
        menuEvent("Main_Menu", "Stats");
        return true;
    case ClickType::EndGame:
        if (gui) gui->showGUI(GUIState::EndGame);
        return true;
    case ClickType::Missions:
        if (gui) gui->showGUI(GUIState::Missions);
        return true;
    case ClickType::Upgrades:
        if (gui) gui->showGUI(GUIState::Upgrade);
        return true;
    case ClickType::CharacterSelection:
        if (gui) gui->showGUI(GUIState::CharacterSelection);
        return true;
    case ClickType::BackFromSettings:
        if (GUIManager::ispopupOn || !gui) return true;
        gui->hideSettings();
        returnToRunOrMenu();
        return true;
    case ClickType::BackFromDailyChallenge:
        if (GUIManager::ispopupOn) {
            engine::Log::info("there is a pop up");
            return true;
        }
        if (!gui) return true;
        gui->hideDailyChallenge();
        returnToRunOrMenu();
        return true;
    case ClickType::BackFromRateUsPanel:
        if (gui) gui->hideRateUsPanel();
        buttonBackSound();
        return true;
    case ClickType::BackFromMainMenuLeft:
        buttonBackSound();
        if (gui) gui->activateObject(gui->mainMenuLeftPanel.get(), false);
        if (game) game->backToMainMenu(false);
        return true;
    case ClickType::About:
        menuEvent("Setting", "About");
        if (gui) gui->showAboutPanel();
        return true;
    case ClickType::Credits:
        if (gui) gui->showCreditsPanel();
        return true;
    case ClickType::BackFromUpgrades:
        buttonBackSound();
        if (GUIManager::ispopupOn)
            popupClose();
        else if (gui)
            gui->hideUpgradesScreen();
        return true;
    case ClickType::BackFromAchievements:
        buttonBackSound();
        if (gui) {
            gui->activateObject(gui->achievementsPanel.get(), false);
            gui->activateObject(gui->mainMenuPanel.get(), true);
        }
        return true;
    case ClickType::BackFromMissions:
        buttonBackSound();
        if (GUIManager::ispopupOn)
            popupClose();
        else if (gui)
            gui->HideMissions();
        return true;
    case ClickType::BackFromProfile:
        buttonBackSound();
        if (gui) gui->HideStats();
        return true;
    case ClickType::Settings:
        settingsAnimation(true);
        if (gui) gui->showGUI(GUIState::Settings);
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Settings);
        menuEvent("Main_Menu", "Settings");
        return true;
    case ClickType::ToggleAboutUsToSettings:
        settingsAnimation(false);
        if (gui) gui->showGUI(GUIState::Settings);
        return true;
    case ClickType::Pause_Settings:
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Settings);
        settingsAnimation(true);
        runEvent("Run_Pause", lapPercentage, "", "Settings");
        if (gui) gui->showGUI(GUIState::Settings);
        return true;
    case ClickType::BackFromCharacterSelection:
        if (gui) gui->hideCharacterSelection();
        buttonBackSound();
        if (gui) gui->showGUI(GUIState::MainMenu);
        if (game) {
            game->startGame(false);
            game->backToMainMenu(false);
        }
        return true;
    case ClickType::BackFromAbout:
        buttonBackSound();
        fontByLanguage();
        if (!gui) return true;
        if (game && game->gameActive) {
            game->pauseGame(true, true, false);
            gui->TogglePauseMenu(true);
            gui->activateObject(gui->AboutUsPanel.get(), false);
        } else {
            gui->showGUI(GUIState::MainMenu);
        }
        return true;
    case ClickType::Feedback:
        if (gui) gui->FeedBaack_TextPopup(true);
        return true;
    case ClickType::Feedback_Text_ok:
        if (!gui) return true;
        gui->FeedBaack_TextPopup(false);
        gui->FeedBaack_ConformationPopup(true);
        feedbackConfirmation(game && game->responseStatus);
        return true;
    case ClickType::Feedback_No:
        if (game && game->gameActive) game->pauseGame(false, false, false);
        if (gui) gui->FeedBaack_TextPopup(false);
        return true;
    case ClickType::FeedbackConf_No:
        if (game && game->gameActive) game->pauseGame(false, false, false);
        if (gui) gui->FeedBaack_ConformationPopup(false);
        return true;
    case ClickType::BackFromSpecialPowerUpPanel:
        if (!GUIManager::ispopupOn && gui) gui->showGUI(GUIState::MainMenu);
        return true;
    case ClickType::LapNotification:
        // The class, not this component's own operation of the same name.
        if (::LapPercentage* lap = ::LapPercentage::instance.get()) lap->ShowNotification();
        return true;

    // ---- the social and leaderboard panels
    case ClickType::MainMemuLeft:
        if (gui) gui->showMainMenuLeftPanel();
        return true;
    case ClickType::Achievements:
        if (gui) gui->ShowAchiements();
        return true;
    case ClickType::Leaderboards:
        leaderboards();
        return true;
    case ClickType::BackFromLeaderboard:
        // No banner layer yet, so no leaderboard banner to take down.
        buttonBackSound();
        if (gui) {
            gui->ShowLeaderboardLoading(false, true);
            gui->HideLeaderboard();
        }
        fontByLanguage();
        return true;
    case ClickType::BackFromGPGS:
        if (gui) gui->hideGPGSPanel();
        buttonBackSound();
        if (gui) gui->showGUI(GUIState::MainMenu);
        return true;

    default:
        break;
    }
    if (GroupOf(clickType) != ClickTypeGroup::SoundOnly) notBuiltYet();
    return true;
}

void GUIClickEventReceiver::OnExitAd() {
    VXAdSupportManager::ResumeAudio();
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowQuitPopup();
}

// The offer waits its delay and counts down in game time, which a paused run has stopped: left
// paused, the offer would never come back and the run could neither go on nor end.
void GUIClickEventReceiver::liftPauseForOffer() {
    GameManager* game = GameManager::instance.get();
    if (!game || !game->_gamePaused) return;
    if (GUIManager* gui = GUIManager::instance.get()) gui->TogglePauseMenu(false);
    game->pauseGame(false, false, false);
}

void GUIClickEventReceiver::revive() {
    GUIManager* gui = GUIManager::instance.get();
    GameManager* game = GameManager::instance.get();
    DataManager* data = DataManager::instance.get();
    if (gui) gui->activateObject(gui->revivePanel.get(), false);
    runEvent("Run_Obstacle_Revives", "", VXAnalyticsManager::LastCollidedObstacleName, "");
    if (!game || !data) return;
    if (data->GetReviveCount() < game->ReviveNeedCount) {
        game->isReviveActive = false;
        game->pauseGame(true, true, false);
        if (gui) {
            gui->CallBack_Object = gui->revivePanel;
            if (UIManager* ui = UIManager::Instance()) ui->SetActiveBlackTilt(false);
            gui->ShowRevivePopUp();
        }
        return;
    }
    const int balance = data->GetReviveCount();
    // The revive itself counts the pursuer's revives; only a granted one counts here.
    if (!game->ActivateRevive(false)) return;
    const int used = engine::Prefs::getInt(ReviveUsedKey, 0) + 1;
    engine::Prefs::setInt(ReviveUsedKey, used);
    VXAnalyticsManager::SendEvent_LittleDuravek("Revive_Popup", "Revive", "", std::to_string(balance), "", "",
                                                "", std::to_string(GameManager::TotalGamesPlayed), "", "", "",
                                                "Sink", "3", std::to_string(game->ReviveNeedCount),
                                                std::to_string(used));
    if (used > 24)
        if (GPGSManager* social = GPGSManager::Instance()) social->UnlockAchievement(ReviveAchievementId);
}

void GUIClickEventReceiver::GotoSpecificPanel() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    const engine::GameObject* target = gui->CallBack_Object.get();
    const auto is = [target](const engine::Handle<engine::GameObject>& panel) {
        return target && target == panel.get();
    };
    if (is(gui->endGamePanel)) {
        gui->showGUI(GUIState::EndGame);
    } else if (is(gui->revivePanel)) {
        if (GameManager* game = GameManager::instance.get()) {
            game->pauseGame(true, false, false);
            // The offer's delay and countdown run on game time, which the pause stops.
            if (gui->isReviveUsed) liftPauseForOffer();
            game->sRevivePanel_Show();
        }
    } else if (is(gui->pausePanel)) {
        gui->TogglePauseMenu(true);
        gui->showGUI(GUIState::Pause);
    } else if (is(gui->missionCompletedPanel)) {
        gui->showGUI(GUIState::MissionComplete);
    } else if (is(gui->upgradesPanel)) {
        gui->showGUI(GUIState::Upgrade);
    } else if (is(gui->storePanel)) {
        // Back to the store's own first page: the store stays up.
        gui->showGUI(GUIState::Store);
        return;
    } else if (is(gui->specialPowerUpPanel)) {
        gui->showGUI(GUIState::SpecialPowerUp);
    } else {
        if (UIManager* ui = UIManager::Instance()) ui->SetActiveBlackTilt(false);
        gui->activateObject(gui->mainMenuPanel.get(), true);
    }
    gui->activateObject(gui->storePanel.get(), false);
}
