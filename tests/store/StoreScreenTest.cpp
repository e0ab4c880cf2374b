// The store screen on the shipped interface: the balance counters, the tabs and where the store
// opens, the offer table and its badges, the Facebook login offer and its reward, the free-tokens
// video offer and its reward; and, on the main scene, the coin packs read from the shipped price list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Startup/StartupScenes.h"
#include "core/Utils/Globals.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "online/FacebookSDKManager.h"
#include "platform/Services.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "services/Analytics/VXPluginsNative.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "store/FacebookRewardGrant.h"
#include "store/Pricing/Pricing.h"
#include "store/Pricing/PricingPlugin.h"
#include "store/Pricing/PricingTool.h"
#include "store/SpecialPowerUpPanel.h"
#include "store/StoreData.h"
#include "store/StoreEventListener.h"
#include "store/StorePanel.h"
#include "support/AdsOnline.h"
#include "support/NtpResponder.h"
#include "support/RunScene.h"
#include "support/ShippedData.h"
#include "support/TestHttpServer.h"
#include "ui/GUIManager.h"
#include "ui/Localization/LocalizationXML.h"
#include "ui/Localization/PopupTexts.h"

using engine::GameObject;
using engine::Prefs;
using engine::ui::Label;
using Currency = Globals::CurrencyPricingTool;

namespace {

// Relative to the interface root and ending in a slash, so an offer's object name and the rest of
// its path can be appended directly.
constexpr const char* Offers = "Store/CoinPacks/Scroll/Offers/";

// Builds a price list entry in memory, so a test can bind an offer without a loaded list. For a
// coin pack "Gems" is the price in tokens and "Coins" what the pack gives; for the login reward
// both are amounts given, and "Extra_1" carries its head starts.
std::shared_ptr<PricingItem> item(double gems, double coins, std::string extra = "") {
    auto made = std::make_shared<PricingItem>();
    made->currencyMap = std::map<std::string, double>{{"Gems", gems}, {"Coins", coins}};
    made->extrasMap = std::map<std::string, std::optional<std::string>>{{"Extra_1", std::move(extra)}};
    return made;
}

// These three classes keep their state outside the engine runtime, so a new runtime does not clear
// it. Both fixtures call this on the way in and on the way out, which keeps one test's price list
// from reaching the next.
void resetPricing() {
    PricingPlugin::ResetForNewLaunch();
    Pricing::ResetForNewLaunch();
    PricingTool::ResetForNewLaunch();
}

void online(bool on) {
    engine::Application::setInternetReachability(on ? engine::NetworkReachability::ReachableViaLocalArea
                                                    : engine::NetworkReachability::NotReachable);
}

// A maker event of the login reward: currency, value and balance.
struct Claim {
    // Kept as the strings that were sent, so comparisons are exact. In the expected events
    // currency "1" goes with coins and "3" with tokens.
    std::string currency, value, balance;
    bool operator==(const Claim&) const = default;
};
// Lets gtest print the events readably when a comparison of claims fails.
std::ostream& operator<<(std::ostream& out, const Claim& c) {
    return out << c.currency << " " << c.value << " " << c.balance;
}
// Collects the login reward's events recorded since the last ClearCalls, in the order they were
// sent. The argument count is checked before the arguments are indexed, and an argument without a
// value is read as an empty string.
std::vector<Claim> claims() {
    std::vector<Claim> out;
    for (const auto& call : VXPluginsNative::Calls())
        if (call.entryPoint == "_SendEvent" && call.args.size() >= 5 && call.args[0] == "Shop" &&
            call.args[1].value_or("").starts_with("FacebookClaim;"))
            out.push_back({call.args[2].value_or(""), call.args[3].value_or(""), call.args[4].value_or("")});
    return out;
}

struct StoreScreen : ::testing::Test {
    // The order matters: static state left by an earlier test is cleared first, texts are loaded
    // before the interface is built, and FacebookSDKManager exists before the interface does. The
    // store is then opened online, by an adult, and given frames to settle.
    StoreScreen() {
        resetPricing();
        GUIManager::ispopupOn = false;
        GUIManager::PopupObject.reset();
        Prefs::setInt("tutorial", 0);
        AgeGate::AgeGateManager::Age(20);
        DesktopAndroidPlugin::Install();
        VXAndroidNativeManager::Initilize();
        LocalizationXML::ReadXMLData();
        GameObject::create("PopupTexts").addComponent<PopupTexts>().LoadTexts();
        // The builder is a local that goes away with the constructor, so the pointers the tests
        // need are copied out of it.
        testsupport::RunScene scene;
        scene.buildCore();
        data = scene.data;
        game = scene.game;
        facebook = &GameObject::create("FacebookSDKManager").addComponent<FacebookSDKManager>();
        scene.buildInterface();
        gui = scene.gui;
        root = scene.root;
        online(true);
        step(3);
        gui->showGUI(GUIState::Store);
        step(2);
        // May be null here. ASSERT macros cannot be used in a constructor, so the tests of this
        // fixture check the pointer themselves as their first statement.
        store = StorePanel::instance.get();
        // Drops the events sent while the store was being opened, so a test sees those it causes
        // itself.
        VXPluginsNative::ClearCalls();
    }
    // Puts back the static state the tests change: reachability, the login flags, the popup flags
    // and the pricing classes. Preferences are not restored here, so a test that must not leave
    // one behind deletes it itself.
    ~StoreScreen() override {
        online(true);
        FacebookSDKManager::isValidLogin = false;
        GameManager::_FBLoginSource = eFacebookLoginSource::NONE;
        GUIManager::ispopupOn = false;
        GUIManager::PopupObject.reset();
        VXAndroidNativeManager::ResetForNewLaunch();
        resetPricing();
    }

    // One frame is 0.1 s of game time, so step(4) advances 0.4 s. Tests that check delays count on
    // this length.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step(0.1);
    }
    GameObject* at(const std::string& path) const { return root->findObject(path); }
    // An object that is not found counts as hidden. A false result therefore does not prove that
    // the path exists, while a true one does.
    bool shown(const std::string& path) const {
        GameObject* object = at(path);
        return object && object->activeInHierarchy();
    }
    // The object must exist and carry a Label. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value; it puts the missing path in the failure message.
    Label& label(const std::string& path) const {
        GameObject* object = at(path);
        EXPECT_TRUE(object) << path;
        return *object->getComponent<Label>();
    }
    // The balance is changed by a difference, so the present balance is subtracted first: going
    // from 1234 to 500 passes -734. The token helper below works the same way.
    void setCoins(int coins) { data->adjustTotalCoins(coins - data->GetTotalCoins()); }
    void setTokens(int tokens) { data->UpdateReviveCount(tokens - data->GetReviveCount()); }
    // The popup's text counts only while the popup is up. No popup and a popup with empty text
    // both give an empty string, so a test that expects a text should also know that text is not
    // empty.
    std::string message() const {
        return gui->FullyupgradePopup->activeInHierarchy() ? gui->FullyupgradePopupDescLabel->text() : "";
    }
    // Clears the text as well as hiding the popup, so a message from an earlier step cannot
    // satisfy a later check.
    void closePopups() {
        gui->ShowFullyUpgradePopup(false);
        GUIManager::ispopupOn = false;
        gui->FullyupgradePopupDescLabel->setText("");
    }
    // Replaces the offer's item without redrawing anything; the labels follow at the next
    // FillIAPItems. A null item stands for an offer the price list has not filled. A failed ASSERT
    // here leaves this helper but not the test that called it.
    void bind(const std::string& name, std::shared_ptr<PricingItem> bound) {
        StorePanel::StoreIAPItem* offer = store->Offer(name);
        ASSERT_TRUE(offer) << name;
        offer->item = std::move(bound);
    }
    // The values the label shows from now until it rests.
    std::vector<std::string> countOn(Label& shownOn) {
        // Starts with the text already on show and then adds a value whenever the text has
        // changed, so repeats while resting are not listed. The text is compared before each of
        // the 40 steps, which means a count has to come to rest within 39 frames to be seen whole.
        std::vector<std::string> seen{shownOn.text()};
        for (int i = 0; i < 40; ++i) {
            if (shownOn.text() != seen.back()) seen.push_back(shownOn.text());
            step();
        }
        return seen;
    }
    std::string offline() const { return PopupTexts::instance->Store_Offline(); }

    // Members are initialised before the constructor body runs and destroyed after the destructor
    // body, so both bodies work on a live runtime. The raw pointers below do not own what they
    // point to.
    engine::Runtime rt{testsupport::shippedSettings()};
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    GUIManager* gui = nullptr;
    engine::ui::UIRoot* root = nullptr;
    FacebookSDKManager* facebook = nullptr;
    StorePanel* store = nullptr;
};

} // namespace

// The step is a tenth of the gap in whole numbers, but at least 1, and the last step is cut short
// to land on the balance. From 0 to 1234 the step is 123: ten steps reach 1230, then 1234. From
// 505 to 500 a tenth would be 0, so it counts by 1.
TEST_F(StoreScreen, CountersStepATenthOfTheGapAndEndOnTheBalance) {
    ASSERT_TRUE(store);
    const struct {
        bool tokens;
        int from, to;
        std::vector<std::string> shows;
    } cases[] = {
        {false, 505, 500, {"505", "504", "503", "502", "501", "500"}},
        {false,
         0,
         1234,
         {"0", "123", "246", "369", "492", "615", "738", "861", "984", "1107", "1230", "1234"}},
        {true, 1234, 0, {"1234", "1111", "988", "865", "742", "619", "496", "373", "250", "127", "4", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Label& counter = c.tokens ? *store->CurrentPremiumCoins : *store->CurrentCoins;
        counter.setText(std::to_string(c.from));
        if (c.tokens)
            setTokens(c.to);
        else
            setCoins(c.to);
        // Read after the balance has changed but before the counter is told. The update takes its
        // first step at once, so countOn alone would begin at 123 and miss the starting 0.
        std::vector<std::string> seen{counter.text()};
        if (c.tokens)
            store->TokenUpdate();
        else
            store->CoinUpdate();
        const std::vector<std::string> rest = countOn(counter);
        // Joins the starting text to the counted values. If the update left the text as it was,
        // both lists hold that value at the seam and the second copy is skipped.
        seen.insert(seen.end(), rest.begin() + (rest.front() == seen.back() ? 1 : 0), rest.end());
        EXPECT_EQ(seen, c.shows);
    }

    // Restarted midway, the count goes on from what it shows toward the new balance.
    Label& coins = *store->CurrentCoins;
    coins.setText("0");
    setCoins(1234);
    store->CoinUpdate();
    // CoinUpdate has already shown 123, and two frames add 246 and 369.
    step(2);
    EXPECT_EQ(coins.text(), "369");
    setCoins(500);
    store->CoinUpdate();
    // The step is worked out anew from the value on show: (500 - 369) / 10 is 13 in whole numbers,
    // giving 382 before any frame has passed. With the old step of 123 it would read 492.
    EXPECT_EQ(coins.text(), "382") << "a tenth of 131 on from 369";
    EXPECT_EQ(countOn(coins).back(), "500");

    // A label that shows no whole number does not count.
    coins.setText("lots");
    store->CoinUpdate();
    // The balance is 500, so a count would have changed the text within these frames.
    step(5);
    EXPECT_EQ(coins.text(), "lots");
}

TEST_F(StoreScreen, OpensOnTheCoinsTabEveryTimeAndEachTabShowsOnlyItsPage) {
    ASSERT_TRUE(store);
    const std::string pages[] = {"Store/Upgrades", "Store/CoinPacks", "Store/Boosters"};
    // Passing an empty string matches none of the pages and so checks that all three are hidden.
    const auto only = [&](const std::string& page) {
        for (const std::string& p : pages) EXPECT_EQ(shown(p), p == page) << p;
    };
    EXPECT_EQ(store->_estore(), StorePanel::eStore::COINS);
    only("Store/CoinPacks");
    EXPECT_EQ(store->storeButton->spriteName(), store->selectedButtonText);
    EXPECT_EQ(store->upgradesButton->spriteName(), store->unselectedButtonText);

    // The store is already on the coins tab, so the list ends with it and every entry is a real
    // change from the tab before. The stage is the name sent in the event and differs from the
    // page name for coins, where it is "Store".
    const struct {
        StorePanel::eStore tab;
        const char* page;
        const char* stage;
    } tabs[] = {{StorePanel::eStore::UPGRADE, "Store/Upgrades", "Upgrades"},
                {StorePanel::eStore::ONE_TIME_USE, "Store/Boosters", "Boosters"},
                {StorePanel::eStore::COINS, "Store/CoinPacks", "Store"}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.page);
        // Events of the previous tab are dropped, so a match below can only come from the switch
        // that follows.
        platform::Services::current().bridge().clearCalls();
        store->_estore(t.tab);
        only(t.page);
        bool sent = false;
        // The third argument may hold other types, and get_if skips those. For the boosters tab
        // the text looked for is {"ShopTap":"Boosters"}.
        for (const auto& call : platform::Services::current().bridge().calls())
            if (call.member == "logFirebaseEvent" && call.args.size() >= 3)
                if (const auto* values = std::get_if<std::string>(&call.args[2]))
                    sent = sent || *values == std::string(R"({"ShopTap":")") + t.stage + "\"}";
        EXPECT_TRUE(sent) << "the shop-stage event";
    }

    // Closing from a tab other than coins shows that the next opening goes to the coins tab and
    // does not resume the last one.
    store->_estore(StorePanel::eStore::UPGRADE);
    // Closed as the back command closes it.
    gui->activateObject(gui->storePanel.get(), false);
    step(2);
    // A closed store has no current tab. The page checks that follow pass an empty name, so none
    // of the pages may be left showing.
    EXPECT_EQ(store->_estore(), StorePanel::eStore::NONE);
    only("");
    gui->showGUI(GUIState::Store);
    step(2);
    EXPECT_EQ(store->_estore(), StorePanel::eStore::COINS);
    only("Store/CoinPacks");
}

TEST_F(StoreScreen, OffersShowTheirItemsAmountsAndBadgeAndNothingWithoutAnItem) {
    ASSERT_TRUE(store);
    const std::string chest = std::string(Offers) + "ChestOfCoins/";
    const std::string reward = std::string(Offers) + "FacebookLogin/";
    // Before the list arrives, and for packs the store would refuse to sell.
    label(chest + "Coins").setText("stale");
    // No price list has been loaded in this fixture, so the offers stay without items and the old
    // text has to be cleared, not kept.
    store->InitializeIAPItems();
    EXPECT_EQ(label(chest + "Coins").text(), "");
    EXPECT_EQ(label(chest + "Price").text(), "");
    for (const StorePanel::StoreIAPItem& offer : store->IAPItems) EXPECT_FALSE(offer.item) << offer.name;

    // A pack of 30000 coins for 40 tokens. The discount text is carried by the item and shown as
    // it is; the price label still reads 40.
    auto onSale = item(40, 30000);
    onSale->isDiscounted = true;
    onSale->discountAmount = "25%";
    // The last two rows are refused for different reasons, a price of 0 and an amount of -1.
    // Either one blanks both labels, not just the one with the bad value.
    const struct {
        const char* what;
        std::shared_ptr<PricingItem> chestItem;
        std::string coins, price, badge;
        bool badgeShown;
    } cases[] = {
        {"a discount", onSale, "30000", "40", "25%", true},
        {"no discount", item(40, 30000), "30000", "40", "", false},
        {"coins for nothing", item(0, 30000), "", "", "", false},
        {"no coins", item(40, -1), "", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before each fill, so an empty badge text proves it was cleared.
        label(chest + "Badge/Text").setText("old");
        bind("CHEST_OF_COINS", c.chestItem);
        store->FillIAPItems();
        EXPECT_EQ(label(chest + "Coins").text(), c.coins);
        EXPECT_EQ(label(chest + "Price").text(), c.price);
        EXPECT_EQ(label(chest + "Badge/Text").text(), c.badge);
        // The badge is hidden by switching off its sprite, so the sprite's enabled flag is read
        // here instead of whether the object is active.
        EXPECT_EQ(at(chest + "Badge")->getComponent<engine::ui::Sprite>()->enabled(), c.badgeShown);
    }

    // The login reward shows its head starts too; an offer without a discount clears its extra labels.
    bind("FB_REWARD", item(2, 500, "3"));
    StorePanel::StoreIAPItem* login = store->Offer("FB_REWARD");
    // Listing the head starts label as an additional label makes the fill clear it, since this
    // item has no discount. The clearing wins over the 3 the item carries; once the list is
    // emptied, the 3 stays on show.
    login->additionalLabels = {&label(reward + "HeadStarts")};
    store->FillIAPItems();
    EXPECT_EQ(label(reward + "Coins").text(), "500");
    EXPECT_EQ(label(reward + "Tokens").text(), "2");
    EXPECT_EQ(label(reward + "HeadStarts").text(), "") << "cleared as an additional label";
    login->additionalLabels.clear();
    store->FillIAPItems();
    EXPECT_EQ(label(reward + "HeadStarts").text(), "3");

    // The pack's button sells what the offer is bound to.
    bind("CHEST_OF_COINS", item(40, 30000));
    // Exactly the price, so the purchase must succeed with nothing to spare and leave 0 tokens.
    setTokens(40);
    setCoins(0);
    ASSERT_EQ(engine::ui::press(at(chest + "Buy")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(data->GetReviveCount(), 0);
    EXPECT_EQ(data->GetTotalCoins(), 30000);
    closePopups();
    // The 40 tokens would pay for the pack, so the refusal comes from the missing item. The button
    // can still be pressed, and it answers with the offline message.
    bind("CHEST_OF_COINS", nullptr);
    setTokens(40);
    ASSERT_EQ(engine::ui::press(at(chest + "Buy")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(message(), offline());
    EXPECT_EQ(data->GetReviveCount(), 40);
}

// The offer needs three things at once: an adult, no claim stored and no earlier login. Each
// hidden case breaks at least one of them, and the last row meets all three.
TEST_F(StoreScreen, TheLoginOfferShowsOnlyToAnAdultWhoNeverLoggedInAndHasNotClaimed) {
    ASSERT_TRUE(store);
    const std::string offer = std::string(Offers) + "FacebookLogin";
    Label& caption = label(offer + "/Login/Caption");
    const struct {
        const char* what;
        float age;
        bool claimed, loggedInBefore, shows;
    } cases[] = {
        {"a minor", 10, false, false, false},        {"a minor who claimed", 10, true, false, false},
        {"claimed", 20, true, false, false},         {"logged in before", 20, false, true, false},
        {"never logged in", 20, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AgeGate::AgeGateManager::Age(c.age);
        Prefs::setInt(StorePanel::ClaimedKey, c.claimed ? 1 : 0);
        Prefs::setInt("FirstFbLogin", c.loggedInBefore ? 1 : 0);
        // Blanked so that the caption has to be written by UpdateFbButton when the offer is shown.
        caption.setText("");
        store->UpdateFbButton();
        EXPECT_EQ(shown(offer), c.shows);
        if (c.shows) {
            EXPECT_EQ(caption.text(), Globals::GetText("Login"));
        }
    }
    // Without this, a missing translation would let the caption check pass by comparing two empty
    // strings.
    EXPECT_FALSE(Globals::GetText("Login").empty());
}

TEST_F(StoreScreen, TheCoinsPageCommandShowsTheFacebookOffersAndTheLikeAsLiked) {
    ASSERT_TRUE(store);
    // The store is closed first, so the command has to open it by itself. The press on a booster's
    // button returning Inactive confirms that the pages really are down.
    gui->activateObject(gui->storePanel.get(), false);
    // Stored before the command runs, so the Like button has to pick up its disabled sprite while
    // the page is being shown.
    Prefs::setInt(StoreEventListener::FacebookLikedKey, 1);
    Prefs::setInt("FirstFbLogin", 0);
    Prefs::deleteKey(StorePanel::ClaimedKey);
    setCoins(4321);
    ASSERT_EQ(engine::ui::press(at("Store/Boosters/Scroll/Items/MysteryBox/Buy")),
              engine::ui::PressResult::Inactive);
    gui->ShowStoreNaans();
    EXPECT_TRUE(shown("Store/CoinPacks"));
    EXPECT_FALSE(shown("Store/Boosters"));
    EXPECT_TRUE(shown(std::string(Offers) + "InviteFriends"));
    EXPECT_TRUE(shown(std::string(Offers) + "FacebookLogin")) << "never logged in, not claimed";
    EXPECT_EQ(store->StoreGrid->cellHeight(), 280);
    EXPECT_EQ(at(std::string(Offers) + "Like")->getComponent<engine::ui::Sprite>()->spriteName(),
              "button_facebook_disable");
    // The fixture's destructor does not touch preferences, so the like is removed here.
    Prefs::deleteKey(StoreEventListener::FacebookLikedKey);
}

TEST_F(StoreScreen, BackFromTheFacebookAppTheLoginOfferIsLookedAtAgainHalfASecondLater) {
    ASSERT_TRUE(store);
    const std::string offer = std::string(Offers) + "FacebookLogin";
    Prefs::deleteKey(StorePanel::ClaimedKey);
    Prefs::setInt("FirstFbLogin", 0);
    store->UpdateFbButton();
    ASSERT_TRUE(shown(offer));
    // The login completed in the other app.
    rt.setApplicationFocus(false);
    Prefs::setInt("FirstFbLogin", 1);
    rt.setApplicationFocus(true);
    step(4);
    EXPECT_TRUE(shown(offer)) << "0.4 s";
    step(2);
    EXPECT_FALSE(shown(offer)) << "0.6 s";
}

TEST_F(StoreScreen, TheLoginRewardPaysOnceThroughTheSingleGrantInItsTwoPayingCases) {
    ASSERT_TRUE(store);
    auto& social = platform::Services::current().desktopSocial();
    // A login started by the store is cancelled, so it cannot bring a reward while the request
    // itself is being checked. The outcome is switched to Success further down.
    social.setLoginOutcome(platform::DesktopSocialSdk::Outcome::Cancel);
    // Starts each case from 100 coins and 5 tokens, unclaimed, with an item of 700 coins, 3 tokens
    // and 2 head starts. A full payment therefore gives 800 coins and 8 tokens.
    const auto reset = [&](bool firstLogin) {
        Prefs::deleteKey(StorePanel::ClaimedKey);
        Prefs::setInt("FirstFbLogin", firstLogin ? 1 : 0);
        bind("FB_REWARD", item(3, 700, "2"));
        setCoins(100);
        setTokens(5);
        closePopups();
        VXPluginsNative::ClearCalls();
    };

    // Logged in before: the item's amounts, reported with the balances after the grant.
    reset(true);
    // The reset does not set the head starts, so they are compared with the count taken here.
    const int heads = data->GetHeadStartCount();
    store->OnClickFbLogin();
    EXPECT_EQ(data->GetTotalCoins(), 800);
    EXPECT_EQ(data->GetReviveCount(), 8);
    EXPECT_EQ(data->GetHeadStartCount(), heads + 2);
    EXPECT_TRUE(StorePanel::IsFBClaimed());
    EXPECT_EQ(message(), Globals::GetText("FacebookRewardsClaimed"));
    EXPECT_FALSE(message().empty());
    // Coins are reported before tokens, each with the amount and the balance after it was added:
    // 100 + 700 = 800 and 5 + 3 = 8.
    EXPECT_EQ(claims(), (std::vector<Claim>{{"1", "700", "800"}, {"3", "3", "8"}}));
    // Pressed again: claimed, nothing more.
    closePopups();
    // The first payment's two events are dropped, so an empty list means that the second press
    // sent none.
    VXPluginsNative::ClearCalls();
    store->OnClickFbLogin();
    EXPECT_EQ(data->GetTotalCoins(), 800);
    EXPECT_TRUE(claims().empty());

    // Never logged in, offline and no session: the offline message, nothing paid.
    reset(false);
    online(false);
    store->OnClickFbLogin();
    EXPECT_EQ(message(), offline());
    EXPECT_EQ(data->GetTotalCoins(), 100);
    EXPECT_FALSE(StorePanel::IsFBClaimed());

    // Online without a session: a login for the store, the reward comes with its results.
    reset(false);
    online(true);
    // The call record keeps growing, so the count before the press is kept and one more is
    // expected.
    const size_t logins = social.calls().count("logInWithReadPermissions");
    store->OnClickFbLogin();
    step();
    ASSERT_EQ(social.calls().count("logInWithReadPermissions"), logins + 1);
    EXPECT_EQ(social.calls().last("logInWithReadPermissions")->args,
              std::vector<std::string>{"user_friends"});
    // Remembers that the store asked for the login. Until a successful result comes back, no coins
    // are paid and no claim is stored.
    EXPECT_EQ(GameManager::_FBLoginSource, eFacebookLoginSource::STORE);
    EXPECT_EQ(data->GetTotalCoins(), 100);
    EXPECT_FALSE(StorePanel::IsFBClaimed());

    // A valid session and login not yet counted as the first: the fixed amounts are reported.
    social.setLoginOutcome(platform::DesktopSocialSdk::Outcome::Success);
    // The session is made through the manager and not through the store's button, so the store is
    // not the one asking for this login.
    facebook->LoginWithReadPermissions({"user_friends"});
    step(2);
    ASSERT_TRUE(facebook->IsSessionValid());
    FacebookSDKManager::isValidLogin = true;
    // Comes after the login, so the balances, the first-login mark and the recorded events are
    // back at their starting values whatever the login did to them.
    reset(false);
    store->OnClickFbLogin();
    // The item still decides what is paid, 700 coins and 3 tokens. The events differ: they name
    // 500 and 2, together with the real balances of 800 and 8.
    EXPECT_EQ(data->GetTotalCoins(), 800);
    EXPECT_EQ(data->GetReviveCount(), 8);
    EXPECT_EQ(claims(), (std::vector<Claim>{{"1", "500", "800"}, {"3", "2", "8"}}));
    EXPECT_FALSE(shown(std::string(Offers) + "FacebookLogin")) << "claimed";

    // Without the item nothing is paid or stored, and the offer says the store is offline.
    reset(true);
    // Must follow the reset, which binds an item again. The claim stays unstored, so the reward
    // can still be collected once an item is there.
    bind("FB_REWARD", nullptr);
    store->OnClickFbLogin();
    EXPECT_EQ(message(), offline());
    EXPECT_EQ(data->GetTotalCoins(), 100);
    EXPECT_FALSE(StorePanel::IsFBClaimed());
    EXPECT_TRUE(claims().empty());
}

TEST_F(StoreScreen, TheVideoOfferNeedsAVideoAndTodaysAllowanceAndPaysOnlyAReleasedReward) {
    ASSERT_TRUE(store);
    testsupport::AdsOnline ads;
    auto& network = platform::Services::current().desktopAds();
    network.setRewardedFill(true);
    // Initialised only when it is not yet, since the ad network may already have been started. The
    // frames after it give the video time to load.
    if (!network.isInitialized()) network.init("app-key");
    step(2);
    ASSERT_TRUE(VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::FREE_TOKENS_STORE));
    const std::string offer = std::string(Offers) + "FreeTokens";
    // The offer needs both a connection and a remaining allowance. A video is available from the
    // start, so the two hidden rows each fail for the one reason they name.
    const struct {
        const char* what;
        bool online;
        int allowance;
        bool shows;
    } cases[] = {
        {"offered", true, 3, true}, {"none left today", true, 0, false}, {"offline", false, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        online(c.online);
        game->Free_Tokens_Store_count(c.allowance);
        store->UpdateVideoOffer();
        EXPECT_EQ(shown(offer), c.shows);
    }
    online(true);
    // One video left, so a single reward takes the allowance to 0 and must also remove the offer.
    game->Free_Tokens_Store_count(1);
    // The store is closed and opened again, so this time the offer has to appear through the
    // opening and not through a direct call to UpdateVideoOffer.
    gui->activateObject(gui->storePanel.get(), false);
    gui->showGUI(GUIState::Store);
    step(2);
    ASSERT_TRUE(shown(offer));
    EXPECT_EQ(label(offer + "/Amount").text(), "x" + std::to_string(game->freeTokens));

    // A video that was not released pays nothing and uses nothing.
    setTokens(5);
    // The false stands for a video whose reward was not released, and neither the tokens nor the
    // day's allowance may move.
    game->OnIronSourceVideoGratified(VXAdSupportManager::FREE_TOKENS_STORE, false);
    EXPECT_EQ(data->GetReviveCount(), 5);
    EXPECT_EQ(game->Free_Tokens_Store_count(), 1);

    // Watched to the end: the day's last video pays, and the offer goes.
    engine::LogCapture log;
    network.setWatchesToEnd(true);
    ASSERT_EQ(engine::ui::press(at(offer)), engine::ui::PressResult::Pressed);
    step(5);
    EXPECT_EQ(data->GetReviveCount(), 5 + game->freeTokens);
    EXPECT_EQ(game->Free_Tokens_Store_count(), 0);
    EXPECT_TRUE(log.contains("Toast: " + std::to_string(game->freeTokens) + "  TOKENS RECEIVED"))
        << log.text();
    EXPECT_FALSE(shown(offer));

    // Without a video: the message as it is written.
    network.setRewardedFill(false);
    step(2);
    // Called directly, as the offer is hidden by now and its button cannot be pressed. The
    // connection is still up, so the message is about the video and not about being offline.
    store->WatchAd();
    EXPECT_EQ(message(), StorePanel::VideoNotAvailable);
}

// The game launched through its start-up chain into the main scene, its price list refreshed.
struct StoreOnTheMainScene : ::testing::Test {
    StoreOnTheMainScene() {
        resetPricing();
        // A launch of its own: an earlier test's project configuration is forgotten.
        ProjectManager::ResetForNewLaunch();
        // The scenes have to be registered before the first one is loaded by name. The age, the
        // licence acceptance and the tutorial mark are also set before loading, because the
        // start-up chain runs from there.
        StartupScenes::Register(rt);
        AgeGate::AgeGateManager::Age(20);
        Prefs::setInt("EULA_ACCEPTED", 1);
        Prefs::setInt("tutorial", 0);
        rt.loadScene(StartupScenes::BOOT);
        // Gives the chain up to 400 frames, 40 s of game time. The loop ends without a failure if
        // the main scene is not reached, which is why the tests check the scene's name first.
        for (int i = 0; i < 400 && rt.activeScene().name() != StartupScenes::MAIN; ++i) rt.step(0.1);
    }
    ~StoreOnTheMainScene() override { resetPricing(); }
    // The price list arrives some time after the main scene, so the runtime is pumped until the
    // game reports it as initialised. The instance is checked first because it may not exist yet.
    bool pricesRead() {
        return testsupport::pumpUntil(
            rt, [] { return GameManager::instance && GameManager::instance->isPricingToolInitialized; }, 30);
    }

    // Declared before the runtime, so it is there before the runtime is built and is destroyed
    // after it.
    testsupport::AnsweringTimeServer timeServer;
    engine::Runtime rt{testsupport::shippedSettings()};
};

TEST_F(StoreOnTheMainScene, TheCoinPacksShowTheShippedPriceListsAmounts) {
    ASSERT_EQ(rt.activeScene().name(), StartupScenes::MAIN);
    ASSERT_TRUE(pricesRead());
    rt.step(0.1);
    GUIManager& gui = *GUIManager::instance;
    gui.showGUI(GUIState::Store);
    rt.step(0.1);
    engine::ui::UIRoot& root = *gui.gameObject().getComponent<engine::ui::UIRoot>();
    ASSERT_TRUE(root.findObject("Store/CoinPacks")->activeInHierarchy());
    const struct {
        const char* item;
        const char* offer;
    } packs[] = {{"STACK_OF_COINS", "StackOfCoins"},
                 {"PILE_OF_COINS", "PileOfCoins"},
                 {"CHEST_OF_COINS", "ChestOfCoins"}};
    for (const auto& p : packs) {
        SCOPED_TRACE(p.item);
        // The expected amounts are read from the list itself, so changing a price in the shipped
        // data does not break this test.
        const std::shared_ptr<PricingItem> shipped = PricingPlugin::Instance()->GetItem(p.item);
        ASSERT_TRUE(shipped);
        const int coins = shipped->GetPrice_Int(Currency::Coins),
                  tokens = shipped->GetPrice_Int(Currency::Gems);
        // Keeps the label checks from passing on a pack that has no amounts, for which the lookup
        // could give the same useless value twice.
        EXPECT_GT(coins, 0);
        EXPECT_GT(tokens, 0);
        const std::string base = std::string(Offers) + p.offer + "/";
        EXPECT_EQ(root.findObject(base + "Coins")->getComponent<Label>()->text(), std::to_string(coins));
        EXPECT_EQ(root.findObject(base + "Price")->getComponent<Label>()->text(), std::to_string(tokens));
    }
}

TEST_F(StoreOnTheMainScene, TheBoostersPageAndTheCoinCounterAreTheCataloguesDisplay) {
    ASSERT_EQ(rt.activeScene().name(), StartupScenes::MAIN);
    rt.step(0.1);
    GUIManager& gui = *GUIManager::instance;
    gui.ShowStoreNaans();
    engine::ui::UIRoot& root = *gui.gameObject().getComponent<engine::ui::UIRoot>();
    EXPECT_EQ(root.findObject("Store/CurrentCoins")->getComponent<Label>()->text(),
              std::to_string(DataManager::instance->GetTotalCoins()));
    StorePanel::instance->_estore(StorePanel::eStore::ONE_TIME_USE);
    StoreData& catalogue = *StoreData::instance;
    // The order must follow the first four entries of powerUpData, because the row's index is used
    // to find its cost there.
    const char* rows[] = {"HeadStart", "MegaHeadStart", "ScoreBooster", "HoverBoard"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i]);
        const std::string row = std::string("Store/Boosters/Scroll/Items/") + rows[i] + "/";
        EXPECT_TRUE(root.findObject(row + "Buy")->activeInHierarchy());
        // A cost of 0 would still match its label, so it is ruled out separately.
        EXPECT_GT(catalogue.powerUpData[i].getCost(), 0);
        EXPECT_EQ(root.findObject(row + "Price")->getComponent<Label>()->text(),
                  std::to_string(catalogue.powerUpData[i].getCost()));
    }
}

TEST_F(StoreOnTheMainScene, TheSpecialItemsScreenHasACardPerCharacterAndARecordPerGearItem) {
    ASSERT_EQ(rt.activeScene().name(), StartupScenes::MAIN);
    rt.step(0.1);
    GUIManager::instance->showGUI(GUIState::SpecialPowerUp);
    rt.step(0.1);
    SpecialPowerUpPanel* panel = SpecialPowerUpPanel::instance.get();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(CharacterManager::instance);
    EXPECT_EQ(panel->charactersUI.size(), CharacterManager::instance->CharacterInfo.CharacterInfoList.size());
    const SpecialPowerUpSaveData& catalogue = SpecialPowerUpManager::instance->specialPowerUpData->data;
    // The records and items are references into the panel and the catalogue, so nothing is copied
    // and they show the state after each tab is pressed.
    const struct {
        SelectableType kind;
        const std::vector<SpecialPowerUpsUI>& records;
        const std::vector<SpecialPowerUps>& items;
        const char* page;
    } kinds[] = {{SelectableType::hoverBoard, panel->hoverBoardsUI, catalogue.hoverBoards,
                  "SpecialPowerUp/HoverBoardsTab"},
                 {SelectableType::headStart, panel->headStartsUI, catalogue.headStarts,
                  "SpecialPowerUp/HeadStartsTab"},
                 {SelectableType::megaHeadStart, panel->megaHeadStartsUI, catalogue.megaHeadStarts,
                  "SpecialPowerUp/MegaHeadStartsTab"}};
    engine::ui::UIRoot& root = *GUIManager::instance->gameObject().getComponent<engine::ui::UIRoot>();
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.page);
        // An ASSERT, because the loop below uses the items' index on the records and would run
        // past the end if there were fewer of them.
        ASSERT_EQ(k.records.size(), k.items.size());
        ASSERT_EQ(engine::ui::press(root.findObject(k.page)), engine::ui::PressResult::Pressed);
        EXPECT_EQ(panel->activePanel, k.kind);
        for (size_t i = 0; i < k.items.size(); ++i) {
            // Checked before the name label is dereferenced on the next line; a record without its
            // label or its upgrade grid ends the test here.
            ASSERT_TRUE(k.records[i].displayName && k.records[i].upgradeGrid);
            EXPECT_EQ(k.records[i].displayName->text(), k.items[i].displayName);
        }
    }
    // Pressed last, after the three gear tabs, so the characters page has to come back from
    // another tab.
    ASSERT_EQ(engine::ui::press(root.findObject("SpecialPowerUp/CharactersTab")),
              engine::ui::PressResult::Pressed);
    EXPECT_EQ(panel->activePanel, SelectableType::characters);
    EXPECT_TRUE(root.findObject("SpecialPowerUp/Characters")->activeInHierarchy());
}
