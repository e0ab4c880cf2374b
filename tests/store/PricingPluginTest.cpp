// The price-list facade: the format chosen once per process, lookups before and after a refresh,
// and the shipped default read through the game's readers.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "remoteconfig/RemoteConfigSupport.h"
#include "services/Utils/Util.h"
#include "store/Pricing/Pricing.h"
#include "store/Pricing/PricingItemCollection.h"
#include "store/Pricing/PricingPlugin.h"
#include "store/Pricing/PricingTool.h"
#include "store/StorePanel.h"

namespace {

namespace fs = std::filesystem;
using remoteconfig::json;

// Both formats' singletons outlive a test, so they are cleared before and after each one. Without
// the clearing, the format picked by one test would decide the next.
class PricingPluginTest : public remoteconfig::RemoteConfigTest {
protected:
    PricingPluginTest() { ResetPricing(); }
    ~PricingPluginTest() override { ResetPricing(); }
    // Clears the facade together with the two lists behind it. Clearing the facade alone would
    // allow a new choice of format, but a list published earlier could still answer the lookups.
    static void ResetPricing() {
        PricingPlugin::ResetForNewLaunch();
        Pricing::ResetForNewLaunch();
        PricingTool::ResetForNewLaunch();
    }
    // Edits the project file under the test's own root, then drops the loaded project so that the
    // next use sees the new addresses. Call it before the facade is first used, because the choice
    // of format is not made again.
    void Addresses(const std::string& older, const std::string& current) {
        const fs::path config =
            root / "data" / "MorvantaGamesData" / "vx_plugins_config_info" / "vx_game_info.json";
        auto project = json::parse(remoteconfig::ReadText(config));
        project["pricingToolUrl"] = older;
        project["pricingToolUrl_v2"] = current;
        remoteconfig::WriteText(config, project.dump());
        ProjectManager::ResetForNewLaunch();
    }
    // Null leaves the variable out of the served document altogether, which is a different case
    // from an empty or unknown value. The ASSERT leaves only this helper, so a caller goes on
    // after a failure here.
    void Variable(const char* value) {
        json doc = BaseDocument(1, 0);
        if (value) doc["gameVariables"] = {{PricingPlugin::UseNewPluginVariable, value}};
        ServeDocument(doc);
        ASSERT_TRUE(InitializeAndWait());
    }
};

// The shipped lists in either format: coin packs dearer in tokens as they grant more coins, free
// tokens, and the login reward's coins, tokens and head starts.
void ExpectShippedPrices(PricingPlugin& plugin) {
    using Currency = Globals::CurrencyPricingTool;
    struct Pack {
        const char* name;
        int coins;
    };
    // Starting at 0 makes the first pack need a token price above zero, and each later pack then
    // has to beat the one before it. Coins are compared exactly, tokens only by their order.
    int lastGems = 0;
    for (const Pack& pack :
         {Pack{"STACK_OF_COINS", 5000}, Pack{"PILE_OF_COINS", 12000}, Pack{"CHEST_OF_COINS", 30000}}) {
        const auto item = plugin.GetItem(pack.name);
        ASSERT_TRUE(item) << pack.name;
        EXPECT_EQ(item->GetPrice_Int(Currency::Coins), pack.coins);
        EXPECT_GT(item->GetPrice_Int(Currency::Gems), lastGems) << pack.name;
        lastGems = item->GetPrice_Int(Currency::Gems);
    }
    ASSERT_TRUE(plugin.GetItem("FREE_TOKENS"));
    EXPECT_GT(plugin.GetItem("FREE_TOKENS")->GetPrice_Int(Currency::Gems), 0);
    const auto reward = plugin.GetItem("FB_REWARD");
    // The reward is used through its pointer below, so a missing item has to end the function
    // here. The caller still continues, as ASSERT returns from this function alone.
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->GetPrice_Int(Currency::Coins), 500);
    EXPECT_EQ(reward->GetPrice_Int(Currency::Gems), 2);
    EXPECT_GT(Util::ConvertStringToInt(reward->Extra_1(), 0), 0);
}

TEST_F(PricingPluginTest, TheFormatIsChosenOnceFromTheAddressesAndTheVariable) {
    struct Case {
        const char* older;
        const char* current;
        const char* variable;
        bool useOld;
    };
    // The current format is expected when its address is set and either the older address is empty
    // or the variable reads "true" in upper or lower case. So "yes" beside two addresses keeps the
    // older format, and so do two empty addresses, even with the variable at "true".
    const Case cases[] = {
        {"", "http://127.0.0.1:1/v2/", nullptr, false},
        {"http://127.0.0.1:1/", "http://127.0.0.1:1/v2/", "TRUE", false},
        {"http://127.0.0.1:1/", "http://127.0.0.1:1/v2/", "true", false},
        {"http://127.0.0.1:1/", "http://127.0.0.1:1/v2/", "yes", true},
        {"http://127.0.0.1:1/", "http://127.0.0.1:1/v2/", nullptr, true},
        {"http://127.0.0.1:1/", "", "true", true},
        {"", "", "true", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.older) + " | " + c.current + " | " + (c.variable ? c.variable : "none"));
        // The facade is cleared first and asked last. Asking it before the addresses and the
        // variable are in place would fix the choice on the previous row's values.
        ResetPricing();
        Launch();
        Addresses(c.older, c.current);
        Variable(c.variable);
        EXPECT_EQ(PricingPlugin::Instance()->ShouldUseOldPlugin(), c.useOld);
    }
    // Later changes in the same process change nothing.
    Addresses("", "http://127.0.0.1:1/v2/");
    // The last row left the older format chosen. The addresses now match the first row, which gave
    // the current format, so a true result shows that the choice was kept and not worked out
    // again.
    EXPECT_TRUE(PricingPlugin::Instance()->ShouldUseOldPlugin());
}

TEST_F(PricingPluginTest, LookupsWaitForARefreshAndThenReadTheShippedDefault) {
    // The shipped addresses answer nothing: the refresh ends on the shipped default.
    fs::copy(fs::path(RUNNER_SOURCE_DIR) / "data" / "MorvantaGamesData" / "pricing_tool_data",
             root / "data" / "MorvantaGamesData" / "pricing_tool_data", fs::copy_options::recursive);
    Addresses("", "http://127.0.0.1:" + std::to_string(testsupport::RefusingPort().port()) + "/v2/");
    PricingPlugin& plugin = *PricingPlugin::Instance();
    EXPECT_FALSE(plugin.IsInitialized());
    // A lookup before the first refresh gives an empty result and a log line. It neither waits for
    // a list nor throws.
    EXPECT_FALSE(plugin.GetItem("FB_REWARD"));
    EXPECT_TRUE(logs.contains("VXPricingPlugins.GetItem->>PricingPlugin is not initialized"));

    bool called = false;
    plugin.RefreshPricingItems([&] { called = true; }, 20);
    ASSERT_TRUE(testsupport::pumpUntil(
        *rt, [&] { return called; }, 15));
    ASSERT_TRUE(plugin.IsInitialized());
    // The log line tells where the list came from, which the prices alone would not show. The five
    // items are the three coin packs, FREE_TOKENS and FB_REWARD that the helper looks up.
    EXPECT_TRUE(logs.contains("Price list: current format, took the shipped default (5 items)"))
        << logs.text();

    ExpectShippedPrices(plugin);
}

TEST_F(PricingPluginTest, TheOlderFormatEndsItsRefreshWithTheCallback) {
    // No shipped data is copied under the root here and the address gives no list, so the refresh
    // has nothing to publish. The callback must come all the same, and the facade stays
    // uninitialized.
    Addresses("http://127.0.0.1:1/", "");
    bool called = false;
    PricingPlugin::Instance()->RefreshPricingItems([&] { called = true; }, 20);
    ASSERT_TRUE(testsupport::pumpUntil(
        *rt, [&] { return called; }, 5));
    EXPECT_FALSE(PricingPlugin::Instance()->IsInitialized());
}

TEST_F(PricingPluginTest, TheOlderFormatReadsItsShippedDefaultThroughTheFacade) {
    fs::copy(fs::path(RUNNER_SOURCE_DIR) / "data" / "MorvantaGamesData" / "pricing_tool_data",
             root / "data" / "MorvantaGamesData" / "pricing_tool_data", fs::copy_options::recursive);
    testsupport::RefusingPort refusing;
    // An older address with an empty current one selects the older format, whatever the variable
    // holds.
    Addresses("http://127.0.0.1:" + std::to_string(refusing.port()) + "/", "");
    PricingPlugin& plugin = *PricingPlugin::Instance();
    bool called = false;
    plugin.RefreshPricingItems([&] { called = true; }, 20);
    ASSERT_TRUE(testsupport::pumpUntil(
        *rt, [&] { return called; }, 15));
    ASSERT_TRUE(plugin.IsInitialized());
    // This compares the handles and not the contents: the facade holds the very table that the
    // older tool published.
    EXPECT_EQ(plugin.itemCollection_oldPlugin, PricingTool::Instance()->Current());
    EXPECT_TRUE(logs.contains("Price list: older format, took the shipped default (5 items)")) << logs.text();
    ExpectShippedPrices(plugin);
    // Every lookup converts afresh.
    EXPECT_NE(plugin.GetItem("FB_REWARD"), plugin.GetItem("FB_REWARD"));
    // These fields come through the conversion from the older item as well as the prices, with the
    // discount given as text including its percent sign.
    EXPECT_EQ(plugin.GetItem("PILE_OF_COINS")->isHotSale, true);
    EXPECT_EQ(plugin.GetItem("CHEST_OF_COINS")->Discount(), "25%");
    // An unknown name gives an empty result even once the list is there, so callers have to test
    // the item before using it.
    EXPECT_FALSE(plugin.GetItem("MISSING"));
}

} // namespace

namespace {

TEST_F(PricingPluginTest, TheControllersWakeRefreshesTheList) {
    fs::copy(fs::path(RUNNER_SOURCE_DIR) / "data" / "MorvantaGamesData" / "pricing_tool_data",
             root / "data" / "MorvantaGamesData" / "pricing_tool_data", fs::copy_options::recursive);
    Addresses("", "http://127.0.0.1:" + std::to_string(testsupport::RefusingPort().port()) + "/v2/");
    // The store's offer table, bound at its first frame while the list has not arrived.
    StorePanel& store = engine::GameObject::create("Store").addComponent<StorePanel>();
    // The offer starts with a name and two labels but no item. The item can only be filled in
    // after the list arrives, which is what the last checks look at.
    StorePanel::StoreIAPItem offer;
    offer.name = "CHEST_OF_COINS";
    offer.quantityLabels = {&engine::GameObject::create("Coins").addComponent<engine::ui::Label>(),
                            &engine::GameObject::create("Tokens").addComponent<engine::ui::Label>()};
    // The list takes a copy of the offer, so the checks below read store.IAPItems[0]; the local
    // variable never gets an item.
    store.IAPItems = {offer};
    engine::GameObject& object = engine::GameObject::create("GameManager");
    // Nothing in this test calls the refresh itself. Adding the component is the only trigger, so
    // the list can only arrive through the controller's own start.
    GameManager& game = object.addComponent<GameManager>();
    ASSERT_TRUE(testsupport::pumpUntil(
        *rt, [&] { return game.isPricingToolInitialized; }, 15));
    EXPECT_TRUE(PricingPlugin::Instance()->IsInitialized());
    // The refresh's callback filled the offers.
    ASSERT_TRUE(store.IAPItems[0].item);
    // Label 0 shows the coins. Its text is compared with the item's own coin price, so the test
    // holds if the shipped amount changes.
    EXPECT_EQ(store.IAPItems[0].quantityLabels[0]->text(),
              std::to_string(store.IAPItems[0].item->GetPrice_Int(Globals::CurrencyPricingTool::Coins)));
    EXPECT_NE(store.IAPItems[0].quantityLabels[0]->text(), "");
}

} // namespace
