// The player's Facebook profile, the share keys and the login prompts of the main menu.
#include <memory>
#include <string>

#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "online/FacebookSDKManager.h"
#include "online/LeaderBoardManager.h"
#include "store/StorePanel.h"
#include "ui/GUIManager.h"
#include "ui/SettingsEventReceiver.h"

namespace {

// Set to 1 once a complete profile has arrived. FirstFbLoginDone reads it back, and from then on
// neither login prompt shows.
constexpr const char* FirstFbLoginKey = "FirstFbLogin";
constexpr const char* FirstLaunchForFBKey = "isFirstLaunchForFB";

bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

const char* loginSourceName(eFacebookLoginSource source) {
    switch (source) {
    case eFacebookLoginSource::LEADERBOARD:
        return "LEADERBOARD";
    case eFacebookLoginSource::SETTINGS:
        return "SETTINGS";
    case eFacebookLoginSource::END_SCREEN:
        return "END_SCREEN";
    case eFacebookLoginSource::STORE:
        return "STORE";
    case eFacebookLoginSource::NONE:
        break;
    }
    return "NONE";
}

// A member's value as text; a null (or a member of no usable kind) gives nothing.
std::optional<std::string> textOf(const nlohmann::json& profile, const char* key) {
    const auto it = profile.find(key);
    if (it == profile.end() || it->is_null() || it->is_object() || it->is_array()) return std::nullopt;
    // A text goes through get because dump would keep the quotes around it. A number becomes its
    // digits, so an id sent as 12345 is kept as "12345".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

void settingsFacebookLabel(bool loggedIn) {
    if (SettingsEventReceiver* settings = SettingsEventReceiver::OfSettingsScreen())
        settings->ShowFacebookState(loggedIn);
}

} // namespace

bool GameManager::FirstFbLoginDone() {
    return engine::Prefs::getInt(FirstFbLoginKey, 0) == 1;
}

std::string GameManager::FShareLink() {
    return engine::Prefs::getString("FShareLink", "");
}

void GameManager::FShareLink(const std::string& link) {
    engine::Prefs::setString("FShareLink", link);
}

std::string GameManager::FShareImage() {
    return engine::Prefs::getString("FShareImage", "");
}

void GameManager::FShareImage(const std::string& picture) {
    engine::Prefs::setString("FShareImage", picture);
}

void GameManager::GetFacebookProfile() {
    if (const FacebookSDKManager* facebook = FacebookSDKManager::Instance();
        facebook && facebook->IsSessionValid())
        GetMe();
}

// Adds a one-shot listener, then sends the request. The answer reaches
// OnFacebookUserDetailsSuccess through the listener, and nothing is returned here.
void GameManager::GetMe() {
    FacebookSDKManager* facebook = FacebookSDKManager::Instance();
    if (!facebook || !facebook->IsSessionValid()) return;
    // Whatever Graph success comes next is taken as the profile, as the platform's own client does.
    auto token = std::make_shared<FacebookSDKManager::ResultEvent::Token>(0);
    // The event is static and can fire after this controller is gone, so the listener holds a
    // handle that then reads null. The token sits in shared memory because its value is known only
    // when Add returns, after the listener has been built.
    engine::Handle<GameManager> self = this;
    *token = FacebookSDKManager::OnGraphApiSucceded.Add([self, token](const platform::SocialResult* result) {
        // Removed before the handle is checked, so the listener goes away even when the controller
        // no longer exists.
        FacebookSDKManager::OnGraphApiSucceded.Remove(*token);
        GameManager* game = self.get();
        if (!game) return;
        std::erase(game->profileTokens_, *token);
        game->OnFacebookUserDetailsSuccess(result);
    });
    profileTokens_.push_back(*token);
    // Sent after the listener is in place, so a reply that comes at once is still heard.
    facebook->GraphAPI("/me?fields=name", FacebookSDKManager::HttpMethod::GET, std::nullopt);
}

void GameManager::OnFacebookUserDetailsSuccess(const platform::SocialResult* result) {
    if (result && result->data.is_object()) {
        // A missing or null member leaves the earlier value standing, so the check below judges
        // what is known by now and not this reply alone.
        if (std::optional<std::string> id = textOf(result->data, "id")) m_userID = std::move(*id);
        if (std::optional<std::string> name = textOf(result->data, "name")) m_username = std::move(*name);
    }
    if (m_userID.empty() || m_username.empty()) {
        ShowToastmsg("Cannot fetch facebook profile details");
        settingsFacebookLabel(false);
        return;
    }
    settingsFacebookLabel(true);
    // Must run before the key is set below: the event's name depends on FirstFbLoginDone, and a
    // first login would otherwise be reported as "Facebook_Login".
    VXAnalyticsManager::SendEvent_LittleDuravek(FirstFbLoginDone() ? "Facebook_Login" : "First_fb_Login",
                                                m_username, loginSourceName(_FBLoginSource), "", "", "", "",
                                                "", "", "", "", "", "", "", "");
    FacebookSDKManager::isValidLogin = true;
    engine::Prefs::setInt(FirstFbLoginKey, 1);
    if (DataManager* data = DataManager::instance.get()) data->RequestCommit();
    if (StorePanel* store = StorePanel::instance.get()) store->UpdateFbButton();
    if (LeaderBoardManager* boards = LeaderBoardManager::instance.get())
        startRoutine(boards->GetFacebookFriendsData());
    else
        engine::Log::warning("GameManager: no leaderboard client; the friends' board is not fetched");
}

void GameManager::ShowFBloginPopUpOnMenu() {
    GUIManager* gui = GUIManager::instance.get();
    // The flag on the GUI is cleared after showing, so coming back to the menu does not raise the
    // prompt again.
    if (!gui || !gui->isFirstLaunchForFB || !online() || FirstFbLoginDone()) return;
    gui->ShowFackLoginGift(true);
    gui->isFirstLaunchForFB = false;
    engine::Prefs::setInt(FirstLaunchForFBKey, 1);
}

void GameManager::ShowFackLoginGift() {
    // IncrementLaunchCountSessions assigns the session counter only when its saved key already
    // existed, so a counter still at 0 holds the gift back.
    if (!online() || FirstFbLoginDone() || LaunchCountSessions == 0) return;
    GUIManager* gui = GUIManager::instance.get();
    if (!gui || !gui->isFirstLaunchForFBclose) return;
    gui->ShowFackLoginGift(true);
    // Both flags are cleared, so the menu's own prompt does not follow with the same gift.
    gui->isFirstLaunchForFB = false;
    gui->isFirstLaunchForFBclose = false;
    engine::Prefs::setInt(FirstLaunchForFBKey, 1);
}
