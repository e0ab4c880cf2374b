// The store's button commands pressed through the toolkit on the shipped interface: boosters, the
// token buy, coin packs (and the packs the price list cannot sell), the mystery box, the like and
// video offers, the coins page, closing a panel, and the single Facebook login reward grant.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "platform/Services.h"
#include "progression/MysteryBox.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "services/Analytics/VXPluginsNative.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "store/FacebookRewardGrant.h"
#include "store/Pricing/Pricing.h"
#include "store/Pricing/PricingPlugin.h"
#include "store/Pricing/PricingTool.h"
#include "store/StoreData.h"
#include "store/StoreEventListener.h"
#include "store/StoreSettings.h"
#include "support/RunScene.h"
#include "support/ShippedData.h"
#include "ui/GUIManager.h"
#include "ui/Localization/LocalizationXML.h"
#include "ui/Localization/PopupTexts.h"

using engine::GameObject;
using engine::Prefs;
using engine::ui::Label;

namespace {

using Type = StoreEventType;

// A maker event as the native bridge received it.
struct Event {
    // Kept as text, as the bridge received it, so the tests compare the exact arguments sent: a
    // value of "500" and an empty one stay distinct.
    std::string name, subEvent, flow, currency, value, balance;
    bool operator==(const Event&) const = default;
};
// Lets gtest print an event in readable form when two lists differ. It has to stay in the
// namespace of Event to be found.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << e.name << "/" << e.subEvent << " " << e.flow << " " << e.currency << " " << e.value << " "
               << e.balance;
}

// Turns the recorded native calls into comparable events, in the order they were sent. Calls to
// other entry points, or with other event names, are left out, so unrelated traffic does not
// disturb the exact comparisons.
std::vector<Event> makerEvents() {
    std::vector<Event> out;
    for (const auto& call : VXPluginsNative::Calls()) {
        // The size check protects the reads of arguments 2 to 4 below.
        if (call.entryPoint != "_SendEvent" || call.args.size() < 5) continue;
        // The sub-event carries the ten parameters after it, each behind a semicolon.
        const std::string joined = call.args[1].value_or("");
        // Starts with one empty part, so parts.front() is valid even for an empty text. Two
        // semicolons in a row give an empty part, which keeps later positions right: "a;;b"
        // becomes "a", "" and "b".
        std::vector<std::string> parts{""};
        for (char c : joined) {
            if (c == ';')
                parts.emplace_back();
            else
                parts.back() += c;
        }
        const std::string name = call.args[0].value_or("");
        if (name != "Single_Use" && name != "Store" && name != "Safe_Box") continue;
        // Part 0 is the sub-event, so index 10 is the tenth parameter, which holds the flow. With
        // fewer parts the flow is left empty instead of reading past the end.
        out.push_back({name, parts.front(), parts.size() > 10 ? parts[10] : "", call.args[2].value_or(""),
                       call.args[3].value_or(""), call.args[4].value_or("")});
    }
    return out;
}

// Builds a price-list entry. "Gems" is the amount in tokens and "Coins" the amount in coins. The
// extra is text, and the login reward reads its number of head starts from it.
std::shared_ptr<PricingItem> item(double gems, double coins, std::string extra = "") {
    auto made = std::make_shared<PricingItem>();
    made->currencyMap = std::map<std::string, double>{{"Gems", gems}, {"Coins", coins}};
    made->extrasMap = std::map<std::string, std::optional<std::string>>{{"Extra_1", std::move(extra)}};
    return made;
}

// This pricing state belongs to the classes and not to a runtime, so it would outlast a test. The
// fixture clears it both before and after.
void resetPricing() {
    PricingPlugin::ResetForNewLaunch();
    Pricing::ResetForNewLaunch();
    PricingTool::ResetForNewLaunch();
}

// Runs the real interface on shipped data, with a sound check, a price-less pricing service and a
// store. Class-wide state is reset on the way in and on the way out, so a test does not depend on
// the one before it.
struct StoreCommands : ::testing::Test {
    StoreCommands() {
        resetPricing();
        // These four are static and survive the previous runtime. A popup flag or box source left
        // over would change how the next test starts.
        GUIManager::ispopupOn = false;
        GUIManager::PopupObject.reset();
        MysteryBox::m_transitionfrom = GUIState::None;
        MysteryBox::m_ChestSource = MysteryBox::eChestSource::NONE;
        Prefs::setInt("tutorial", 0);
        DesktopAndroidPlugin::Install();
        VXAndroidNativeManager::Initilize();
        LocalizationXML::ReadXMLData();
        GameObject::create("PopupTexts").addComponent<PopupTexts>().LoadTexts();
        testsupport::RunScene scene;
        // The core comes first, because it supplies the save data. The camera with its audio
        // sources and the audio manager follow, and the interface is built after them.
        scene.buildCore();
        data = scene.data;
        GameObject& camera = GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        for (int i = 0; i < AudioManager::SourceCount; ++i)
            sources.push_back(&camera.addComponent<engine::AudioSource>());
        audio = &GameObject::create("AudioManager").addComponent<AudioManager>();
        // The clip's name is how pressOn() recognises the button sound, so the two must agree.
        audio->guiTap = engine::AudioClip::create("tap", 0.2f);
        scene.buildInterface();
        gui = scene.gui;
        // The scene's catalogue asset is set after it woke, so it holds no prices of its own.
        auto& catalogue = SpecialPowerUpManager::instance->specialPowerUpData->data;
        // Set before the store is created, unlike in the catalogue tests, so that the two head
        // start rows have a price to sell at.
        catalogue.headStartPrice = 1000;
        catalogue.megaHeadStartPrice = 3000;
        early = &button(Type::BuyScoreBooster);
        store = &GameObject::create("StoreData").addComponent<StoreData>();
        // Only the status labels are wired. The price labels stay empty, so nothing here can check
        // a displayed price.
        for (auto& row : store->powerUpDisplay)
            row.Status = &GameObject::create("Status").addComponent<Label>();
        store->currentCoins = &GameObject::create("Coins").addComponent<Label>();
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        rt.step(0.1);
        rt.step(0.1);
        // Drops what was sent while the scene started up, so that the tests see only events caused
        // by their own presses.
        VXPluginsNative::ClearCalls();
    }
    // The body runs while the runtime member still exists. It puts the connection back as well,
    // since several tests end with it switched off.
    ~StoreCommands() override {
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        GUIManager::ispopupOn = false;
        GUIManager::PopupObject.reset();
        MysteryBox::m_transitionfrom = GUIState::None;
        MysteryBox::m_ChestSource = MysteryBox::eChestSource::NONE;
        VXAndroidNativeManager::ResetForNewLaunch();
        resetPricing();
    }

    // The Button component makes the object pressable and the listener carries out the command. A
    // new object is made on every call, so a button keeps nothing from an earlier press.
    StoreEventListener& button(Type type) {
        GameObject& object = GameObject::create("StoreButton");
        object.addComponent<engine::ui::Button>();
        auto& listener = object.addComponent<StoreEventListener>();
        listener.clickType = type;
        return listener;
    }
    // Presses a new button of that command; true when the press played the button sound.
    bool press(Type type) { return pressOn(button(type)); }
    bool pressOn(StoreEventListener& listener) {
        // Silences the sources first, so a "tap" found playing afterwards must come from this
        // press. The return value speaks of the sound alone; whether the press got through is
        // checked on the next line.
        for (engine::AudioSource* source : sources) source->stop();
        EXPECT_EQ(engine::ui::press(listener.gameObject()), engine::ui::PressResult::Pressed);
        for (engine::AudioSource* source : sources)
            if (source->isPlaying() && source->clip() && source->clip()->name() == "tap") return true;
        return false;
    }
    void setCoins(int coins) { data->adjustTotalCoins(coins - data->GetTotalCoins()); }
    void setTokens(int tokens) { data->UpdateReviveCount(tokens - data->GetReviveCount()); }
    // Looks at the parents too, so a popup under a hidden parent counts as not shown.
    bool shown(const engine::Handle<GameObject>& object) const {
        return object && object->activeInHierarchy();
    }
    // Also clears the popup flag and the message text. Without that, a later message() could
    // return the text of an earlier refusal.
    void closePopups() {
        for (auto* popup : {&gui->BuyMoreCoinsPopup, &gui->BuyMoreCurrencyPopUp, &gui->FullyupgradePopup})
            if (GameObject* o = popup->get()) o->setActive(false);
        GUIManager::ispopupOn = false;
        gui->FullyupgradePopupDescLabel->setText("");
    }
    // An empty result means either that the popup is hidden or that its text is empty, so tests
    // for a success message check the popup separately.
    std::string message() const {
        return shown(gui->FullyupgradePopup) ? gui->FullyupgradePopupDescLabel->text() : "";
    }
    std::string offline() const { return PopupTexts::instance->Store_Offline(); }

    // First among the members, so it is destroyed last. The pointers below refer to objects in it
    // and own nothing.
    engine::Runtime rt{testsupport::shippedSettings()};
    DataManager* data = nullptr;
    GUIManager* gui = nullptr;
    StoreData* store = nullptr;
    // Woken before the catalogue, as the interface's buttons are in the main scene.
    StoreEventListener* early = nullptr;
    AudioManager* audio = nullptr;
    std::vector<engine::AudioSource*> sources;
};

} // namespace

// Tries each booster one coin short and then with seven coins to spare. The leftover 7 shows that
// exactly the price was taken.
TEST_F(StoreCommands, BoostersSellAtTheirPriceAndNotOneCoinBelow) {
    struct Case {
        Type type;
        int row;
        const char* subEvent;
        // Whether the event reports the balance after the purchase or before it. At a price of
        // 1000 with 1007 coins the head start reports 7, while the mega head start at 3000 with
        // 3007 coins reports 3007.
        bool balanceAfter;
    };
    const Case cases[] = {
        {Type::BuyHeadStart, StoreData::HeadStart, "SPEED MODE", true},
        {Type::BuyMegaHeadStart, StoreData::MegaHeadStart, "SUPER SPEED MODE", false},
        {Type::BuyScoreBooster, StoreData::ScoreBooster, "SCORE BOOSTER", false},
        {Type::BuyHoverBoards, StoreData::HoverBoard, "HOVER BOARD", false},
    };
    const auto stockOf = [this](Type type) {
        switch (type) {
        case Type::BuyHeadStart:
            return data->GetHeadStartCount();
        case Type::BuyMegaHeadStart:
            return data->GetMegaHeadStartCount();
        case Type::BuyScoreBooster:
            return data->GetScoreBoosterCount();
        default:
            return data->GetHoverBoardCount();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StoreEventTypeName(c.type));
        // Read from the store's row rather than written here, so the test follows the shipped
        // document. The check on the next line keeps price - 1 from going below zero.
        const int price = store->powerUpData[static_cast<size_t>(c.row)].getCost();
        ASSERT_GT(price, 0);
        const int stock = stockOf(c.type);
        // The total spent goes on growing over the cases, so it is compared with its value from
        // before the purchase.
        const int spent = Prefs::getInt("SpentCoins", 0);

        // One coin short: the popup opens, yet coins, stock and events stay as they were. The
        // calls are cleared first, so that an empty event list means something.
        setCoins(price - 1);
        VXPluginsNative::ClearCalls();
        EXPECT_TRUE(press(c.type)) << "the sound follows the popup";
        EXPECT_TRUE(shown(gui->BuyMoreCoinsPopup));
        EXPECT_EQ(data->GetTotalCoins(), price - 1);
        EXPECT_EQ(stockOf(c.type), stock);
        EXPECT_TRUE(makerEvents().empty());
        closePopups();

        setCoins(price + 7);
        VXPluginsNative::ClearCalls();
        EXPECT_TRUE(press(c.type));
        EXPECT_FALSE(shown(gui->BuyMoreCoinsPopup));
        EXPECT_EQ(data->GetTotalCoins(), 7);
        EXPECT_EQ(Prefs::getInt("SpentCoins", 0), spent + price);
        EXPECT_EQ(stockOf(c.type), stock + 1);
        // The row's label must follow the purchase at once, without a new reading of the
        // catalogue.
        EXPECT_EQ(store->powerUpDisplay[static_cast<size_t>(c.row)].Status->text(),
                  std::to_string(stock + 1));
        const std::string balance = std::to_string(c.balanceAfter ? 7 : price + 7);
        EXPECT_EQ(makerEvents(), (std::vector<Event>{{"Single_Use", c.subEvent, "Sink", "1",
                                                      std::to_string(price), balance}}));
    }
}

TEST_F(StoreCommands, ATokenCostsTheScoreBoostersPriceAndSendsNoEvent) {
    const int price = store->powerUpData[StoreData::ScoreBooster].getCost();
    setTokens(3);
    setCoins(price - 1);
    EXPECT_TRUE(press(Type::BuyRevive));
    EXPECT_TRUE(shown(gui->BuyMoreCoinsPopup));
    EXPECT_EQ(data->GetReviveCount(), 3);
    closePopups();

    setCoins(price);
    // The token borrows the score booster's price, so the booster stock is noted to show that it
    // does not grow along with the tokens.
    const int boosters = data->GetScoreBoosterCount();
    EXPECT_TRUE(press(Type::BuyRevive));
    EXPECT_EQ(data->GetTotalCoins(), 0);
    EXPECT_EQ(data->GetReviveCount(), 4);
    EXPECT_EQ(data->GetScoreBoosterCount(), boosters);
    EXPECT_EQ(store->powerUpDisplay[StoreData::ScoreBooster].Status->text(), "4");
    EXPECT_TRUE(makerEvents().empty());
}

TEST_F(StoreCommands, AButtonWokenBeforeTheCatalogueStillSells) {
    const int price = store->powerUpData[StoreData::ScoreBooster].getCost();
    setCoins(price);
    const int boosters = data->GetScoreBoosterCount();
    // This listener woke when there was no store yet. It can sell only if the store is looked up
    // at the time of the press, not remembered from waking.
    EXPECT_TRUE(pressOn(*early));
    EXPECT_EQ(data->GetTotalCoins(), 0);
    EXPECT_EQ(data->GetScoreBoosterCount(), boosters + 1);
}

TEST_F(StoreCommands, CoinPacksGrantTheItemsCoinsAndReportTheFixedAmount) {
    const struct {
        Type type;
        const char* subEvent;
        const char* reported;
    } packs[] = {{Type::BuyPouchofCoin, "StackOfCoins", "5000"},
                 {Type::BuyPotofCoin, "PileOfCoins", "12000"},
                 {Type::BuyBarrelofCoin, "ChestOfCoins", "30000"}};
    for (const auto& pack : packs) {
        SCOPED_TRACE(StoreEventTypeName(pack.type));
        StoreEventListener& listener = button(pack.type);
        setCoins(100);
        setTokens(9);
        // Calls the sale directly with a made-up item, so the test does not depend on a price
        // list. The pack costs 10 tokens and 9 are held: the token popup opens and both balances
        // stay.
        listener.BuyCoinPack(pack.type, item(10, 7000));
        EXPECT_TRUE(shown(gui->BuyMoreCurrencyPopUp));
        EXPECT_EQ(data->GetReviveCount(), 9);
        EXPECT_EQ(data->GetTotalCoins(), 100);
        closePopups();

        setTokens(10);
        VXPluginsNative::ClearCalls();
        listener.BuyCoinPack(pack.type, item(10, 7000));
        EXPECT_EQ(data->GetReviveCount(), 0);
        EXPECT_EQ(data->GetTotalCoins(), 7100) << "the item's own amount, not the reported one";
        // Two events in this order: first the 10 tokens going out, leaving 0, then the coins
        // coming in, leaving 100 + 7000 = 7100. The reported coin amount is fixed by the pack
        // type, so it can differ from the 7000 granted.
        EXPECT_EQ(makerEvents(),
                  (std::vector<Event>{{"Store", pack.subEvent, "Sink", "3", "10", "0"},
                                      {"Store", pack.subEvent, "Source", "1", pack.reported, "7100"}}));
        // The thanks and the offline notice use the same popup. Its being shown is therefore not
        // enough, and the text has to be compared as well.
        EXPECT_TRUE(shown(gui->FullyupgradePopup));
        EXPECT_NE(message(), offline());
        EXPECT_FALSE(message().empty());
        closePopups();
    }
}

TEST_F(StoreCommands, APackWithoutAnItemOrWithAmountsOfZeroOrBelowIsNotSold) {
    // Both amounts must be above zero. A negative price would otherwise hand out tokens, 50 - (-5)
    // = 55, and negative coins would take some from the player.
    const struct {
        const char* what;
        std::shared_ptr<PricingItem> offer;
    } cases[] = {{"no item", nullptr},
                 {"no coins", item(5, 0)},
                 {"free", item(0, 5000)},
                 {"a negative price", item(-5, 5000)},
                 {"negative coins", item(5, -5000)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setCoins(100);
        // More tokens than any of these items costs, so a refusal must come from the item and not
        // from the balance.
        setTokens(50);
        VXPluginsNative::ClearCalls();
        button(Type::BuyPotofCoin).BuyCoinPack(Type::BuyPotofCoin, c.offer);
        EXPECT_EQ(message(), offline());
        EXPECT_EQ(data->GetReviveCount(), 50);
        EXPECT_EQ(data->GetTotalCoins(), 100);
        EXPECT_TRUE(makerEvents().empty());
        closePopups();
    }
    // Pressed before the price list arrived.
    setTokens(50);
    // Goes through the real command this time. The fixture has reset the pricing, so no item is
    // found and the offline message appears.
    EXPECT_TRUE(press(Type::BuyBarrelofCoin));
    EXPECT_EQ(message(), offline());
    EXPECT_EQ(data->GetReviveCount(), 50);
}

TEST_F(StoreCommands, AMysteryBoxCosts500Coins) {
    setCoins(499);
    EXPECT_TRUE(press(Type::BuyMysteryBox));
    EXPECT_TRUE(shown(gui->BuyMoreCoinsPopup));
    EXPECT_EQ(data->GetTotalCoins(), 499);
    // A refused purchase must not leave a box source behind, as the next box opened would start
    // from it.
    EXPECT_EQ(MysteryBox::m_ChestSource, MysteryBox::eChestSource::NONE);
    closePopups();

    // 520 - 500 leaves 20, the number expected in the save data, on the store's coin label and as
    // the balance in the event.
    setCoins(520);
    const int collected = data->GetNumOfMysteryBoxCollected();
    const int bought = data->GetBoughtMysteryBoxCount();
    const int spent = Prefs::getInt("SpentCoins", 0);
    // The analytics log is not cleared in this fixture, so its length is noted and the new event
    // is looked for at its end.
    const size_t analyticsBefore = platform::Services::current().desktopAnalytics().events().size();
    VXPluginsNative::ClearCalls();
    EXPECT_TRUE(press(Type::BuyMysteryBox));
    EXPECT_EQ(data->GetTotalCoins(), 20);
    EXPECT_EQ(Prefs::getInt("SpentCoins", 0), spent + 500);
    EXPECT_EQ(store->currentCoins->text(), "20");
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), collected + 1);
    EXPECT_EQ(data->GetBoughtMysteryBoxCount(), bought + 1);
    // Where the box was opened from and what kind it is are left in static fields. They must be
    // set for a bought box, not only the panel shown.
    EXPECT_EQ(MysteryBox::m_transitionfrom, GUIState::Store);
    EXPECT_EQ(MysteryBox::m_ChestSource, MysteryBox::eChestSource::SHOP_BOX);
    EXPECT_TRUE(shown(gui->MysteryBoxPanel));
    EXPECT_EQ(makerEvents(), (std::vector<Event>{{"Single_Use", "SafeBox", "Sink", "1", "500", "20"}}));
    const auto& events = platform::Services::current().desktopAnalytics().events();
    ASSERT_GT(events.size(), analyticsBefore);
    EXPECT_EQ(events.back().name, "SBCollected");

    VXPluginsNative::ClearCalls();
    // Looking at the contents is free: it opens the reward panel and sends an event whose flow,
    // currency, value and balance are empty.
    EXPECT_TRUE(press(Type::ViewMysteryBoxPrice));
    EXPECT_TRUE(shown(gui->MysterBoxRewardPanel));
    EXPECT_EQ(makerEvents(), (std::vector<Event>{{"Safe_Box", "Click_View", "", "", "", ""}}));
}

TEST_F(StoreCommands, TheLikePaysOnceAndNeverOffline) {
    GameObject& like = GameObject::create("Like");
    like.addComponent<engine::ui::Sprite>().setSpriteName("button_facebook");
    GameObject& badge = GameObject::create("Badge");
    badge.transform().setParent(&like.transform());
    // Replaces the interface's like button by one with a known sprite and a child, so that the
    // change of look can be checked.
    gui->facebookLikeUsButton = &like;
    auto& urls = platform::Services::current().desktopUrls();
    const size_t opened = urls.opened().size();
    setCoins(10);

    // Offline the press must leave no trace besides the message. If the key were written here, the
    // reward would be lost once the connection is back.
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(press(Type::FacebookLike));
    EXPECT_EQ(message(), offline());
    EXPECT_FALSE(Prefs::hasKey(StoreEventListener::FacebookLikedKey));
    EXPECT_EQ(data->GetTotalCoins(), 10);
    closePopups();

    // A mobile connection counts as online just like a local network. The reward is 1000 coins, 10
    // becoming 1010, and it is paid at the press, along with opening the page.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaCarrier);
    EXPECT_FALSE(press(Type::FacebookLike));
    EXPECT_EQ(Prefs::getInt(StoreEventListener::FacebookLikedKey, 0), 1);
    EXPECT_EQ(data->GetTotalCoins(), 1010);
    // Once used, the button takes its disabled sprite and the child that hangs on it is hidden.
    EXPECT_EQ(like.getComponent<engine::ui::Sprite>()->spriteName(), "button_facebook_disable");
    EXPECT_FALSE(badge.activeSelf());
    ASSERT_EQ(urls.opened().size(), opened + 1);
    EXPECT_EQ(urls.opened().back(), StoreSettings::Get().facebookPage);

    // The saved key blocks the whole command the second time: no coins and no page opened again.
    EXPECT_FALSE(press(Type::FacebookLike));
    EXPECT_EQ(data->GetTotalCoins(), 1010);
    EXPECT_EQ(urls.opened().size(), opened + 1);
}

TEST_F(StoreCommands, TheVideoAndInviteOffersOnlyReportOfflineAndPlayNoSound) {
    // Online, the video command shows no message. This keeps the offline message below from
    // passing merely because it appears on every press.
    EXPECT_FALSE(press(Type::VideoAd));
    EXPECT_EQ(message(), "");
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    for (Type type : {Type::VideoAd, Type::FacebookInvite}) {
        SCOPED_TRACE(StoreEventTypeName(type));
        EXPECT_FALSE(press(type));
        EXPECT_EQ(message(), offline());
        closePopups();
    }
}

TEST_F(StoreCommands, TheCoinsPageReplacesTheUpgradePanelAndNoneClosesTheParent) {
    GameObject& panel = GameObject::create("Upgrades");
    GameObject& child = GameObject::create("Row");
    child.transform().setParent(&panel.transform());
    StoreEventListener& coinsPage = button(Type::ShowCoinsPage);
    // The panel that the coins page takes the place of. It has a child here because the children
    // are checked as well.
    coinsPage.UpgradePanel = &panel;
    gui->BuyMoreCoinsPopup->setActive(true);
    gui->isinClothStore = true;
    Prefs::setInt(StoreEventListener::FacebookLikedKey, 0);

    EXPECT_TRUE(pressOn(coinsPage));
    // The panel is noted as the way back while it is still active, and hidden after that. In the
    // opposite order it would already count as inactive and not be noted.
    EXPECT_EQ(gui->CallBack_Object.get(), &panel);
    EXPECT_FALSE(panel.activeSelf());
    // Reads the child's own switch, so the row itself has been turned off and is not just hidden
    // by its parent. Turning the panel on again does not bring the row back by itself.
    EXPECT_FALSE(child.activeSelf());
    EXPECT_FALSE(shown(gui->BuyMoreCoinsPopup));
    EXPECT_TRUE(shown(gui->storePanel));
    EXPECT_FALSE(gui->isinClothStore);

    // An inactive panel is not made the way back.
    gui->CallBack_Object.reset();
    // The first press left the panel switched off, so the second one still plays its sound but
    // does not put a callback object in place.
    EXPECT_TRUE(pressOn(coinsPage));
    EXPECT_EQ(gui->CallBack_Object.get(), nullptr);

    GameObject& popup = GameObject::create("Popup");
    // A button with no command closes the object it hangs under, so it must be a child of what it
    // is meant to close.
    StoreEventListener& close = button(Type::None);
    close.transform().setParent(&popup.transform());
    EXPECT_TRUE(pressOn(close));
    EXPECT_FALSE(popup.activeSelf());
}

// Needs the save data alone, so it makes its own small runtime instead of using the store fixture.
TEST(FacebookLoginReward, OneGrantPaysOnlyWithTheItemAndOnlyOnce) {
    engine::Runtime rt{testsupport::shippedSettings()};
    DataManager& data = GameObject::create("DataManager").addComponent<DataManager>();
    rt.step(0.1);
    const struct {
        const char* what;
        std::shared_ptr<PricingItem> reward;
        // A saved value of 1 means claimed. With 2 the reward is still paid, and afterwards it
        // counts as claimed.
        int savedClaim; // -1: none
        FacebookRewardGrant::Result result;
        int tokens, coins, headStarts;
        bool claimedAfter;
    } cases[] = {
        {"the reward", item(2, 500, "3"), -1, FacebookRewardGrant::Result::Granted, 2, 500, 3, true},
        {"claimed before", item(2, 500, "3"), 1, FacebookRewardGrant::Result::AlreadyClaimed, 0, 0, 0, true},
        {"a claim of another value", item(2, 500, "3"), 2, FacebookRewardGrant::Result::Granted, 2, 500, 3,
         true},
        {"head starts that are no number", item(2, 500, "three"), 0, FacebookRewardGrant::Result::Granted, 2,
         500, 0, true},
        {"no item", nullptr, -1, FacebookRewardGrant::Result::NoItem, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every paid case leaves a claim behind, so the key is removed before the next. With -1 it
        // stays missing, which differs from a saved 0.
        Prefs::deleteKey(FacebookRewardGrant::ClaimedKey);
        if (c.savedClaim >= 0) Prefs::setInt(FacebookRewardGrant::ClaimedKey, c.savedClaim);
        // The balances add up from case to case, so each case is measured by the difference it
        // makes.
        const int tokens = data.GetReviveCount(), coins = data.GetTotalCoins(),
                  heads = data.GetHeadStartCount();
        const FacebookRewardGrant::Paid paid = FacebookRewardGrant::Grant(c.reward);
        EXPECT_EQ(paid.result, c.result);
        EXPECT_EQ(data.GetReviveCount() - tokens, c.tokens);
        EXPECT_EQ(data.GetTotalCoins() - coins, c.coins);
        EXPECT_EQ(data.GetHeadStartCount() - heads, c.headStarts);
        EXPECT_EQ(FacebookRewardGrant::IsClaimed(), c.claimedAfter);
    }
    // Paid once: a second grant finds the claim.
    Prefs::deleteKey(FacebookRewardGrant::ClaimedKey);
    EXPECT_EQ(FacebookRewardGrant::Grant(item(2, 500, "1")).result, FacebookRewardGrant::Result::Granted);
    // Taken after the first grant, so that an unchanged balance shows the second one paid nothing.
    const int coins = data.GetTotalCoins();
    EXPECT_EQ(FacebookRewardGrant::Grant(item(2, 500, "1")).result,
              FacebookRewardGrant::Result::AlreadyClaimed);
    EXPECT_EQ(data.GetTotalCoins(), coins);
}
