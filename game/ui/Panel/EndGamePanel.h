#pragma once
// The result screen's component. Each time the panel is shown it may show the result interstitial
// (not when the screen is shown again from a detour) and records the result state.
#include "engine/Component.h"
#include "engine/Handle.h"

class GUIClickEventReceiver;

namespace engine::ui {
class Label;
}

class EndGamePanel : public engine::Component {
public:
    static inline engine::Handle<EndGamePanel> instance;
    // Coin-doubling videos already granted on this result screen.
    static inline int FreeCoinCount = 0;

    // Set in the scene: the coin and token balances, counted by the screen manager.
    engine::Handle<engine::ui::Label> CurrentCoins;
    engine::Handle<engine::ui::Label> CurrentPremiumCoins;
    engine::Handle<GUIClickEventReceiver> DoubleCoin;

    void awake() override { instance = this; }
    void onEnable() override;
    // Restart the screen manager's balance count on CurrentCoins / CurrentPremiumCoins.
    void CoinUpdate();
    void TokenUpdate();
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
};
