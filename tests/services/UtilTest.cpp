/*
 * Checks the helper functions of the service layer: hashing, Base64, zlib compression, conversions
 * from text, dates, files, directories, resources and the platform mapping. Published test vectors
 * serve as expected values where a standard exists, and fixed examples elsewhere. Helpers given
 * bad input return an empty optional, a default or false instead of throwing, so many tests also
 * look in the captured log for the reason. Files go into the runtime's own save folder, while
 * changes to the process-wide plugin settings are undone by the test that makes them.
 */
#include "services/Utils/Util.h"
#include "ServicesTestSupport.h"
#include "services/Utils/VXStringExtension.h"
#include "services/VXPluginsSettings.h"

namespace fs = std::filesystem;

using UtilTest = ServicesTest;

TEST_F(UtilTest, Md5MatchesRfc1321TestSuite) {
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : suite) EXPECT_EQ(Util::GenerateMD5FromString(input), digest) << input;
    // Outside ASCII every character counts as '?'.
    EXPECT_EQ(Util::GenerateMD5FromString("é"), Util::GenerateMD5FromString("?"));
    // Absent input is not hashed as empty text, which has a digest of its own; it gives no result
    // and a log line.
    EXPECT_EQ(Util::GenerateMD5FromString(std::nullopt), std::nullopt);
    EXPECT_TRUE(logs.contains("GenerateMD5FromString"));
}

TEST_F(UtilTest, Base64MatchesRfc4648AndRefusesMalformedText) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        // The explicit string_view selects the text overload, as ToBase64 also accepts bytes.
        EXPECT_EQ(VXEncoding::ToBase64(std::string_view(plain)), encoded);
        EXPECT_EQ(VXEncoding::FromBase64(encoded), VXEncoding::ToBytes(plain)) << encoded;
    }
    // Spaces and line breaks are skipped wherever they stand, so wrapped text decodes as well.
    EXPECT_EQ(VXEncoding::FromBase64(" Zm9v\r\nYmFy\n"), VXEncoding::ToBytes("foobar"));
    // In order: an incomplete group of four, too much padding, data after padding, a character
    // outside the alphabet, and padding at the start.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zm8=", "Zm9v!A==", "=Zg="})
        EXPECT_EQ(VXEncoding::FromBase64(bad), std::nullopt) << bad;
}

TEST_F(UtilTest, ZlibInflatesRealStreamsAndAbsorbsDamage) {
    const Bytes helloWorld = FromHex("789ccb48cdc9c95728cf2fca4901001a0b045d");
    EXPECT_EQ(Util::DecompressToString(helloWorld), "hello world");
    EXPECT_EQ(Util::DecompressBytes(std::nullopt), std::nullopt);

    // The last four bytes are the checksum. Removing six also cuts into the compressed data, so
    // the stream has no proper end.
    Bytes truncated(helloWorld.begin(), helloWorld.end() - 6);
    Bytes altered = helloWorld;
    // Index 5 lies behind the two header bytes, so the damage hits the compressed data itself.
    altered[5] ^= 0x55;
    for (const Bytes& bad : {truncated, altered, Bytes{1, 2, 3}, Bytes{}}) {
        logs.clear();
        EXPECT_EQ(Util::DecompressBytes(bad), std::nullopt);
        EXPECT_TRUE(logs.contains("Util.DecompressBytes->>Exception: ")) << logs.text();
    }
}

// The fixture inflates to 2 MiB of zeros and ends in a wrong checksum: a refusal for size shows that
// inflation stopped at the limit, long before the end of the stream.
TEST_F(UtilTest, InflationStopsAtTheLimit) {
    const Bytes packed = ReadAll(Fixture("zlib/zeros_2mib_bad_check.zlib"));
    ASSERT_LT(packed.size(), 4096u);
    // The settings are shared by the whole process, so the old ones are kept and put back at the
    // end.
    const VXPluginsSettings saved = VXPluginsSettings::Get();
    VXPluginsSettings limited = saved;
    // 1048576 bytes, half of what the fixture inflates to.
    limited.maxInflatedBytes = 1 << 20;
    VXPluginsSettings::Set(limited);
    EXPECT_EQ(Util::DecompressBytes(packed), std::nullopt);
    EXPECT_TRUE(
        logs.contains("Util.DecompressBytes->>Exception: the inflated data is larger than 1048576 bytes"));
    // The text helper obeys the same limit. The log is not cleared in between, so the count of 2
    // below covers both refusals.
    const auto text = VXStringExtension::DecompressToString(VXEncoding::ToBase64(packed));
    EXPECT_EQ(text, std::nullopt);
    EXPECT_EQ(logs.count("larger than 1048576 bytes"), 2u);

    // 4 MiB is above the 2 MiB of content, so inflation now reaches the end and fails on the
    // checksum instead.
    limited.maxInflatedBytes = 4 << 20;
    VXPluginsSettings::Set(limited);
    logs.clear();
    EXPECT_EQ(Util::DecompressBytes(packed), std::nullopt);
    EXPECT_TRUE(logs.contains("incorrect data check")) << logs.text();
    VXPluginsSettings::Set(saved);
}

TEST_F(UtilTest, CompressedTextRoundTripsAtLevelNine) {
    // Contains characters of two and three bytes in UTF-8, so the round trip also shows that no
    // text conversion loses them.
    const std::string text = "Läufer ✓ — 走る runner runner runner";
    const auto packed = VXStringExtension::CompressToString(text);
    ASSERT_TRUE(packed);
    const auto raw = VXEncoding::FromBase64(*packed);
    // More than two bytes are required because the next two lines read the zlib header.
    ASSERT_TRUE(raw && raw->size() > 2);
    EXPECT_EQ((*raw)[0], 0x78);
    // The pair 0x78 0xDA is the zlib header for the strongest compression class; the default level
    // would write 0x9C here.
    EXPECT_EQ((*raw)[1], 0xDA);
    EXPECT_EQ(VXStringExtension::DecompressToString(*packed), text);
    // Empty text is not compressed into an empty stream; it gives no result.
    EXPECT_EQ(VXStringExtension::CompressToString(""), std::nullopt);
    EXPECT_EQ(VXStringExtension::DecompressToString(std::nullopt), std::nullopt);
    logs.clear();
    // Without its last character the Base64 text no longer fills groups of four, so decoding
    // fails.
    EXPECT_EQ(VXStringExtension::DecompressToString(packed->substr(0, packed->size() - 1)), std::nullopt);
    EXPECT_TRUE(logs.contains("VXStringExtension.DecompressToString->>Exception: "));
}

TEST_F(UtilTest, ConvertsTextsToNumbersWithDefaults) {
    // Surrounding spaces and a single sign are accepted, but the rest must be digits to the end.
    // 2147483648 is one more than an int can hold and gives the default, not a wrapped value.
    const std::pair<std::optional<std::string_view>, int> cases[] = {
        {" 42 ", 42},       {"+7", 7},          {"-7", -7},    {"4.2", -1}, {"", -1},
        {std::nullopt, -1}, {"2147483648", -1}, {"12abc", -1}, {"+-3", -1}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Util::ConvertStringToInt(text, -1), expected) << text.value_or("(absent)");
    EXPECT_TRUE(logs.contains("VX_Util.ConvertStringToInt->>Exception: "));

    EXPECT_FLOAT_EQ(Util::ConvertStringTo<float>(" 2.5", 0.0f), 2.5f);
    EXPECT_EQ(Util::ConvertStringTo<std::int64_t>("123456789012", 0), 123456789012);
    EXPECT_EQ(Util::ConvertStringTo<bool>("True", false), true);
    // Text that does not convert gives the caller's default, here 3.
    EXPECT_EQ(Util::ConvertStringTo<int>("seven", 3), 3);
    EXPECT_EQ(Util::ConvertStringTo<std::string>("x", "d"), "x");
}

TEST_F(UtilTest, ParsesEnumerationsByExactName) {
    EXPECT_EQ(Util::ParseEnum<Plateform>("IOS"), Plateform::IOS);
    // A number in text form is accepted as well as a name.
    EXPECT_EQ(Util::ParseEnum<Plateform>("3"), Plateform::Amazon);
    // Emptied so that the count below covers only the failed parse, which must log exactly once.
    logs.clear();
    // Case matters for names, and a name that does not match gives None.
    EXPECT_EQ(Util::ParseEnum<Plateform>("ios"), Plateform::None);
    EXPECT_EQ(logs.count("Util->>ParseEnum->>Exception:"), 1u);
    EXPECT_TRUE(logs.contains("stringValue:ios"));
    EXPECT_EQ(Util::GetDescription(Plateform::IOS), std::nullopt);
    EXPECT_TRUE(logs.contains("Util->GetDescription->>"));
}

TEST_F(UtilTest, DatesCountMillisecondsFrom1970) {
    // Text that is not a number gives the epoch itself, that is 0 milliseconds.
    const auto epoch = Util::GetDateFromMillis("not a number");
    EXPECT_EQ(Util::GetMilliSeconds(epoch), 0);
    EXPECT_EQ(Util::GetMilliSeconds(Util::GetDateFromMillis("86400000")), 86400000);
    // Fractions are rounded to the nearest millisecond, so 1.6 becomes 2.
    EXPECT_EQ(Util::GetMilliSeconds(Util::GetDateFromMillis(1.6)), 2);
    // The reverse direction cuts towards zero: -1500 microseconds are -1.5 milliseconds and give
    // -1, where rounding down would give -2.
    EXPECT_EQ(Util::GetMilliSeconds(
                  std::chrono::sys_time<std::chrono::microseconds>(std::chrono::microseconds(-1500))),
              -1);

    // One day after the epoch: 24 * 60 * 60 * 1000 = 86400000.
    EXPECT_EQ(Util::GetMillisFromServerTime("Fri, 02 Jan 1970 00:00:00 GMT"), 86400000);
    EXPECT_EQ(Util::GetMillisFromServerTime("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777000);
    // In order: a weekday that does not fit the date (2 January 1970 was a Friday), a zone other
    // than GMT, a missing weekday, a day that does not exist, hour 24, and empty text.
    for (const char* bad :
         {"Thu, 02 Jan 1970 00:00:00 GMT", "Fri, 02 Jan 1970 00:00:00 UTC", "02 Jan 1970 00:00:00",
          "Fri, 31 Feb 1970 00:00:00 GMT", "Fri, 02 Jan 1970 24:00:00 GMT", ""}) {
        logs.clear();
        EXPECT_EQ(Util::GetMillisFromServerTime(bad), 0) << bad;
        // The result 0 is also the value of the epoch itself, so only the log line tells a failure
        // from that date.
        EXPECT_TRUE(logs.contains("GetMillisFromServerTime")) << bad;
    }
}

TEST_F(UtilTest, FilesReadAndWriteWithTheirRules) {
    const std::string path = (saveFolder() / "cache/data.txt").string();
    WriteAll(path, "");
    // A file without content counts as not existing, and reading it gives no text.
    EXPECT_FALSE(Util::IsFileExist(path));
    EXPECT_EQ(Util::ReadFile(path, "T->>"), std::nullopt);
    EXPECT_TRUE(logs.contains("VX_Util->>ReadAllBytes->>File Not Exist, File:" + path));

    EXPECT_TRUE(Util::WriteFile(path, "a much longer first text", false, "T->>"));
    // Shorter than the first text, so a write that failed to truncate would leave the old tail
    // behind.
    EXPECT_TRUE(Util::WriteFile(path, "short", false, "T->>"));
    EXPECT_EQ(Util::ReadFile(path, "T->>"), "short");
    EXPECT_TRUE(Util::WriteFile(path, "+more", true, "T->>"));
    EXPECT_EQ(Util::ReadFile(path, "T->>"), "short+more");
    EXPECT_TRUE(logs.contains("VXUtils.WriteFile->>Write file to " + path + " Succeed : True"));

    // Empty bytes are refused and the file keeps its content, as the read below confirms.
    EXPECT_FALSE(Util::WriteFile(path, Bytes{}, "T->>"));
    EXPECT_TRUE(logs.contains("T->>bytes are null or empty not writing file, path=" + path));
    EXPECT_EQ(Util::ReadFile(path, "T->>"), "short+more");
    // Missing parent folders are created by the write.
    EXPECT_TRUE(Util::WriteFile((saveFolder() / "deep/er/bytes.bin").string(),
                                Bytes{0xEF, 0xBB, 0xBF, 'o', 'k'}, ""));
    // The leading three bytes are the UTF-8 byte order mark, which reading as text removes.
    EXPECT_EQ(Util::ReadFile((saveFolder() / "deep/er/bytes.bin").string(), ""), "ok");

    EXPECT_TRUE(Util::DeleteFile(path));
    // Deleting a file that is no longer there reports false.
    EXPECT_FALSE(Util::DeleteFile(path));
}

TEST_F(UtilTest, DirectoriesAreEmptiedCopiedAndDeleted) {
    const fs::path src = saveFolder() / "src";
    WriteAll(src / "a.txt", "a");
    WriteAll(src / "skip.meta", "m");
    WriteAll(src / "Ignored" / "x.txt", "x");
    WriteAll(src / "sub" / "deeper" / "b.txt", "b");
    const std::string ignore[] = {"Ignored"};

    const fs::path dst = saveFolder() / "dst";
    // Copies subfolders too, leaving out the names that end in .meta and those in the ignore list.
    Util::CopyDirectory(src.string(), dst.string(), true, ".meta", ignore);
    EXPECT_TRUE(fs::exists(dst / "a.txt"));
    EXPECT_FALSE(fs::exists(dst / "skip.meta"));
    EXPECT_EQ(VXEncoding::AsText(ReadAll(dst / "sub" / "deeper" / "b.txt")), "b");
    // The filters apply to the top folder's own files only; subfolders are copied whole.
    EXPECT_TRUE(fs::exists(dst / "Ignored" / "x.txt"));

    // Without the second argument only files are removed, at every depth, and the folder tree
    // stays.
    Util::DeleteDirectory(src.string());
    EXPECT_TRUE(fs::is_directory(src / "sub" / "deeper"));
    EXPECT_FALSE(fs::exists(src / "a.txt"));
    EXPECT_FALSE(fs::exists(src / "sub" / "deeper" / "b.txt"));

    // With true the folder itself goes too. A second attempt finds nothing, returns false and logs
    // the path.
    EXPECT_TRUE(Util::DeleteDirectory(dst.string(), true));
    EXPECT_FALSE(fs::exists(dst));
    EXPECT_FALSE(Util::DeleteDirectory(dst.string(), true));
    EXPECT_TRUE(logs.contains("Problem in Deleting Directory:" + dst.string()));
}

TEST_F(UtilTest, ResourcesLoseTheirExtension) {
    const fs::path data = saveFolder() / "shipped";
    // Changed on the running runtime, so the helpers must look up the data folder when they are
    // called.
    rt.settings().dataFolder = data.string();
    WriteAll(data / "folder" / "config.txt", "  {\"a\":1}\n");
    WriteAll(data / ".hidden", "dot");
    // The request names .json but the file is .txt: the extension is dropped and the file is found
    // by its bare name. The text comes back trimmed.
    EXPECT_EQ(Util::ReadFileFromResourceFolder("folder/config.json"), "{\"a\":1}");
    EXPECT_TRUE(logs.contains("Resource Path: folder/config"));
    // A leading dot does not start an extension here, otherwise nothing would be left of the name.
    EXPECT_EQ(Util::ReadFileFromResourceFolder(".hidden"), "dot");
    EXPECT_EQ(Util::ReadFileFromResourceFolder("folder/missing.txt"), std::nullopt);
    // The byte form returns the content untouched, with its outer spaces and line break.
    EXPECT_EQ(Util::ReadFileFromResourceFolder_Bytes("folder/config"), VXEncoding::ToBytes("  {\"a\":1}\n"));
}

TEST_F(UtilTest, PlatformFollowsTheEngine) {
    // The runtime's default settings stand for an Android device.
    EXPECT_EQ(Util::GetRuntimePlatform(), Plateform::Android);
    rt.settings().platform = engine::RuntimePlatform::IPhonePlayer;
    EXPECT_EQ(Util::GetRuntimePlatform(), Plateform::IOS);
    rt.settings().platform = engine::RuntimePlatform::LinuxPlayer;
    // A platform without a counterpart gives None.
    EXPECT_EQ(Util::GetRuntimePlatform(), Plateform::None);
    rt.settings().platform = engine::RuntimePlatform::WindowsEditor;
    // The Windows editor is treated as Android, unlike the Linux player above.
    EXPECT_EQ(Util::GetRuntimePlatform(), Plateform::Android);
}
