/*
 * Gives each button of the games-service panel its click type when the panel is enabled, then
 * checks on every update that the sign-in still holds and otherwise sends the player back to the
 * main menu.
 */
#include "online/GPGSPanel.h"

#include "engine/GameObject.h"
#include "online/GPGSManager.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

namespace {

void bind(const engine::Handle<GUIClickEventReceiver>& button, ClickType type) {
    // An unset handle is skipped, so a missing button does not stop the others from being bound.
    if (GUIClickEventReceiver* receiver = button.get()) receiver->clickType = type;
}

} // namespace

void GPGSPanel::onEnable() {
    if (auto* own = gameObject().getComponent<GUIClickEventReceiver>())
        own->clickType = ClickType::BackFromGPGS;
    bind(Achievements, ClickType::ShowAchievementGPGS);
    bind(LeaderBoard, ClickType::ShowLeaderboardGPGS);
    bind(SignOut, ClickType::GPGSSignOut);
    if (GUIClickEventReceiver* signOut = SignOut.get()) signOut->gameObject().setActive(false);
    bind(BackFromGPGS, ClickType::BackFromGPGS);
}

void GPGSPanel::update() {
    GPGSManager* games = GPGSManager::Instance();
    // A missing games manager counts as signed out.
    if (games && games->IsGPGSLoggedIn()) return;
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    gui->hideGPGSPanel();
    gui->showGUI(GUIState::MainMenu);
}
