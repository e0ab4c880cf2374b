/*
 * Runs Prefs through whole launches against real files. Each test points saveFolder at its own
 * temporary folder and builds a Runtime; the static Prefs calls then act on that runtime's store.
 * A launch ends where its block closes, so a second Runtime knows only what reached the disk.
 * Where loading should complain or stay silent, the LogCapture is created before the Runtime, or
 * the messages of the load would be missed. Later tests damage the files between launches and
 * follow the main file, the last good copy and the copies set aside; the last one tests the atomic
 * write by itself.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The folder name comes from the running test, so this can only be created inside a test body:
// outside one, current_test_info() is null. Two instances in the same test share a path, so one
// must be gone before the next is made.
struct TempFolder {
    fs::path path = fs::temp_directory_path() /
                    ("prefs-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() { fs::create_directories(path); }
    // Declared before the Runtime in each test, so it is destroyed after it and the folder
    // outlives the store that uses it.
    ~TempFolder() { fs::remove_all(path); }
};
} // namespace

TEST(Prefs, RoundTripThroughTheFile) {
    TempFolder dir;
    {
        RuntimeSettings s;
        s.saveFolder = dir.path.string();
        Runtime rt(s);
        Prefs::setInt("coins", 1250);
        Prefs::setFloat("volume", 0.25f);
        // A two-byte UTF-8 letter and double quotes: the first must pass through unchanged, the
        // second need escaping in JSON.
        Prefs::setString("name", "R\xC3\xBCnner \"quoted\"");
        Prefs::setInt("gone", 1);
        Prefs::deleteKey("gone");
        EXPECT_TRUE(Prefs::save());
    }
    // The first Runtime is gone by now, so every value below must come from the file.
    RuntimeSettings s;
    s.saveFolder = dir.path.string();
    Runtime rt(s);
    EXPECT_EQ(Prefs::getInt("coins"), 1250);
    EXPECT_FLOAT_EQ(Prefs::getFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::getString("name"), "R\xC3\xBCnner \"quoted\"");
    EXPECT_FALSE(Prefs::hasKey("gone"));
    // A value read as another type gives the fallback.
    EXPECT_EQ(Prefs::getInt("name", -1), -1);
    EXPECT_EQ(Prefs::getString("missing", "x"), "x");
    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("coins"));
}

TEST(Prefs, UnsavedChangesAreNotOnDisk) {
    TempFolder dir;
    {
        RuntimeSettings s;
        s.saveFolder = dir.path.string();
        Runtime rt(s);
        // No save() follows. Closing the runtime must not write the value by itself, which the
        // second launch confirms.
        Prefs::setInt("coins", 5);
    }
    RuntimeSettings s;
    s.saveFolder = dir.path.string();
    Runtime rt(s);
    EXPECT_FALSE(Prefs::hasKey("coins"));
}

TEST(Prefs, ValuesWithoutAJsonFormReadBackAsSaved) {
    TempFolder dir;
    // JSON has no number for the infinities. The largest and the smallest positive float test the
    // ends of the range, and minus zero tests that the sign is kept.
    const float floats[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                            -0.0f};
    // Byte strings that are not UTF-8 (each one a kind of ill-formed sequence), beside some that are.
    const std::string texts[] = {"\xff",
                                 std::string("a\0b", 3),
                                 "\xc0\x80",             // overlong
                                 "\xed\xa0\x80",         // surrogate
                                 "\xf4\x90\x80\x80",     // past U+10FFFF
                                 "\xe2\x82",             // cut short
                                 "\x80",                 // a continuation alone
                                 "name \xe9t\xe9",       // Latin-1
                                 "\xf0\x9f\x8f\x83 ok"}; // well-formed
    // If a key that is not UTF-8 were stored as a zero byte plus hex digits, the first key would
    // turn into the second; such a scheme has to mark the second as well. The plain "ff" must stay
    // apart from both. Explicit lengths are needed because a literal would otherwise end at its
    // zero byte.
    const std::string keys[] = {"\xff", std::string("\0ff", 3), "ff", std::string("\0", 1), "k\xe9y"};
    {
        RuntimeSettings s;
        s.saveFolder = dir.path.string();
        Runtime rt(s);
        for (size_t i = 0; i < std::size(floats); ++i) Prefs::setFloat("f" + std::to_string(i), floats[i]);
        // Kept out of the array because a NaN is only required to come back as some NaN, not with
        // the same bits.
        Prefs::setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        for (size_t i = 0; i < std::size(texts); ++i) Prefs::setString("s" + std::to_string(i), texts[i]);
        for (size_t i = 0; i < std::size(keys); ++i) Prefs::setInt(keys[i], static_cast<int>(i));
        ASSERT_TRUE(Prefs::save());
    }
    LogCapture log;
    RuntimeSettings s;
    s.saveFolder = dir.path.string();
    Runtime rt(s);
    EXPECT_FALSE(log.contains("Prefs:")) << log.text();
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float back = Prefs::getFloat("f" + std::to_string(i), 1.0f);
        // Compares bits because -0.0f == 0.0f is true, so a lost sign would pass an ordinary
        // comparison. The fallback 1.0f is not among the saved values, so a missing key fails too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(floats[i])) << i;
    }
    EXPECT_TRUE(std::isnan(Prefs::getFloat("nan")));
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(Prefs::getString("s" + std::to_string(i)), texts[i]) << i;
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(Prefs::getInt(keys[i], -1), static_cast<int>(i)) << i;
    // 5 floats, the NaN, 9 texts and 5 keys make 20 entries. Two keys falling together in the file
    // would make the count smaller.
    EXPECT_EQ(rt.prefs().size(), std::size(floats) + 1 + std::size(texts) + std::size(keys));
}

TEST(Prefs, AValueThatDoesNotReadLosesOnlyItself) {
    TempFolder dir;
    // Three sound values in the form the store has always written, beside values a damaged or
    // hand-edited file holds: null (what an infinite float used to be saved as), numbers out of range,
    // wrong types, a key whose raw form does not decode.
    const std::string file =
        readFile(std::string(RUNNER_FIXTURES_DIR) + "/prefs/values_that_do_not_read.json").value_or("");
    // Stops here if the fixture cannot be read, since value_or("") would otherwise let the test go
    // on with an empty file.
    ASSERT_FALSE(file.empty());
    {
        // Binary mode keeps line ends as they are; the copy set aside is compared with these bytes
        // below.
        std::ofstream out(dir.path / PrefsStore::FileName, std::ios::binary);
        out << file;
    }
    {
        LogCapture log;
        RuntimeSettings s;
        s.saveFolder = dir.path.string();
        Runtime rt(s);
        EXPECT_FLOAT_EQ(Prefs::getFloat("age"), 21.0f);
        EXPECT_EQ(Prefs::getString("EULA_ACCEPTED"), "1");
        EXPECT_EQ(Prefs::getInt("coins"), 1250);
        EXPECT_EQ(rt.prefs().size(), 3u);
        // Each name is searched with its quotes, so an ordinary word such as text in a message
        // does not count as a match. The key with a zero byte is expected in its escaped form, a
        // backslash followed by u0000zz.
        for (const char* dropped :
             {"older", "huge", "wide", "low", "text", "bare", "hex", "\\u0000zz", "kind"})
            EXPECT_TRUE(log.contains(std::string("\"") + dropped + "\"")) << dropped;
        EXPECT_EQ(log.count("is dropped"), 9u);
        // 4294967297 is 2^32 + 1. Cut down to 32 bits it would read as 1, a believable but wrong
        // value, so it has to be refused.
        EXPECT_TRUE(log.contains("the integer 4294967297 is out of range"));
        EXPECT_EQ(readFile((dir.path / "prefs.json.damaged").string()).value_or(""), file);
    }
    // The readable values were written back at once: the next launch reads them without complaint.
    LogCapture log;
    RuntimeSettings s;
    s.saveFolder = dir.path.string();
    Runtime rt(s);
    EXPECT_EQ(rt.prefs().size(), 3u);
    EXPECT_EQ(Prefs::getInt("coins"), 1250);
    EXPECT_FALSE(log.contains("Prefs:")) << log.text();
}

TEST(Prefs, AnUnreadableFileStartsEmptyAndEveryOneIsKeptAside) {
    TempFolder dir;
    // The first is not JSON at all; the other two parse, but their top level is not an object. All
    // three must be treated alike.
    const char* damages[] = {"{not json", "[1,2,3]", "\"text\""};
    for (size_t n = 0; n < std::size(damages); ++n) {
        {
            std::ofstream out(dir.path / PrefsStore::FileName);
            out << damages[n];
        }
        LogCapture log;
        RuntimeSettings s;
        s.saveFolder = dir.path.string();
        Runtime rt(s);
        EXPECT_EQ(rt.prefs().size(), 0u) << damages[n];
        EXPECT_TRUE(log.contains("damaged")) << damages[n];
        Prefs::setInt("fresh", 1);
        EXPECT_TRUE(Prefs::save());
        // Every copy set aside so far is still there, as it was.
        for (size_t k = 0; k <= n; ++k) {
            // The first copy has no number, the later ones count from 1: prefs.json.damaged, then
            // .1, then .2. Checking all of them each round shows that no launch overwrites an
            // earlier copy.
            const fs::path aside = dir.path / ("prefs.json.damaged" + (k ? "." + std::to_string(k) : ""));
            EXPECT_EQ(readFile(aside.string()).value_or(""), damages[k]) << aside;
        }
    }
}

namespace {
// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// Runtime built next sees the whole text. Existing content is replaced.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The coins value the file at path holds, or -1.
int coinsIn(const fs::path& path) {
    // With exceptions off, broken text gives a discarded value instead of a throw. That value is
    // not an object, so a missing, empty or damaged file ends in -1 like one without the key.
    const auto doc = nlohmann::json::parse(readFile(path.string()).value_or(""), nullptr, false);
    if (!doc.is_object() || !doc.contains("coins")) return -1;
    // A stored value is an array of a type mark and the value, such as ["i", 300], so the number
    // is at index 1.
    return doc["coins"][1].get<int>();
}

// Three launches of a player's progress: the last one's save is the one damaged below.
void saveThreeLaunches(const fs::path& folder) {
    // A new Runtime per round makes each launch read what the one before saved. Afterwards the
    // main file holds 300 and the last good copy 200.
    for (int coins : {100, 200, 300}) {
        RuntimeSettings s;
        s.saveFolder = folder.string();
        Runtime rt(s);
        Prefs::setInt("coins", coins);
        Prefs::setFloat("age", 21.0f);
        Prefs::setString("EULA_ACCEPTED", "1");
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(Prefs::save());
    }
}
} // namespace

TEST(Prefs, EachSaveKeepsTheFileItReplacesAsTheLastGoodCopy) {
    TempFolder dir;
    saveThreeLaunches(dir.path);
    EXPECT_EQ(coinsIn(dir.path / PrefsStore::FileName), 300);
    EXPECT_EQ(coinsIn(dir.path / PrefsStore::LastGoodFileName), 200);
    {
        RuntimeSettings s;
        s.saveFolder = dir.path.string();
        Runtime rt(s);
        // Two saves in one launch: the first moves 300 into the last good copy, the second moves
        // 400. A file the store wrote itself therefore counts as good without being read again.
        for (int coins : {400, 500}) {
            Prefs::setInt("coins", coins);
            ASSERT_TRUE(Prefs::save());
        }
    }
    EXPECT_EQ(coinsIn(dir.path / PrefsStore::FileName), 500);
    EXPECT_EQ(coinsIn(dir.path / PrefsStore::LastGoodFileName), 400);
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json.bak.tmp"));
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json.tmp"));
}

TEST(Prefs, ADamagedFileFallsBackToTheLastGoodCopy) {
    // The lambdas capture nothing, so they convert to plain function pointers and the cases fit in
    // a table.
    struct Damage {
        const char* name;
        std::string (*apply)(std::string);
    };
    const Damage damages[] = {
        {"eight bytes flipped",
         [](std::string t) {
             // XOR with a nonzero mask changes every byte it touches. The text needs at least 15
             // bytes for the eight positions from the middle to lie inside it.
             for (size_t i = 0; i < 8; ++i)
                 t[t.size() / 2 + i] = static_cast<char>(t[t.size() / 2 + i] ^ 0x5A);
             return t;
         }},
        {"cut in half", [](std::string t) { return t.substr(0, t.size() / 2); }},
        {"emptied", [](std::string) { return std::string(); }},
        {"not an object", [](std::string) { return std::string("[\"coins\", 300]"); }},
    };
    for (const Damage& d : damages) {
        // Created anew for each kind of damage, so the copy set aside is always the unnumbered
        // prefs.json.damaged.
        TempFolder dir;
        saveThreeLaunches(dir.path);
        const fs::path file = dir.path / PrefsStore::FileName;
        const std::string damaged = d.apply(readFile(file.string()).value_or(""));
        // Makes sure the damage shows at the top level, as broken JSON or a non-object. The second
        // parse may throw, but it is reached only when the first one succeeded.
        ASSERT_TRUE(nlohmann::json::parse(damaged, nullptr, false).is_discarded() ||
                    !nlohmann::json::parse(damaged).is_object())
            << d.name;
        writeText(file, damaged);
        {
            LogCapture log;
            RuntimeSettings s;
            s.saveFolder = dir.path.string();
            Runtime rt(s);
            // 200 is the save before the damaged one: falling back costs the last save, not the
            // whole progress.
            EXPECT_EQ(Prefs::getInt("coins"), 200) << d.name;
            EXPECT_FLOAT_EQ(Prefs::getFloat("age"), 21.0f) << d.name;
            EXPECT_EQ(Prefs::getString("EULA_ACCEPTED"), "1") << d.name;
            EXPECT_TRUE(log.contains("is damaged")) << d.name << log.text();
            EXPECT_TRUE(log.contains("starting from the last good copy")) << d.name << log.text();
            // The fallback is "?" because one case empties the file: with "" a missing copy would
            // look the same as a correct empty one.
            EXPECT_EQ(readFile((dir.path / "prefs.json.damaged").string()).value_or("?"), damaged) << d.name;
        }
        // The values were written back at once: the next launch reads them without complaint, and the
        // copy they came from is still the last good one.
        LogCapture log;
        RuntimeSettings s;
        s.saveFolder = dir.path.string();
        Runtime rt(s);
        EXPECT_EQ(Prefs::getInt("coins"), 200) << d.name;
        EXPECT_FALSE(log.contains("Prefs:")) << d.name << log.text();
        // Writing the values back must not move the damaged file into the last good copy; coinsIn
        // would then give -1.
        EXPECT_EQ(coinsIn(dir.path / PrefsStore::LastGoodFileName), 200) << d.name;
    }
}

TEST(Prefs, WhenTheLastGoodCopyIsDamagedTooBothAreKeptAsideAndTheStoreStartsEmpty) {
    TempFolder dir;
    saveThreeLaunches(dir.path);
    // Both texts break off inside the array, and their differing last digits show below which file
    // each kept copy came from.
    writeText(dir.path / PrefsStore::FileName, "{\"coins\": [\"i\", 3");
    writeText(dir.path / PrefsStore::LastGoodFileName, "{\"coins\": [\"i\", 2");
    LogCapture log;
    RuntimeSettings s;
    s.saveFolder = dir.path.string();
    Runtime rt(s);
    EXPECT_EQ(rt.prefs().size(), 0u);
    EXPECT_TRUE(log.contains("damaged too")) << log.text();
    EXPECT_EQ(readFile((dir.path / "prefs.json.damaged").string()).value_or(""), "{\"coins\": [\"i\", 3");
    EXPECT_EQ(readFile((dir.path / "prefs.json.bak.damaged").string()).value_or(""), "{\"coins\": [\"i\", 2");
}

TEST(Prefs, OnlyAFileThisStoreReadWholeOrWroteBecomesTheLastGoodCopy) {
    TempFolder dir;
    saveThreeLaunches(dir.path);
    const fs::path file = dir.path / PrefsStore::FileName;
    const fs::path lastGood = dir.path / PrefsStore::LastGoodFileName;
    // A file read with losses is written back without it: the last good copy stays the older one.
    writeText(
        file,
        readFile(std::string(RUNNER_FIXTURES_DIR) + "/prefs/values_that_do_not_read.json").value_or(""));
    {
        RuntimeSettings s;
        s.saveFolder = dir.path.string();
        Runtime rt(s);
        ASSERT_EQ(Prefs::getInt("coins"), 1250);
        // Loading has already replaced the main file with the readable values, yet the copy still
        // says 200: the lossy file was not moved into it.
        EXPECT_EQ(coinsIn(lastGood), 200);
        Prefs::setInt("coins", 1300);
        ASSERT_TRUE(Prefs::save());
        EXPECT_EQ(coinsIn(lastGood), 1250) << "the file written back read whole";
    }
    // A file changed under the store since it read it is not taken for a good one.
    LogCapture log;
    RuntimeSettings s;
    s.saveFolder = dir.path.string();
    Runtime rt(s);
    // Written while the runtime is alive. The store read 1300 from this file, so the next save
    // must notice that the content is no longer what it read.
    writeText(file, "{\"coins\": [\"i\", 9");
    Prefs::setInt("coins", 1400);
    ASSERT_TRUE(Prefs::save());
    EXPECT_TRUE(log.contains("changed since it was read")) << log.text();
    // The broken text was neither copied over 1250 nor kept in place: the save still went through
    // and the main file holds 1400.
    EXPECT_EQ(coinsIn(lastGood), 1250);
    EXPECT_EQ(coinsIn(file), 1400);
}

TEST(Prefs, AtomicWriteLeavesNoTemporaryAndReplacesWhole) {
    TempFolder dir;
    std::string path = (dir.path / "file.txt").string();
    ASSERT_TRUE(writeFileAtomically(path, "first version, longer"));
    // Shorter than the first text, so writing over the old file without cutting it would leave a
    // visible tail.
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(readFile(path).value_or(""), "second");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // The parent folders do not exist and are not created; the failure comes back as false, not as
    // an exception.
    EXPECT_FALSE(writeFileAtomically((dir.path / "no/such/folder/f").string(), "x"));
}
