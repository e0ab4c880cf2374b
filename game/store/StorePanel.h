#pragma once
// The store screen: three tabs over the screen manager's store panels, the offer table bound by
// name to the price list, the animated coin and token counters, the one-time Facebook login reward
// and the free-tokens video. An offer whose item the price list lacks shows no amounts; its button
// then shows the store-offline message, so nothing is sold or paid for an item that is not there.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

class GUIManager;
class GUIClickEventReceiver;
class PricingItem;
class StoreEventListener;

namespace engine {
class GameObject;
namespace ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
} // namespace ui
} // namespace engine

class StorePanel : public engine::Component {
public:
    enum class eStore { NONE = 0, UPGRADE = 1, COINS = 2, ONE_TIME_USE = 3 };

    // One offer of the table; all but `item` set in the scene.
    struct StoreIAPItem {
        std::string name;
        std::shared_ptr<PricingItem> item;
        engine::Handle<engine::ui::Label> offerLabel;
        engine::Handle<engine::ui::Sprite> offerImage;
        std::vector<engine::Handle<engine::ui::Label>> additionalLabels;
        std::vector<engine::Handle<engine::ui::Label>> quantityLabels;
    };

    static constexpr const char* ClaimedKey = "FbClaim";
    static constexpr const char* VideoNotAvailable = "video not available";

    static inline engine::Handle<StorePanel> instance;

    engine::Handle<GUIClickEventReceiver> BackButton, UpgradeButton, IAPButton, PowerUpsButton;
    engine::Handle<GUIClickEventReceiver> Upgrade1, Upgrade2, Upgrade3, Upgrade4, Upgrade5;
    engine::Handle<StoreEventListener> BuyHeadStart, BuyMegaHeadStart, BuyScoreBooster, CoinPouch, CoinPot,
        CoinBarrel, MysteryBox, ViewMysteryBoxPrice, FbLoginbtn;
    // Optional.
    engine::Handle<StoreEventListener> FacebookInvite;
    engine::Handle<StoreEventListener> BuyRevive, VideoAd;
    engine::Handle<engine::ui::Label> CurrentCoins, CurrentPremiumCoins;
    engine::Handle<engine::ui::Label> freeTokensLabel;
    // In this order: FREE_TOKENS, CHEST_OF_COINS, PILE_OF_COINS, STACK_OF_COINS, FB_REWARD.
    std::vector<StoreIAPItem> IAPItems;
    engine::Handle<engine::GameObject> FbLogin, Invite_Friends;
    engine::Handle<engine::ui::Grid> StoreGrid, UpgradeGrid;
    engine::Handle<engine::GameObject> UpgradeData5;
    engine::Handle<engine::GameObject> WatchVideo_Btn;
    std::vector<engine::Handle<engine::ui::ScrollView>> storeScrollViews;
    engine::Handle<engine::ui::Sprite> centerSprite;
    std::string unselectedButtonText = "ButtonOn";
    std::string selectedButtonText = "ButtonoOff";

    eStore m_estore = eStore::NONE;
    engine::Handle<GUIManager> guimanager;
    engine::Handle<engine::ui::Sprite> upgradesButton, storeButton, singleUseButton;

    void awake() override;
    void start() override { InitializeIAPItems(); }
    void onEnable() override;
    void onDisable() override;
    void onApplicationFocus(bool focused) override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    eStore _estore() const { return m_estore; }
    void _estore(eStore value);
    void ActivatePanel();
    void ActiveCoinsPanel();
    void ActiveUpgradePanel();
    void ActivateOneTimeUsePanel();

    // Binds each offer to the price-list item of its name and shows its amounts.
    void InitializeIAPItems();
    // Shows the bound items' amounts and discount badges.
    void FillIAPItems();
    // The offer of that name, null when the table has none.
    StoreIAPItem* Offer(const std::string& name);

    void UpdateFbButton();
    // "FbClaim" holds 1.
    static bool IsFBClaimed();
    void OnClickFbLogin();

    void CoinUpdate();
    void TokenUpdate();
    void EnableDisableFacebookObjects(bool show);
    void WatchAd();
    void Highlight_ActivatedPanel(engine::GameObject* button);
    void ChangeStoreLabels_English();
    void ChangeStoreLabels_Hindi();
    void OnGreedyClick() {}
    void DisableUpgrade5() {}
    void ResizeUIButtons();

    // Shown exactly when online, a video is on offer and today's store videos are not used up.
    void UpdateVideoOffer();
    void RelayGrid();
    void ResetScrollViews();

private:
    engine::Routine ResetStoreScrollViews();
    engine::Routine StorePauseCheck();
    void SetCommands();
};

// Publishes its instance when its first frame starts; nothing else.
class StoreManager : public engine::Component {
public:
    static inline engine::Handle<StoreManager> instance;
    void start() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
};

// Hides another object whenever its own object is shown.
class HideBuyNaansScreen : public engine::Component {
public:
    engine::Handle<engine::GameObject> hideBuyNaansScreen;
    void onEnable() override;
};
