/*
 * Drives the Facebook reward popup: its amounts, its banner and its closing. Enabling fills the
 * labels from the price list entry and, unless ads were removed, shows a bottom banner; disabling
 * takes that banner down. The closing methods also clear the popup slot and flag shared through
 * GUIManager, which must change together.
 */
#include "online/FaceBookLogingGift.h"

#include <memory>
#include <string>

#include "ads/VXAdmobManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/Globals.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "store/FacebookRewardGrant.h"
#include "store/Pricing/PricingItem.h"
#include "store/Pricing/PricingPlugin.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

namespace {

// Without a DataManager, ads count as not removed.
bool adsRemoved() {
    const DataManager* data = DataManager::instance.get();
    return data && data->getAdRemoval() != 0;
}

// An amount of 500 is shown as "x500"; an unset label is skipped.
void setAmount(const engine::Handle<engine::ui::Label>& label, const std::string& amount) {
    if (engine::ui::Label* shown = label.get()) shown->setText("x" + amount);
}

} // namespace

void FacebookRewardAmounts::onEnable() {
    const std::shared_ptr<PricingItem> item =
        PricingPlugin::Instance()->GetItem(FacebookRewardGrant::ItemName);
    if (item) {
        setAmount(CoinsCurrentCoins, std::to_string(item->GetPrice_Int(Globals::CurrencyPricingTool::Coins)));
        setAmount(Revive_btn_CurrentPremiumCoins,
                  std::to_string(item->GetPrice_Int(Globals::CurrencyPricingTool::Gems)));
        setAmount(ScoreBooster_freeTokensLabel, item->Extra_1());
    } else {
        engine::Log::error("Facebook reward popup: the price list has no FB_REWARD; its amounts stay");
    }
    if (adsRemoved()) return;
    if (GameManager* game = GameManager::instance.get()) game->BannerAdPlacement = BannerPlacement;
    VXAdmobManager::Instance().ShowAdMobBanner(BannerPlacement, platform::BannerPosition::Bottom);
}

void FacebookRewardAmounts::onDisable() {
    // Existing may give null, in which case there is no banner to take down.
    if (VXAdmobManager* banners = VXAdmobManager::Existing(); banners && !adsRemoved())
        banners->DestroyBannerAd();
}

void FaceBookLogingGift::onEnable() {
    // The buttons get their click types on each enable, before the shared step fills the amounts.
    if (GUIClickEventReceiver* login = Cancel_btn.get()) login->clickType = ClickType::ShowLeaderboard;
    if (GUIClickEventReceiver* close = Close_btn.get())
        close->clickType = ClickType::FreeFaceBookRewardClose_btn;
    FacebookRewardAmounts::onEnable();
}

void FreeFaceBookRewardy::DisablePopUp() {
    GUIManager::PopupObject.reset();
    // An empty slot with the flag still up would leave the back button closing nothing.
    GUIManager::ispopupOn = false;
    // GUIManager does the hiding when there is one; otherwise the object is switched off directly.
    if (GUIManager* gui = GUIManager::instance.get())
        gui->activateObject(&gameObject(), false);
    else
        gameObject().setActive(false);
}

void FreeFaceBookRewardy::OnClick() {
    // Unlike DisablePopUp, this closes whatever popup is in the slot, which need not be this
    // object. With an empty slot it returns early and leaves the flag as it was.
    engine::GameObject* popup = GUIManager::PopupObject.get();
    if (!popup) return;
    InfiniteRunnerStarterPackUtility::ActiveRecursively(&popup->transform(), false);
    GUIManager::PopupObject.reset();
    GUIManager::ispopupOn = false;
}
