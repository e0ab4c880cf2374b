// The run control commands: start, pause, resume, revive and leave a run, the in-run boosters and
// consumables, the popup slot's closes and quitting. Values without a row here are the family's
// screen navigation.
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/UIManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "online/GPGSManager.h"
#include "progression/MissionManager.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "services/Permissions/AndroidUtil.h"
#include "services/Utils/Debug.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/InGameRightPanel.h"
#include "ui/Panel/EndGamePanel.h"
#include "ui/Panel/TopLeftPanel.h"

// Looks up the managers once per press and shares them with the helpers below through references.
// A null manager skips only the steps that need it. Values without a case fall through to
// screenNavigation, and its answer is returned unchanged.
bool GUIClickEventReceiver::runAndNavigation() {
    GUIManager* gui = GUIManager::instance.get();
    GameManager* game = GameManager::instance.get();
    DataManager* data = DataManager::instance.get();
    PowerUpManager* powerUps = PowerUpManager::instance.get();

    // The in-run consumables: their buttons are shown only while something is owned.
    const auto consume = [&](PowerUpTypes type, void (DataManager::*spend)(int)) {
        // Starts the power-up and then spends one through the updater the caller passed in. The
        // count is not tested here, so a caller must be sure that at least one is owned.
        if (game) game->activatePowerUp(type, true);
        if (data) (data->*spend)(-1);
        if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->DisableAll();
    };
    // The four offers stand or fall together: taking one hides them all, so a second cannot be
    // tapped from the same row.
    const auto hideOffers = [gui] {
        if (!gui) return;
        for (engine::GameObject* offer :
             {gui->inGameRightPanel_MegaHeadStart.get(), gui->inGameRightPanel_HeadStart.get(),
              gui->inGameRightPanel_ScoreBooster.get(), gui->inGameRightPanel_Hoverboard.get()})
            gui->activateObject(offer, false);
    };
    // Both head starts share this code; the member pointers say which counters to use. With 2
    // owned and 3 used, the spend function is passed -1 and the used count is set to 4.
    const auto headStart = [&](SpecialPowerUpTypes type, int owned, void (DataManager::*spend)(int),
                               int (DataManager::*used)() const, void (DataManager::*setUsed)(int)) {
        // All conditions are tested before anything is started, so a refused press costs nothing
        // and leaves the offers on screen.
        if (!data || !game || owned <= 0 || !game->gameActive) return;
        if (powerUps) powerUps->ActivateSpecialPowerUp(type);
        (data->*spend)(-1);
        hideOffers();
        (data->*setUsed)((data->*used)() + 1);
    };

    switch (clickType) {
    case ClickType::PlaceholderTutorial:
        // Play does nothing while a popup is open, and no event is sent for the blocked press.
        if (GUIManager::ispopupOn || !game) return true;
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Play);
        if (MissionManager* missions = MissionManager::instance.get()) missions->ResetExactlyGoals();
        game->PlayGame();
        game->bossFightCount = 0;
        // The tutorial flag is read after PlayGame, so the event follows the value in force once
        // the game has been started.
        if (game->showTutorial) FirebaseAnalyticsManager::SendAnalyticEvent_tutorial_begin();
        // The panel is toggled off only if it is up at this moment, which leaves it alone when
        // PlayGame has already hidden it.
        if (gui && gui->mainMenuPanel && gui->mainMenuPanel->activeSelf()) gui->ToggleMainMenuPanel(false);
        return true;
    case ClickType::Restart:
        // The counters of the finished run are cleared before the restart, so the new run begins
        // with no premium coins and no free coin count carried over. This is done even without a
        // game manager.
        if (data) data->levelPremiumCoins = 0;
        GUIManager::bStoreFromEndGameScreen = false;
        EndGamePanel::FreeCoinCount = 0;
        if (game) {
            game->restartGame(true);
            if (PlayerController* hero = PlayerController::instance.get()) {
                hero->ResetFly();
                engine::Vector3 at = hero->transform().position();
                // The hero is put back on the centre line at ground height but keeps the distance
                // the restart gave it. A hero at (2, 5, 140) ends at (0, 0, 140).
                hero->transform().setPosition({0, 0, at.z});
            }
            // The total goes up before the event is built so that it includes the run now
            // starting: with 4 games played, the event carries 5.
            ++GameManager::TotalGamesPlayed;
            game->bossFightCount = 0;
            if (MissionManager* missions = MissionManager::instance.get()) missions->ResetExactlyGoals();
            // The level is sent one higher than it is stored, so a stored 0 is reported as 1.
            // Without a DataManager the field is sent empty.
            VXAnalyticsManager::SendEvent_LittleDuravek(
                "Run_Start", data ? std::to_string(data->GetProgressionLevel() + 1) : "", "", "", "", "", "",
                std::to_string(GameManager::TotalGamesPlayed), "", "", "", "", "", "", "");
            // The same name reads the number without an argument and writes it with one, so this
            // line moves a stored 7 to 8.
            if (data) data->RunNumber(data->RunNumber() + 1);
            FirebaseAnalyticsManager::SendAnalyticsEvent_Run_Start();
        }
        return true;
    case ClickType::Pause:
        if (GUIManager::ispopupOn) {
            GUIManager::ispopupOn = false;
            return true;
        }
        // The banner is dropped before the pause menu comes up; Resume asks for the in-game one
        // again at its end.
        if (!adsRemoved()) VXAdmobManager::Instance().DestroyBannerAd();
        if (game) game->pauseGame(true, true, false);
        if (gui) gui->TogglePauseMenu(true);
        return true;
    case ClickType::Resume:
        // The countdown digits are hidden before anything else, even when a popup blocks the
        // resume, so none is left on screen from a countdown that was cut short.
        if (game)
            for (engine::GameObject* digit :
                 {game->countdown1.get(), game->countdown2.get(), game->countdown3.get()})
                if (digit) digit->setActive(false);
        if (!GUIManager::ispopupOn && gui && game) {
            // ReviveYes sets this flag when the player goes to the store. While it is set,
            // resuming leads back to the revive offer and not into the run.
            if (gui->isReviveUsed) {
                // Back to the revive offer that was left for the pause menu.
                liftPauseForOffer();
                game->sRevivePanel_Show();
            } else {
                // The menu is taken away before the pause is lifted, so the run does not start
                // moving behind it.
                gui->TogglePauseMenu(false);
                game->pauseGame(false, true, true);
                runEvent("Run_Pause", "", "", "Resume");
            }
        }
        // The banner is asked for on each Resume press, including one that a popup has blocked.
        showInGameTopBanner();
        return true;
    case ClickType::ToggleTutorial:
        if (game) game->isTutorialPending = !game->showTutorial;
        return true;
    case ClickType::Revive:
        revive();
        showInGameTopBanner();
        return true;
    case ClickType::ReviveYes:
        if (!gui) return true;
        // Set before the store opens, so that a later Resume knows the run is still waiting for a
        // revive.
        gui->isReviveUsed = true;
        if (engine::GameObject* popup = GUIManager::PopupObject.get()) gui->activateObject(popup, false);
        GUIManager::ispopupOn = false;
        gui->ShowStoreNaans_Revive();
        return true;
    case ClickType::ReviveNo:
        // The button's parent is taken to be the popup and is hidden as a whole. The button must
        // therefore stay a direct child of it.
        if (engine::Transform* parent = transform().parent())
            if (gui) gui->activateObject(&parent->gameObject(), false);
        GUIManager::ispopupOn = false;
        // The revive call that found too few revives has paused the run. The pause has to go
        // before ResetToRevive, since the offer it returns to runs on game time.
        liftPauseForOffer();
        if (game) game->ResetToRevive();
        return true;
    case ClickType::ClearReviveTimer:
        if (game) game->ClearReviveTimer();
        return true;
    case ClickType::MainMenuRestart:
        // Game time is started again first, because a run left from the pause menu has it stopped
        // and the main menu would otherwise come up frozen.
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
        // The quit is accepted once. After that killInitiated stays set, and further presses are
        // ignored while the application closes.
        if (!game || game->killInitiated) return true;
        GUIManager::ispopupOn = false;
        game->killInitiated = true;
        engine::Application::quit();
        return true;
    case ClickType::Marshmallow_No:
        engine::Application::quit();
        return true;
    case ClickType::QuitMenuPopUp: {
        // A popup already open is closed instead, so the quit question never lands on top of
        // another popup.
        if (GUIManager::ispopupOn) {
            popupClose();
            return true;
        }
        // This local value hides the member function of the same name inside the case; both make
        // the same test.
        const bool adsRemoved = data && data->getAdRemoval() != 0;
        const bool available = VXAdSupportManager::IsInterstitialAvailable(VXAdSupportManager::EXIT);
        if (available && !adsRemoved)
            FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Interstitial", VXAdSupportManager::EXIT);
        // The quit popup comes straight away if there is no advert or the player has removed them.
        // Otherwise the advert goes first and OnExitAd brings the popup, so both ways end at the
        // same question.
        if (!available || adsRemoved) {
            if (gui) gui->ShowQuitPopup();
        } else {
            // The advert may answer after this button has been destroyed. The handle is then empty
            // and the answer is dropped, where a plain pointer would dangle.
            engine::Handle<GUIClickEventReceiver> self(this);
            VXAdSupportManager::ShowInterstitialAd(VXAdSupportManager::EXIT,
                                                   [self](const AdRequestInfo& request) {
                                                       if (self) self->OnExitAd(request);
                                                   });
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
        // Leaving for the menu gives way to an open popup, so the run's coins and counters are
        // kept until a press that really leaves.
        if (GUIManager::ispopupOn) {
            popupClose();
            return true;
        }
        if (data) data->levelPremiumCoins = 0;
        if (game) {
            // The blocker goes up before the way back begins.
            if (engine::GameObject* blocker = game->postPauseBlocker.get()) blocker->setActive(true);
            game->backToMainMenu(false);
        }
        buttonBackSound();
        GUIManager::bStoreFromEndGameScreen = false;
        EndGamePanel::FreeCoinCount = 0;
        return true;
    case ClickType::ActivateMegaHeadStart:
        // The manager is tested here as well as in the helper, because the count is read from it
        // while the arguments are being built.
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
        // The same conditions as for the head starts: a count of 1 passes and 0 is refused. The
        // booster is written out separately because it goes through activatePowerUp, plays a sound
        // and keeps no used count.
        if (!data || !game || data->GetScoreBoosterCount() < 1 || !game->gameActive) return true;
        game->activatePowerUp(PowerUpTypes::ScoreBooster, true);
        AudioManager::PlayEffect(SoundEffects::SpeedBoost);
        data->UpdateScoreBoosterCount(-1);
        hideOffers();
        return true;
    case ClickType::ActivateHoverBoard:
        // Only an active run is required. The count of boards is neither tested nor reduced in
        // this case.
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

    // ---- the popup slot
    case ClickType::MainmenupopupNo:
        if (engine::GameObject* popup = GUIManager::PopupObject.get())
            if (gui) gui->activateObject(popup, false);
        // The flag is cleared even if there was no popup object to hide; left set, it would go on
        // blocking the commands that wait for popups to close.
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
    default:
        return screenNavigation();
    }
}

// A value other than 0 means that adverts have been removed. Without a DataManager the answer is
// false, so callers go on treating the player as one who sees adverts.
bool GUIClickEventReceiver::adsRemoved() {
    const DataManager* data = DataManager::instance.get();
    return data && data->getAdRemoval() != 0;
}

void GUIClickEventReceiver::showInGameTopBanner() {
    if (TopLeftPanel* panel = TopLeftPanel::instance.get()) panel->ShowInGameTopADBanner();
}

// The advert's result is ignored on purpose of flow: shown, skipped or failed, the player is asked
// about quitting next. Audio is resumed first and does not depend on the GUI manager.
void GUIClickEventReceiver::OnExitAd(const AdRequestInfo&) {
    VXAdSupportManager::ResumeAudio();
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowQuitPopup();
}

// The offer waits its delay and counts down in game time, which a paused run has stopped: left
// paused, the offer would never come back and the run could neither go on nor end.
void GUIClickEventReceiver::liftPauseForOffer() {
    GameManager* game = GameManager::instance.get();
    // A run that is not paused is left untouched, so callers need not test for it themselves.
    if (!game || !game->_gamePaused) return;
    if (GUIManager* gui = GUIManager::instance.get()) gui->TogglePauseMenu(false);
    game->pauseGame(false, false, false);
}

// Spends revives to continue a run, or opens the popup that leads to the store when there are too
// few. The panel is hidden and the event sent before that choice, so both happen either way.
void GUIClickEventReceiver::revive() {
    GUIManager* gui = GUIManager::instance.get();
    GameManager* game = GameManager::instance.get();
    DataManager* data = DataManager::instance.get();
    if (gui) gui->activateObject(gui->revivePanel.get(), false);
    runEvent("Run_Obstacle_Revives", "", VXAnalyticsManager::LastCollidedObstacleName, "");
    if (!game || !data) return;
    // With 4 needed, 3 owned opens the popup and 4 owned goes on to the revive. The needed count
    // is read from the game manager at each press.
    if (data->GetReviveCount() < game->ReviveNeedCount) {
        game->isReviveActive = false;
        // The run is held while the popup is up. ReviveNo and a Resume after ReviveYes both lift
        // this pause through liftPauseForOffer.
        game->pauseGame(true, true, false);
        if (gui) {
            // The revive panel is recorded before the popup opens, so the popup's code can find
            // its way back to it.
            gui->CallBack_Object = gui->revivePanel;
            if (UIManager* ui = UIManager::Instance()) ui->SetActiveBlackTilt(false);
            gui->ShowRevivePopUp();
        }
        return;
    }
    // Read before the revive so that the event can report the count from both sides of it: this
    // value first, and the count read again afterwards last.
    const int balance = data->GetReviveCount();
    // The revive itself counts the pursuer's revives; only a granted one counts here.
    if (!game->ActivateRevive(false)) return;
    // The tally lives in the preferences, so it runs on across sessions. It starts from 0 when
    // nothing has been stored.
    const int used = engine::Prefs::getInt(ReviveUsedKey, 0) + 1;
    engine::Prefs::setInt(ReviveUsedKey, used);
    VXAnalyticsManager::SendEvent_LittleDuravek("Revive_Popup", "Revive", "", std::to_string(balance), "", "",
                                                "", std::to_string(GameManager::TotalGamesPlayed), "", "", "",
                                                "Sink", "3", std::to_string(game->ReviveNeedCount),
                                                std::to_string(data->GetReviveCount()));
    // The 25th granted revive is the first to pass, since the stored 24 has just become 25. Later
    // ones pass too and repeat the unlock call.
    if (used > 24)
        if (GPGSManager* social = GPGSManager::Instance()) social->UnlockAchievement(ReviveAchievementId);
}
