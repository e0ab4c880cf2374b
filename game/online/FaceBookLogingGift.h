#pragma once
// The login gift prompt and the login reward popup. Both show the price list's "FB_REWARD" amounts
// as they open, and the pop-up banner while open unless ads were removed.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Label;
}

class GUIClickEventReceiver;

// The three amount labels and the banner both popups share.
class FacebookRewardAmounts : public engine::Component {
public:
    static constexpr const char* BannerPlacement = "Banner_PopUps";

    // Set in the scene: coins, tokens and head starts.
    engine::Handle<engine::ui::Label> CoinsCurrentCoins;
    engine::Handle<engine::ui::Label> Revive_btn_CurrentPremiumCoins;
    engine::Handle<engine::ui::Label> ScoreBooster_freeTokensLabel;

    void onEnable() override;
    void onDisable() override;
};

class FaceBookLogingGift : public FacebookRewardAmounts {
public:
    // Set in the scene: the login button and the close button.
    engine::Handle<GUIClickEventReceiver> Cancel_btn;
    engine::Handle<GUIClickEventReceiver> Close_btn;

    void onEnable() override;
};

class FreeFaceBookRewardy : public FacebookRewardAmounts {
public:
    // For a button of the popup.
    void DisablePopUp();
    // A click on the popup itself.
    void OnClick();
};
