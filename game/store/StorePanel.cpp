/*
 * Runs the store screen: it switches between three tabs, binds the offers to the price list, and
 * handles the video and Facebook login rewards. Setting the current tab shows that tab's panel,
 * hides the other two, marks its button and renews the offers that depend on connection or login.
 * Showing the screen hides all tabs, opens the current one and hands each button its command;
 * hiding it forgets the tab. Layout work that must wait runs in named routines, which are stopped
 * before being started again, so repeated requests end in a single run.
 */
#include "store/StorePanel.h"

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/Globals.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "online/FacebookSDKManager.h"
#include "store/FacebookRewardGrant.h"
#include "store/Pricing/PricingPlugin.h"
#include "store/StoreEventListener.h"
#include "store/UpgradeData.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/InGameRightPanel.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

using Currency = Globals::CurrencyPricingTool;

namespace {

// Each routine is started and stopped under its own name, so restarting the coin count leaves a
// token count or a scroll reset running.
constexpr const char* CoinRoutine = "CoinUpdateAnimation";
constexpr const char* TokenRoutine = "TokenUpdateAnimation";
constexpr const char* ScrollRoutine = "ResetStoreScrollViews";
constexpr const char* FocusRoutine = "StorePauseCheck";
// These names must match the ones the coin pack commands look up in the offer table, or a pack
// would show one item's amounts and sell another's.
constexpr const char* CoinPacks[] = {"CHEST_OF_COINS", "PILE_OF_COINS", "STACK_OF_COINS"};

bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void setText(const engine::Handle<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* shown = label.get()) shown->setText(text);
}

void setActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

// A missing button or one without a sprite gives null; the tab highlight then passes over it.
engine::ui::Sprite* spriteOf(const engine::Handle<GUIClickEventReceiver>& button) {
    return button ? button->gameObject().getComponent<engine::ui::Sprite>() : nullptr;
}

// Reports one half of the login reward. The calls below pair "1" with the coin balance and "3"
// with the token balance, so a full claim sends two events.
void loginEvent(const std::string& currency, const std::string& value, int balance) {
    VXAnalyticsManager::SendEvent_LittleDuravek("Shop", "FacebookClaim", "", "", "", "", "", "", "", "", "",
                                                "Source", currency, value, std::to_string(balance));
}

} // namespace

void StorePanel::awake() {
    instance = this;
    // The tab sprites are looked up once here and kept, because every tab change repaints all
    // three.
    guimanager = GUIManager::instance;
    upgradesButton = spriteOf(UpgradeButton);
    storeButton = spriteOf(IAPButton);
    singleUseButton = spriteOf(PowerUpsButton);
    // The video offer's button runs the video after its own command has reported an offline device.
    if (engine::GameObject* offer = WatchVideo_Btn.get())
        if (auto* button = offer->getComponent<engine::ui::Button>())
            button->setHandler("StorePanel.WatchAd", [self = engine::Handle<StorePanel>(this)] {
                if (StorePanel* store = self.get()) store->WatchAd();
            });
    ResizeUIButtons();
}

// ---- the tabs --------------------------------------------------------------------------------------

void StorePanel::_estore(eStore value) {
    // Choosing the tab that is already current runs its whole activation again, including the shop
    // stage event and the scroll reset.
    m_estore = value;
    ActivatePanel();
}

void StorePanel::ActivatePanel() {
    switch (m_estore) {
    case eStore::UPGRADE:
        ActiveUpgradePanel();
        break;
    case eStore::COINS:
        ActiveCoinsPanel();
        break;
    case eStore::ONE_TIME_USE:
        ActivateOneTimeUsePanel();
        break;
    // No tab means nothing to switch: panels already on show stay as they are, which is why
    // showing and hiding the screen switch them off themselves.
    case eStore::NONE:
        break;
    }
}

void StorePanel::ActiveCoinsPanel() {
    FirebaseAnalyticsManager::SendAnalyticEvent_ShopStage(A_ShopStages::Store);
    if (GUIManager* gui = GUIManager::instance.get()) {
        gui->activateObject(gui->storePowerUpsPanel.get(), false);
        gui->activateObject(gui->storeUpgradesPanel.get(), false);
        gui->activateObject(gui->storeFreeCoinsPanel.get(), true);
    }
    Highlight_ActivatedPanel(IAPButton ? &IAPButton->gameObject() : nullptr);
    ResetScrollViews();
    // This is the only tab activation that also renews the login offer. The video offer and the
    // grid are renewed for all three tabs.
    UpdateFbButton();
    UpdateVideoOffer();
    RelayGrid();
}

void StorePanel::ActiveUpgradePanel() {
    FirebaseAnalyticsManager::SendAnalyticEvent_ShopStage(A_ShopStages::Upgrades);
    if (GUIManager* gui = GUIManager::instance.get()) {
        gui->activateObject(gui->storeUpgradesPanel.get(), true);
        gui->activateObject(gui->storeFreeCoinsPanel.get(), false);
        gui->activateObject(gui->storePowerUpsPanel.get(), false);
    }
    Highlight_ActivatedPanel(UpgradeButton ? &UpgradeButton->gameObject() : nullptr);
    // The upgrade rows are refreshed once their panel has been switched on, and before the delayed
    // scroll reset measures anything.
    if (UpgradeData* upgrades = UpgradeData::instance.get()) upgrades->ShowUpgradeData();
    ResetScrollViews();
    UpdateVideoOffer();
    RelayGrid();
}

// Unlike the other two tabs, this one leaves the scroll positions alone.
void StorePanel::ActivateOneTimeUsePanel() {
    FirebaseAnalyticsManager::SendAnalyticEvent_ShopStage(A_ShopStages::Boosters);
    if (GUIManager* gui = GUIManager::instance.get()) {
        gui->activateObject(gui->storeUpgradesPanel.get(), false);
        gui->activateObject(gui->storeFreeCoinsPanel.get(), false);
        gui->activateObject(gui->storePowerUpsPanel.get(), true);
    }
    Highlight_ActivatedPanel(PowerUpsButton ? &PowerUpsButton->gameObject() : nullptr);
    UpdateVideoOffer();
    RelayGrid();
}

void StorePanel::Highlight_ActivatedPanel(engine::GameObject* button) {
    // All three tabs are painted unselected first and the chosen one is painted over afterwards,
    // so no earlier tab has to be remembered. A null button leaves all three unselected.
    for (const auto* tab : {&upgradesButton, &storeButton, &singleUseButton})
        if (engine::ui::Sprite* sprite = tab->get()) sprite->setSpriteName(unselectedButtonText);
    if (!button) return;
    if (auto* sprite = button->getComponent<engine::ui::Sprite>()) sprite->setSpriteName(selectedButtonText);
}

void StorePanel::UpdateVideoOffer() {
    const GameManager* game = GameManager::instance.get();
    // The button shows only if the device is online, a video is ready for this placement and
    // free-token views remain. Without the game manager there is no count to check, so the offer
    // stays hidden.
    const bool offered = online() &&
                         VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::FREE_TOKENS_STORE) &&
                         game && game->Free_Tokens_Store_count() > 0;
    setActive(WatchVideo_Btn, offered);
}

void StorePanel::RelayGrid() {
    if (engine::ui::Grid* grid = StoreGrid.get()) grid->setRepositionNow();
}

void StorePanel::ResetScrollViews() {
    // One opening of the screen can ask for this several times. Each request cancels the one still
    // waiting, so the views jump back once, 0.1 seconds after the last request.
    stopRoutine(ScrollRoutine);
    startRoutine(ScrollRoutine, ResetStoreScrollViews());
}

engine::Routine StorePanel::ResetStoreScrollViews() {
    // The wait gives panels that were just switched on time to settle. The grid is then laid out
    // before the views return to their start, so the reset works with the new layout requested.
    co_await engine::waitSeconds(0.1f);
    RelayGrid();
    for (const auto& view : storeScrollViews)
        if (engine::ui::ScrollView* scroll = view.get()) scroll->resetPosition();
}

// ---- showing and hiding ----------------------------------------------------------------------------

void StorePanel::onEnable() {
    if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->ForceDisableHoverBoard();
    if (const GameManager* game = GameManager::instance.get())
        setText(freeTokensLabel, "x" + std::to_string(game->freeTokens));
    const DataManager* data = DataManager::instance.get();
    // Only a stored value of 1 leaves the banner alone; missing save data is treated like any
    // other value and the banner is destroyed.
    if (!data || data->getAdRemoval() != 1)
        if (VXAdmobManager* banners = VXAdmobManager::Existing()) banners->DestroyBannerAd();
    UpdateVideoOffer();
    // Every tab goes off before the current one is opened. If no tab has been chosen since the
    // screen was last hidden, all three therefore stay off.
    if (GUIManager* gui = GUIManager::instance.get())
        for (const auto* panel :
             {&gui->storeUpgradesPanel, &gui->storeFreeCoinsPanel, &gui->storePowerUpsPanel})
            gui->activateObject(panel->get(), false);
    ActivatePanel();
    SetCommands();
    UpdateFbButton();
    // A claimed reward cannot come back, so the offer's object is destroyed and not merely hidden.
    // The update just before this has already hidden it.
    if (IsFBClaimed())
        if (engine::GameObject* offer = FbLogin.get()) offer->destroy();
    ResetScrollViews();
}

void StorePanel::onDisable() {
    // Forgetting the tab keeps the next showing from reopening it; the caller chooses again. The
    // activation that follows does nothing for this value, so the loop below is what hides the
    // panels.
    m_estore = eStore::NONE;
    ActivatePanel();
    if (GUIManager* gui = GUIManager::instance.get())
        for (const auto* panel :
             {&gui->storeUpgradesPanel, &gui->storeFreeCoinsPanel, &gui->storePowerUpsPanel})
            gui->activateObject(panel->get(), false);
}

void StorePanel::SetCommands() {
    // The commands are assigned here at each showing, so whatever a scene set on these buttons is
    // overwritten. A receiver missing from the scene is passed over, and the others still get
    // theirs.
    const std::pair<const engine::Handle<GUIClickEventReceiver>*, ClickType> receivers[] = {
        {&BackButton, ClickType::BackFromStore}, {&UpgradeButton, ClickType::StoreUpgrades},
        {&IAPButton, ClickType::StoreNaans},     {&PowerUpsButton, ClickType::StorePowerUps},
        {&Upgrade1, ClickType::Upgrade1},        {&Upgrade2, ClickType::Upgrade2},
        {&Upgrade3, ClickType::Upgrade3},        {&Upgrade4, ClickType::Upgrade4},
        {&Upgrade5, ClickType::Upgrade5}};
    for (const auto& [receiver, type] : receivers)
        if (GUIClickEventReceiver* r = receiver->get()) r->clickType = type;
    using T = StoreEventType;
    // The hover-board purchase has no entry in this table, so its listener keeps the command it
    // already has.
    const std::pair<const engine::Handle<StoreEventListener>*, T> listeners[] = {
        {&BuyHeadStart, T::BuyHeadStart},
        {&BuyMegaHeadStart, T::BuyMegaHeadStart},
        {&BuyScoreBooster, T::BuyScoreBooster},
        {&CoinPouch, T::BuyPouchofCoin},
        {&CoinPot, T::BuyPotofCoin},
        {&CoinBarrel, T::BuyBarrelofCoin},
        {&MysteryBox, T::BuyMysteryBox},
        {&ViewMysteryBoxPrice, T::ViewMysteryBoxPrice},
        {&FacebookInvite, T::FacebookInvite},
        {&FbLoginbtn, T::FacebookLogin}};
    for (const auto& [listener, type] : listeners)
        if (StoreEventListener* l = listener->get()) l->clickType = type;
}

void StorePanel::onApplicationFocus(bool focused) {
    if (!focused) return;
    // Returning to the app matters only while the login button is enabled and on screen, since the
    // player may be coming back from a login page.
    StoreEventListener* login = FbLoginbtn.get();
    if (!login || !login->enabled() || !login->gameObject().activeInHierarchy()) return;
    engine::Log::info("StorePauseCheck");
    stopRoutine(FocusRoutine);
    startRoutine(FocusRoutine, StorePauseCheck());
}

engine::Routine StorePanel::StorePauseCheck() {
    // Half a second lets a login that finished outside the app reach the game before the offer is
    // judged again. Losing and regaining focus within that time starts the wait anew.
    co_await engine::waitSeconds(0.5f);
    UpdateFbButton();
}

// ---- the offer table -------------------------------------------------------------------------------

StorePanel::StoreIAPItem* StorePanel::Offer(const std::string& name) {
    // The pointer leads into the table itself, so a change made through it is seen by later
    // lookups. If two rows share a name, the first one wins.
    for (StoreIAPItem& offer : IAPItems)
        if (offer.name == name) return &offer;
    return nullptr;
}

void StorePanel::InitializeIAPItems() {
    PricingPlugin* pricing = PricingPlugin::Instance();
    for (StoreIAPItem& offer : IAPItems) {
        // Each call binds every row anew, so calling it again once the price list has arrived
        // fills rows that were empty before. Until then a row without an item shows no amounts,
        // and its coin pack is refused.
        offer.item = pricing ? pricing->GetItem(offer.name) : nullptr;
        if (!offer.item) engine::Log::warning("StorePanel: the price list has no " + offer.name + " yet");
    }
    FillIAPItems();
}

void StorePanel::FillIAPItems() {
    // Fills up to three labels in a fixed order: coins, tokens, extra text. The count says how
    // many of them the offer uses, and a row with fewer labels simply gets fewer texts.
    const auto amounts = [](StoreIAPItem& offer, size_t count) {
        PricingItem* item = offer.item.get();
        const int coins = item ? item->GetPrice_Int(Currency::Coins) : 0;
        const int tokens = item ? item->GetPrice_Int(Currency::Gems) : 0;
        // A pack the store would refuse to sell shows no amounts.
        const bool shown = item && (count > 2 || (coins > 0 && tokens > 0));
        const std::string texts[] = {shown ? std::to_string(coins) : "", shown ? std::to_string(tokens) : "",
                                     shown && item ? item->Extra_1() : ""};
        for (size_t i = 0; i < count && i < offer.quantityLabels.size(); ++i)
            setText(offer.quantityLabels[i], texts[i]);
    };
    for (const char* pack : CoinPacks)
        if (StoreIAPItem* offer = Offer(pack)) amounts(*offer, 2);
    if (StoreIAPItem* reward = Offer(FacebookRewardGrant::ItemName)) amounts(*reward, 3);

    for (StoreIAPItem& offer : IAPItems) {
        // The offer label marks a row that can advertise a discount; rows without one keep their
        // badge and additional labels untouched.
        if (!offer.offerLabel) continue;
        const PricingItem* item = offer.item.get();
        // Being discounted implies that there is an item, so the branch below may use it
        // unchecked. A discount without a text shows an empty label, though its badge is still
        // lit.
        const bool discounted = item && item->IsOnDiscount();
        if (discounted) {
            setText(offer.offerLabel, item->Discount().value_or(""));
        } else {
            setText(offer.offerLabel, "");
            for (const auto& label : offer.additionalLabels) setText(label, "");
        }
        if (engine::ui::Sprite* badge = offer.offerImage.get()) badge->setEnabled(discounted);
    }
}

// ---- the Facebook login reward ---------------------------------------------------------------------

bool StorePanel::IsFBClaimed() {
    return FacebookRewardGrant::IsClaimed();
}

void StorePanel::UpdateFbButton() {
    // For a minor, or once the reward is claimed, the offer goes away whatever the login state.
    // The views are reset because the grid has lost an entry.
    if (AgeGate::AgeGateManager::IsMinor() || IsFBClaimed()) {
        setActive(FbLogin, false);
        ResetScrollViews();
        return;
    }
    setActive(FbLogin, true);
    // The offer stays visible in one case only: not a minor, nothing claimed and no first login
    // yet. It is then captioned as a login, and the early return keeps the lines below from hiding
    // it.
    if (!GameManager::FirstFbLoginDone()) {
        engine::Transform* first = FbLoginbtn ? FbLoginbtn->transform().getChild(0) : nullptr;
        Fix3dTextCS* caption = first ? first->gameObject().getComponent<Fix3dTextCS>() : nullptr;
        if (caption) {
            // The localiser may not have been given its label yet, so it gets the one on the same
            // object before the text is set.
            if (!caption->label) caption->label = first->gameObject().getComponent<engine::ui::Label>();
            caption->LabelID = "Login";
            caption->TextFixer("Login");
        }
        return;
    }
    setActive(FbLogin, false);
    ResetScrollViews();
}

void StorePanel::OnClickFbLogin() {
    FacebookSDKManager* facebook = FacebookSDKManager::Instance();
    const bool session = facebook && facebook->IsSessionValid();
    // Pays through the shared grant and shows the matching message. A missing price-list item
    // brings the offline text, a granted reward the claimed text, and any other result stays
    // silent. It is called inside the branch conditions below, so at most one grant is tried per
    // click.
    const auto grant = [this]() {
        // The reward the offer shows: the table's binding.
        StoreIAPItem* offer = Offer(FacebookRewardGrant::ItemName);
        const FacebookRewardGrant::Paid paid = FacebookRewardGrant::Grant(offer ? offer->item : nullptr);
        if (paid.result == FacebookRewardGrant::Result::NoItem) StoreEventListener::ShowOfflineMessage();
        if (paid.result != FacebookRewardGrant::Result::Granted) return paid;
        StoreEventListener::ShowMessage("FacebookRewardsClaimed");
        return paid;
    };
    // The save data is checked as well because both events read their balances from it.
    const auto granted = [](const FacebookRewardGrant::Paid& paid) {
        return paid.result == FacebookRewardGrant::Result::Granted && DataManager::instance;
    };
    // The order of the cases matters. A player whose first login is done can claim without a
    // connection; only then does being offline without a session stop the click. A missing or
    // invalid login leads to a login request, and what remains is a valid login that can be paid
    // at once.
    if (GameManager::FirstFbLoginDone()) {
        if (const FacebookRewardGrant::Paid paid = grant(); granted(paid)) {
            loginEvent("1", std::to_string(paid.coins), DataManager::instance->GetTotalCoins());
            loginEvent("3", std::to_string(paid.tokens), DataManager::instance->GetReviveCount());
        }
    } else if (!online() && !session) {
        StoreEventListener::ShowOfflineMessage();
    } else if (!session || !FacebookSDKManager::isValidLogin) {
        // The source is recorded before the request goes out, so the login can already be traced
        // to the store whenever it is answered. No reward is paid in this branch.
        GameManager::_FBLoginSource = eFacebookLoginSource::STORE;
        if (facebook)
            facebook->LoginWithReadPermissions({"user_friends"});
        else
            engine::Log::error("StorePanel: no Facebook layer to log in through");
    } else if (const FacebookRewardGrant::Paid paid = grant(); granted(paid)) {
        loginEvent("1", "500", DataManager::instance->GetTotalCoins());
        loginEvent("3", "2", DataManager::instance->GetReviveCount());
    }
    // Runs after every outcome: a reward just claimed hides its offer at once, and the grid closes
    // the gap.
    UpdateFbButton();
    RelayGrid();
}

// ---- counters, offers and captions -----------------------------------------------------------------

void StorePanel::CoinUpdate() {
    // A count still running from an earlier purchase is stopped first; otherwise two routines
    // would write to the same label.
    stopRoutine(CoinRoutine);
    startRoutine(CoinRoutine, GUIManager::CountBalance(CurrentCoins, false));
}

void StorePanel::TokenUpdate() {
    stopRoutine(TokenRoutine);
    startRoutine(TokenRoutine, GUIManager::CountBalance(CurrentPremiumCoins, true));
}

void StorePanel::EnableDisableFacebookObjects(bool show) {
    setActive(FbLogin, show);
    setActive(Invite_Friends, show);
    RelayGrid();
    // The cell height is set to 280 whether the offers are being shown or hidden.
    if (engine::ui::Grid* grid = StoreGrid.get()) grid->setCellHeight(280);
}

void StorePanel::WatchAd() {
    // Connection and video are checked again here, because either can be lost between the moment
    // the button was shown and the click.
    if (!online() || !VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::FREE_TOKENS_STORE)) {
        if (GUIManager* gui = GUIManager::instance.get()) {
            gui->ShowFullyUpgradePopup(true);
            if (engine::ui::Label* desc = gui->FullyupgradePopupDescLabel.get())
                desc->setText(VideoNotAvailable);
        }
        return;
    }
    FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Rewarded", VXAdSupportManager::FREE_TOKENS_STORE);
    VXAdSupportManager::ShowVideoRewardAd(
        VXAdSupportManager::FREE_TOKENS_STORE, [](const AdRequestInfo& info) {
            if (GameManager* game = GameManager::instance.get())
                game->OnIronSourceVideoGratified(VXAdSupportManager::FREE_TOKENS_STORE,
                                                 info.ShouldReleaseReward() && info.IsRequestSuccessfull());
        });
}

void StorePanel::ResizeUIButtons() {
    engine::ui::Sprite* sprite = centerSprite.get();
    const int width = engine::Screen::width(), height = engine::Screen::height();
    // Width and height both serve in the scale, so a screen size of 0 must stop here before it
    // leads to a division by zero.
    if (!sprite || width <= 0 || height <= 0) return;
    // Compares the screen's height-to-width ratio with that of 720 by 1440. At 1080 by 2160 the
    // scale is 1 and the sprite is 310 wide; at 1080 by 1920 it is about 0.889, which gives 348
    // after the fraction is cut off. Only the width adapts; the height stays 158.
    const float scale = (static_cast<float>(height) * 720.0f) / (static_cast<float>(width) * 1440.0f);
    sprite->setSize(static_cast<int>(310.0f / scale), 158);
}

namespace {

// The caption is a picture on the tab button's first child, not a text. Name and size are set
// together because the pictures differ in size by language; a button without that child or sprite
// is left as it is.
void setCaption(const engine::Handle<GUIClickEventReceiver>& button, const char* name, int w, int h) {
    engine::Transform* first = button ? button->transform().getChild(0) : nullptr;
    auto* sprite = first ? first->gameObject().getComponent<engine::ui::Sprite>() : nullptr;
    if (!sprite) return;
    sprite->setSpriteName(name);
    sprite->setSize(w, h);
}

} // namespace

void StorePanel::ChangeStoreLabels_English() {
    setCaption(UpgradeButton, "label_upgrade", 154, 38);
    setCaption(IAPButton, "label_Coins", 154, 38);
    setCaption(PowerUpsButton, "label_powerups", 185, 38);
}

void StorePanel::ChangeStoreLabels_Hindi() {
    // The Hindi pictures carry the English names with " 1" added, and all three share one size,
    // while the English booster caption is wider than its neighbours.
    setCaption(UpgradeButton, "label_upgrade 1", 200, 60);
    setCaption(IAPButton, "label_Coins 1", 200, 60);
    setCaption(PowerUpsButton, "label_powerups 1", 200, 60);
}

// Switches another object off whenever this one is shown. Nothing here switches it back on
// afterwards.
void HideBuyNaansScreen::onEnable() {
    if (engine::GameObject* other = hideBuyNaansScreen.get()) other->setActive(false);
}
