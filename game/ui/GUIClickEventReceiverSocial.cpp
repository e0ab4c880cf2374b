// The social, video and legal commands.
#include <array>
#include <string>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/Permissions/MarshMallowManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "online/FacebookSDKManager.h"
#include "online/GPGSManager.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "online/NativeManager.h"
#include "online/ShareSettings.h"
#include "platform/Services.h"
#include "progression/FreePowerUpPopUp.h"
#include "progression/RewardGrant.h"
#include "services/Permissions/AndroidPermissionUtil.h"
#include "services/Utils/Debug.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/Panel/TopLeftPanel.h"

namespace {

// Tests only for NotReachable, so each other network state counts as online. No request is made,
// and one that follows can still fail.
bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// A missing entry reads as 0, which means the player has not refused yet. This is only read here;
// a refusal is recorded elsewhere.
bool publishPermissionDenied() {
    return engine::Prefs::getInt("isPublishPermissionDenied", 0) != 0;
}

// Asks for the friends list permission alone. Publishing is a separate request, made only once a
// session exists.
void readLogin(FacebookSDKManager& facebook) {
    facebook.LoginWithReadPermissions({"user_friends"});
}

// Both tests must hold. A request that succeeded but does not release its reward is not paid, and
// neither is a released reward on a failed request.
bool paid(const AdRequestInfo& info) {
    return info.ShouldReleaseReward() && info.IsRequestSuccessfull();
}

// Unpaid answers are passed on as well, with false, so the game manager hears how each video
// ended. If it no longer exists, the answer is dropped.
void gratified(const char* placement, const AdRequestInfo& info) {
    if (GameManager* game = GameManager::instance.get())
        game->OnIronSourceVideoGratified(placement, paid(info));
}

// Does the same as the receiver's showInGameTopBanner, but as a free function, so the stored video
// handlers can call it without holding on to a receiver.
void inGameTopBanner() {
    if (TopLeftPanel* panel = TopLeftPanel::instance.get()) panel->ShowInGameTopADBanner();
}

// The values are positions in the handler array, from 0 for FreeCoinsVideo to 6 for RandomOffer. A
// new kind must raise the array's size too, or its slot would lie past the end.
enum Handler { FreeCoinsVideo, CoinDoubling, ReviveVideo, ShieldOffer, SpeedOffer, MagnetOffer, RandomOffer };

// One handler per kind of video, made on first use and kept for the life of the process: the answer
// may come long after the button and its screen are gone.
const AdMediationManager::OnAdRequestResult& resultHandler(Handler kind) {
    static std::array<AdMediationManager::OnAdRequestResult, 7> handlers;
    AdMediationManager::OnAdRequestResult& handler = handlers[static_cast<size_t>(kind)];
    // A filled slot is returned as it is. The array is static, so the reference stays valid after
    // the call, and an empty slot falls through to be filled once.
    if (handler) return handler;
    switch (kind) {
    case FreeCoinsVideo:
        // The handlers capture nothing. They look up the managers when the answer arrives, so a
        // manager replaced in the meantime is found correctly.
        handler = [](const AdRequestInfo& info) { gratified(VXAdSupportManager::FREE_COINS, info); };
        break;
    case CoinDoubling:
        handler = [](const AdRequestInfo& info) { gratified(VXAdSupportManager::COIN_MULTIPLIER, info); };
        break;
    case ReviveVideo:
        handler = [](const AdRequestInfo& info) {
            // The flag is read before it is cleared below, so the log shows whether the revive
            // screen was still waiting for this video.
            GameManager* game = GameManager::instance.get();
            const bool watching = game && game->m_watchingRetryVideo;
            Debug::Log(std::string("#### revive ad call back recieved watching video bool is ") +
                       (watching ? "True" : "False"));
            Debug::Log(std::string("#### OnAdRequestResult.ShouldReleaseReward:- ") +
                       (info.ShouldReleaseReward() ? "True" : "False"));
            Debug::Log(std::string("#### OnAdRequestResult.IsRequestSuccessfull:- ") +
                       (info.IsRequestSuccessfull() ? "True" : "False"));
            // Cleared for each answer, paid or not, and before the game manager is told. A failed
            // video thus does not leave the game waiting for it.
            if (game) game->m_watchingRetryVideo = false;
            gratified(VXAdSupportManager::RETRY, info);
            inGameTopBanner();
        };
        break;
    // The four power-up offers have a slot each but the same behaviour. The handler does not know
    // which power-up was picked; that choice is held in FreePowerUpPopUp::m_PowerUp.
    default:
        handler = [](const AdRequestInfo& info) {
            gratified(VXAdSupportManager::BOOST, info);
            inGameTopBanner();
        };
        break;
    }
    return handler;
}

// The event counts requests, not videos watched to the end. Availability is not tested here, so a
// caller that wants to show a message when there is no video has to ask first.
void requestVideo(const char* placement, Handler kind) {
    FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Rewarded", placement);
    VXAdSupportManager::ShowVideoRewardAd(placement, resultHandler(kind));
}

void noVideoMessage() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    // The popup is shared with another message, so it is opened first and its description is then
    // replaced with the text for a missing video.
    gui->ShowFullyUpgradePopup(true);
    RewardGrant::Localise(gui->FullyupgradePopupDescLabel.get(), "NoVideoAvail");
}

// The pick must be stored before the video is requested, because the answer says only whether the
// video was paid. The event gets the power-up's name in both of its fields.
void freePowerUp(FreePowerUpPopUp::CurrentPowerUp powerUp, const char* name, Handler kind) {
    FreePowerUpPopUp::m_PowerUp = powerUp;
    FirebaseAnalyticsManager::SendAnalyticsEvent_FreePowerUp(name, name);
    requestVideo(VXAdSupportManager::BOOST, kind);
}

} // namespace

// Sharing, videos and the games service are handled here, and legalAndLinks is asked about the
// values left over. The result is true except for FacebookInvite and whatever legalAndLinks
// answers. The Facebook manager may be null, and an online press then does nothing with it.
bool GUIClickEventReceiver::socialAdsAndLegal() {
    GUIManager* gui = GUIManager::instance.get();
    FacebookSDKManager* facebook = FacebookSDKManager::Instance();
    switch (clickType) {
    case ClickType::facebook:
        engine::Log::info("on faceBook LoginClick");
        // A press made from the error popup closes it first; if the network is still missing, the
        // offline message follows.
        if (GUIManager::ispopupOn && gui) gui->ShareErrorPopUp(false);
        if (!online())
            offlineMessage();
        else if (facebook)
            facebook->ShareLink(GameManager::FShareLink(), ShareSettings::Get().shareHashtag, "",
                                GameManager::FShareImage());
        return true;
    case ClickType::badgeShare: {
        if (GUIManager::ispopupOn && gui) gui->BadgeShareErrorPopUp(false);
        const ShareSettings share = ShareSettings::Get();
        if (!online()) {
            // The badge has an error popup of its own, so an offline press opens that one and not
            // the general offline message.
            if (gui) gui->BadgeShareErrorPopUp(true);
        } else if (facebook) {
            facebook->FeedShare("", share.shareLink, "title goes here", "",
                                "description of what this share dialog is all about",
                                share.badgeSharePicture);
        }
        return true;
    }
    case ClickType::FBAchv:
        // Asked once and refused, the achievements open without the permission.
        if (!publishPermissionDenied() && !(facebook && facebook->HasGrantedPublishPermission())) return true;
        // Reached if the permission was granted or has been refused before. With neither, the
        // press ends without opening anything.
        if (gui) gui->ShowAchiements();
        return true;
    case ClickType::AchievementsFBYes:
        if (!online()) {
            offlineMessage();
        } else if (facebook) {
            // At most one login step is taken per press. Without a session the read login comes
            // first; with one, the publish permission is asked for unless it was granted or
            // refused already.
            if (!facebook->IsSessionValid())
                readLogin(*facebook);
            else if (!publishPermissionDenied() && !facebook->HasGrantedPublishPermission())
                facebook->LoginWithPublishPermission();
            // The achievements open at once, without waiting for a login started just above to
            // answer.
            if (gui) gui->ShowAchiements();
        }
        return true;
    case ClickType::FacebookInvite:
        if (!online())
            offlineMessage();
        else if (facebook)
            facebook->SendAppRequest("Can you beat my score in Little Gonavar");
        // False is returned whether the invitation was sent, the device was offline or there was
        // no Facebook manager.
        return false;
    case ClickType::FacebookLogin:
        AudioManager::PlayEffect(SoundEffects::ButtonPress);
        if (!online()) {
            offlineMessage();
        } else if (facebook) {
            // Logging out needs both a valid session and a valid login. If only one of them holds,
            // the button logs in again.
            if (facebook->IsSessionValid() && FacebookSDKManager::isValidLogin) {
                facebook->Logout();
            } else {
                // The source is set before the login starts, so it is in place by the time the
                // answer is handled.
                GameManager::_FBLoginSource = eFacebookLoginSource::END_SCREEN;
                readLogin(*facebook);
            }
        }
        return true;
    case ClickType::ShowLeaderboard:
        if (engine::GameObject* popup = GUIManager::PopupObject.get()) {
            if (gui)
                gui->activateObject(popup, false);
            else
                popup->setActive(false);
        }
        if (gui) gui->showFacebookLoginScreen();
        return true;
    case ClickType::WeeklyChallengeFacebookPopup:
        if (!gui) return true;
        if (!online()) {
            gui->ShowErrorPopUp();
        } else if (facebook && facebook->IsSessionValid()) {
            gui->ShowWeeklyChallengeScreen();
        } else {
            // Set before the login popup opens, so the code that follows it can tell that the
            // player was on the way to the weekly challenge.
            gui->isFromWeeklyChallenge = true;
            gui->ShowFacebookPopUp();
        }
        return true;
    case ClickType::WeeklyChallenge:
        if (gui) gui->ShowWeeklyChallengeScreen();
        return true;
    case ClickType::BackFromWeeklyChallenge:
        buttonBackSound();
        if (gui) gui->HideWeeklyChallengeScreen();
        return true;
    case ClickType::OnNativeShare:
        NativeManager::NativeAndroidShare();
        return true;
    case ClickType::OnClickMoreGames:
        // The list is opened only once its manager reports that it is ready. The event below is
        // sent even when nothing opens.
        if (VXMoreGames::VXMoreGameManger* more = VXMoreGames::VXMoreGameManger::Instance();
            more && more->bIsMoreGameInitilized())
            more->ShowMoreGames();
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::MoreGames);
        return true;
    case ClickType::TapjoyOffers:
        // Deliberately a row that does nothing: without it the value would reach the default and
        // end in notBuiltYet.
        return true;
    case ClickType::CheckInternetAgain:
        if (gui) {
            // A check already running is stopped before a new one starts, so repeated presses do
            // not pile up several at once.
            gui->stopRoutine("InternetCheck");
            gui->StartCoroutineForInternetCheck();
        }
        return true;
    case ClickType::FreeCoins:
        if (!online()) {
            offlineMessage();
        } else {
            // The tap event is sent only when a video can be shown, while the menu event below
            // counts each online press, with or without one. An offline press sends neither.
            if (VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::FREE_COINS)) {
                FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::WatchVideo);
                requestVideo(VXAdSupportManager::FREE_COINS, FreeCoinsVideo);
            } else {
                noVideoMessage();
            }
            menuEvent("Main_Menu", "Rewarded_Video_Ads");
        }
        return true;
    case ClickType::DoubleCoinEndGame:
        // The network is tested before availability, so an offline player reads about the
        // connection and not about a missing video.
        if (!online())
            offlineMessage();
        else if (VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::COIN_MULTIPLIER))
            requestVideo(VXAdSupportManager::COIN_MULTIPLIER, CoinDoubling);
        else
            noVideoMessage();
        return true;
    case ClickType::ReviveWatchVideo:
        if (!online()) {
            offlineMessage();
        } else {
            if (VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::RETRY)) {
                // Raised before the request because the handler clears it. Set afterwards, an
                // answer that came at once would leave it standing.
                if (GameManager* game = GameManager::instance.get()) game->m_watchingRetryVideo = true;
                requestVideo(VXAdSupportManager::RETRY, ReviveVideo);
            } else {
                noVideoMessage();
            }
            menuEvent("Revive_Popup", "Watch_Video");
        }
        return true;
    case ClickType::FreePowerUpContinue:
        DisablePopUp();
        // The offer has been declined, so the popup closes and the held run goes on without a
        // video. The startup power-up and the banner follow once the pause is lifted.
        if (GameManager* game = GameManager::instance.get()) game->pauseGame(false, true, false);
        menuEvent("Watch_Video_Freepowerup", "Cancel");
        FirebaseAnalyticsManager::SendAnalyticsEvent_FreePowerUp("Cancel", "None");
        if (gui) gui->ShowStartupPowerUp();
        inGameTopBanner();
        return true;
    case ClickType::FreePowerUpAdShow:
        menuEvent("Watch_Video_Freepowerup", "Continue");
        if (online()) {
            Debug::Log("### Free Power Up Ad show 1");
            static constexpr struct {
                FreePowerUpPopUp::CurrentPowerUp powerUp;
                const char* name;
            } draws[] = {{FreePowerUpPopUp::CurrentPowerUp::SHIELD, "Shield"},
                         {FreePowerUpPopUp::CurrentPowerUp::MAGNET, "Magnet"},
                         {FreePowerUpPopUp::CurrentPowerUp::SPEEDBOOST, "Super_Speed"}};
            // The draw must give 0, 1 or 2, the positions of the three rows; a draw of 2, for
            // example, picks SPEEDBOOST with the name Super_Speed. A new row needs the upper bound
            // raised with it.
            const auto& draw = draws[engine::Random::range(0, 3)];
            // Stored before the request, as in freePowerUp. That helper is not used here because
            // this event reports Continue together with the drawn name.
            FreePowerUpPopUp::m_PowerUp = draw.powerUp;
            FirebaseAnalyticsManager::SendAnalyticsEvent_FreePowerUp("Continue", draw.name);
            requestVideo(VXAdSupportManager::BOOST, RandomOffer);
        } else if (GameManager* game = GameManager::instance.get()) {
            game->ShowToastmsg("No Internet Available");
        }
        return true;
    case ClickType::OnClickShieldBtn:
        // The player has chosen the power-up, so nothing is drawn. The request goes out without a
        // test for network or video, and the handler reports the result.
        freePowerUp(FreePowerUpPopUp::CurrentPowerUp::SHIELD, "Shield", ShieldOffer);
        return true;
    case ClickType::OnClickSpeedboost_btn:
        freePowerUp(FreePowerUpPopUp::CurrentPowerUp::SPEEDBOOST, "Super_Speed", SpeedOffer);
        return true;
    case ClickType::OnClickMagnet_btn:
        freePowerUp(FreePowerUpPopUp::CurrentPowerUp::MAGNET, "Magnet", MagnetOffer);
        return true;
    case ClickType::Marshmallow_Yes:
        // Noted before the settings open, because that takes the player out of the application and
        // the flag must be there on the return.
        MarshMallowManager::hasUserGoneToSettings = true;
        AndroidPermissionUtil::OpenAppSettings();
        return true;
    case ClickType::QEVIncreditsClicked:
        platform::Services::current().urls().openUrl(ShareSettings::Get().creditsPage);
        return true;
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
        // The test asks whether legalAndLinks knew the value, not what it answered. A known value
        // that answered false is returned as false, and only an empty result goes on to
        // notBuiltYet.
        if (const std::optional<bool> legal = legalAndLinks()) return *legal;
        notBuiltYet();
        return true;
    }
}

// Takes one of three ways: offline shows the message, a signed-in player gets the panel at once,
// and others are sent to sign in first. The events at the end count the press in all of them.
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
            // The sign-in starts only after its handler is in place, so even an immediate answer
            // opens the panel.
            games->Login();
        }
    }
    menuEvent("Main_Menu", "GPGS");
    FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::GPGS);
}

// Called directly for a signed-in player, or later from the sign-in's answer. By then the player
// may have moved to another screen, so the state is looked at again here.
void GUIClickEventReceiver::OpenGPGSPanel() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    // The main menu is hidden before the state is tested, so it goes away even when the panel is
    // not opened.
    gui->activateObject(gui->mainMenuPanel.get(), false);
    // On these screens the panel is held back, so a late sign-in does not replace, for example, a
    // store the player has opened meanwhile.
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
    // Once a game has started the panel is not opened either, which keeps a slow sign-in from
    // covering it.
    if (!gui->GameStarted) gui->showGUI(GUIState::GPGSPanelOpen);
}
