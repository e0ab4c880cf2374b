#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"

using engine::parseJson;
using Ordered = nlohmann::ordered_json;

namespace {

// {"k<n>":i, ...} over `count` members whose names come in no sorted order; every `repeatEvery`-th
// member names one already written.
std::string flatObject(int count, int repeatEvery = 0) {
    const auto name = [repeatEvery](int i) {
        while (repeatEvery > 0 && i > 0 && i % repeatEvery == 0) i /= 2;
        return (i * 7919) % 100003;
    };
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        if (i) text += ',';
        text += "\"k" + std::to_string(name(i)) + "\":" + std::to_string(i);
    }
    return text + "}";
}

} // namespace

// Written order survives reading, dumping and copying, on either side of the size where an open
// object starts keeping an index of its names.
TEST(JsonOrder, ReadingDumpingAndCopyingKeepTheWrittenOrder) {
    const std::string nested =
        R"({"zeta":{"b":1,"a":[{"y":2,"x":3},{}]},"alpha":[],"mid":{"c":null,"b":"t"}})";
    for (const std::string& text : {nested, flatObject(3), flatObject(15), flatObject(16), flatObject(17),
                                    flatObject(2000), "[" + flatObject(40) + "," + flatObject(5) + "]"}) {
        SCOPED_TRACE(text.substr(0, 60));
        const Ordered read = parseJson<Ordered>(text);
        ASSERT_FALSE(read.is_discarded());
        EXPECT_EQ(read.dump(), text);
        const Ordered copy = read;
        EXPECT_EQ(copy.dump(), text);
        Ordered assigned;
        assigned = read;
        EXPECT_EQ(assigned.dump(), text);
    }
}

// A member named twice keeps its first place and takes its last value, as the library's own reading
// does, however large the object and wherever the repeat falls.
TEST(JsonOrder, ARepeatedNameKeepsItsFirstPlaceAndItsLastValue) {
    const std::string containers = R"({"a":{"x":1},"b":2,"a":[3,4],"c":{"d":1,"d":{"e":5}},"b":{}})";
    for (const std::string& text : {containers, flatObject(12, 3), flatObject(40, 7), flatObject(3000, 11)}) {
        SCOPED_TRACE(text.substr(0, 60));
        const Ordered read = parseJson<Ordered>(text);
        ASSERT_FALSE(read.is_discarded());
        EXPECT_EQ(read.dump(), Ordered::parse(text).dump());
        EXPECT_EQ(parseJson<nlohmann::json>(text), nlohmann::json::parse(text));
    }
    EXPECT_EQ(parseJson<Ordered>(containers).dump(), R"({"a":[3,4],"b":{},"c":{"d":{"e":5}}})");
}
