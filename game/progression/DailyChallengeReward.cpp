/*
 * Pays the daily reward as soon as the panel is enabled, then lets the player double it through a
 * video. onEnable sets up the offer and calls ShowReward, which marks the day claimed and grants
 * coins or mystery boxes by the day count. WatchAd only hands the video's outcome to GameManager;
 * the second grant is made by DoubleReward, which works the amount out again from the day count.
 * The two methods therefore need the same tiers and an unchanged day count between them.
 */
#include "progression/DailyChallengeReward.h"

#include <string>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "progression/DailyChallengePanel.h"
#include "services/Utils/Util.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/HUDPanel.h"

namespace {

constexpr const char* Placement = VXAdSupportManager::DAILY_CHALLENGE_REWARD_DOUBLE;

void toast(const std::string& text) {
    if (GameManager* game = GameManager::instance.get()) game->ShowToastmsg(text);
}

void dailyEvent(const char* sub, int d, const std::string& source = "", const std::string& currency = "",
                const std::string& value = "", const std::string& balance = "") {
    // The day count starts at 0 while the event carries a day number from 1, so a count of 0 is
    // sent as "1".
    VXAnalyticsManager::SendEvent_LittleDuravek("Daily_Challenges", sub, std::to_string(d + 1), "", "", "",
                                                "", "", "", "", "", source, currency, value, balance);
}

} // namespace

void DailyChallengeReward::onEnable() {
    const GameManager* game = GameManager::instance.get();
    // The button appears only when the network is up, a video is ready and GameManager still
    // reports a doubling count above 0; failing one of these hides it.
    const bool offer = Util::IsNetworkAvailable() && VXAdSupportManager::IsVideoAvailable(Placement) &&
                       game && game->Daily_Challenge_Reward_Double_count() > 0;
    if (engine::GameObject* button = WatchVideo_Btn.get()) {
        button->setActive(offer);
        if (auto* press = button->getComponent<engine::ui::Button>())
            press->setHandler("WatchAd", [this] { WatchAd(); });
    }
    // Done before ShowReward, which returns early without save data and would otherwise leave the
    // coin picture as it was.
    if (engine::GameObject* coins = IngameCurrency.get()) coins->setActive(false);
    if (GUIClickEventReceiver* receiver = DailyChallengeRewardPanel.get())
        receiver->clickType = ClickType::OnDailyChallengeRewardClick;
    ShowReward();
}

// Each call pays: the claimed flag is written here but not tested, so the panel is to be shown
// only for a finished word that is still unclaimed.
void DailyChallengeReward::ShowReward() {
    DataManager* data = DataManager::instance.get();
    if (!data) {
        engine::Log::error("DailyChallengeReward: no save data; nothing is paid");
        return;
    }
    // Both records of the claim are made before the grant: the tile for the screen now open, and
    // the preference from which DailyChallengePanel restores the claimed look later.
    if (DailyRewardSubPanel* today = DailyChallengePanel::m_TodayRewardPanel.get())
        today->m_PanelStatus(DailyRewardSubPanel::PanelStatus::CLAIMED);
    engine::Prefs::setInt("DailyChallenge_Claimed", 1);
    const int d = data->GetTotalDaysForDailyChallenge();
    if (d >= 1 && d <= 3) {
        EnableReward(IngameCurrency.get());
        // Counts 1, 2 and 3 pay 500, 1000 and 1500 coins. Outside that range a count of 0 pays one
        // mystery box and 4 or more pays three.
        const int coins = d * 500;
        data->adjustTotalCoins(coins);
        toast("CONGRATULATIONS! YOU GOT" + std::to_string(coins) + " COINS");
        dailyEvent("Coins", d, "Source", "1", std::to_string(coins), std::to_string(data->GetTotalCoins()));
    } else if (d == 0 || d >= 4) {
        const int boxes = d == 0 ? 1 : 3;
        dailyEvent(d == 0 ? "SafeBox" : "ThreeSafeBoxes", d);
        EnableReward(SafeBox.get());
        data->SetNumOfMysteryBoxCollected(data->GetNumOfMysteryBoxCollected() + boxes);
        toast("CONGRATULATIONS! YOU GOT " + std::to_string(boxes) + " MYSTERY BOX");
        // One event is sent per box, so a grant of three is reported as three collected boxes.
        for (int i = 0; i < boxes; ++i)
            FirebaseAnalyticsManager::SendAnalyticsEvent_SBCollected("DailyChallengeReward");
    } else {
        // A streak below 0 is no day of the strip.
        engine::Log::error("DailyChallengeReward: day count " + std::to_string(d) + " pays nothing");
    }
    // Read after the grant, so the label includes the boxes just added.
    if (engine::ui::Label* count = mysteryBoxCount.get())
        count->setText(std::to_string(data->GetNumOfMysteryBoxCollected()));
}

void DailyChallengeReward::EnableReward(engine::GameObject* shown) {
    // The two pictures exclude each other: both go off before the chosen one comes on. A null
    // argument leaves both off.
    for (const auto& picture : {IngameCurrency, SafeBox})
        if (engine::GameObject* p = picture.get()) p->setActive(false);
    if (shown) shown->setActive(true);
}

void DailyChallengeReward::WatchAd() {
    FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Rewarded", Placement);
    // The callback captures nothing of this panel and finds GameManager again when the video ends,
    // so it does not depend on the panel still existing. Success needs both the reward's release
    // and a successful request.
    VXAdSupportManager::ShowVideoRewardAd(Placement, [](const AdRequestInfo& info) {
        if (GameManager* game = GameManager::instance.get())
            game->OnIronSourceVideoGratified(Placement,
                                             info.ShouldReleaseReward() && info.IsRequestSuccessfull());
    });
}

void DailyChallengeReward::DoubleReward() {
    // Hidden at once, so the same offer cannot be pressed again after the reward is doubled.
    if (engine::GameObject* button = WatchVideo_Btn.get()) button->setActive(false);
    toast("Reward Doubled");
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    const int d = data->GetTotalDaysForDailyChallenge();
    // Adds the first grant once more and does not double the balance: at a count of 2 another 1000
    // coins come on top of the 1000 from ShowReward. The tiers have to match those there.
    if (d >= 1 && d <= 3) {
        EnableReward(IngameCurrency.get());
        data->adjustTotalCoins(d * 500);
    } else if (d == 0 || d >= 4) {
        EnableReward(SafeBox.get());
        data->SetNumOfMysteryBoxCollected(data->GetNumOfMysteryBoxCollected() + (d == 0 ? 1 : 3));
    }
    // After the grant, so the labels show the doubled balance.
    if (HUDPanel* hud = panelHUD.get()) hud->Updatelabels();
    if (engine::ui::Label* count = mysteryBoxCount.get())
        count->setText(std::to_string(data->GetNumOfMysteryBoxCollected()));
}

void DailyChallengeReward::OnDailyChallengeRewardClick() {
    // Continues to the end screen, with nothing left to pay here because the reward was granted
    // when the panel opened.
    if (GUIManager* gui = GUIManager::instance.get()) gui->showGUI(GUIState::EndGame);
}
