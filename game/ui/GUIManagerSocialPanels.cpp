// The menu's social and leaderboard panels. Until the social layer exists there is no friend list,
// no achievement list to fill and no Facebook session: these only open and close their panels, and a
// player online is asked to connect.
#include <string>

#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"
#include "engine/render/Texture.h"
#include "online/SocialManager.h"
#include "progression/ProfileManager.h"
#include "store/FacebookRewardGrant.h"
#include "ui/GUIManager.h"
#include "ui/Localization/PopupTexts.h"
#include "ui/Panel/EndGamePanel.h"

namespace {

bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void setOne(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

void connectEvent(const std::string& answer) {
    VXAnalyticsManager::SendEvent_LittleDuravek("Leaderboards", "FB_Connect", answer, "", "", "", "", "", "",
                                                "", "", "", "", "", "");
}

// The result screen shows its own player view instead.
void resultScreenPlayerData() {
    if (EndGamePanel* result = EndGamePanel::instance.get()) result->ShowPlayerData(true);
}

} // namespace

void GUIManager::showMainMenuLeftPanel() {
    const GameManager* game = GameManager::instance.get();
    const engine::Texture* picture = game ? game->facebookPic.get() : nullptr;
    ProfileManager* profile = ProfileManager::instance.get();
    engine::ui::Texture* image = profile ? profile->UserImage.get() : nullptr;
    if (picture && image) image->setMainTexture(picture->name());
}

void GUIManager::ShowAchiements() {
    ShowFacebookAchievemetns(false);
    activateObject(achievementsPanel.get(), true);
    activateObject(mainMenuLeftPanel.get(), false);
    activateObject(mainMenuPanel.get(), false);
}

void GUIManager::ShowLeaderboards() {
    activateObject(leaderboardPanel.get(), true);
    activateObject(mainMenuLeftPanel.get(), false);
    activateObject(mainMenuPanel.get(), false);
    setOne(settingsPanel, false);
}

void GUIManager::HideLeaderboard() {
    leaderBoardFromGame = false;
    activateObject(leaderboardPanel.get(), false);
    activateObject(mainMenuPanel.get(), true);
}

void GUIManager::ShowFacebookPopUp() {
    const bool resultScreen = EndGamePanel::instance.get() != nullptr;
    if (!online()) {
        if (resultScreen) {
            resultScreenPlayerData();
            return;
        }
        ShowFullyUpgradePopup(true);
        const PopupTexts* texts = PopupTexts::instance.get();
        if (engine::ui::Label* desc = FullyupgradePopupDescLabel.get())
            desc->setText(texts ? texts->Store_Offline() : std::string());
        return;
    }
    engine::Log::info("###CONNECTED TO INTERNET");
    if (guiState == GUIState::MainMenu || guiState == GUIState::Pause || guiState == GUIState::Settings) {
        showPopup(FacebookPopUp);
        connectEvent("No");
    } else {
        resultScreenPlayerData();
    }
}

void GUIManager::ShowWeeklyChallengeScreen() {
    const engine::NetworkReachability reach = engine::Application::internetReachability();
    const char* name = reach == engine::NetworkReachability::NotReachable          ? "NotReachable"
                       : reach == engine::NetworkReachability::ReachableViaCarrier ? "ReachableViaCarrier"
                                                                                   : "ReachableViaLocalArea";
    engine::Log::info(std::string("ShowWeeklyChallengeScreen:") + name);
    if (!online()) {
        ShowFullyUpgradePopup(true);
        const PopupTexts* texts = PopupTexts::instance.get();
        if (engine::ui::Label* desc = FullyupgradePopupDescLabel.get())
            desc->setText(texts ? texts->Store_Offline() : std::string());
        return;
    }
    if (SocialManager* social = SocialManager::instance.get())
        startRoutine(social->GetWeeklyChallengeData());
    else
        engine::Log::error("GUIManager: no SocialManager; the weekly challenge is not asked for");
    activateObject(weeklyChallengeScreen.get(), true);
    activateObject(mainMenuLeftPanel.get(), false);
    activateObject(mainMenuPanel.get(), false);
}

void GUIManager::HideWeeklyChallengeScreen() {
    activateObject(weeklyChallengeScreen.get(), false);
    activateObject(mainMenuPanel.get(), true);
}

void GUIManager::hideGPGSPanel() {
    setOne(GPGSPanel, false);
}

void GUIManager::ShowLeaderboardLoading(bool show, bool animate) {
    if (show) {
        guiState = GUIState::Loading;
        publishState();
    }
    engine::GameObject* panel = loadingPanel.get();
    if (!panel) return;
    if (auto* animation = panel->getComponent<engine::Animation>()) animation->setEnabled(animate);
    activateObject(panel, show);
}

// The login reward, after the friends' scores have come in. It pays through the one grant the
// store's offer uses too, so the reward is paid once whichever comes first.
void GUIManager::ShowFaceBookRewards() {
    const FacebookRewardGrant::Paid paid = FacebookRewardGrant::Grant();
    if (paid.result != FacebookRewardGrant::Result::Granted) {
        engine::Log::info(std::string("GUIManager: no login reward shown, ") +
                          (paid.result == FacebookRewardGrant::Result::AlreadyClaimed ? "already claimed"
                                                                                      : "nothing to pay"));
        return;
    }
    ShowFreeFackbookReward(true);
    DataManager* data = DataManager::instance.get();
    const std::string coins = data ? std::to_string(data->GetTotalCoins()) : "0";
    const std::string tokens = data ? std::to_string(data->GetReviveCount()) : "0";
    VXAnalyticsManager::SendEvent_LittleDuravek("Shop", "FacebookClaim", "", "", "", "", "", "", "", "", "",
                                                "Source", "1", "500", coins);
    VXAnalyticsManager::SendEvent_LittleDuravek("Shop", "FacebookClaim", "", "", "", "", "", "", "", "", "",
                                                "Source", "3", "2", tokens);
}
