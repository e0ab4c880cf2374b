// The menu's social and leaderboard panels: the connect popup and login screen that lead to the
// leaderboards, the weekly challenge, and the panels' opening and closing.
#include <string>

#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"
#include "engine/render/Texture.h"
#include "online/FacebookSDKManager.h"
#include "online/SocialManager.h"
#include "progression/ProfileManager.h"
#include "store/FacebookRewardGrant.h"
#include "ui/GUIManager.h"
#include "ui/Localization/PopupTexts.h"
#include "ui/Panel/EndGamePanel.h"

namespace {

// Carrier and local network both count as online. This says only that a network is reachable, not
// that a server will answer.
bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void setOne(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

// Only the answer varies; the empty strings hold the places of the unused parameters, so their
// number must not change.
void connectEvent(const std::string& answer) {
    VXAnalyticsManager::SendEvent_LittleDuravek("Leaderboards", "FB_Connect", answer, "", "", "", "", "", "",
                                                "", "", "", "", "", "");
}

// All three must hold: the manager exists, its session is valid and the static isValidLogin flag
// is set.
bool loggedIn() {
    const FacebookSDKManager* facebook = FacebookSDKManager::Instance();
    return facebook && facebook->IsSessionValid() && FacebookSDKManager::isValidLogin;
}

// Reuses the FullyupgradePopup for the offline notice by overwriting its description label, which
// keeps this text until something else sets it. Without PopupTexts the description is blank.
void offlineMessage(GUIManager& gui) {
    gui.ShowFullyUpgradePopup(true);
    const PopupTexts* texts = PopupTexts::instance.get();
    if (engine::ui::Label* desc = gui.FullyupgradePopupDescLabel.get())
        desc->setText(texts ? texts->Store_Offline() : std::string());
}

// The result screen shows its own player view instead.
void resultScreenPlayerData() {
    if (EndGamePanel* result = EndGamePanel::instance.get()) result->ShowPlayerData(true);
}

} // namespace

// Refreshes the profile picture only; no panel is switched here. The picture is passed on by
// texture name, and if either the picture or the image is missing, the old one stays.
void GUIManager::showMainMenuLeftPanel() {
    const GameManager* game = GameManager::instance.get();
    const engine::Texture* picture = game ? game->facebookPic.get() : nullptr;
    ProfileManager* profile = ProfileManager::instance.get();
    engine::ui::Texture* image = profile ? profile->UserImage.get() : nullptr;
    if (picture && image) image->setMainTexture(picture->name());
}

void GUIManager::ShowAchiements() {
    // Goes through switchPopup(), so this also clears ispopupOn and publishes the state before the
    // panels change.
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

// Picks one of four outcomes. The mere existence of an EndGamePanel counts as being on the result
// screen. Offline, that screen shows its player view and other screens get the offline popup.
// Online with a valid login, the flow moves on to showFacebookLoginScreen(). Without a login, the
// menu, pause and settings states offer the connect popup, and other states fall back to the
// player view.
void GUIManager::ShowFacebookPopUp() {
    const bool resultScreen = EndGamePanel::instance.get() != nullptr;
    if (!online()) {
        if (resultScreen) {
            resultScreenPlayerData();
            return;
        }
        offlineMessage(*this);
        return;
    }
    engine::Log::info("###CONNECTED TO INTERNET");
    if (loggedIn()) {
        // The "Yes" event is left out on the result screen, while "No" is sent only where the
        // connect popup is actually shown.
        if (!resultScreen) connectEvent("Yes");
        showFacebookLoginScreen();
    } else if (guiState == GUIState::MainMenu || guiState == GUIState::Pause ||
               guiState == GUIState::Settings) {
        showPopup(FacebookPopUp);
        connectEvent("No");
    } else {
        resultScreenPlayerData();
    }
}

// Closes the connect and error popups, resets the picture bookkeeping, then leaves by one of three
// ways: the offline notice, the leaderboards for a player already logged in, or a login request.
void GUIManager::showFacebookLoginScreen() {
    setOne(FacebookPopUp, false);
    setOne(ErrorPopUp, false);
    ispopupOn = false;
    // The boards fetch their pictures anew after a login.
    if (SocialManager* social = SocialManager::instance.get()) {
        // The loaded flags and their counters are reset together, since a count left over from the
        // last load would not match a flag that says nothing is loaded.
        social->LocalPicsLoaded = false;
        social->GlobalPicsLoaded = false;
        social->PlayerPicsLoaded_WC = false;
        social->WinnerPicsLoaded_WC = false;
        social->LocalProfilePiCounter = 0;
        social->GlobalProfilePicCounter = 0;
        social->playerProfilePiCounter_WC = 0;
        social->winnerProfilePicCounter_WC = 0;
    }
    setOne(WWWResquest, true);
    if (!online()) {
        offlineMessage(*this);
        return;
    }
    if (loggedIn()) {
        if (GameManager* game = GameManager::instance.get()) game->GetFacebookProfile();
        // In the EndGame state the profile is still fetched, but the leaderboards are not opened
        // over the result screen.
        if (guiState != GUIState::EndGame) ShowLeaderboards();
        return;
    }
    FacebookSDKManager* facebook = FacebookSDKManager::Instance();
    if (!facebook) {
        engine::Log::error("GUIManager: no FacebookSDKManager; no login is asked for");
        return;
    }
    // The source is recorded before the request goes out, so it is in place whenever the answer is
    // handled.
    GameManager::_FBLoginSource = eFacebookLoginSource::LEADERBOARD;
    facebook->LoginWithReadPermissions({"user_friends"});
}

void GUIManager::ShowWeeklyChallengeScreen() {
    const engine::NetworkReachability reach = engine::Application::internetReachability();
    // The name is for the log only. The last branch takes every value that is neither of the first
    // two.
    const char* name = reach == engine::NetworkReachability::NotReachable          ? "NotReachable"
                       : reach == engine::NetworkReachability::ReachableViaCarrier ? "ReachableViaCarrier"
                                                                                   : "ReachableViaLocalArea";
    engine::Log::info(std::string("ShowWeeklyChallengeScreen:") + name);
    if (!online()) {
        offlineMessage(*this);
        return;
    }
    // The screen opens straight after the request is started, without waiting for the data. With
    // no SocialManager the error is logged and the screen opens all the same.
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

void GUIManager::HideAchievements() {
    activateObject(achievementsPanel.get(), false);
    activateObject(mainMenuPanel.get(), true);
}

void GUIManager::hideGPGSPanel() {
    setOne(GPGSPanel, false);
}

// Showing sets the Loading state and publishes it, even if the panel is missing. Hiding leaves
// guiState alone, so the caller has to set whatever state comes next.
void GUIManager::ShowLeaderboardLoading(bool show, bool animate) {
    if (show) {
        guiState = GUIState::Loading;
        publishState();
    }
    engine::GameObject* panel = loadingPanel.get();
    if (!panel) return;
    // The animation is set before the panel is switched, so the panel comes on already moving or
    // still as asked.
    if (auto* animation = panel->getComponent<engine::Animation>()) animation->setEnabled(animate);
    activateObject(panel, show);
}

// The login reward, after the friends' scores have come in. It pays through the one grant the
// store's offer uses too, so the reward is paid once whichever comes first.
void GUIManager::ShowFaceBookRewards() {
    // This call is the payment itself, not a query, so it must not be used just to test whether a
    // reward is due. Only a Granted result goes on to the popup and the analytics.
    const FacebookRewardGrant::Paid paid = FacebookRewardGrant::Grant();
    if (paid.result != FacebookRewardGrant::Result::Granted) {
        engine::Log::info(std::string("GUIManager: no login reward shown, ") +
                          (paid.result == FacebookRewardGrant::Result::AlreadyClaimed ? "already claimed"
                                                                                      : "nothing to pay"));
        return;
    }
    ShowFreeFackbookReward(true);
    // The totals are read after the grant has run, and a missing DataManager is reported as "0".
    // The first event carries the coin total, the second the revive count.
    DataManager* data = DataManager::instance.get();
    const std::string coins = data ? std::to_string(data->GetTotalCoins()) : "0";
    const std::string tokens = data ? std::to_string(data->GetReviveCount()) : "0";
    VXAnalyticsManager::SendEvent_LittleDuravek("Shop", "FacebookClaim", "", "", "", "", "", "", "", "", "",
                                                "Source", "1", "500", coins);
    VXAnalyticsManager::SendEvent_LittleDuravek("Shop", "FacebookClaim", "", "", "", "", "", "", "", "", "",
                                                "Source", "3", "2", tokens);
}
