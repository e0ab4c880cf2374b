#pragma once
// The command of one store button: boosters bought with coins, coin packs with tokens, the mystery
// box, the Facebook offers, the coins page and closing a panel. A balance below the price changes
// nothing and opens the missing currency's popup. A coin pack is sold only for a price-list item
// with a token price and a coin amount above 0: an item not yet delivered, or one with amounts that
// would sell coins for nothing or add tokens, shows the store-offline message instead.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"

class PricingItem;
class StoreData;

enum class StoreEventType : int {
    VideoAd = 0,
    FacebookLike = 1,
    FacebookInvite = 2,
    FacebookLogin = 3,
    BuyMegaHeadStart = 4,
    BuyHeadStart = 5,
    BuyRevive = 6,
    BuyScoreBooster = 7,
    BuyPouchofCoin = 12,
    BuyPotofCoin = 13,
    BuyBarrelofCoin = 14,
    BuyMysteryBox = 15,
    ViewMysteryBoxPrice = 16,
    ShowCoinsPage = 23,
    None = 24,
    BuyHoverBoards = 30,
};

// "BuyHeadStart"; the number as text for a value without a name.
std::string StoreEventTypeName(StoreEventType type);

class StoreEventListener : public engine::Component, public engine::ui::ClickHandler {
public:
    static constexpr int MysteryBoxPrice = 500;
    static constexpr int FacebookLikeReward = 1000;
    static constexpr const char* FacebookLikedKey = "IsFacebookLiked";
    static constexpr const char* InviteMessage = "Can you beat my score in Little Tev & Gonavar";

    StoreEventType clickType = StoreEventType::None;
    // Not consulted: every command decides its own sound.
    bool playSoundEffect = true;
    engine::Handle<StoreData> storeData;
    // Optional: the panel the coins page replaces.
    engine::Handle<engine::GameObject> UpgradePanel;

    void awake() override;
    void onClick() override { OnClick(); }
    std::string clickDescription() const override;

    void OnClick();

    // The coin pack of that command bought with the item in hand.
    void BuyCoinPack(StoreEventType type, const std::shared_ptr<PricingItem>& item);

    // The generic message popup with the store-offline text.
    static void ShowOfflineMessage();
    // The generic message popup with the text of a label id.
    static void ShowMessage(const std::string& labelId);
    // The screen manager's like button shows that the page was liked.
    static void GreyLikeButton();

private:
    StoreData* catalogue();
    // False when the command plays no sound.
    bool Execute();
    void BuyBooster(StoreEventType type);
    void BuyRevive();
    void BuyMysteryBox();
    void LikeFacebookPage();
    void ShowCoinsPage();
};
