/*
 * The tests put typed values into a static key-value store and compare what the getters return
 * with the bytes in the store's file. Getters and setters create the store on first use, loading
 * the file if there is one, and a set writes the file straight away. Releasing the instance
 * therefore stands for an app restart: the next access has only the file to go by. Files that
 * cannot be read are moved aside and replaced by an empty store, while a failed save leaves the
 * previous file in place. Log text is checked wherever a returned default alone would not show
 * what happened.
 */
#include <thread>

#include "ServicesTestSupport.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Utils/NrbfCodec.h"
#include "services/Utils/Util.h"

namespace fs = std::filesystem;

class VXPlayerPrefTest : public ServicesTest {
protected:
    fs::path storeFile() const { return dataFolder() / "VXPlayerPref.bin"; }
    // Decodes the file without going through the store, so a test can tell what was saved from
    // what is only in memory. The result is empty when the bytes cannot be decoded.
    std::optional<NrbfDictionary> onDisk() const { return NrbfCodec::ReadDictionary(ReadAll(storeFile())); }
    // Another launch of the app: the in-memory store is gone, the file stays.
    static void Restart() { VXPlayerPref::ReleaseInstance(); }
};

TEST_F(VXPlayerPrefTest, GettersConvertByTheStoredType) {
    VXPlayerPref::SetInt("i", 7);
    VXPlayerPref::SetFloat("f25", 2.5f);
    VXPlayerPref::SetFloat("f35", 3.5f);
    VXPlayerPref::SetFloat("half", 0.5f);
    VXPlayerPref::SetBool("b", true);
    VXPlayerPref::SetString("one", "1");
    VXPlayerPref::SetString("spacedTrue", " TRUE ");
    VXPlayerPref::SetString("spacedNum", " 42 ");
    VXPlayerPref::SetLong("small", 40);
    VXPlayerPref::SetLong("huge", 5000000000);
    VXPlayerPref::SetInt("zero", 0);

    // An int is not widened: asking for it as float or long gives the default. The other direction
    // works, as the long 40 read as an int shows below.
    EXPECT_EQ(VXPlayerPref::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(VXPlayerPref::GetLong("i", -1), -1);
    EXPECT_EQ(VXPlayerPref::GetString("i", "d"), "7");
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Truncation would give 3
    // for the second, and rounding away from zero would give 3 for the first.
    EXPECT_EQ(VXPlayerPref::GetInt("f25", -1), 2);
    EXPECT_EQ(VXPlayerPref::GetInt("f35", -1), 4);
    EXPECT_EQ(VXPlayerPref::GetString("half", "d"), "0.5");
    EXPECT_EQ(VXPlayerPref::GetString("b", "d"), "True");
    EXPECT_EQ(VXPlayerPref::GetInt("b", -1), 1);
    // Text is parsed with surrounding spaces ignored and, for booleans, in either case.
    EXPECT_TRUE(VXPlayerPref::GetBool("spacedTrue", false));
    EXPECT_EQ(VXPlayerPref::GetInt("spacedNum", -1), 42);
    EXPECT_EQ(VXPlayerPref::GetInt("small", -1), 40);
    // The default is the opposite of the expected answer, here and in the next check, so falling
    // back to it cannot pass for a conversion.
    EXPECT_FALSE(VXPlayerPref::GetBool("zero", true));
    EXPECT_TRUE(VXPlayerPref::GetBool("f25", false));
    EXPECT_EQ(VXPlayerPref::GetLong("huge", 0), 5000000000);
    EXPECT_EQ(VXPlayerPref::GetString("missing", "d"), "d");

    logs.clear();
    // 5000000000 is above the int maximum of 2147483647, so the getter logs one exception and
    // returns the default instead of a wrapped number.
    EXPECT_EQ(VXPlayerPref::GetInt("huge", -1), -1);
    EXPECT_EQ(logs.count("VXPlayerPref.GetInt->>Exception"), 1u);
    // One sign at most, as the platform's integer parser allows.
    VXPlayerPref::SetString("twoSigns", "+-5");
    logs.clear();
    EXPECT_EQ(VXPlayerPref::GetInt("twoSigns", -1), -1);
    EXPECT_EQ(logs.count("VXPlayerPref.GetInt->>Exception"), 1u);
    logs.clear();
    // The text 1 is not accepted as a boolean. The true comes from the default, so only the logged
    // exception shows that the conversion failed.
    EXPECT_TRUE(VXPlayerPref::GetBool("one", true));
    EXPECT_EQ(logs.count("VXPlayerPref.GetBool->>Exception"), 1u);
}

TEST_F(VXPlayerPrefTest, AbsentTextsAndEmptyKeys) {
    // A key can be present without a text. HasKey then says true, yet the getters answer with
    // their default, so HasKey does not promise a usable value.
    VXPlayerPref::SetString("gone", std::nullopt);
    EXPECT_TRUE(VXPlayerPref::HasKey("gone"));
    EXPECT_EQ(VXPlayerPref::GetString("gone", "d"), "d");
    EXPECT_EQ(VXPlayerPref::GetInt("gone", 3), 3);

    // The bytes are kept to show that a refused set does not touch the file.
    const Bytes before = ReadAll(storeFile());
    VXPlayerPref::SetInt("", 5);
    EXPECT_TRUE(logs.contains("Key or Value is null, key: , Value: 5"));
    EXPECT_EQ(ReadAll(storeFile()), before);
    EXPECT_FALSE(VXPlayerPref::HasKey(""));
}

TEST_F(VXPlayerPrefTest, NothingHappensBeforeTheStoreExists) {
    // Asking for a key, deleting and saving do not bring the store into being, unlike the getters
    // and setters; no file may appear from them.
    EXPECT_FALSE(VXPlayerPref::HasKey("x"));
    VXPlayerPref::DeleteKey("x");
    VXPlayerPref::Save();
    EXPECT_EQ(VXPlayerPref::prefPath(), "");
    EXPECT_FALSE(fs::exists(storeFile()));

    VXPlayerPref::CreateInstance();
    EXPECT_EQ(VXPlayerPref::prefPath(), storeFile().string());
    EXPECT_TRUE(logs.contains("Creating new VXPlayerPref Object"));
    EXPECT_TRUE(logs.contains("Data path for VX Pref: " + storeFile().string()));
    // Creating the store writes a readable file at once, before any value is set.
    ASSERT_TRUE(onDisk());
    EXPECT_TRUE(onDisk()->entries.empty());
}

TEST_F(VXPlayerPrefTest, ValuesSurviveARestartWithTheirTypes) {
    // This number does not fit in 32 bits, so it comes back whole only if the file keeps the
    // 64-bit type.
    VXPlayerPref::SetLong("best", 123456789012);
    VXPlayerPref::SetFloat("volume", 0.25f);
    VXPlayerPref::SetBool("push", false);
    VXPlayerPref::SetString("country", "Österreich");
    VXPlayerPref::SetInt("doomed", 1);
    // The key is still missing after the restart only if the removal reached the file as well as
    // the memory.
    VXPlayerPref::DeleteKey("doomed");
    EXPECT_TRUE(logs.contains("Delete Key from VXPlayerPref: doomed"));
    Restart();
    EXPECT_EQ(VXPlayerPref::GetLong("best", 0), 123456789012);
    EXPECT_EQ(VXPlayerPref::GetFloat("volume", 0), 0.25f);
    EXPECT_EQ(VXPlayerPref::GetBool("push", true), false);
    EXPECT_EQ(VXPlayerPref::GetString("country"), "Österreich");
    EXPECT_FALSE(VXPlayerPref::HasKey("doomed"));
}

TEST_F(VXPlayerPrefTest, ReadsAndKeepsAStoreWrittenByDotNet) {
    fs::create_directories(dataFolder());
    // The file has to be in place before the first access, because that is when the store loads
    // it.
    fs::copy_file(Fixture("nrbf/store_sample.bin"), storeFile());
    EXPECT_EQ(VXPlayerPref::GetInt("coins"), 1250);
    EXPECT_EQ(VXPlayerPref::GetString("name"), "Runner");
    EXPECT_TRUE(VXPlayerPref::GetBool("musicOn"));
    EXPECT_EQ(VXPlayerPref::GetFloat("volume"), 0.5f);
    EXPECT_EQ(VXPlayerPref::GetLong("best"), 123456789012);
    EXPECT_EQ(VXPlayerPref::GetString("alias"), "Runner");
    EXPECT_TRUE(VXPlayerPref::HasKey("missing"));
    EXPECT_EQ(VXPlayerPref::GetString("missing", "d"), "d");

    // Changing one value rewrites the whole file. The other six entries must keep their place and
    // type: the first is still a 32-bit int, now 1300, and the fifth still a 64-bit one.
    VXPlayerPref::SetInt("coins", 1300);
    auto saved = onDisk();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->entries.size(), 7u);
    EXPECT_EQ(saved->entries[0].second, NrbfValue(std::int32_t{1300}));
    EXPECT_EQ(saved->entries[4].second, NrbfValue(std::int64_t{123456789012}));
}

TEST_F(VXPlayerPrefTest, ADamagedFileIsSetAsideAndAnEmptyStoreStarts) {
    const Bytes sample = ReadAll(Fixture("nrbf/store_sample.bin"));
    // Cut off after 700 bytes, so the stream ends too early to be decoded.
    const Bytes truncated(sample.begin(), sample.begin() + 700);
    fs::create_directories(dataFolder());
    WriteAll(storeFile(), truncated);

    // This first access triggers the load. The damage does not reach the caller: it gets its
    // default, and the file is dealt with behind the call.
    EXPECT_EQ(VXPlayerPref::GetInt("coins", -1), -1);
    EXPECT_TRUE(logs.contains("No Data found for VXPlayerPrefData"));
    EXPECT_TRUE(logs.contains("damaged store file set aside"));
    EXPECT_EQ(ReadAll(storeFile().string() + ".damaged"), truncated);
    ASSERT_TRUE(onDisk());
    EXPECT_TRUE(onDisk()->entries.empty());

    // A second damaged file never replaces the first copy.
    Restart();
    Bytes altered = sample;
    // One changed byte makes this file unreadable in another way and different from the first, so
    // the two copies can be told apart.
    altered[0x11] = 0x55;
    WriteAll(storeFile(), altered);
    VXPlayerPref::CreateInstance();
    EXPECT_EQ(ReadAll(storeFile().string() + ".damaged"), truncated);
    EXPECT_EQ(ReadAll(storeFile().string() + ".damaged.1"), altered);
}

TEST_F(VXPlayerPrefTest, AStoreThatWouldBuildTooMuchIsSetAside) {
    const Bytes stream = ReadAll(Fixture("nrbf/store_one_text_many_times.bin"));
    WriteAll(storeFile(), stream);
    // The stream is refused as a whole once its entries would build too much, so even the first
    // key is not readable. From here it is treated like a damaged file.
    EXPECT_EQ(VXPlayerPref::GetString("k000", "d"), "d");
    EXPECT_TRUE(logs.contains("the entries would take more than"));
    EXPECT_TRUE(logs.contains("No Data found for VXPlayerPrefData"));
    EXPECT_EQ(ReadAll(storeFile().string() + ".damaged"), stream);
    ASSERT_TRUE(onDisk());
    EXPECT_TRUE(onDisk()->entries.empty());
}

TEST_F(VXPlayerPrefTest, AValueThatWouldMakeTheStoreUnreadableIsRefused) {
    VXPlayerPref::SetString("small", "kept");
    const Bytes before = ReadAll(storeFile());
    // The text alone uses up the whole limit, so adding any key to it goes over.
    const std::string big(NrbfCodec::MaxMaterialisedBytes, 'x');
    VXPlayerPref::SetString("big", big);
    // Replacing is checked like adding: the old text must stay when the new one is refused, both
    // in memory and in the file.
    VXPlayerPref::SetString("small", big);
    EXPECT_EQ(logs.count("is not stored: the store would take more than"), 2u);
    EXPECT_FALSE(VXPlayerPref::HasKey("big"));
    EXPECT_EQ(VXPlayerPref::GetString("small"), "kept");
    EXPECT_EQ(ReadAll(storeFile()), before);

    // Up to the limit the store is written and reads back.
    VXPlayerPref::SetString("big", big.substr(0, big.size() - 3 - 5 - 4));
    Restart();
    // The 12 bytes left out are the 3 of the key big, the 5 of the key small and the 4 of the text
    // kept. Keys and texts together then come to exactly MaxMaterialisedBytes, which is still
    // accepted.
    EXPECT_EQ(VXPlayerPref::GetString("big").size(), big.size() - 12);
    EXPECT_EQ(VXPlayerPref::GetString("small"), "kept");
}

TEST_F(VXPlayerPrefTest, AFailedOrInterruptedSaveKeepsTheLastGoodFile) {
    VXPlayerPref::SetInt("coins", 10);
    const Bytes good = ReadAll(storeFile());

    // The temp file cannot be made: the save fails, the old file stands, the value waits in memory.
    const fs::path temp = storeFile().string() + ".tmp";
    // A directory under the temp file's name makes it impossible to open a file there, which
    // forces the save to fail.
    fs::create_directories(temp);
    logs.clear();
    VXPlayerPref::SetInt("coins", 20);
    EXPECT_TRUE(logs.contains("Save()->>Error in saving VXPref Data"));
    EXPECT_TRUE(logs.contains("Failed to save list object to disk, Exception:"));
    EXPECT_EQ(ReadAll(storeFile()), good);
    // Memory and file now disagree, 20 against 10, until a later save succeeds.
    EXPECT_EQ(VXPlayerPref::GetInt("coins"), 20);
    fs::remove(temp);

    // A save killed halfway leaves a torn temp file behind; the store file itself is whole.
    WriteAll(temp, Bytes(good.begin(), good.begin() + 40));
    // The restart drops the unsaved 20. Reading 10 afterwards shows that the load uses the store
    // file and takes nothing from the torn temp file.
    Restart();
    EXPECT_EQ(VXPlayerPref::GetInt("coins"), 10);
    // A leftover temp file must not block saving; the new save writes over it and leaves none
    // behind.
    VXPlayerPref::Save();
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(onDisk()->entries.size(), 1u);
}

TEST_F(VXPlayerPrefTest, IosKeepsTheStoreInLibraryPreferences) {
    // The platform has to be set before the store is created, since the path is chosen at that
    // point.
    rt.settings().platform = engine::RuntimePlatform::IPhonePlayer;
    VXPlayerPref::CreateInstance();
    EXPECT_EQ(VXPlayerPref::prefPath(), (saveFolder() / "Library/Prefrences/VXPlayerPref.bin").string());
    EXPECT_TRUE(logs.contains("Path: " + dataFolder().string()));
}

TEST_F(VXPlayerPrefTest, ThreadsShareOneConsistentStore) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Each thread uses its own keys, from t0_0 to t3_19, so a value read back wrong means
            // the store mixed up calls, not that another thread wrote the same key.
            for (int i = 0; i < 20; ++i) {
                std::string key = "t";
                key += std::to_string(t);
                key += '_';
                key += std::to_string(i);
                VXPlayerPref::SetInt(key, i);
                if (VXPlayerPref::GetInt(key, -1) != i) ADD_FAILURE() << key;
            }
        });
    for (auto& thread : threads) thread.join();
    Restart();
    auto saved = onDisk();
    ASSERT_TRUE(saved);
    // 4 * 20 = 80 entries. Fewer would mean that one thread's save had overwritten the file with
    // an older state.
    EXPECT_EQ(saved->entries.size(), 80u);
    EXPECT_EQ(VXPlayerPref::GetInt("t3_19", -1), 19);
}

TEST_F(VXPlayerPrefTest, UtilShortcutsWriteTheStore) {
    Util::putIntInPref("a", 1);
    Util::putFloatInPref("b", 1.5f);
    Util::putStringInPref("c", "x");
    Util::putStringInPref("", "x");
    // Four calls but three entries: the last one is refused.
    EXPECT_EQ(onDisk()->entries.size(), 3u);
    EXPECT_EQ(VXPlayerPref::GetFloat("b"), 1.5f);
}

TEST(VXPlayerPrefWithoutDataFolder, TheStoreStaysInMemory) {
    // No engine running and no native storage path: no data folder is known.
    VXHostManager::ResetDataFolder();
    // The store and the device information are static and may hold state from earlier tests in the
    // same process, so they are reset before the check that no engine is running.
    VXPlayerPref::ReleaseInstance();
    DeviceInfoManager::ResetForNewLaunch();
    ASSERT_EQ(engine::Runtime::currentOrNull(), nullptr);
    SetDebugLogging(true);
    // A missing folder joined to the file name could end up at the file system root. The state
    // before is compared with the state after, so a file that was already there does not fail the
    // test.
    const bool atRootBefore = fs::exists("/VXPlayerPref.bin");
    engine::LogCapture logs;

    VXPlayerPref::SetInt("coins", 5);
    EXPECT_EQ(VXPlayerPref::GetInt("coins"), 5);
    EXPECT_TRUE(VXPlayerPref::HasKey("coins"));
    EXPECT_EQ(VXPlayerPref::prefPath(), "");
    EXPECT_TRUE(logs.contains("No data folder is known: the store is kept in memory only"));
    EXPECT_FALSE(logs.contains("Data path for VX Pref"));
    EXPECT_EQ(fs::exists("/VXPlayerPref.bin"), atRootBefore);
    // Releasing here keeps the memory-only store from reaching the next test.
    VXPlayerPref::ReleaseInstance();
}
