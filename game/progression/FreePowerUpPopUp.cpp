/*
 * Gives each button its click command on enabling, then, unless ads are removed, records the
 * banner placement with the game manager and shows the banner. Disabling takes the banner down
 * under the same test.
 */
#include "progression/FreePowerUpPopUp.h"

#include <utility>

#include "ads/VXAdmobManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"

namespace {

// A missing DataManager counts as ads not removed.
bool adsRemoved() {
    const DataManager* data = DataManager::instance.get();
    return data && data->getAdRemoval() != 0;
}

} // namespace

void FreePowerUpPopUp::onEnable() {
    const std::pair<const engine::Handle<GUIClickEventReceiver>*, ClickType> buttons[] = {
        {&Shield_btn, ClickType::OnClickShieldBtn},
        {&Speedboost_btn, ClickType::OnClickSpeedboost_btn},
        {&Magnet_btn, ClickType::OnClickMagnet_btn},
        {&Continue_btn, ClickType::FreePowerUpAdShow},
        {&Cancel_btn, ClickType::FreePowerUpContinue}};
    for (const auto& [button, type] : buttons)
        if (GUIClickEventReceiver* receiver = button->get()) receiver->clickType = type;
    if (adsRemoved()) return;
    if (GameManager* game = GameManager::instance.get()) game->BannerAdPlacement = BannerPlacement;
    VXAdmobManager::Instance().ShowAdMobBanner(BannerPlacement, platform::BannerPosition::Bottom);
}

void FreePowerUpPopUp::onDisable() {
    // Without a manager there is no banner to take down, so a null from Existing ends it here.
    if (VXAdmobManager* banners = VXAdmobManager::Existing(); banners && !adsRemoved())
        banners->DestroyBannerAd();
}
