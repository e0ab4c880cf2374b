/*
 * Shows how long the free box stays locked and offers a video that shortens the wait. Enabling the
 * popup fills its texts, decides whether the video button appears and starts a routine that copies
 * MysteryBoxTimer's static text once a second. The routine asks GUIManager to close the popup when
 * that text reaches zero. A banner is requested on enabling and removed on disabling, unless the
 * player has ad removal.
 */
#include "progression/PopUpMysteryBoxTimer.h"

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "progression/MysteryBoxTimer.h"
#include "services/Utils/Util.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

namespace {

bool adsRemoved() {
    DataManager* data = DataManager::instance.get();
    // With no save data the player counts as not having ad removal, so the banner is shown.
    return data && data->getAdRemoval() != 0;
}

} // namespace

void PopUpMysteryBoxTimer::onEnable() {
    instance = this;
    GameManager* game = GameManager::instance.get();
    if (engine::ui::Label* reduction = timerReductionText.get(); reduction && game)
        reduction->setText(GameManager::GetTimerText(game->mysteryboxSpeedUpTime));
    if (GUIClickEventReceiver* ok = Ok_btn.get()) ok->clickType = ClickType::mysteryBoxTimerPopupDisable;
    if (engine::ui::Button* video = Video_btn.get()) {
        video->setHandler("WatchAd", [this] { WatchAd(); });
        // The button needs a connection, a loaded video and speed-ups left; without a GameManager
        // the count is unknown and the button stays hidden.
        video->gameObject().setActive(
            Util::IsNetworkAvailable() &&
            VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::SPEED_UP_MYSTERYBOX) && game &&
            game->Speed_Up_MysteryBox_count() > 0);
    }
    startRoutine("Timer", Timer());
    if (!adsRemoved()) {
        if (game) game->BannerAdPlacement = BannerPlacement;
        VXAdmobManager::Instance().ShowAdMobBanner(BannerPlacement, platform::BannerPosition::Bottom);
    }
}

void PopUpMysteryBoxTimer::onDisable() {
    // Repeats the test made in onEnable(), so a banner is taken down only where one was asked for.
    if (VXAdmobManager* banners = VXAdmobManager::Existing(); banners && !adsRemoved())
        banners->DestroyBannerAd();
}

void PopUpMysteryBoxTimer::onDestroy() {
    // Another popup may have registered itself since; its handle must not be cleared by this one.
    if (instance.get() == this) instance.reset();
}

engine::Routine PopUpMysteryBoxTimer::Timer() {
    while (true) {
        const std::string left = MysteryBoxTimer::TotalTimeRemaining;
        if (engine::ui::Label* text = timerText.get()) text->setText(left);
        // Compares text, so it depends on the exact form written by
        // MysteryBoxTimer::FormatRemaining(); changing that format would keep the popup from
        // closing by itself.
        if (left == "0:00:00") {
            if (GUIManager* gui = GUIManager::instance.get()) gui->ShowMysterBoxTimerPopup(false);
            co_return;
        }
        co_await engine::waitSeconds(1);
        // The popup may have been closed during the second's wait. Ending here stops an old
        // routine from running on, and onEnable() starts a new one.
        if (!gameObject().activeInHierarchy() || !enabled()) co_return;
    }
}

void PopUpMysteryBoxTimer::HideVideoButton() {
    if (engine::ui::Button* video = Video_btn.get()) video->gameObject().setActive(false);
}

// The answer is passed on even when the video fails, with false as the outcome; the reward counts
// only if the request succeeded and also says to release it. The callback captures nothing of the
// popup, which may be closed by then.
void PopUpMysteryBoxTimer::WatchAd() {
    FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Rewarded",
                                                          VXAdSupportManager::SPEED_UP_MYSTERYBOX);
    VXAdSupportManager::ShowVideoRewardAd(
        VXAdSupportManager::SPEED_UP_MYSTERYBOX, [](const AdRequestInfo& info) {
            // The controller may be gone by the time a late answer arrives.
            if (GameManager* game = GameManager::instance.get())
                game->OnIronSourceVideoGratified(VXAdSupportManager::SPEED_UP_MYSTERYBOX,
                                                 info.ShouldReleaseReward() && info.IsRequestSuccessfull());
        });
}
