// The spin screen's commands: the way in from the menu, the way back (refused while the wheel turns
// or its reward shows) and the reward panel's close.
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/FreeSpinPanel.h"
#include "progression/SpinWheel.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

// Opens the spin screen and remembers the one it covers. formerState has to be saved before
// showGUI, which ends by overwriting guiState; freeSpinBack later hands formerState to showGUI.
// With no screen manager the press does nothing, not even the analytics.
void GUIClickEventReceiver::freeSpinOpen() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    gui->formerState = gui->guiState;
    const DataManager* data = DataManager::instance.get();
    // The player is fetched inside the condition; the sound needs the player, the save data and
    // the sound setting together.
    if (AudioManager* audio = AudioManager::instance.get(); audio && data && data->getSFXState())
        audio->playSoundEffect(SoundEffects::SpinWheelModeTransitionSound);
    gui->showGUI(GUIState::FreeSpin);
    menuEvent("Main_Menu", "Free_Safe_Box");
    FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Spin_Wheel);
}

void GUIClickEventReceiver::freeSpinBack() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    const FreeSpinPanel* panel = FreeSpinPanel::instance.get();
    // A missing panel, reward or wheel counts as idle, so an unset reference does not hold the
    // player on this screen.
    const engine::GameObject* reward = panel ? panel->rewardPanel.get() : nullptr;
    const SpinWheel* wheel = panel ? panel->m_spinWheelHandler.get() : nullptr;
    if ((reward && reward->activeInHierarchy()) || (wheel && wheel->spin)) {
        if (GameManager* game = GameManager::instance.get())
            game->ShowToastmsg("You can not go back at this stage");
        return;
    }
    const DataManager* data = DataManager::instance.get();
    if (AudioManager* audio = AudioManager::instance.get(); audio && data && data->getMusicState())
        audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, 0.3f);
    // Hidden here because the steps showGUI runs for other screens do not switch freeSpinPanel
    // off.
    if (engine::GameObject* screen = gui->freeSpinPanel.get()) screen->setActive(false);
    gui->showGUI(gui->formerState);
}

void GUIClickEventReceiver::freeSpinRewardClose() {
    FreeSpinPanel* panel = FreeSpinPanel::instance.get();
    if (!panel) {
        engine::Log::warning("GUIClickEventReceiver: a spin reward close with no spin screen");
        return;
    }
    // Sent before DisableRewardPanel, so the event names the reward as it was when the button was
    // pressed.
    FirebaseAnalyticsManager::SendAnalyticsEvent_Spinwheel(
        FirebaseAnalyticsManager::GetRewardName(panel->CurrentReward), "Continue");
    panel->DisableRewardPanel();
}
