// The screen navigation commands: the menu's screens and rows (settings, about, credits, upgrades,
// achievements, missions, leaderboards, profile, character selection, feedback) and back from each.
#include <string>

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/VXAdmobManager.h"
#include "ads/Legal/PopUp_Eula.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"
#include "runner/LapPercentage.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"

namespace {

// Picks the font from DataManager's language number: 0 sets the English font and 1 the Hindi one.
// For another number the font in use stays as it is, and without either manager nothing happens.
void fontByLanguage() {
    const DataManager* data = DataManager::instance.get();
    GameManager* game = GameManager::instance.get();
    if (!data || !game) return;
    if (data->getLanguage() == 0)
        game->SetEnglishFont();
    else if (data->getLanguage() == 1)
        game->SetHindiFont();
}

} // namespace

// Runs as the default of runAndNavigation, so only values with no row there arrive here. The GUI
// and game managers may both be null, and the cases test them before use. The result is true
// except for BackFromAbout under an open legal popup, which gives false and changes nothing.
bool GUIClickEventReceiver::screenNavigation() {
    GUIManager* gui = GUIManager::instance.get();
    GameManager* game = GameManager::instance.get();

    switch (clickType) {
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
        // An open popup keeps the settings screen in place: the press is used up without a sound
        // or a change of screen.
        if (GUIManager::ispopupOn || !gui) return true;
        // The panel is hidden before the choice of where to go, because returnToRunOrMenu only
        // brings up the next screen and does not know which one was left.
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
        // The left panel is switched off directly, and the rest of the way back is left to the
        // game manager, not to showGUI.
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
        // A popup over the upgrades takes the press for itself. The screen is hidden only by a
        // press that finds no popup open; the missions screen follows the same rule.
        if (GUIManager::ispopupOn)
            popupClose();
        else if (gui)
            gui->hideUpgradesScreen();
        return true;
    case ClickType::BackFromAchievements:
        buttonBackSound();
        if (gui) {
            // The two panels are swapped by hand here, without a showGUI call, so both lines are
            // needed: one alone would leave both panels up or neither.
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
        // The flag is written before showGUI so that it already holds when the panel comes up.
        // Entry from the main menu and from the pause menu both ask for automatic play.
        settingsAnimation(true);
        if (gui) gui->showGUI(GUIState::Settings);
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Settings);
        menuEvent("Main_Menu", "Settings");
        return true;
    case ClickType::ToggleAboutUsToSettings:
        // Coming back from the about panel turns automatic play off. The flag stays on the
        // component, so each way into the settings has to write its own value.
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
        // The sound sits between the two GUI calls and is played even without a GUI manager. The
        // game manager's calls come last, after the main menu has been asked for.
        buttonBackSound();
        if (gui) gui->showGUI(GUIState::MainMenu);
        if (game) {
            game->startGame(false);
            game->backToMainMenu(false);
        }
        return true;
    case ClickType::BackFromAbout:
        // The legal text popup closes with its own OK.
        if (PopUp_Eula* legal = PopUp_Eula::instance.get(); legal && legal->gameObject().activeInHierarchy())
            return false;
        buttonBackSound();
        fontByLanguage();
        if (!gui) return true;
        // During a run the about panel was reached from the pause menu, so the way back is to that
        // menu with the run held. Outside a run showGUI picks the main menu.
        if (game && game->gameActive) {
            game->pauseGame(true, true, false);
            gui->TogglePauseMenu(true);
            // The pause menu is brought up without showGUI, so the about panel has to be switched
            // off by hand or it would stay on screen with it.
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
        // The wording follows responseStatus as it stands at this press, and no answer is awaited
        // here. Without a game manager the feedback counts as not sent.
        feedbackConfirmation(game && game->responseStatus);
        return true;
    case ClickType::Feedback_No:
        // Closing the form during a run also lifts the pause. In the menu no run is active, so the
        // pause state is left alone.
        if (game && game->gameActive) game->pauseGame(false, false, false);
        if (gui) gui->FeedBaack_TextPopup(false);
        return true;
    case ClickType::FeedbackConf_No:
        // The confirmation ends the same way as the form: a run that is active goes on, and only
        // then is the popup hidden.
        if (game && game->gameActive) game->pauseGame(false, false, false);
        if (gui) gui->FeedBaack_ConformationPopup(false);
        return true;
    case ClickType::BackFromSpecialPowerUpPanel:
        // With a popup open the press is used up and the panel stays.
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
        // The banner is taken down only for players who still get ads. This comes before the panel
        // is hidden and does not depend on the GUI manager.
        if (!adsRemoved()) VXAdmobManager::Instance().DestroyBannerAd();
        buttonBackSound();
        if (gui) {
            gui->ShowLeaderboardLoading(false, true);
            gui->HideLeaderboard();
        }
        // The font is chosen again on leaving the leaderboard, as it is on leaving the about
        // panel, and this happens even when there is no GUI manager.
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
    // Reached by values that have a row neither here nor in runAndNavigation. They still count as
    // handled, since true is returned.
    notBuiltYet();
    return true;
}

// Shared end of the ways back from the settings and the daily challenge. The caller hides its own
// panel first; this plays the back sound and then picks the pause menu for an active run or the
// main menu otherwise. The sound comes before the manager check, so it is heard even if no screen
// can change.
void GUIClickEventReceiver::returnToRunOrMenu() {
    buttonBackSound();
    GUIManager* gui = GUIManager::instance.get();
    GameManager* game = GameManager::instance.get();
    if (!gui) return;
    if (game && game->gameActive) {
        // The pause is asked for again before its menu is shown, so the menu comes up over a run
        // that is held.
        game->pauseGame(true, true, false);
        gui->TogglePauseMenu(true);
    } else {
        gui->showGUI(GUIState::MainMenu);
    }
}

// Only stores the flag on the settings panel's animation; it starts and stops nothing itself. A
// missing manager, panel or animation component makes the call do nothing.
void GUIClickEventReceiver::settingsAnimation(bool playAutomatically) {
    const GUIManager* gui = GUIManager::instance.get();
    engine::GameObject* settings = gui ? gui->settingsPanel.get() : nullptr;
    if (!settings) return;
    if (auto* animation = settings->getComponent<engine::Animation>())
        animation->playAutomatically = playAutomatically;
}

// Age is tested before the network. A minor gets ShowLeaderboards even when offline, while another
// player gets the Facebook popup when online and the offline message when not.
void GUIClickEventReceiver::leaderboards() {
    if (GUIManager* gui = GUIManager::instance.get()) {
        const bool online =
            engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
        // Minors see the games service's boards only: no social login is offered to them.
        if (AgeGate::AgeGateManager::IsMinor())
            gui->ShowLeaderboards();
        else if (online)
            gui->ShowFacebookPopUp();
        else
            offlineMessage();
    }
    // Both events count the press, not the outcome: they are sent for minors, when offline and
    // even without a GUI manager.
    FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Leaderboard);
    menuEvent("Main_Menu", "Leaderboard");
}

// Finds the label, then the localiser on the label's object, and gives up quietly if a link in
// that chain is missing. The popup then keeps the text it had.
void GUIClickEventReceiver::feedbackConfirmation(bool sent) {
    const GUIManager* gui = GUIManager::instance.get();
    engine::ui::Label* label = gui ? gui->Feedback_Conf_Text.get() : nullptr;
    auto* localiser = label ? label->gameObject().getComponent<Fix3dTextCS>() : nullptr;
    if (!localiser) return;
    localiser->LabelID = sent ? "Thankyou" : "Unable to connect to network";
    // The confirmation is already on screen: left for its next showing, a failed send would be
    // thanked for.
    localiser->TextFixer(localiser->LabelID);
}
