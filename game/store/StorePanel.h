#pragma once
// The store screen's tabs: the open tab's panel is shown, the others hidden.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
}
} // namespace engine

class StorePanel : public engine::Component {
public:
    enum class eStore { NONE = 0, UPGRADE = 1, COINS = 2, ONE_TIME_USE = 3 };

    static inline engine::Handle<StorePanel> instance;

    eStore m_estore = eStore::NONE;
    // Set in the scene: the panel of each tab.
    engine::Handle<engine::GameObject> upgradePanel;
    engine::Handle<engine::GameObject> coinsPanel;
    engine::Handle<engine::GameObject> oneTimeUsePanel;
    // Set in the scene: the coin and token balances, counted by the screen manager.
    engine::Handle<engine::ui::Label> CurrentCoins;
    engine::Handle<engine::ui::Label> CurrentPremiumCoins;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void _estore(eStore value);
    void ActivatePanel();
    // Restarts the coin counter from what it shows toward the coin balance.
    void CoinUpdate();
};
