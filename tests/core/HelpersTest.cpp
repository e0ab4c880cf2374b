/*
 * Exercises the logging, localisation and JSON record helpers against real files. A test that
 * needs files makes a DataFolder, starts a Runtime from its settings and then calls the helper,
 * while a LogCapture collects what the helper reports. Records read from a broken or absent source
 * are recognised by their member defaults. The debug category and the current JSON schema are
 * static state, so the tests that change them put them back. The last two tests check that a save
 * that fails or is killed leaves a whole file behind.
 */
#include <gtest/gtest.h>

#include "support/DataFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Utils/DebugUtils.h"
#include "core/Utils/Globals.h"
#include "core/Utils/SyncManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/GameVariables/JsonSchema.h"
#include "support/KillPoints.h"
#include "ui/Localization/LocalizationXML.h"

namespace fs = std::filesystem;

namespace {

struct DataFolder : testsupport::DataFolder {
    DataFolder() : testsupport::DataFolder("core_data") {}
};

// Copies the static category when built and writes it back when destroyed, so a narrowed filter
// cannot silence the log lines that a later test waits for.
struct CategoryGuard {
    DebugCategory saved = DebugUtils::Category;
    ~CategoryGuard() { DebugUtils::Category = saved; }
};

// The initial values double as the sign of a failed read: version 1, title "none" and no words
// mean that nothing was taken from a file.
struct WordData {
    int version = 1;
    std::string title = "none";
    std::vector<std::string> words;
};
// Members are written in the order listed here. The save test compares the exact text, so a new
// order changes the file and fails there.
VX_JSON_RECORD(WordData, version, title, words)

constexpr const char* ShippedFolder = "MorvantaGamesData/game_variable_api_files/cdn_files/";

} // namespace

TEST(DebugUtils, ColourTagsAndTheCategoryFilter) {
    CategoryGuard guard;
    engine::LogCapture log;
    DebugUtils::Log("hello", 14, DebugCategory::USER1);
    EXPECT_TRUE(log.contains("<color=#FF0000><b>hello</b></color>")) << "out-of-range colours use the first";
    DebugUtils::Log("minus", -1, DebugCategory::USER1);
    EXPECT_TRUE(log.contains("<color=#FF0000><b>minus</b></color>"));
    // Log1 differs from Log by the ### it puts before the colour tag.
    DebugUtils::Log1("run", 3, DebugCategory::ALL);
    EXPECT_TRUE(log.contains("###<color=#52CC29><b>run</b></color>"));
    // Index 13 still has a colour of its own, which puts the upper edge between 13 and the 14 used
    // above. The value is a number here, so Log must turn it into text itself.
    DebugUtils::Log(42, 13, DebugCategory::EVENTS);
    EXPECT_TRUE(log.contains("<color=#E38B81><b>42</b></color>"));

    log.clear();
    DebugUtils::Category = DebugCategory::USER2;
    DebugUtils::Log("filtered", 1, DebugCategory::USER1);
    DebugUtils::Log1("filtered too", 1, DebugCategory::USER1);
    // One search covers both calls, since "filtered" is also the start of "filtered too".
    EXPECT_FALSE(log.contains("filtered"));
    DebugUtils::Log("passes", 1, DebugCategory::USER2);
    EXPECT_TRUE(log.contains("<color=#FF9933><b>passes</b></color>"));

    // A false condition is only logged. Assert returns to its caller, and the checks below depend
    // on that.
    DebugUtils::Assert(true, "fine");
    DebugUtils::Assert(false, "broken invariant");
    EXPECT_FALSE(log.contains("fine"));
    EXPECT_TRUE(log.contains("broken invariant"));
}

TEST(Globals, GetTextByTheSavedLanguage) {
    DataFolder data;
    // Four shapes of entry matter here: a plain one, a repeat of its id with other texts, one
    // nested inside a Group, and one that lacks its ArabicID.
    data.write("Localization.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Root>
  <Localization><ID>play</ID><EnglishID>Play</EnglishID><ArabicID>&#x627;&#x644;&#x639;&#x628;</ArabicID></Localization>
  <Localization><ID>play</ID><EnglishID>Second</EnglishID><ArabicID>Second</ArabicID></Localization>
  <Group><Localization><ID>shop</ID><EnglishID>Shop</EnglishID><ArabicID>Souq</ArabicID></Localization></Group>
  <Localization><ID>broken</ID><EnglishID>No second language</EnglishID></Localization>
</Root>)");
    engine::Runtime rt(data.settings());
    engine::LogCapture log;

    struct Case {
        int language;
        const char* id;
        const char* expected;
    };
    // Language 1 takes the ArabicID text; 0, 2 and 7 all take the English one. The entry without a
    // second language is dropped as a whole, so "broken" is empty even in English, just like an id
    // that does not exist.
    for (const Case& c :
         {Case{0, "play", "Play"}, Case{1, "play", "\u0627\u0644\u0639\u0628"}, Case{2, "shop", "Shop"},
          Case{7, "play", "Play"}, Case{1, "shop", "Souq"}, Case{0, "missing", ""}, Case{0, "broken", ""}}) {
        // The language changes between calls on the same loaded texts, so GetText has to look at
        // the saved value on each call.
        engine::Prefs::setInt("language", c.language);
        EXPECT_EQ(Globals::GetText(c.id), c.expected) << c.language << ' ' << c.id;
    }
    EXPECT_TRUE(LocalizationXML::isXMLDone());
    EXPECT_EQ(log.count("play"), 1u) << "the repeated id is logged once and keeps its first texts";
}

TEST(Globals, MissingLocalisationGivesEmptyTextsAndIsReadOnce) {
    DataFolder data;
    engine::Runtime rt(data.settings());
    engine::LogCapture log;
    EXPECT_EQ(Globals::GetText("play"), "");
    EXPECT_EQ(Globals::GetText("play"), "");
    // The flag stays false after a failed read, so by itself it cannot tell a first attempt from a
    // repeated one. The single log line is what shows that the second call did not start over.
    EXPECT_FALSE(LocalizationXML::isXMLDone());
    EXPECT_EQ(log.count("Localization is missing"), 1u);
}

// Letter case and outer white space, tabs and line ends included, do not count. A space inside the
// text does, and a text of spaces only equals the empty one.
TEST(Globals, EqualsIsLoose) {
    EXPECT_TRUE(Globals::Equals(" Runner", "runner "));
    EXPECT_TRUE(Globals::Equals("\tBOSS\n", "boss"));
    EXPECT_FALSE(Globals::Equals("run ner", "runner"));
    EXPECT_TRUE(Globals::Equals("", "   "));
}

TEST(SyncManager, ReadsTheShippedCopyAndFallsBackFromADamagedDownload) {
    DataFolder data;
    data.write(std::string(ShippedFolder) + "DailyChallengeWordData.txt",
               R"({"version":3,"title":"shipped","words":["RUN","JUMP"]})");
    engine::Runtime rt(data.settings());

    // No document yet: the shipped copy.
    WordData shipped = SyncManager::ReadDataFromPlugin<WordData>("DailyChallengeWordData.txt", false);
    EXPECT_EQ(shipped.version, 3);
    EXPECT_EQ(shipped.title, "shipped");
    EXPECT_EQ(shipped.words, (std::vector<std::string>{"RUN", "JUMP"}));

    // A document lists the file and its downloaded copy is damaged.
    auto schema = std::make_shared<VXPlugins::GameVariables::JsonSchema>();
    auto file = std::make_shared<VXPlugins::GameVariables::CDNFileInfo>(
        nlohmann::ordered_json{
            {"name", "DailyChallengeWordData.txt"}, {"cdnUrl", "http://127.0.0.1:1/x"}, {"md5", "1"}},
        true);
    schema->files = VXPlugins::GameVariables::FileList{file};
    VXPlugins::GameVariables::GameVariableAPI::state().jsonSchema = schema;
    // The file entry itself names the place of its downloaded copy, and the reader looks there.
    // Asking it for the path keeps the test right if the naming scheme changes.
    const fs::path downloaded = file->GenerateLocalPath();
    fs::create_directories(downloaded.parent_path());
    // The text stops right after the title key, so it cannot parse. The temporary stream closes at
    // the end of this statement, which puts the bytes on disk before the read below.
    std::ofstream(downloaded, std::ios::binary) << R"({"version":4,"title":)";

    engine::LogCapture log;
    WordData fallback = SyncManager::ReadDataFromPlugin<WordData>("DailyChallengeWordData.txt", true);
    EXPECT_EQ(fallback.title, "shipped");
    EXPECT_TRUE(log.contains("SyncManager->>ReadDataFromPlugin->>DailyChallengeWordData.txt did not parse"));
    EXPECT_TRUE(log.contains(R"({"version":4,"title":)")) << "show log writes the text it read";

    // A sound downloaded copy serves first.
    std::ofstream(downloaded, std::ios::binary | std::ios::trunc) << R"({"version":5,"title":"downloaded"})";
    WordData fresh = SyncManager::ReadDataFromPlugin<WordData>("DailyChallengeWordData.txt", false);
    EXPECT_EQ(fresh.version, 5);
    EXPECT_EQ(fresh.title, "downloaded");
    EXPECT_TRUE(fresh.words.empty()) << "absent members keep their defaults";
    // The schema is static and outlives this test's Runtime. Left in place, it would still list
    // the file for whichever test runs next.
    VXPlugins::GameVariables::GameVariableAPI::state().jsonSchema.reset();
}

TEST(SyncManager, NothingReadableGivesTheDefaultRecord) {
    DataFolder data;
    data.write(std::string(ShippedFolder) + "Broken.txt", "[1, 2");
    engine::Runtime rt(data.settings());
    engine::LogCapture log;

    // A file cut off in the middle, one that does not exist and a name without an extension must
    // all end in the same default record, each with a log line carrying its own name.
    for (const char* name : {"Broken.txt", "Missing.txt", "NoExtension"}) {
        WordData record = SyncManager::ReadDataFromPlugin<WordData>(name, false);
        EXPECT_EQ(record.version, 1) << name;
        EXPECT_EQ(record.title, "none") << name;
        EXPECT_TRUE(log.contains(std::string("the copy of ") + name + " in the build did not parse either"));
    }

    // This reader takes its path from the data folder itself, not from the shipped folder used
    // above.
    data.write("Config/local.json", R"({"version":9})");
    EXPECT_EQ(SyncManager::ReadDataFromLocalFile<WordData>("Config/local.json", false).version, 9);
    EXPECT_EQ(SyncManager::ReadDataFromLocalFile<WordData>("Config/none.json", false).title, "none");
    EXPECT_TRUE(log.contains("ReadDataFromLocalFile->>Config/none.json did not parse, using defaults"));
}

// The engine's form of a record: exact member names; a file nested too deeply or holding a number
// its member cannot hold is not read.
TEST(SyncManager, NamesMatchExactlyAndUnreadableNumbersOrNestingGiveDefaults) {
    DataFolder data;
    // Two keys differ from the members only in case and are passed over, so version and title keep
    // their defaults. The exact "words" is still read: an unknown key does not spoil the record.
    data.write(std::string(ShippedFolder) + "Words.txt", R"({"VERSION":3,"Title":"shipped","words":["A"]})");
    // The outer object is one level, so 128 brackets nest 129 deep and are refused, while the 127
    // below nest 128 deep and still read. Depth counts even under a key the record does not have.
    data.write("Config/deep.json",
               R"({"version":9,"unused":)" + std::string(128, '[') + std::string(128, ']') + "}");
    data.write("Config/deepest.json",
               R"({"version":9,"unused":)" + std::string(127, '[') + std::string(127, ']') + "}");
    // 1e10 is above 2147483647, the largest 32-bit int. The whole record falls back to defaults,
    // so the readable title "big" is given up too.
    data.write("Config/big.json", R"({"version":1e10,"title":"big"})");
    engine::Runtime rt(data.settings());
    engine::LogCapture log;

    const WordData shipped = SyncManager::ReadDataFromPlugin<WordData>("Words.txt", false);
    EXPECT_EQ(shipped.version, 1);
    EXPECT_EQ(shipped.title, "none");
    EXPECT_EQ(shipped.words, (std::vector<std::string>{"A"}));

    EXPECT_EQ(SyncManager::ReadDataFromLocalFile<WordData>("Config/deepest.json", false).version, 9);
    for (const char* path : {"Config/deep.json", "Config/big.json"}) {
        const WordData record = SyncManager::ReadDataFromLocalFile<WordData>(path, false);
        EXPECT_EQ(record.version, 1) << path;
        EXPECT_EQ(record.title, "none") << path;
        EXPECT_TRUE(log.contains(std::string("ReadDataFromLocalFile->>") + path + " did not parse")) << path;
    }
}

TEST(SyncManager, SaveDataReplacesTheFile) {
    DataFolder data;
    data.write("Tools/words.json", "old");
    engine::Runtime rt(data.settings());
    engine::LogCapture log;
    WordData record;
    record.version = 2;
    record.words = {"A"};
    SyncManager::SaveData(record, "Tools/words.json", false);
    std::ifstream in(data.root / "Tools/words.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The text is compact, ends in one line feed and includes the title although it was never set.
    // Nothing of "old" is left.
    EXPECT_EQ(text, "{\"version\":2,\"title\":\"none\",\"words\":[\"A\"]}\n");
    // An existing file is only worth a log line; the save goes ahead and replaces it.
    EXPECT_TRUE(log.contains("already exists."));
    EXPECT_EQ(SyncManager::ReadDataFromLocalFile<WordData>("Tools/words.json", false).words,
              (std::vector<std::string>{"A"}));
}

namespace {
// Fifty words carry the version number, so a cut text or a mix of two versions equals none of the
// whole ones.
WordData Version(int version) {
    WordData record;
    record.version = version;
    record.words = std::vector<std::string>(50, "WORD" + std::to_string(version));
    return record;
}
// The exact content SaveData leaves in a file. If serialising failed, the bare line feed would
// make the comparison fail.
std::string TextOf(const WordData& record) {
    return VXJsonHelper::Serialize(record).value_or("") + "\n";
}
// A missing file gives no value and an empty file an empty string. The kill test needs to tell
// these apart.
std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

TEST(SyncManager, ASaveThatCannotBeWrittenKeepsThePreviousFile) {
    DataFolder data;
    engine::Runtime rt(data.settings());
    SyncManager::SaveData(Version(1), "Tools/words.json", false);
    // Nothing can be written beside the file: the new copy fails before it could replace the old one.
    fs::create_directories(data.root / "Tools/words.json.tmp");
    engine::LogCapture log;
    // A directory now holds the temporary name, so opening it for writing fails even for a root
    // user, whom a read-only permission would not stop. This relies on SaveData using exactly that
    // name.
    SyncManager::SaveData(Version(2), "Tools/words.json", false);
    EXPECT_TRUE(log.contains("SyncManager->>SaveData->>cannot write"));
    EXPECT_EQ(ReadText(data.root / "Tools/words.json"), TextOf(Version(1)));
}

// Counts the stops of a child process that runs three saves, then repeats the run once per stop
// and kills it there.
TEST(SyncManager, AKillAtAnyStepOfRepeatedSavesLeavesTheOldOrANewFile) {
    DataFolder data;
    engine::Runtime rt(data.settings());
    const fs::path file = data.root / "Tools/words.json";
    constexpr int Saves = 3;
    // The acceptable contents are version 0, which is in place before each run, and the three
    // versions being saved.
    std::set<std::string> whole;
    for (int v = 0; v <= Saves; ++v) whole.insert(TextOf(Version(v)));
    auto saves = [] {
        engine::Log::setSink([](engine::LogLevel, std::string_view) {});
        for (int v = 1; v <= Saves; ++v) SyncManager::SaveData(Version(v), "Tools/words.json", false);
    };
    auto startOver = [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << TextOf(Version(0)); };

    fs::create_directories(file.parent_path());
    startOver();
    const std::optional<int> stops = testsupport::KillPoints::count(saves);
    if (!stops) GTEST_SKIP() << "this system does not let a test trace its child process";
    EXPECT_EQ(ReadText(file), TextOf(Version(Saves)));
    // More than 2 * 3 = 6 stops shows that the steps inside the saves were seen. With a count of
    // zero, the loop below would pass without testing anything.
    ASSERT_GT(*stops, 2 * Saves);
    for (int n = 0; n < *stops; ++n) {
        // Each round needs version 0 back, or it would start from whatever the last kill left.
        startOver();
        testsupport::KillPoints::killAt(saves, n);
        const std::optional<std::string> text = ReadText(file);
        // A missing file fails as well, so a save may not remove the old file before the new one
        // can take its place.
        ASSERT_TRUE(text) << "no file after a kill at stop " << n << " of " << *stops;
        EXPECT_EQ(whole.count(*text), 1u) << "a torn file after a kill at stop " << n;
    }
}
