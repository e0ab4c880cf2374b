/*
 * Pins down how JSON text becomes typed records or untyped trees, and how both are written back.
 * VXJsonHelper reads and writes the records declared here, Json handles free trees, and the Util
 * readers pick single fields out of such a tree and convert them. Text that cannot be read comes
 * back as an empty optional with a log line instead of an exception, so the tests check both and
 * clear the log between cases. Name matching, number ranges and nesting depth each have their own
 * test.
 */
#include <map>
#include <set>

#include "ServicesTestSupport.h"
#include "services/Utils/Json.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXJsonHelper.h"
#include "services/Utils/VXStringExtension.h"

using nlohmann::ordered_json;

namespace {
// Travels as its number, so Gold is 2 in the text. The gap at 1 keeps the value distinct from a
// position in the list.
enum class Tier { Free = 0, Gold = 2 };
// A record with one member of each simple kind. The initializers are what a missing member keeps;
// count starts at 7 so that a kept default cannot be mistaken for a zero.
struct Offer {
    std::optional<std::string> name;
    int count = 7;
    bool active = false;
    float price = 0.0f;
    Tier tier = Tier::Free;
    std::vector<int> slots;
};
// The listed names become the JSON keys, and output follows their order.
VX_JSON_RECORD(Offer, name, count, active, price, tier, slots)

struct Shelf {
    // The containers let errors arise at different kinds of path, such as offer.count,
    // offers[0].count and stock.a.
    std::optional<Offer> offer;
    std::vector<Offer> offers;
    std::map<std::string, std::int32_t> stock;
    // A narrow unsigned type, so both 65536 and -1 are out of range.
    std::set<std::uint16_t> codes;
    // Accepts any JSON value, which lets the depth test nest arrays without a type mismatch.
    std::optional<ordered_json> extra;
};
VX_JSON_RECORD(Shelf, offer, offers, stock, codes, extra)

std::string nestedArrays(std::size_t depth) {
    // Depth 3 gives [[[]]], so the innermost array is empty and counts as a level.
    return std::string(depth, '[') + std::string(depth, ']');
}
} // namespace

using JsonTest = ServicesTest;

TEST_F(JsonTest, ReadsRecordsSkippingUnknownAndKeepingMissingMembers) {
    auto offer = VXJsonHelper::Deserialize<Offer>(R"({"zzz":1,"name":"Pack","tier":2,"slots":[1,2]})");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->name, "Pack");
    EXPECT_EQ(offer->count, 7);
    EXPECT_EQ(offer->tier, Tier::Gold);
    EXPECT_EQ(offer->slots, (std::vector<int>{1, 2}));
    // An explicit null empties the optional; it is not an error, as the empty log confirms.
    EXPECT_EQ(VXStringExtension::DeserializeToJson<Offer>(R"({"name":null})")->name, std::nullopt);
    EXPECT_EQ(logs.text(), "");
}

TEST_F(JsonTest, BadJsonGivesNothingAndOneLineOnlyWhenLogging) {
    // Empty or absent text means there is nothing to read, so no error is logged, unlike the
    // malformed inputs below.
    EXPECT_EQ(VXJsonHelper::Deserialize<Offer>(""), std::nullopt);
    EXPECT_EQ(VXJsonHelper::Deserialize<Offer>(std::nullopt), std::nullopt);
    EXPECT_EQ(logs.text(), "");
    // Four separate failures: text that breaks off, a word for a number, an array where the
    // record's object belongs, and an object where a list belongs.
    for (const char* bad : {R"({"name":"Pack",)", R"({"count":"many"})", "[1,2]", R"({"slots":{"a":1}})"}) {
        logs.clear();
        EXPECT_EQ(VXJsonHelper::Deserialize<Offer>(bad), std::nullopt) << bad;
        EXPECT_EQ(logs.count("VXJsonHelper->Deserialize->>InnerException: "), 1u) << bad << logs.text();
    }
    SetDebugLogging(false);
    logs.clear();
    EXPECT_EQ(VXJsonHelper::Deserialize<Offer>("{oops"), std::nullopt);
    EXPECT_EQ(logs.text(), "");
}

TEST_F(JsonTest, WritesCompactJsonInDeclarationOrderByTheSettings) {
    Offer offer;
    offer.slots = {3};
    // The plain settings leave out only the empty name; zero and false values are still written.
    EXPECT_EQ(VXJsonHelper::Serialize(offer),
              R"({"count":7,"active":false,"price":0.0,"tier":0,"slots":[3]})");
    offer.name = "Line\nbreak";
    offer.tier = Tier::Gold;
    offer.count = 0;
    // Default here means the zero of the type and not the member's initializer: count is dropped
    // at 0 although Offer starts it at 7.
    EXPECT_EQ(VXJsonHelper::Serialize(offer, VXJsonHelper::ignoreNullAndDefaultSettings),
              R"({"name":"Line\nbreak","tier":2,"slots":[3]})");
    // The line break inside the name is written as an escape, so the output stays on one line.
    EXPECT_EQ(VXJsonExtensions::SerializeToJson(offer)->find('\n'), std::string::npos);
    EXPECT_EQ(VXJsonHelper::Serialize(static_cast<const Offer*>(nullptr)), std::nullopt);

    // The byte C3 opens a two-byte UTF-8 sequence, but a space follows, so the text cannot be
    // written as JSON.
    offer.name = std::string("bad \xC3 utf8");
    EXPECT_EQ(VXJsonHelper::Serialize(offer), std::nullopt);
    EXPECT_EQ(logs.count("VXJsonHelper->SerializeWithSettings->>InnerException: "), 1u);
}

TEST_F(JsonTest, ReadsBytesWithAByteOrderMark) {
    using namespace std::string_literals;
    // FF FE marks little-endian UTF-16, where each ASCII character is followed by a zero byte. The
    // s suffix keeps those zeros, at which a plain C string would end. The literal is split before
    // the 5 because \05 would be read as a single octal escape.
    const std::string utf16 = "\xFF\xFE{\0\"\0c\0o\0u\0n\0t\0\"\0:\0"
                              "5\0}\0"s;
    auto offer = VXJsonHelper::DeserializeObject_Bytes<Offer>(VXEncoding::ToBytes(utf16));
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->count, 5);
    EXPECT_EQ(VXJsonHelper::DeserializeObject_Bytes<Offer>(VXEncoding::ToBytes("\x01")), std::nullopt);
    EXPECT_TRUE(logs.contains("VXJsonHelper->DeserializeObject_Bytes->>InnerException: "));
}

TEST_F(JsonTest, UntypedTreesKeepMemberOrderAndSignedNumbers) {
    const std::string text = R"({"zeta":1,"alpha":[true,null,2.5],"big":18446744073709551615,"s":"x"})";
    auto tree = Json::Deserialize(text);
    ASSERT_TRUE(tree);
    // 18446744073709551615 is 2^64-1, too large for a signed 64-bit integer, so it is held as a
    // double and printed in rounded form. The integers that fit keep their form.
    EXPECT_EQ(Json::Serialize(*tree),
              R"({"zeta":1,"alpha":[true,null,2.5],"big":1.8446744073709552e+19,"s":"x"})");
    EXPECT_TRUE((*tree)["zeta"].is_number_integer());
    // The parser's own type for a non-negative integer is unsigned, so this check shows that the
    // tree was converted to signed numbers.
    EXPECT_FALSE((*tree)["zeta"].is_number_unsigned());
    EXPECT_TRUE((*tree)["big"].is_number_float());

    EXPECT_EQ(Json::Deserialize(std::nullopt), std::nullopt);
    EXPECT_EQ(Json::Deserialize(R"({"a":)"), std::nullopt);
    EXPECT_TRUE(logs.contains("Json.Deserialize->>Exception: "));
}

TEST_F(JsonTest, FieldReadersConvertByTheirRules) {
    const auto doc =
        *Json::Deserialize(R"({"half":2.5,"odd":3.5,"text":"12","flag":true,"none":null,"empty":"",
        "word":"yes","obj":{"a":1},"big":3000000000,"neg":-2,"zero":0,"bools":" TRUE ",
        "twoSigns":"+-5"})");
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(Util::GetIntFromJson(doc, "half", -1), 2);
    EXPECT_EQ(Util::GetIntFromJson(doc, "odd", -1), 4);
    EXPECT_EQ(Util::GetIntFromJson(doc, "text", -1), 12);
    EXPECT_EQ(Util::GetIntFromJson(doc, "flag", -1), 1);
    // A null that is present converts to 0; the default is used only when the member is missing or
    // the document is not an object.
    EXPECT_EQ(Util::GetIntFromJson(doc, "none", -1), 0);
    EXPECT_EQ(Util::GetIntFromJson(doc, "neg", -1), -2);
    EXPECT_EQ(Util::GetIntFromJson(doc, "missing", -1), -1);
    EXPECT_EQ(Util::GetIntFromJson(ordered_json::array(), "half", -1), -1);
    // Members that exist but cannot convert give an empty optional, not the default. 3000000000 is
    // above the 32-bit limit of 2147483647, and "+-5" has one sign too many.
    for (const char* key : {"word", "obj", "big", "twoSigns"}) {
        logs.clear();
        EXPECT_EQ(Util::GetIntFromJson(doc, key, -1), std::nullopt) << key;
        EXPECT_TRUE(logs.contains("Util.GetIntFromJson->>Exception: ")) << key;
    }
    EXPECT_FLOAT_EQ(*Util::GetFloatFromJson(doc, "half", 0), 2.5f);
    EXPECT_FLOAT_EQ(*Util::GetFloatFromJson(doc, "text", 0), 12.0f);
    EXPECT_EQ(Util::GetFloatFromJson(doc, "word", 0), std::nullopt);
    EXPECT_EQ(Util::GetFloatFromJson(doc, "twoSigns", 0), std::nullopt);

    // The text reader treats an empty string as missing, while the object reader below hands back
    // what is there, be it empty or null.
    EXPECT_EQ(Util::GetStringFromJson(doc, "empty", "def"), "def");
    EXPECT_EQ(Util::GetObjectFromJson(doc, "empty", nullptr), "");
    EXPECT_TRUE(Util::GetObjectFromJson(doc, "none", 5).is_null());
    EXPECT_EQ(Util::GetStringFromJson(doc, "flag", "def"), "True");
    EXPECT_EQ(Util::GetStringFromJson(doc, "half", "def"), "2.5");
    EXPECT_EQ(Util::GetValueFromDictonary(doc, "none"), std::nullopt);
    EXPECT_EQ(Util::GetValueFromDictonary(doc, "neg"), "-2");

    // Surrounding spaces and letter case do not matter for a boolean in text form.
    EXPECT_TRUE(Util::GetBoolFromJson(doc, "bools", false));
    EXPECT_FALSE(Util::GetBoolFromJson(doc, "zero", true));
    // Null gives the default here, whereas the integer reader turns it into 0.
    EXPECT_TRUE(Util::GetBoolFromJson(doc, "none", true));
    logs.clear();
    // An unknown word also falls back to the default, with one log line that quotes it.
    EXPECT_TRUE(Util::GetBoolFromJson(doc, "word", true));
    EXPECT_EQ(logs.count("Util.GetBoolFromJson: String 'yes'"), 1u);
}

TEST_F(JsonTest, MemberNamesMatchIgnoringCaseWithTheExactNameFirst) {
    // The two middle rows swap the order of the same keys to show that the exact name wins
    // wherever it stands.
    const std::pair<const char*, int> cases[] = {
        {R"({"COUNT":3})", 3},
        {R"({"Count":3,"count":4})", 4},
        {R"({"count":4,"COUNT":3})", 4},
        {R"({"Count":3,"COUNT":5})", 3}, // no exact name: the first in the text
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(VXJsonHelper::Deserialize<Offer>(text)->count, count) << text;

    // Loose matching reaches into nested records and into records within lists.
    const auto shelf = VXJsonHelper::Deserialize<Shelf>(R"({"OFFER":{"Name":"Box","ACTIVE":true},
        "Offers":[{"COUNT":2}],"Stock":{"Apples":3}})");
    ASSERT_TRUE(shelf && shelf->offer);
    EXPECT_EQ(shelf->offer->name, "Box");
    EXPECT_TRUE(shelf->offer->active);
    EXPECT_EQ(shelf->offers.at(0).count, 2);
    EXPECT_EQ(shelf->stock, (std::map<std::string, std::int32_t>{{"Apples", 3}}))
        << "map keys are data, kept as written";

    // The engine's form of a record keeps exact names.
    const auto exact = VXJsonHelper::DeserializeExactNames<Offer>(R"({"COUNT":3,"Name":"x","active":true})");
    ASSERT_TRUE(exact);
    // COUNT is an unknown member under exact matching, so count keeps its initial 7; only active
    // matches.
    EXPECT_EQ(exact->count, 7);
    EXPECT_EQ(exact->name, std::nullopt);
    EXPECT_TRUE(exact->active);
}

// A number its member cannot hold fails the read as a whole, like any value of the wrong type.
TEST_F(JsonTest, NumbersOutsideTheirMembersRangeGiveTheDefault) {
    // Each value would be damaged by a plain cast: 4294967297 is 2^32+1 and would shrink to 1 in
    // 32 bits. 1e39 exceeds the float maximum of about 3.4e38, and the tier is held to the range
    // of its underlying int.
    for (const char* bad :
         {R"({"count":1e10})", R"({"count":4294967297})", R"({"count":-2147483649})",
          R"({"count":18446744073709551615})", R"({"count":2147483648.0})", R"({"count":-1e300})",
          R"({"price":1e39})", R"({"tier":1e10})", R"({"slots":[1,3000000000]})"}) {
        logs.clear();
        EXPECT_EQ(VXJsonHelper::Deserialize<Offer>(bad), std::nullopt) << bad;
        EXPECT_TRUE(logs.contains("does not fit a")) << bad << logs.text();
    }
    // The line names where the number is.
    const std::pair<const char*, const char*> nested[] = {
        {R"({"offer":{"count":1e10}})", "offer.count"},
        {R"({"offers":[{"count":5e9}]})", "offers[0].count"},
        {R"({"stock":{"a":3000000000}})", "stock.a"},
        {R"({"codes":[1,65536]})", "codes[1]"},
        {R"({"codes":[-1]})", "codes[0]"}};
    for (const auto& [bad, where] : nested) {
        logs.clear();
        EXPECT_EQ(VXJsonHelper::Deserialize<Shelf>(bad), std::nullopt) << bad;
        EXPECT_TRUE(logs.contains(std::string("VXJsonHelper->Deserialize->>InnerException: ") + where +
                                  ": the number "))
            << bad << logs.text();
    }

    // Fractions are cut toward zero, so 2.9 gives 2 and -2147483648.9 still fits as the lowest
    // int. This differs from Util::GetIntFromJson, which rounds.
    const std::pair<const char*, int> edges[] = {{R"({"count":2147483647})", 2147483647},
                                                 {R"({"count":-2147483648})", -2147483648},
                                                 {R"({"count":-2147483648.9})", -2147483648},
                                                 {R"({"count":2.9})", 2},
                                                 {R"({"count":true})", 1}};
    for (const auto& [text, count] : edges)
        EXPECT_EQ(VXJsonHelper::Deserialize<Offer>(text)->count, count) << text;
    EXPECT_FLOAT_EQ(VXJsonHelper::Deserialize<Offer>(R"({"price":-3.4e38})")->price, -3.4e38f);
    EXPECT_EQ(VXJsonHelper::Deserialize<Shelf>(R"({"codes":[65535,0]})")->codes,
              (std::set<std::uint16_t>{0, 65535}));
}

TEST_F(JsonTest, DocumentsNestedDeeperThan128LevelsAreRefused) {
    // The record's root object is the first level; the free-form member holds the rest.
    const std::string deepest = R"({"extra":)" + nestedArrays(127) + "}";
    // With the root object as level one, 127 arrays make exactly 128 levels and 128 arrays make
    // 129, the first depth refused.
    const std::string tooDeep = R"({"extra":)" + nestedArrays(128) + "}";
    EXPECT_TRUE(VXJsonHelper::Deserialize<Shelf>(deepest));
    EXPECT_TRUE(Json::Deserialize(deepest));
    EXPECT_TRUE(VXJsonHelper::DeserializeObject_Bytes<Shelf>(VXEncoding::ToBytes(deepest)));
    EXPECT_EQ(logs.text(), "");

    EXPECT_EQ(VXJsonHelper::Deserialize<Shelf>(tooDeep), std::nullopt);
    EXPECT_TRUE(
        logs.contains("VXJsonHelper->Deserialize->>InnerException: the document is nested deeper than 128"));
    EXPECT_EQ(VXJsonHelper::DeserializeObject_Bytes<Shelf>(VXEncoding::ToBytes(tooDeep)), std::nullopt);
    EXPECT_TRUE(
        logs.contains("VXJsonHelper->DeserializeObject_Bytes->>InnerException: the document is nested"));
    // A depth far past the limit must end in the same logged refusal as one just past it.
    const std::string huge = R"({"extra":)" + nestedArrays(47000) + "}";
    EXPECT_EQ(Json::Deserialize(huge), std::nullopt);
    EXPECT_TRUE(logs.contains("Json.Deserialize->>Exception: the document is nested deeper than 128 levels"));
}

TEST_F(JsonTest, DecimalFieldsBeyondTheFloatRangeDoNotConvert) {
    // The float maximum is about 3.4028e38, so 3.4e38 just fits. 1e39 gives an empty optional
    // instead of infinity, whether it is written as a number or as text.
    const auto doc = *Json::Deserialize(R"({"huge":1e39,"text":"-1e39","top":3.4e38})");
    for (const char* key : {"huge", "text"}) {
        logs.clear();
        EXPECT_EQ(Util::GetFloatFromJson(doc, key, 0), std::nullopt) << key;
        EXPECT_TRUE(logs.contains("Util.GetFloatFromJson->>Exception: ")) << key;
    }
    EXPECT_FLOAT_EQ(*Util::GetFloatFromJson(doc, "top", 0), 3.4e38f);
}
