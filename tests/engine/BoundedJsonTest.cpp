/*
 * Checks that a depth-limited JSON parser agrees with nlohmann's own parse up to its limit and,
 * past it or on broken text, returns a discarded document with a reason. Generated nesting hits
 * the limit exactly and one level beyond, and the last test feeds far deeper text to the
 * preference store at start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string nestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The innermost value is the scalar 1, so depth counts objects alone: 2 gives {"a":{"a":1}}.
std::string nestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

} // namespace

TEST(BoundedJson, ParsesLikeTheLibraryUpToTheDepthLimit) {
    // The repeated z keeps its first place but takes the last value, 3; 18446744073709551615 is
    // the largest 64-bit unsigned number and must not turn into a double.
    const std::string text =
        R"({"z":1,"a":[true,null,-2,18446744073709551615,2.5,"t\u00e9xt",{"k":[]}],"z":3})";
    const auto ordered = parseJson<nlohmann::ordered_json>(text);
    ASSERT_FALSE(ordered.is_discarded());
    EXPECT_EQ(ordered, nlohmann::ordered_json::parse(text));
    EXPECT_EQ(ordered.dump(), R"({"z":3,"a":[true,null,-2,18446744073709551615,2.5,"téxt",{"k":[]}]})");
    EXPECT_TRUE(ordered["a"][3].is_number_unsigned());
    EXPECT_EQ(parseJson(text), nlohmann::json::parse(text));
    EXPECT_EQ(parseJson("  7 "), 7);

    for (const std::string& deepest : {nestedArrays(MaxJsonDepth), nestedObjects(MaxJsonDepth)}) {
        const auto doc = parseJson(deepest);
        EXPECT_FALSE(doc.is_discarded());
        EXPECT_EQ(doc.dump(), deepest);
    }
}

TEST(BoundedJson, DeeperOrBrokenTextIsDiscardedWithItsReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // The limit counts arrays and objects together, so one array around MaxJsonDepth objects is
    // already too deep. The 128 in the reasons is literal and must follow MaxJsonDepth.
    const Case cases[] = {
        {nestedArrays(MaxJsonDepth + 1), "nested deeper than 128 levels"},
        {nestedObjects(MaxJsonDepth + 1), "nested deeper than 128 levels"},
        // Far past the point where copying or writing the tree ran out of stack.
        {nestedArrays(47000), "nested deeper than 128 levels"},
        {"[" + nestedObjects(MaxJsonDepth) + "]", "nested deeper than 128 levels"},
        {R"({"a":)", "parse error"},
        {"[1] [2]", "parse error"},
        {"", "parse error"},
        {"1e400", "number overflow"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto doc = parseJson<nlohmann::ordered_json>(c.text, &error);
        EXPECT_TRUE(doc.is_discarded()) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(BoundedJson, APreferenceFileNestedTooDeeplyCountsAsDamaged) {
    const fs::path dir = fs::temp_directory_path() / ("bounded-json-prefs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // runtime reads it. The coins entry is well formed; its absence later shows that the whole
    // file is dropped.
    std::ofstream(dir / PrefsStore::FileName) << R"({"coins":["i",5],"deep":)" << nestedArrays(47000) << "}";
    {
        // Declared before the runtime, to catch what loading logs.
        LogCapture log;
        RuntimeSettings s;
        s.saveFolder = dir.string();
        Runtime rt(s);
        EXPECT_FALSE(Prefs::hasKey("coins"));
        EXPECT_TRUE(log.contains("damaged"));
    }
    EXPECT_FALSE(fs::exists(dir / PrefsStore::FileName)) << "set aside, not read again";
    fs::remove_all(dir);
}
