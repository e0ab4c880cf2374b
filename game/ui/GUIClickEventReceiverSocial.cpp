// The social, video and legal commands.
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "online/FacebookSDKManager.h"
#include "online/GPGSManager.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "online/NativeManager.h"
#include "online/ShareSettings.h"
#include "platform/Services.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

namespace {

bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool publishPermissionDenied() {
    return engine::Prefs::getInt("isPublishPermissionDenied", 0) != 0;
}

void readLogin(FacebookSDKManager& facebook) {
    facebook.LoginWithReadPermissions({"user_friends"});
}

} // namespace

bool GUIClickEventReceiver::socialAdsAndLegal() {
    GUIManager* gui = GUIManager::instance.get();
    FacebookSDKManager* facebook = FacebookSDKManager::Instance();
    switch (clickType) {
    case ClickType::facebook:
        engine::Log::info("on faceBook LoginClick");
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
        if (gui) gui->ShowAchiements();
        return true;
    case ClickType::AchievementsFBYes:
        if (!online()) {
            offlineMessage();
        } else if (facebook) {
            if (!facebook->IsSessionValid())
                readLogin(*facebook);
            else if (!publishPermissionDenied() && !facebook->HasGrantedPublishPermission())
                facebook->LoginWithPublishPermission();
            if (gui) gui->ShowAchiements();
        }
        return true;
    case ClickType::FacebookInvite:
        if (!online())
            offlineMessage();
        else if (facebook)
            facebook->SendAppRequest("Can you beat my score in Little Gonavar");
        return false;
    case ClickType::FacebookLogin:
        AudioManager::PlayEffect(SoundEffects::ButtonPress);
        if (!online()) {
            offlineMessage();
        } else if (facebook) {
            if (facebook->IsSessionValid() && FacebookSDKManager::isValidLogin) {
                facebook->Logout();
            } else {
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
        if (VXMoreGames::VXMoreGameManger* more = VXMoreGames::VXMoreGameManger::Instance();
            more && more->bIsMoreGameInitilized())
            more->ShowMoreGames();
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::MoreGames);
        return true;
    case ClickType::TapjoyOffers:
        return true;
    case ClickType::CheckInternetAgain:
        if (gui) {
            gui->stopRoutine("InternetCheck");
            gui->StartCoroutineForInternetCheck();
        }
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
