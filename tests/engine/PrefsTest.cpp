#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("prefs-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() { fs::create_directories(path); }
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
        Prefs::setString("name", "R\xC3\xBCnner \"quoted\"");
        Prefs::setInt("gone", 1);
        Prefs::deleteKey("gone");
        EXPECT_TRUE(Prefs::save());
    }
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
        Prefs::setInt("coins", 5);
    }
    RuntimeSettings s;
    s.saveFolder = dir.path.string();
    Runtime rt(s);
    EXPECT_FALSE(Prefs::hasKey("coins"));
}

TEST(Prefs, DamagedFileStartsEmptyAndIsKeptAside) {
    for (const char* damage : {"{not json", "[1,2,3]", "{\"k\": [\"i\", \"text\"]}", "{\"k\": 5}"}) {
        TempFolder dir;
        {
            std::ofstream out(dir.path / PrefsStore::FileName);
            out << damage;
        }
        LogCapture log;
        RuntimeSettings s;
        s.saveFolder = dir.path.string();
        Runtime rt(s);
        EXPECT_EQ(rt.prefs().size(), 0u) << damage;
        EXPECT_TRUE(log.contains("damaged")) << damage;
        EXPECT_EQ(readFile((dir.path / "prefs.json.damaged").string()).value_or(""), damage);
        Prefs::setInt("fresh", 1);
        EXPECT_TRUE(Prefs::save());
        EXPECT_EQ(readFile((dir.path / "prefs.json.damaged").string()).value_or(""), damage)
            << "a later save never overwrites the damaged copy";
    }
}

TEST(Prefs, AtomicWriteLeavesNoTemporaryAndReplacesWhole) {
    TempFolder dir;
    std::string path = (dir.path / "file.txt").string();
    ASSERT_TRUE(writeFileAtomically(path, "first version, longer"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(readFile(path).value_or(""), "second");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(writeFileAtomically((dir.path / "no/such/folder/f").string(), "x"));
}
