// The price list's records: JSON keys both ways, what writing leaves out, refused documents, the
// cohort lookup and the amounts and extras carried as JSON in strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ServicesTestSupport.h"
#include "store/Pricing/PricingItemCollection.h"
#include "store/Pricing/ServerRequest.h"

namespace {

using PricingRecordTest = ServicesTest;

// Gives a null pointer for a refused document, so callers check the result before using it.
std::shared_ptr<PricingItemCollection> Parse(const std::string& json) {
    return PricingItemCollection::ParseFromJsonString(json);
}

TEST_F(PricingRecordTest, ReadsEveryKeyAndWritesOnlyWhatIsSet) {
    // Items are nested by name and then by cohort id, written as a string key. Some keys differ
    // from their fields: "isHotSell" fills isHotSale and "isOnSell" fills isOnSale.
    const auto list = Parse(R"({"userCohortIds":[3,0],"serverItemVersion":2.5,"error":false,
        "shouldMergeWithLocalData":true,"unknown":{"deep":[1]},
        "items":{"A":{"0":{"categoryName":"packs","discountAmount":"20%","isNewItem":true,"isHotSell":true,
        "isOnSell":true,"isDiscounted":true,"itemOrder":4,"currencies":"{\"Gems\":5}","extras":"{}",
        "quantity":9,"itemName":"X","stray":1}}}})");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->IsValid());
    EXPECT_EQ(list->PricingListVersion(), 2.5);
    EXPECT_TRUE(list->ShouldMergeWithLocalData());
    // Reading keeps the ids in order, with 0 still among them. It is a lookup that takes the 0
    // out.
    EXPECT_EQ(list->userCohortIds, (std::vector<int>{3, 0}));
    const auto& item = *list->items->at("A")->at("0");
    EXPECT_EQ(item.categoryName, "packs");
    EXPECT_EQ(item.Discount(), "20%");
    EXPECT_TRUE(item.isNewItem && item.isHotSale && item.isOnSale && item.IsOnDiscount());
    EXPECT_EQ(item.itemOrder, 4);
    // Keys the record does not carry are not read.
    EXPECT_EQ(item.quantity, 0);
    EXPECT_FALSE(item.itemName);
    // The keys come out in a fixed order. Currencies stays a string with its inner quotes escaped
    // and is not turned into a nested object.
    EXPECT_EQ(
        item.ToString(),
        R"({"categoryName":"packs","discountAmount":"20%","isNewItem":true,"isHotSell":true,)"
        R"("isOnSell":true,"isDiscounted":true,"itemOrder":4,"currencies":"{\"Gems\":5}","extras":"{}"})");

    PricingItemCollection bare;
    bare.items.emplace();
    (*bare.items)["B"].emplace()["0"] = std::make_shared<PricingItem>();
    EXPECT_EQ(bare.ToString(), R"({"items":{"B":{"0":{}}}})");
    EXPECT_EQ(PricingItemCollection{}.ToString(), "{}");

    // The first text holds keys that reading drops, so the comparison is between two written
    // texts, which must be the same.
    const auto again = Parse(list->ToString());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ToString(), list->ToString());
}

TEST_F(PricingRecordTest, RefusesWhatDoesNotParseOrHasAWrongType) {
    // Types are not converted: "1.0" is no number and "yes" no bool. 4294967296 is 2 to the power
    // of 32 and does not fit a 32-bit int. Currencies must be a string that holds JSON, so a plain
    // object is refused.
    const std::vector<std::string> refused = {
        "",
        "not json",
        "[1,2]",
        R"({"items":[]})",
        R"({"items":{"A":[]}})",
        R"({"items":{"A":{"0":"text"}}})",
        R"({"serverItemVersion":"1.0","items":{}})",
        R"({"userCohortIds":[4294967296],"items":{}})",
        R"({"items":{"A":{"0":{"isNewItem":"yes"}}}})",
        R"({"items":{"A":{"0":{"itemOrder":"1"}}}})",
        R"({"items":{"A":{"0":{"currencies":{"Gems":1}}}}})",
    };
    for (const auto& json : refused) {
        // Cleared for each document, so an "Exception" found below was logged by this one and not
        // by an earlier one.
        logs.clear();
        EXPECT_FALSE(Parse(json)) << json;
        // Empty text is refused as well, but no log entry is required for it.
        if (!json.empty()) {
            EXPECT_TRUE(logs.contains("Exception")) << json << "\n" << logs.text();
        }
    }
    // Nulls are absent values; an empty items map is still a valid list, an error flag is not.
    EXPECT_TRUE(Parse(R"({"items":{},"userCohortIds":null})")->IsValid());
    // These documents parse, so Parse returns a list and IsValid can be called on it. Being
    // readable and being valid are separate questions.
    EXPECT_FALSE(Parse(R"({"items":null})")->IsValid());
    EXPECT_FALSE(Parse(R"({"error":true,"items":{}})")->IsValid());
    EXPECT_FALSE(Parse(R"({})")->IsValid());
}

TEST_F(PricingRecordTest, LooksUpTheFirstListedCohortThenTheDefault) {
    struct Case {
        const char* cohorts;
        const char* expected;
    };
    // With cohorts 5, 0 and 7 listed, the first case finds nothing for 5 and then takes 7,
    // although 0 stands before it in the list. Cohort 0 is the fallback when no other listed
    // cohort has an item, and a null entry counts as missing.
    const Case cases[] = {
        {R"({"0":{"categoryName":"zero"},"7":{"categoryName":"seven"}})", "seven"},
        {R"({"0":{"categoryName":"zero"},"9":{"categoryName":"nine"}})", "zero"},
        {R"({"9":{"categoryName":"nine"}})", nullptr},
        {R"({"5":null,"7":{"categoryName":"seven"}})", "seven"},
        {R"({"0":null})", nullptr},
    };
    for (const auto& c : cases) {
        auto list = Parse(std::string(R"({"userCohortIds":[5,0,7],"items":{"PACK":)") + c.cohorts + "}}");
        ASSERT_TRUE(list) << c.cohorts;
        const auto item = list->GetItem("PACK");
        if (!c.expected) {
            EXPECT_FALSE(item) << c.cohorts;
        } else {
            ASSERT_TRUE(item) << c.cohorts;
            EXPECT_EQ(item->categoryName, c.expected);
            // The name does not come from the JSON record. The lookup writes the name it was asked
            // for into the item.
            EXPECT_EQ(item->itemName, "PACK");
            // The stored item itself, every time.
            EXPECT_EQ(list->GetItem("PACK"), item);
        }
        // The default cohort is gone from the list whether or not an item was found, and a second
        // lookup leaves 5 and 7 in place.
        EXPECT_EQ(list->userCohortIds, (std::vector<int>{5, 7})) << c.cohorts;
    }

    // One occurrence of the default cohort goes per lookup.
    auto twice = Parse(R"({"userCohortIds":[0,0,3],"items":{}})");
    // The name does not exist, yet the list still shrinks from 0, 0, 3 to 0, 3, so the removal
    // does not depend on finding the item.
    twice->GetItem("X");
    EXPECT_EQ(twice->userCohortIds, (std::vector<int>{0, 3}));

    // The name is present but has no cohort map, which is reported differently from a name that is
    // absent.
    auto list = Parse(R"({"items":{"NULL":null}})");
    EXPECT_FALSE(list->GetItem(""));
    EXPECT_TRUE(logs.contains("PricingItemCollection->>GetItem->>itemName is null or empty"));
    EXPECT_FALSE(list->GetItem("MISSING"));
    EXPECT_TRUE(
        logs.contains("PricingItemCollection->>GetItem->>item not exist in pricing data list: MISSING"));
    EXPECT_FALSE(list->GetItem("NULL"));
    EXPECT_TRUE(
        logs.contains("PricingItemCollection->>GetItem->>item fetch from pricing item list is null: NULL"));
    EXPECT_FALSE(Parse(R"({"userCohortIds":[1]})")->GetItem("A"));
    EXPECT_TRUE(logs.contains("PricingItemCollection->>GetItem->>items is null"));
}

TEST_F(PricingRecordTest, AmountsAndExtrasFallBackByLetterCase) {
    PricingItem item;
    // The three spellings cover each fallback: asking for "Gems" must find "gems", and asking for
    // "coins" must find "COINS". A currency under no spelling costs 0.
    item.currencies = R"({"gems":12.9,"COINS":500,"Keys":-3.7})";
    item.extras = R"({"extra_2":"two","EXTRA_3":"three","Extra_4":null})";
    struct Price {
        const char* name;
        double amount;
    };
    for (const Price& p : {Price{"Gems", 12.9}, Price{"gems", 12.9}, Price{"Coins", 500}, Price{"coins", 500},
                           Price{"Keys", -3.7}, Price{"Hearts", 0}})
        EXPECT_DOUBLE_EQ(item.GetPrice(p.name), p.amount) << p.name;
    // The fraction is cut off, not rounded, so 12.9 gives 12.
    EXPECT_EQ(item.GetPrice_Int(Globals::CurrencyPricingTool::Gems), 12);
    EXPECT_EQ(item.GetPrice_Int(Globals::CurrencyPricingTool::Coins), 500);
    EXPECT_EQ(item.GetExtra("Extra_2"), "two");
    EXPECT_EQ(item.GetExtra("Extra_3"), "three");
    // A null extra and an absent one both read as empty text.
    EXPECT_EQ(item.GetExtra("Extra_4"), "");
    EXPECT_EQ(item.Extra_1(), "");

    PricingItem empty;
    empty.currencies = "";
    EXPECT_EQ(empty.GetPrice("Gems"), 0);
    EXPECT_EQ(empty.GetPrice_Int(Globals::CurrencyPricingTool::Coins), 0);
    EXPECT_EQ(empty.Extra_1(), "");

    PricingItem huge;
    // The amount is far beyond the range of int, where a plain C++ conversion would be undefined,
    // so the result must be 0.
    huge.currencies = R"({"Gems":1e300})";
    EXPECT_EQ(huge.GetPrice_Int(Globals::CurrencyPricingTool::Gems), 0);
}

TEST_F(PricingRecordTest, AFailedParseIsTriedAgainOnTheNextLookup) {
    PricingItem item;
    item.currencies = "{broken";
    // An extra has to be a string. The number 5 makes the parse fail, and the value reads as
    // empty.
    item.extras = R"({"Extra_1":5})";
    EXPECT_EQ(item.GetPrice("Gems"), 0);
    EXPECT_TRUE(logs.contains("PricingItem->>GetExtra->>GetPrice: "));
    EXPECT_EQ(item.Extra_1(), "");
    EXPECT_TRUE(logs.contains("PricingItem->>GetExtra->>Exception: "));
    // New text is picked up here because the failed parse left nothing behind to be reused.
    item.currencies = R"({"Gems":7})";
    item.extras = R"({"Extra_1":"3"})";
    EXPECT_EQ(item.GetPrice("Gems"), 7);
    EXPECT_EQ(item.Extra_1(), "3");
    // Once parsed, the maps are kept.
    item.currencies = R"({"Gems":8})";
    EXPECT_EQ(item.GetPrice("Gems"), 7);
}

TEST_F(PricingRecordTest, MergeReplacesWholeNamesAndTakesTheReplysHeader) {
    // TWO starts with cohorts 0 and 4 while the reply lists just cohort 0 for it. After the merge
    // cohort 4 is gone, because the cohorts of a name are not combined.
    auto cache = Parse(R"({"userCohortIds":[1],"serverItemVersion":1.0,"items":{
        "ONE":{"0":{"itemOrder":1}},"TWO":{"0":{"itemOrder":2},"4":{"itemOrder":24}}}})");
    const auto reply = Parse(R"({"userCohortIds":[6],"serverItemVersion":2.0,"shouldMergeWithLocalData":true,
        "items":{"TWO":{"0":{"itemOrder":22}},"THREE":{"0":{"itemOrder":3}}}})");
    cache->Merge(*reply);
    // The reply's merge flag does not appear in the result, though its cohorts and version do. ONE
    // is untouched, and names are written in alphabetical order.
    EXPECT_EQ(cache->ToString(), R"({"userCohortIds":[6],"serverItemVersion":2.0,"items":{)"
                                 R"("ONE":{"0":{"itemOrder":1}},"THREE":{"0":{"itemOrder":3}},)"
                                 R"("TWO":{"0":{"itemOrder":22}}}})");
    // A reply without items changes only the header.
    cache->Merge(*Parse(R"({"error":true})"));
    EXPECT_TRUE(cache->IsError());
    // The missing items do not empty the list: ONE, THREE and TWO are still there.
    EXPECT_EQ(cache->items->size(), 3u);
}

TEST_F(PricingRecordTest, RequestBodiesByteForByte) {
    struct Case {
        std::optional<std::string> gameId;
        double version;
        std::optional<std::string> deviceId;
        const char* body;
    };
    // Whole versions are written with a decimal part, so 3 becomes 3.0, and 0 and -1 are sent too.
    // A device id that is unset or empty leaves its key out of the body.
    const Case cases[] = {
        {"game", -1, "dev-1", R"({"gameId":"game","serverItemVersion":-1.0,"deviceId":"dev-1"})"},
        {"game", 3, std::nullopt, R"({"gameId":"game","serverItemVersion":3.0})"},
        {"game", 2.25, "", R"({"gameId":"game","serverItemVersion":2.25})"},
        {"game", 0, "d", R"({"gameId":"game","serverItemVersion":0.0,"deviceId":"d"})"},
    };
    for (const auto& c : cases) {
        ServerRequest request{c.gameId, c.version, c.deviceId};
        EXPECT_EQ(request.ToString(), c.body);
    }
}

} // namespace
