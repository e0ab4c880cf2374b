#include "ui/GUIClickEventReceiver.h"

#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "services/Permissions/AndroidUtil.h"
#include "services/Utils/Debug.h"
#include "ui/GUIManager.h"
#include "ui/InGameRightPanel.h"

namespace {

void menuEvent(const std::string& event, const std::string& subEvent) {
    VXAnalyticsManager::SendEvent_LittleDuravek(event, subEvent, "", "", "", "", "", "", "", "", "", "", "",
                                                "", "");
}

void playSound(SoundEffects effect) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSoundEffect(effect);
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
        game->PlayGame();
        game->bossFightCount = 0;
        if (gui && gui->mainMenuPanel && gui->mainMenuPanel->activeSelf()) gui->ToggleMainMenuPanel(false);
        return true;
    case ClickType::Restart:
        if (data) data->levelPremiumCoins = 0;
        GUIManager::bStoreFromEndGameScreen = false;
        if (game) {
            game->restartGame(true);
            game->bossFightCount = 0;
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
            // The way back to the revive offer comes with the revive screens.
            notBuiltYet();
            return true;
        }
        gui->TogglePauseMenu(false);
        game->pauseGame(false, true, true);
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
    case ClickType::BackFromSpecialPowerUpPanel:
        if (!GUIManager::ispopupOn && gui) gui->showGUI(GUIState::MainMenu);
        return true;

    default:
        break;
    }
    if (GroupOf(clickType) != ClickTypeGroup::SoundOnly) notBuiltYet();
    return true;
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
        // The revive offer itself is reopened by the run flow once it has its offer panel.
        if (GameManager* game = GameManager::instance.get()) game->pauseGame(true, false, false);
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
