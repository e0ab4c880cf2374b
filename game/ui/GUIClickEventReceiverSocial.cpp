// The social, video and legal commands; the rows not written here come with their screens.
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "online/GPGSManager.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

namespace {

bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

} // namespace

bool GUIClickEventReceiver::socialAdsAndLegal() {
    switch (clickType) {
    case ClickType::GPGSPanelOpen:
        gamesServicePanelOpen();
        return true;
    case ClickType::ShowAchievementGPGS:
        if (GPGSManager* games = GPGSManager::Instance()) games->ShowAchievementsUI();
        return true;
    case ClickType::ShowLeaderboardGPGS:
        if (GPGSManager* games = GPGSManager::Instance()) games->ShowLeaderBoard();
        return true;
    default:
        if (const std::optional<bool> legal = legalAndLinks()) return *legal;
        notBuiltYet();
        return true;
    }
}

void GUIClickEventReceiver::gamesServicePanelOpen() {
    if (!online()) {
        offlineMessage();
    } else if (GPGSManager* games = GPGSManager::Instance()) {
        if (games->IsGPGSLoggedIn()) {
            OpenGPGSPanel();
        } else {
            games->Loginsuccesshandler = nullptr;
            // The button may be gone by the time the sign-in answers.
            games->Loginsuccesshandler = [self = engine::Handle<GUIClickEventReceiver>(this)] {
                if (GUIClickEventReceiver* receiver = self.get()) receiver->OpenGPGSPanel();
            };
            games->Login();
        }
    }
    menuEvent("Main_Menu", "GPGS");
    FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::GPGS);
}

void GUIClickEventReceiver::OpenGPGSPanel() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    gui->activateObject(gui->mainMenuPanel.get(), false);
    switch (gui->guiState) {
    case GUIState::Store:
    case GUIState::Stats:
    case GUIState::CharacterSelection:
    case GUIState::DailyChallenge:
    case GUIState::TimerMysteryBox:
        return;
    default:
        break;
    }
    if (!gui->GameStarted) gui->showGUI(GUIState::GPGSPanelOpen);
}
