// The older price list's records: an item's keys both ways and its derived values, the table reply
// however it is escaped, refused replies, and the conversion into a current-format item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ServicesTestSupport.h"
#include "store/Pricing/Item.h"
#include "store/Pricing/PricingPlugin.h"
#include "store/Pricing/PricingTool.h"

namespace {

using OlderPriceRecordTest = ServicesTest;

// The last argument says that the reply is not encrypted. A refused reply gives an empty result,
// which is different from a table without items.
PricingTool::Table Parse(const std::string& text) {
    return PricingTool::ParseServerResponse(text, "Test_Pricing_Data", false);
}

std::optional<Item> ReadItem(const std::string& json) {
    return VXJsonHelper::Deserialize<Item>(json);
}

TEST_F(OlderPriceRecordTest, ReadsEveryFieldAndWritesTheDerivedValuesBesideThem) {
    // The slots are sparse on purpose: first and last are filled and others are left out. A null
    // currency and an unknown key are mixed in, and neither may cause the item to be refused.
    const auto item = ReadItem(R"({"Category":"COINS","Extra_1":"3","Extra_10":"ten","newItem":"Y",
        "HotSelling":"y","ItemName":"PACK","OnSale":"yes","IsDiscounted":"n","DiscountValue":"10%",
        "Currency":{"Currency1":"Gems","Currency3":null},"Price":{"Price1":5,"Price11":-7},
        "Order":4,"Quantity":2,"stray":[1,2]})");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Category, "COINS");
    EXPECT_EQ(item->ExtraOf(1), "3");
    EXPECT_EQ(item->ExtraOf(10), "ten");
    // A missing extra reads as no value, while a missing price reads as 0 and a missing currency
    // as an empty text, as the checks below show.
    EXPECT_FALSE(item->ExtraOf(2));
    EXPECT_EQ(item->Name(), "PACK");
    EXPECT_EQ(item->Discount(), "10%");
    EXPECT_EQ(item->Order, 4);
    EXPECT_EQ(item->Quantity, 2);
    EXPECT_EQ(item->PriceOf(1), 5);
    EXPECT_EQ(item->PriceOf(11), -7);
    EXPECT_EQ(item->PriceOf(2), 0);
    EXPECT_EQ(item->CurrencyOf(1), "Gems");
    // The null in slot 3 and the absent slot 2 must read alike.
    EXPECT_EQ(item->CurrencyOf(3), "");
    EXPECT_EQ(item->CurrencyOf(2), "");

    // A flag is set by "y" in any case and by nothing else.
    struct Flag {
        const char* text;
        bool set;
    };
    for (const Flag& flag : {Flag{"y", true}, Flag{"Y", true}, Flag{"yes", false}, Flag{"n", false},
                             Flag{"", false}, Flag{"true", false}}) {
        // A new item in each round, with the same text in the four flags, so one table of texts
        // covers the four derived values.
        Item probe;
        probe.newItem = probe.HotSelling = probe.OnSale = probe.IsDiscounted = flag.text;
        EXPECT_EQ(probe.IsNewItem(), flag.set) << flag.text;
        EXPECT_EQ(probe.IsHotSelling(), flag.set) << flag.text;
        EXPECT_EQ(probe.IsOnSale(), flag.set) << flag.text;
        EXPECT_EQ(probe.IsOnDiscount(), flag.set) << flag.text;
    }
    // A flag whose text was never set counts as not set.
    EXPECT_FALSE(Item{}.IsNewItem());

    // The cache form: null texts left out, the derived values written too and ignored on reading.
    Item bare;
    bare.ItemName = "BARE";
    // Comparing the whole text fixes the order of the keys as well as their values. The eleven
    // prices and currencies are written even at their defaults, while unset source fields such as
    // Category do not appear.
    EXPECT_EQ(
        *VXJsonHelper::Serialize(bare),
        R"({"ItemName":"BARE","Order":0,"Quantity":0,"Name":"BARE","Discount":"","IsNewItem":false,)"
        R"("IsHotSelling":false,"IsOnSale":false,"IsOnDiscount":false,"Price1":0,"Price2":0,"Price3":0,)"
        R"("Price4":0,"Price5":0,"Price6":0,"Price7":0,"Price8":0,"Price9":0,"Price10":0,"Price11":0,)"
        R"("Currency1":"","Currency2":"","Currency3":"","Currency4":"","Currency5":"","Currency6":"",)"
        R"("Currency7":"","Currency8":"","Currency9":"","Currency10":"","Currency11":""})");
    // Writing, reading and writing again must give the same text. A stored field lost on the way,
    // or a derived value taken back as a stored one, would show as a difference.
    const auto written = VXJsonHelper::Serialize(*item);
    const auto again = ReadItem(*written);
    ASSERT_TRUE(again);
    EXPECT_EQ(VXJsonHelper::Serialize(*again), written);
    // This input has derived keys alone. Name must not fill ItemName, and Price1 must not fill the
    // price slot, which is read from the nested Price object.
    const auto derivedOnly = ReadItem(R"({"Name":"X","Price1":9,"Currency1":"Gems","IsNewItem":true})");
    ASSERT_TRUE(derivedOnly);
    EXPECT_FALSE(derivedOnly->ItemName);
    EXPECT_EQ(derivedOnly->PriceOf(1), 0);
    EXPECT_EQ(derivedOnly->CurrencyOf(1), "");
    EXPECT_FALSE(derivedOnly->IsNewItem());
}

TEST_F(OlderPriceRecordTest, ATableReplyReadsHoweverItIsEscaped) {
    // Category holds an escaped quote: the service's own un-escaping alone would break it.
    const std::string object = R"({"Items":[{"ItemName":"A","Category":"say \"hi\"","Order":1}]})";
    // Dumping the text as a JSON string escapes it once more: the inner \" becomes \\\". Reading
    // it takes one decoding of the string and then a parse of the object inside.
    const std::string asString = nlohmann::json(object).dump();
    struct Form {
        const char* name;
        std::string text;
        std::string category;
    };
    // The third form is not valid JSON as it stands, so it can only be read after its quotes are
    // un-escaped. The first two carry the quote inside Category, which must survive whichever path
    // is taken.
    const Form forms[] = {
        {"a plain object", object, "say \"hi\""},
        {"a JSON string carrying the object", asString, "say \"hi\""},
        {"escaped quotes without the outer ones", R"({\"Items\":[{\"ItemName\":\"A\",\"Category\":\"c\"}]})",
         "c"},
        {"the service's escaped form", R"("{\"Items\":[{\"ItemName\":\"A\",\"Category\":\"c\"}]}")", "c"},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const auto table = Parse(form.text);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->Count(), 1u);
        EXPECT_EQ(table->items.at("A").Category, form.category);
    }
}

TEST_F(OlderPriceRecordTest, TheFirstItemOfANameStaysAndUnusableRepliesGiveNothing) {
    // A stands twice with different orders, so the value kept tells which one won. C lies outside
    // Items and must not be counted.
    const auto table = Parse(R"({"Items":[{"ItemName":"A","Order":1},{"ItemName":"B","Order":2},
        {"ItemName":"A","Order":3}],"Other":[{"ItemName":"C"}]})");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Count(), 2u);
    EXPECT_EQ(table->items.at("A").Order, 1);
    EXPECT_TRUE(logs.contains("A listed again; the first kept"));
    // An empty list is a valid reply: the table exists and holds nothing.
    ASSERT_TRUE(Parse(R"({"Items":[]})"));
    EXPECT_EQ(Parse(R"({"Items":[]})")->Count(), 0u);

    // One bad item refuses the whole reply, as in the third text, where a good A stands beside an
    // item without a name. 4294967296 is 2 to the 32nd and would wrap to 0 in a 32-bit price. The
    // last text nests 100000 arrays and must be refused without exhausting the stack.
    const std::vector<std::string> refused = {
        "",
        "not json at all",
        R"({"Items":[{"ItemName":"A"},{"Order":2}]})",
        R"({"Items":[{"ItemName":null}]})",
        R"({"items2":[]})",
        R"({"Items":{"ItemName":"A"}})",
        R"({"Items":[{"ItemName":"A","Order":"first"}]})",
        R"({"Items":[{"ItemName":"A","Price":{"Price1":4294967296}}]})",
        R"({"Items":[{"ItemName":"A","Currency":["Gems"]}]})",
        R"({"Items":[7]})",
        R"("[1,2]")",
        "[]",
        "42",
        R"({"Items":[{"ItemName":"A")",
        std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const std::string& text : refused) {
        // The trace is cut to 60 characters because the longest text has 200000.
        SCOPED_TRACE(text.substr(0, 60));
        EXPECT_FALSE(Parse(text));
    }
    // A reply that should be encrypted and is not.
    EXPECT_FALSE(PricingTool::ParseServerResponse(R"({"Items":[{"ItemName":"A"}]})", "Test", true));
}

TEST_F(OlderPriceRecordTest, ALargeTableReadsWhole) {
    std::string text = R"({"Items":[)";
    for (int i = 0; i < 5000; ++i) {
        // The comma goes before each item but the first, since JSON allows none after the last.
        if (i) text += ',';
        text += R"({"ItemName":"ITEM_)" + std::to_string(i) +
                R"(","Currency":{"Currency1":"Gems"},"Price":{"Price1":)" + std::to_string(i) + "}}";
    }
    text += "]}";
    // Sent as a JSON string, so the large text goes through the un-escaping as well as the parse.
    const auto table = Parse(nlohmann::json(text).dump());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Count(), 5000u);
    // The price equals the item's number, so this shows that the end of the text was read with its
    // own values.
    EXPECT_EQ(table->items.at("ITEM_4999").PriceOf(1), 4999);
}

TEST_F(OlderPriceRecordTest, ConversionGivesACurrentItem) {
    // Slot 3 has a price but an empty currency, and slot 4 names Gems again at another price, so
    // both must stay out of the converted prices.
    const auto item = ReadItem(R"({"ItemName":"PACK","Category":"COINS","newItem":"y","HotSelling":"Y",
        "OnSale":"y","IsDiscounted":"y","Order":3,"Quantity":6,"Extra_1":"2","Extra_4":null,
        "Currency":{"Currency1":"Gems","Currency2":"Coins","Currency3":"","Currency4":"Gems"},
        "Price":{"Price1":5,"Price2":500,"Price3":70,"Price4":9}})");
    ASSERT_TRUE(item);
    const auto converted = PricingPlugin::ConvertOldItem(*item);
    EXPECT_EQ(converted->itemName, "PACK");
    EXPECT_EQ(converted->categoryName, "COINS");
    // The item is flagged as discounted but gives no discount value, which converts to an empty
    // text and leaves IsOnDiscount true.
    EXPECT_EQ(converted->Discount(), "");
    EXPECT_TRUE(converted->isNewItem && converted->isHotSale && converted->isOnSale &&
                converted->IsOnDiscount());
    EXPECT_EQ(converted->itemOrder, 3);
    EXPECT_EQ(converted->quantity, 6);
    // The converted item carries its prices and extras in the maps, and the separate lists stay
    // unset.
    EXPECT_FALSE(converted->currencies);
    EXPECT_FALSE(converted->extras);
    // 5 is the price of slot 1. A later slot overwriting an earlier one would give 9.
    EXPECT_EQ(converted->GetPrice("Gems"), 5);
    EXPECT_EQ(converted->GetPrice_Int(Globals::CurrencyPricingTool::Coins), 500);
    // The empty slot is skipped, and the repeated currency keeps its first slot.
    EXPECT_EQ(converted->currencyMap->size(), 2u);
    EXPECT_TRUE(logs.contains("PACK names Gems again in slot 4; the first slot kept"));
    EXPECT_EQ(converted->Extra_1(), "2");
    EXPECT_EQ(converted->GetExtra("Extra_4"), "");
    // The map has an entry for each of the ten extras, with an empty text for a null one, though
    // just Extra_1 has a value here.
    EXPECT_EQ(converted->extrasMap->size(), 10u);
    // Each conversion is a new item.
    EXPECT_NE(PricingPlugin::ConvertOldItem(*item), converted);
}

TEST_F(OlderPriceRecordTest, RequestBodiesKeepTheirOrder) {
    // The bodies are compared as text, so a change in the order of the keys fails even when the
    // JSON means the same.
    EXPECT_EQ(
        PricingTool::RequestBody("GetVersion", "game-1", "device-7", "0.0.0"),
        R"({"Action":"GetVersion","GameId":"game-1","UniqueIdentifier":"device-7","GameVersion":"0.0.0"})");
    // A missing identifier is written as null and its key stays in the body, unlike the unset
    // texts of an item, which are left out.
    EXPECT_EQ(PricingTool::RequestBody("GetAllItems", "game-1", std::nullopt, "1.2"),
              R"({"Action":"GetAllItems","GameId":"game-1","UniqueIdentifier":null,"GameVersion":"1.2"})");
}

} // namespace
