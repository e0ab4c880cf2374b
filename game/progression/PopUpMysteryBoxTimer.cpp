#include "progression/PopUpMysteryBoxTimer.h"

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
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
        video->gameObject().setActive(
            Util::IsNetworkAvailable() &&
            VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::SPEED_UP_MYSTERYBOX) && game &&
            game->Speed_Up_MysteryBox_count() > 0);
    }
    startRoutine("Timer", Timer());
    if (!adsRemoved() && game) {
        game->BannerAdPlacement = "Banner_PopUps";
        // The banner itself is shown by the banner front end at the bottom under this placement.
        engine::Log::info("PopUpMysteryBoxTimer: banner Banner_PopUps asked for");
    }
}

void PopUpMysteryBoxTimer::onDisable() {
    if (!adsRemoved()) engine::Log::info("PopUpMysteryBoxTimer: banner Banner_PopUps no longer wanted");
}

void PopUpMysteryBoxTimer::onDestroy() {
    if (instance.get() == this) instance.reset();
}

engine::Routine PopUpMysteryBoxTimer::Timer() {
    while (true) {
        const std::string left = MysteryBoxTimer::TotalTimeRemaining;
        if (engine::ui::Label* text = timerText.get()) text->setText(left);
        if (left == "0:00:00") {
            if (GUIManager* gui = GUIManager::instance.get()) gui->ShowMysterBoxTimerPopup(false);
            co_return;
        }
        co_await engine::waitSeconds(1);
        if (!gameObject().activeInHierarchy() || !enabled()) co_return;
    }
}

void PopUpMysteryBoxTimer::HideVideoButton() {
    if (engine::ui::Button* video = Video_btn.get()) video->gameObject().setActive(false);
}

void PopUpMysteryBoxTimer::WatchAd() {
    FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Rewarded",
                                                          VXAdSupportManager::SPEED_UP_MYSTERYBOX);
    // The video is shown by the ad front end's rewarded show, whose answer reaches
    // GameManager::OnIronSourceVideoGratified; until it has one, nothing is played.
    engine::Log::warning("PopUpMysteryBoxTimer: no rewarded show in this build for " +
                         std::string(VXAdSupportManager::SPEED_UP_MYSTERYBOX));
}
