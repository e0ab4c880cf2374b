/*
 * Turns one click on a store button into a purchase, a popup, a page change or an outside request,
 * chosen by the command set on the button. A click runs the command and then plays the press sound
 * if the command asks for it. Purchases share one path: find the save data and the price, compare
 * the balance, take the price, hand over the goods, then report the sale and refresh what the
 * screen shows. Checks come before the first change to a balance, so a refused purchase leaves
 * nothing half done.
 */
#include "store/StoreEventListener.h"

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/Utils/Globals.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "online/FacebookSDKManager.h"
#include "platform/Services.h"
#include "progression/MysteryBox.h"
#include "store/Pricing/PricingPlugin.h"
#include "store/StoreData.h"
#include "store/StorePanel.h"
#include "store/StoreSettings.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/PopupTexts.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

using Currency = Globals::CurrencyPricingTool;
using Type = StoreEventType;

namespace {

bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

std::string text(int value) {
    return std::to_string(value);
}

// A maker event of the store: parameters 1 to 9 empty.
void makerEvent(const std::string& name, const std::string& subEvent, const std::string& flow,
                const std::string& currency, const std::string& value, const std::string& balance) {
    VXAnalyticsManager::SendEvent_LittleDuravek(name, subEvent, "", "", "", "", "", "", "", "", "", flow,
                                                currency, value, balance);
}

// The running balance labels belong to the store screen. A purchase made while that screen does
// not exist still goes through, just without a label to animate.
void restartCoinCounter() {
    if (StorePanel* store = StorePanel::instance.get()) store->CoinUpdate();
}
void restartTokenCounter() {
    if (StorePanel* store = StorePanel::instance.get()) store->TokenUpdate();
}

// Ties a booster's command to its catalogue row and to the name it is reported under. The row
// serves twice: as the index of the price and as the index of the owned-count label.
struct Booster {
    Type type;
    int row;
    const char* subEvent;
};

constexpr Booster Boosters[] = {
    {Type::BuyHeadStart, StoreData::HeadStart, "SPEED MODE"},
    {Type::BuyMegaHeadStart, StoreData::MegaHeadStart, "SUPER SPEED MODE"},
    {Type::BuyScoreBooster, StoreData::ScoreBooster, "SCORE BOOSTER"},
    {Type::BuyHoverBoards, StoreData::HoverBoard, "HOVER BOARD"},
};

// Raises the booster's stock by one and returns the new stock.
int raiseStock(DataManager& data, Type type) {
    // Only commands found in the booster table get here, so the default branch stands for the
    // hover-board. A booster added to that table needs its own case, or buying it would raise the
    // hover-board stock.
    switch (type) {
    case Type::BuyHeadStart:
        data.UpdateHeadStartCount(1);
        return data.GetHeadStartCount();
    case Type::BuyMegaHeadStart:
        data.UpdateMegaHeadStartCount(1);
        return data.GetMegaHeadStartCount();
    case Type::BuyScoreBooster:
        data.UpdateScoreBoosterCount(1);
        return data.GetScoreBoosterCount();
    default:
        data.UpdateHoverBoardCount(1);
        return data.GetHoverBoardCount();
    }
}

// Ties a coin pack's command to its name in the store screen's offer table and to its analytics
// texts. The tokens charged and coins paid out come from the price-list item, not from this row.
struct Pack {
    Type type;
    const char* offer;
    const char* subEvent;
    const char* reported;
};

constexpr Pack Packs[] = {
    {Type::BuyPouchofCoin, "STACK_OF_COINS", "StackOfCoins", "5000"},
    {Type::BuyPotofCoin, "PILE_OF_COINS", "PileOfCoins", "12000"},
    {Type::BuyBarrelofCoin, "CHEST_OF_COINS", "ChestOfCoins", "30000"},
};

// Gives null for a command that sells no coin pack, which the purchase treats as a refusal.
const Pack* packOf(Type type) {
    for (const Pack& pack : Packs)
        if (pack.type == type) return &pack;
    return nullptr;
}

// The store screen's offer of that name, as its table bound it; none without the screen.
std::shared_ptr<PricingItem> offerItem(const char* name) {
    // Two things can be missing, the screen or the offer's row, and a row may also hold no item
    // yet. All three end as an empty pointer, which the pack purchase turns into the offline
    // message.
    StorePanel* store = StorePanel::instance.get();
    const StorePanel::StoreIAPItem* offer = store ? store->Offer(name) : nullptr;
    return offer ? offer->item : nullptr;
}

void setStatus(StoreData* store, int row, int value) {
    if (!store) return;
    if (engine::ui::Label* status = store->powerUpDisplay[static_cast<size_t>(row)].Status.get())
        status->setText(text(value));
}

} // namespace

std::string StoreEventTypeName(StoreEventType type) {
    // The switch has no default: a number without an enumerator drops out of it and is returned as
    // digits, so 8 gives "8".
    switch (type) {
    case Type::VideoAd:
        return "VideoAd";
    case Type::FacebookLike:
        return "FacebookLike";
    case Type::FacebookInvite:
        return "FacebookInvite";
    case Type::FacebookLogin:
        return "FacebookLogin";
    case Type::BuyMegaHeadStart:
        return "BuyMegaHeadStart";
    case Type::BuyHeadStart:
        return "BuyHeadStart";
    case Type::BuyRevive:
        return "BuyRevive";
    case Type::BuyScoreBooster:
        return "BuyScoreBooster";
    case Type::BuyPouchofCoin:
        return "BuyPouchofCoin";
    case Type::BuyPotofCoin:
        return "BuyPotofCoin";
    case Type::BuyBarrelofCoin:
        return "BuyBarrelofCoin";
    case Type::BuyMysteryBox:
        return "BuyMysteryBox";
    case Type::ViewMysteryBoxPrice:
        return "ViewMysteryBoxPrice";
    case Type::ShowCoinsPage:
        return "ShowCoinsPage";
    case Type::None:
        return "None";
    case Type::BuyHoverBoards:
        return "BuyHoverBoards";
    }
    return text(static_cast<int>(type));
}

void StoreEventListener::awake() {
    storeData = StoreData::instance;
}

StoreData* StoreEventListener::catalogue() {
    // A button of the interface wakes before the catalogue of the main scene does.
    if (!storeData) storeData = StoreData::instance;
    // Can still be null when no catalogue exists yet, so each caller checks the result before
    // using it.
    return storeData.get();
}

std::string StoreEventListener::clickDescription() const {
    // Gives "store BuyHeadStart (5)" for a named command, and "store 99 (99)" for a number without
    // a name.
    return "store " + StoreEventTypeName(clickType) + " (" + text(static_cast<int>(clickType)) + ")";
}

void StoreEventListener::OnClick() {
    if (Execute()) AudioManager::PlayEffect(SoundEffects::ButtonPress);
}

// The result says only whether the press sound plays, not whether the command succeeded. A
// purchase refused for lack of coins still returns true and clicks audibly.
bool StoreEventListener::Execute() {
    GUIManager* gui = GUIManager::instance.get();
    switch (clickType) {
    case Type::VideoAd:
        // With a connection nothing more happens here: the store screen puts its own handler on
        // the video button, and that one starts the video.
        if (!online()) ShowOfflineMessage();
        return false;
    case Type::FacebookLike:
        LikeFacebookPage();
        return false;
    case Type::FacebookInvite:
        if (!online()) {
            ShowOfflineMessage();
        } else if (FacebookSDKManager* facebook = FacebookSDKManager::Instance()) {
            facebook->SendAppRequest(InviteMessage);
        } else {
            engine::Log::error("StoreEventListener: no Facebook layer to send the invite through");
        }
        return false;
    case Type::FacebookLogin:
        if (StorePanel* store = StorePanel::instance.get())
            store->OnClickFbLogin();
        else
            engine::Log::error("StoreEventListener: no store screen for the login offer");
        return true;
    case Type::BuyHeadStart:
    case Type::BuyMegaHeadStart:
    case Type::BuyScoreBooster:
    case Type::BuyHoverBoards:
        BuyBooster(clickType);
        return true;
    case Type::BuyRevive:
        BuyRevive();
        return true;
    case Type::BuyPouchofCoin:
    case Type::BuyPotofCoin:
    case Type::BuyBarrelofCoin:
        // The three cases above all have a row in the pack table, so the lookup cannot give null
        // here. A new pack command needs its table row before it is added to these cases.
        BuyCoinPack(clickType, offerItem(packOf(clickType)->offer));
        return true;
    case Type::BuyMysteryBox:
        BuyMysteryBox();
        return true;
    case Type::ViewMysteryBoxPrice:
        if (gui) gui->ShowMysteryBoxRewardPanel();
        makerEvent("Safe_Box", "Click_View", "", "", "", "");
        return true;
    case Type::ShowCoinsPage:
        ShowCoinsPage();
        return true;
    // Closes the panel the button sits in by switching off the button's parent and what lies under
    // it. This is also the command of a listener that was never given another one.
    case Type::None:
        if (engine::Transform* parent = transform().parent())
            InfiniteRunnerStarterPackUtility::ActiveRecursively(parent, false);
        return true;
    }
    // Reached only by a number without an enumerator, for instance one set in a scene; it is
    // logged and otherwise ignored.
    engine::Log::warning("StoreEventListener: no command " + clickDescription());
    return true;
}

void StoreEventListener::BuyBooster(StoreEventType type) {
    DataManager* data = DataManager::instance.get();
    StoreData* store = catalogue();
    GUIManager* gui = GUIManager::instance.get();
    const Booster* booster = nullptr;
    for (const Booster& b : Boosters)
        if (b.type == type) booster = &b;
    // Save data, catalogue and table row must all be there before any coin moves, because the
    // steps below use them without further checks.
    if (!data || !store || !booster) {
        engine::Log::error("StoreEventListener: no save data or store catalogue for " + clickDescription());
        return;
    }
    const int price = store->powerUpData[static_cast<size_t>(booster->row)].getCost();
    const int before = data->GetTotalCoins();
    // A balance equal to the price is enough: with 300 coins and a price of 300 the purchase goes
    // through and leaves 0.
    if (before < price) {
        if (gui) gui->ShowBuyMoreCoinsPopup();
        return;
    }
    // Decides which balance the event carries. With 1000 coins and a price of 300, the head start
    // reports 700, the balance after payment, while the other three boosters report 1000, the
    // balance before it. Moving either call across the payment would change the reported figures.
    const bool eventFirst = type != Type::BuyHeadStart;
    if (eventFirst) makerEvent("Single_Use", booster->subEvent, "Sink", "1", text(price), text(before));
    data->adjustTotalCoins(-price);
    data->SpentCoinOnShopping(price);
    // The stock is raised first and the new count is what the label shows, so the label needs no
    // separate read of the save data.
    setStatus(store, booster->row, raiseStock(*data, type));
    if (!eventFirst)
        makerEvent("Single_Use", booster->subEvent, "Sink", "1", text(price), text(data->GetTotalCoins()));
    restartCoinCounter();
}

void StoreEventListener::BuyRevive() {
    DataManager* data = DataManager::instance.get();
    StoreData* store = catalogue();
    if (!data || !store) {
        engine::Log::error("StoreEventListener: no save data or store catalogue for a token");
        return;
    }
    const int price = store->powerUpData[StoreData::ScoreBooster].getCost();
    if (data->GetTotalCoins() < price) {
        if (GUIManager* gui = GUIManager::instance.get()) gui->ShowBuyMoreCoinsPopup();
        return;
    }
    data->adjustTotalCoins(-price);
    data->SpentCoinOnShopping(price);
    // The revive count is also the token balance: coin packs are paid from this same number.
    data->UpdateReviveCount(1);
    setStatus(store, StoreData::ScoreBooster, data->GetReviveCount());
    restartCoinCounter();
}

void StoreEventListener::BuyCoinPack(StoreEventType type, const std::shared_ptr<PricingItem>& item) {
    DataManager* data = DataManager::instance.get();
    const Pack* pack = packOf(type);
    if (!data || !pack) {
        engine::Log::error("StoreEventListener: no save data or no coin pack for " +
                           StoreEventTypeName(type));
        return;
    }
    // A missing item counts as 0 tokens for 0 coins, so the one check below covers an absent item
    // as well as unusable amounts.
    const int price = item ? item->GetPrice_Int(Currency::Gems) : 0;
    const int coins = item ? item->GetPrice_Int(Currency::Coins) : 0;
    if (price <= 0 || coins <= 0) {
        engine::Log::error(std::string("StoreEventListener: ") + pack->offer +
                           (item ? " sells " + text(coins) + " coins for " + text(price) + " tokens"
                                 : " is not in the price list") +
                           "; not sold");
        ShowOfflineMessage();
        return;
    }
    // The price is in tokens here, so the shortage popup is the general currency one and not the
    // coin popup used by the other purchases.
    if (data->GetReviveCount() < price) {
        if (GUIManager* gui = GUIManager::instance.get()) gui->ShowBuyMoreCurrencyPopup();
        return;
    }
    // Both balances change before either event is sent, so each event reports the balance after
    // the exchange. With 12 tokens and a pack of 5000 coins for 10, the first event carries a
    // price of 10 and a balance of 2, and the second carries the coin balance with the 5000 added.
    data->UpdateReviveCount(-price);
    data->adjustTotalCoins(coins);
    makerEvent("Store", pack->subEvent, "Sink", "3", text(price), text(data->GetReviveCount()));
    makerEvent("Store", pack->subEvent, "Source", "1", pack->reported, text(data->GetTotalCoins()));
    restartCoinCounter();
    restartTokenCounter();
    ShowMessage("Purchase Success");
}

void StoreEventListener::BuyMysteryBox() {
    DataManager* data = DataManager::instance.get();
    GUIManager* gui = GUIManager::instance.get();
    if (!data) {
        engine::Log::error("StoreEventListener: no save data for the mystery box");
        return;
    }
    if (data->GetTotalCoins() < MysteryBoxPrice) {
        if (gui) gui->ShowBuyMoreCoinsPopup();
        return;
    }
    data->adjustTotalCoins(-MysteryBoxPrice);
    data->SpentCoinOnShopping(MysteryBoxPrice);
    // The catalogue's coin label is set straight to the new balance here, instead of restarting
    // the store screen's running count.
    if (StoreData* store = catalogue())
        if (engine::ui::Label* coins = store->currentCoins.get()) coins->setText(text(data->GetTotalCoins()));
    // The origin is set before the panel opens, so the box screen already finds the store as the
    // place it was opened from.
    MysteryBox::m_transitionfrom = GUIState::Store;
    data->SetNumOfMysteryBoxCollected(data->GetNumOfMysteryBoxCollected() + 1);
    if (gui) gui->ShowMysteryBoxPanel();
    MysteryBox::m_ChestSource = MysteryBox::eChestSource::SHOP_BOX;
    makerEvent("Single_Use", "SafeBox", "Sink", "1", text(MysteryBoxPrice), text(data->GetTotalCoins()));
    FirebaseAnalyticsManager::SendAnalyticsEvent_SBCollected("Store");
    data->SetBoughtMysteryBoxCount(data->GetBoughtMysteryBoxCount() + 1);
}

void StoreEventListener::LikeFacebookPage() {
    if (!online()) {
        ShowOfflineMessage();
        return;
    }
    // Any stored value other than 0 means the reward was already paid, and the click then does
    // nothing: no page, no coins.
    if (engine::Prefs::getInt(FacebookLikedKey, 0) != 0) return;
    DataManager* data = DataManager::instance.get();
    if (!data) {
        engine::Log::error("StoreEventListener: no save data to pay the like into");
        return;
    }
    // The mark is written before the page opens and the coins are added, so a second click finds
    // it and cannot pay again. The reward follows the click itself; nothing here waits for an
    // answer from the page. A balance of 200 becomes 1200.
    engine::Prefs::setInt(FacebookLikedKey, 1);
    GreyLikeButton();
    platform::Services::current().urls().openUrl(StoreSettings::Get().facebookPage);
    data->adjustTotalCoins(FacebookLikeReward);
    data->RequestCommit();
}

void StoreEventListener::ShowCoinsPage() {
    GUIManager* gui = GUIManager::instance.get();
    if (gui) {
        gui->CustomizationPopup(false);
        gui->ShowStoreNaans();
        gui->HideBuyMoreCoinsPopup();
    }
    if (engine::GameObject* panel = UpgradePanel.get()) {
        // Visibility has to be read before the panel is switched off on the next line, since
        // afterwards it would read as hidden. Only a panel that was on screen is handed to the
        // screen manager as its callback object.
        if (panel->activeInHierarchy() && gui) gui->CallBack_Object = panel;
        InfiniteRunnerStarterPackUtility::ActiveRecursively(&panel->transform(), false);
    }
}

void StoreEventListener::ShowOfflineMessage() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    // The popup opens first and its label is written afterwards, so this text is the last one set.
    // Without the localised texts the label is blanked rather than left with an earlier message.
    gui->ShowFullyUpgradePopup(true);
    const PopupTexts* texts = PopupTexts::instance.get();
    if (engine::ui::Label* desc = gui->FullyupgradePopupDescLabel.get())
        desc->setText(texts ? texts->Store_Offline() : std::string());
}

void StoreEventListener::ShowMessage(const std::string& labelId) {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    gui->ShowFullyUpgradePopup(true);
    engine::ui::Label* desc = gui->FullyupgradePopupDescLabel.get();
    if (!desc) return;
    // A label with a localiser gets its text through it, and the localiser is given the label
    // before it is asked to fill it. Without one the text is looked up directly, and an id with no
    // text is shown as it stands, so "Purchase Success" still reads as a message.
    if (auto* localiser = desc->gameObject().getComponent<Fix3dTextCS>()) {
        localiser->label = desc;
        localiser->TextFixer(labelId);
    } else {
        const std::string shown = Globals::GetText(labelId);
        desc->setText(shown.empty() ? labelId : shown);
    }
}

void StoreEventListener::GreyLikeButton() {
    GUIManager* gui = GUIManager::instance.get();
    engine::GameObject* button = gui ? gui->facebookLikeUsButton.get() : nullptr;
    if (!button) return;
    // The button belongs to the screen manager, not to the listener that was clicked, which is why
    // this works without an instance. The sprite and the first child are handled separately, so a
    // button lacking one still gets the other change.
    if (auto* sprite = button->getComponent<engine::ui::Sprite>())
        sprite->setSpriteName("button_facebook_disable");
    if (engine::Transform* first = button->transform().getChild(0)) first->gameObject().setActive(false);
}
