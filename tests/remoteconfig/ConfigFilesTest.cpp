/*
 * Checks how the files listed in a remote config document are downloaded, decrypted, inflated,
 * stored and looked up, with copies shipped in the build as the fallback. A test puts bodies on
 * the test server, serves a document whose listing names them with an md5 text and packing flags,
 * starts the plugin with InitializeAndWait and then pumps frames until a notification, stored
 * value or log line shows that the downloads ended. The md5 texts are plain labels such as "v1":
 * what counts is whether the listed one differs from the stored one. Launch begins a new launch on
 * the same saved data, so state left by one start is what the next one meets.
 */
#include "RemoteConfigSupport.h"

#include <zlib.h>

#include "services/Utils/Util.h"

namespace remoteconfig {
namespace {

// One listing row, by default a plain, optional file announced as raw bytes. The flags come in
// mixed types, "no", "0" and true, and tests override them with other spellings such as "YES", "
// yes " or the number 1 to cover what the reader accepts.
json Entry(const std::string& name, const std::string& url, const std::string& md5, json extra = json::object()) {
    json entry = {{"name", name}, {"cdnUrl", url}, {"md5", md5}, {"isEncrypted", "no"},
                  {"isRequiredOnLaunch", "0"}, {"isCompressed", "no"}, {"isContentInBytes", true}};
    // Applied last, so an extra key replaces the default of the same name.
    for (const auto& [key, value] : extra.items()) entry[key] = value;
    return entry;
}

// Built from the byte range rather than from a C string, because packed data may hold zero bytes
// that would cut it short.
std::string Deflate(std::string_view text) {
    const auto bytes = Util::CompressBytes(VXEncoding::ToBytes(text));
    return std::string(bytes->begin(), bytes->end());
}

// For a file that is both compressed and encrypted, deflate first and encrypt the result: the
// reader decrypts before it inflates.
std::string EncryptBytes(std::string_view plain) {
    // Base64 of the cipher text under the shared key; callers decode it for raw-byte bodies.
    return CryptoUtil::EncryptData(plain, VXPluginsSettings::Get().serverCryptoKey, VXPluginsSettings::Get().serverIV,
                                   PaddingMode::PKCS7)
        .value_or("");
}

// A zlib stream of that many MiB of zeros, about a thousandth of their size, made without holding
// them: after a full flush every MiB packs to the same bytes, so one packed MiB is repeated and the
// trailer is made for the whole.
std::string ZerosBomb(unsigned mebibytes) {
    // One MiB of zeros, the only uncompressed input ever held in memory.
    const std::vector<unsigned char> zeros(1 << 20);
    z_stream zs{};
    deflateInit(&zs, 9);
    // Feeds one block to the shared stream and drains the output in 64 KiB chunks. A completely
    // filled chunk means more output may be pending, so the loop goes on until deflate leaves
    // room.
    const auto pack = [&zs](const unsigned char* in, std::size_t size, int flush) {
        std::string out;
        unsigned char chunk[1 << 16];
        zs.next_in = const_cast<Bytef*>(in);
        zs.avail_in = static_cast<uInt>(size);
        do {
            zs.next_out = chunk;
            zs.avail_out = sizeof chunk;
            deflate(&zs, flush);
            out.append(reinterpret_cast<char*>(chunk), sizeof chunk - zs.avail_out);
        } while (zs.avail_out == 0);
        return out;
    };
    // Packed apart from the repeated MiB because the first call also writes the zlib header, which
    // may appear only once, at the start.
    std::string stream = pack(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    const std::string mebibyte = pack(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    // Starts at 1 because the first MiB is already in the stream: for 1024 MiB this appends 1023
    // copies.
    for (unsigned i = 1; i < mebibytes; ++i) stream += mebibyte;
    // Holds the closing block and a four-byte checksum. That checksum covers just the two MiB
    // really fed to deflate, so it has to be replaced.
    std::string tail = pack(nullptr, 0, Z_FINISH);
    deflateEnd(&zs);
    // Adler-32 of zeros: the low half stays 1, the high half counts the bytes.
    const std::uint32_t adler =
        static_cast<std::uint32_t>(((std::uint64_t(mebibytes) << 20) % 65521) << 16 | 1);
    // Swaps the last four bytes for the checksum of the whole, high byte first as the zlib format
    // wants. For 1024 MiB the high half is 2^30 mod 65521 = 49197 and the low half is 1.
    tail.resize(tail.size() - 4);
    for (int shift = 24; shift >= 0; shift -= 8) tail += static_cast<char>(adler >> shift);
    return stream + tail;
}

// Turns Base64 text into the raw bytes, for bodies served as binary.
std::string FromBase64(const std::string& text) {
    const auto bytes = VXEncoding::FromBase64(text);
    return std::string(bytes->begin(), bytes->end());
}

// Records the plugin's two download events. Listen adds handlers and takes none off, so call it
// once per launch, after Launch; a second call in the same launch would count each event twice.
class ConfigFilesTest : public RemoteConfigTest {
protected:
    // File names in the order their notifications came, which is how a test sees that required
    // files go first.
    std::vector<std::string> downloaded;
    // How often the event for all required files fired; a launch should raise it once at most.
    int allRequired = 0;

    // Counts from this launch on.
    void Listen() {
        downloaded.clear();
        allRequired = 0;
        GameBalancingPlugin::OnFileDownloadComplete().Add([this](const std::string& name) { downloaded.push_back(name); });
        GameBalancingPlugin::OnAllRequiredFilesDownloadComplete().Add([this] { ++allRequired; });
    }
    // Within a test, each newly served document carries a higher version than the one before;
    // shipped documents use 0.
    json Document(float version, json files) {
        json doc = BaseDocument(version, 0);
        doc["files"] = std::move(files);
        return doc;
    }
};

// Five files cover the packings: plain, compressed then encrypted, encrypted only, and compressed
// as Base64 text. LevelDesign.txt stands second in the listing, so its arrival in front comes from
// its required flag and not from its place.
TEST_F(ConfigFilesTest, RequiredFilesComeFirstAndEveryPackingIsUndone) {
    Listen();
    const std::string level = R"({"level":"design"})";
    ServeFile("LevelDesign.txt", 200, level);
    // Deflated, encrypted, then decoded from Base64, since this entry keeps the default
    // isContentInBytes and its body must be raw bytes.
    ServeFile("packed.txt", 200, FromBase64(EncryptBytes(Deflate("packed and sealed"))));
    ServeFile("sealed.txt", 200, EncryptBytes("sealed as text")); // Base64 body though bytes are announced
    // This entry sets isContentInBytes to "false", so the packed bytes travel as Base64 text.
    ServeFile("squeezed.txt", 200, VXEncoding::ToBase64(Deflate("squeezed")));
    ServeFile("MoreGames/MoreGameConfig.txt", 200, "more");
    ServeDocument(Document(1, json::array({
        Entry("packed.txt", FileUrl("packed.txt"), "p1", {{"isEncrypted", "YES"}, {"isCompressed", " yes "}}),
        Entry("LevelDesign.txt", FileUrl("LevelDesign.txt"), "l1", {{"isRequiredOnLaunch", 1}}),
        Entry("sealed.txt", FileUrl("sealed.txt"), "s1", {{"isEncrypted", "yes"}}),
        Entry("squeezed.txt", FileUrl("squeezed.txt"), "q1", {{"isCompressed", "yes"}, {"isContentInBytes", "false"}}),
        Entry("MoreGames/MoreGameConfig.txt", FileUrl("MoreGames/MoreGameConfig.txt"), "m1",
              {{"isRequiredOnLaunch", true}}),
    })));
    ASSERT_TRUE(InitializeAndWait());
    // The start completes before the files are in; a game that needs them has to wait for the
    // event or ask again.
    EXPECT_FALSE(GameBalancingPlugin::isAllRequiredFilesDownload());
    PumpDownloads([this] { return downloaded.size() == 5; });
    EXPECT_EQ(downloaded.front(), "LevelDesign.txt") << "the required file before all others";
    EXPECT_EQ(allRequired, 1);
    EXPECT_TRUE(GameBalancingPlugin::isAllRequiredFilesDownload());
    EXPECT_TRUE(GameBalancingPlugin::IsAllFilesDownloaded());
    EXPECT_EQ(ReadText(CdnFile("LevelDesign.txt")), level);
    EXPECT_EQ(PluginsManager::GetFileData("packed.txt"), "packed and sealed");
    EXPECT_EQ(PluginsManager::GetFileData("sealed.txt"), "sealed as text");
    // The body is first tried as raw cipher bytes; when that fails, it is read as Base64 text,
    // which is how sealed.txt still gets through.
    EXPECT_TRUE(logs.contains("DecryptFileData_Byte->>Exception, Unable to decrypt file data trying with string now"));
    EXPECT_EQ(PluginsManager::GetFileData("squeezed.txt"), "squeezed");
    EXPECT_EQ(ReadText(CdnFile("MoreGames/MoreGameConfig.txt")), "more") << "JSON true is not \"required\"";
    EXPECT_EQ(VXPlayerPref::GetString("LevelDesign.txt_local_md5"), "l1");
}

// Walks the look-up order. Before any document the shipped copy answers, a listed download then
// wins over it, and a download that is no longer listed is passed over although it may still be on
// disk. A name without an extension is turned down before any location is tried.
TEST_F(ConfigFilesTest, LookUpsPreferTheListedDownloadThenTheShippedCopies) {
    ShipFile("Missions.txt", "shipped missions");
    EXPECT_EQ(PluginsManager::GetFileData("Missions.txt"), "shipped missions") << "before any document";
    EXPECT_TRUE(logs.contains("GetFileData->>Game Balancing Plugin not initialized, fileName: Missions.txt"));
    EXPECT_FALSE(PluginsManager::GetFileData("Missions")) << "no extension: none, no copy tried";
    EXPECT_TRUE(logs.contains("GetFileData->>File extension is missing in filename: Missions"));
    EXPECT_FALSE(PluginsManager::GetFileData("Nowhere.txt"));
    EXPECT_TRUE(logs.contains("GetLocalFileData->>Didn't Find File in any location: Nowhere.txt"));
    ShipFile("Secret.txt", EncryptBytes("plain secret"));
    // The second argument asks for decryption, needed here because the shipped copy itself is
    // encrypted.
    EXPECT_EQ(PluginsManager::GetFileData("Secret.txt", true), "plain secret");

    Listen();
    ServeFile("Missions.txt", 200, "downloaded missions");
    ServeDocument(Document(1, json::array({Entry("Missions.txt", FileUrl("Missions.txt"), "v1")})));
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads([this] { return downloaded.size() == 1; });
    EXPECT_EQ(PluginsManager::GetFileData("Missions.txt"), "downloaded missions");
    EXPECT_EQ(PluginsManager::GetFileData_Bytes("Missions.txt", false), VXEncoding::ToBytes("downloaded missions"));

    // A document whose listing drops the name: the leftover download is not read.
    ServeDocument(Document(2, json::array()));
    // A second start within the same launch does ask the server again here, since no file is
    // missing; compare the test of the failed required file.
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(PluginsManager::GetFileData("Missions.txt"), "shipped missions");
}

// The served md5 equals the one in the shipped document, so the shipped copy counts as current and
// nothing is fetched, even though no download exists.
TEST_F(ConfigFilesTest, TheShippedMd5ServesWithoutADownload) {
    Listen();
    ShipFile("Words.txt", "shipped words");
    json shipped = Document(0, json::array({Entry("Words.txt", "", "w-shipped")}));
    ShipDocument(shipped);
    ServeDocument(Document(1, json::array({Entry("Words.txt", FileUrl("Words.txt"), "w-shipped")})));
    ASSERT_TRUE(InitializeAndWait());
    // Ten idle frames give an unwanted download time to show up before its absence is checked.
    for (int i = 0; i < 10; ++i) rt->step(0.1);
    EXPECT_TRUE(downloaded.empty());
    EXPECT_EQ(server.handled(), 1) << "only the game-variable request";
    EXPECT_EQ(PluginsManager::GetFileData("Words.txt"), "shipped words");
}

// A new md5 is taken at once: the old download goes, the shipped copy serves until the new one is in.
TEST_F(ConfigFilesTest, AChangedMd5ServesTheShippedCopyUntilTheNewOneIsIn) {
    ShipFile("Spin.txt", "spin shipped");
    Listen();
    ServeFile("Spin.txt", 200, "spin v1");
    ServeDocument(Document(1, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), "v1")})));
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads([this] { return downloaded.size() == 1; });
    ASSERT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin v1");

    // The saved "v1" and the downloaded file carry over into this launch, which is what makes "v2"
    // a change.
    Launch();
    Listen();
    ServeFile("Spin.txt", 200, "spin v2");
    ServeDocument(Document(2, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), "v2")})));
    ASSERT_TRUE(InitializeAndWait());
    // The download is on its way: its answer reaches the game on a later frame.
    EXPECT_EQ(VXPlayerPref::GetString("Spin.txt_local_md5"), "v2");
    // The old file is deleted in the same step that stores the new md5. Were it kept, "v2" would
    // vouch for the content of v1 if the download never finished.
    EXPECT_FALSE(fs::exists(CdnFile("Spin.txt")));
    EXPECT_TRUE(logs.contains("DeleteCDNFile->>FileDeleted: Spin.txt"));
    EXPECT_TRUE(logs.contains("UpdateFileInfo->>Md5 changed, Will download file: Spin.txt"));
    EXPECT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin shipped");
    EXPECT_FALSE(GameBalancingPlugin::IsAllFilesDownloaded());

    PumpDownloads([this] { return downloaded.size() == 1; });
    EXPECT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin v2");
    EXPECT_EQ(VXPlayerPref::GetString("Spin.txt_local_md5"), "v2");
    // The body is written under a .download name first; none of it may remain once the file is in
    // place.
    EXPECT_FALSE(fs::exists(CdnFile("Spin.txt.download")));
    EXPECT_TRUE(GameBalancingPlugin::IsAllFilesDownloaded());
}

// A launch that ends while a changed file is on its way leaves no old copy to be taken for the new one.
TEST_F(ConfigFilesTest, ALaunchEndedMidDownloadDownloadsAgain) {
    Listen();
    ServeFile("Spin.txt", 200, "spin v1");
    ServeDocument(Document(1, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), "v1")})));
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads([this] { return downloaded.size() == 1; });

    Launch();
    // No Listen in this launch: it is cut off before a notification could come.
    ServeFile("Spin.txt", 200, "spin v2");
    ServeDocument(Document(2, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), "v2")})));
    ASSERT_TRUE(InitializeAndWait());
    // The download routine has not resumed yet: ending the launch now cuts it short.
    Launch();
    EXPECT_FALSE(fs::exists(CdnFile("Spin.txt")));

    Listen();
    // The listing repeats "v2", so if that md5 was stored by the launch cut short, it no longer
    // differs. The missing file is then the sign that a download is still due.
    ServeDocument(Document(3, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), "v2")})));
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads([this] { return downloaded.size() == 1; });
    EXPECT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin v2");
    EXPECT_EQ(VXPlayerPref::GetString("Spin.txt_local_md5"), "v2");
}

// Whatever goes wrong with the download of a changed file, the shipped copy serves and a later load
// downloads again: after a failed transfer "0" is stored; after a body that does not decrypt or
// inflate the listed md5 stays, and the missing copy brings the download back.
TEST_F(ConfigFilesTest, AFailedDownloadLeavesTheShippedCopyAndALaterLoadTriesAgain) {
    ShipFile("Spin.txt", "spin shipped");
    // A real, readable file, so the two local-address cases fail because of the address and not
    // because there is nothing to read.
    const fs::path outside = root / "outside.txt";
    WriteText(outside, "a local file, never to be copied");

    // One way for a download to fail. The status and body are what the server answers, the flags
    // go into the listing entry, and stored tells the two kinds of failure apart: "0" when the
    // transfer failed, null when the body came but could not be unpacked.
    struct Case {
        const char* label;
        int status;
        std::string body;
        json flags;
        std::string url;    // empty: the file host's address
        const char* stored; // the stored md5 once the download ended; null: the listed one
    };
    // The first five fail in the transfer, an empty body with status 200 among them; the last
    // three arrive but do not decrypt or inflate.
    const Case cases[] = {
        {"server error", 500, "spin broken", json::object(), "", "0"},
        {"missing on the host", 404, "", json::object(), "", "0"},
        {"empty body", 200, "", json::object(), "", "0"},
        {"a local file address", 200, "", json::object(), "file://" + outside.string(), "0"},
        {"a bare path", 200, "", json::object(), outside.string(), "0"},
        {"does not decrypt", 200, "c3BpbiB2Mg==", {{"isEncrypted", "yes"}}, "", nullptr},
        {"does not inflate", 200, "not zlib at all", {{"isCompressed", "yes"}}, "", nullptr},
        {"decrypts but does not inflate",
         200,
         FromBase64(EncryptBytes("spin bad")),
         {{"isEncrypted", "yes"}, {"isCompressed", "yes"}},
         "",
         nullptr},
    };
    // Runs on across the cases, three documents each, because they share the same saved data and
    // every new document needs a higher version.
    float version = 0;
    for (const Case& c : cases) {
        const std::string good = std::string("good ") + c.label;
        const std::string md5 = std::string("v-") + c.label;
        // A copy in place from an earlier launch. Each step is a launch of its own: a file still
        // missing holds back further starts within one launch.
        Launch();
        Listen();
        ServeFile("Spin.txt", 200, "spin old");
        ServeDocument(Document(++version, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), "old")})));
        ASSERT_TRUE(InitializeAndWait()) << c.label;
        PumpDownloads([this] { return downloaded.size() == 1; });
        ASSERT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin old") << c.label;

        Launch();
        Listen();
        // Replaces the good body of the previous launch, so the same address now gives the failure
        // under test.
        ServeFile("Spin.txt", c.status, c.body);
        const std::string url = c.url.empty() ? FileUrl("Spin.txt") : c.url;
        ServeDocument(Document(++version, json::array({Entry("Spin.txt", url, md5, c.flags)})));
        // Counts both ways a failure is logged, the reset to "0" and the unpacking exception,
        // because no notification marks the end of a failed download.
        const auto ended = [this] {
            return logs.count("MD5 reset to 0, because file was not downloaded successfully") +
                   logs.count("DownloadFile_Bytes->>Exception: ");
        };
        // The log keeps the lines of earlier cases, so the end is seen as a rise above this count.
        // It is taken before the start so that an early failure is not missed.
        const size_t before = ended();
        ASSERT_TRUE(InitializeAndWait()) << c.label;
        EXPECT_EQ(VXPlayerPref::GetString("Spin.txt_local_md5"), md5) << c.label << ": taken at once";
        EXPECT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin shipped") << c.label << ": meanwhile";
        PumpDownloads([&] { return ended() > before; });
        // A few more frames, so that late clean-up or a wrong notification would show in the
        // checks below.
        for (int i = 0; i < 3; ++i) rt->step(0.1);
        EXPECT_EQ(VXPlayerPref::GetString("Spin.txt_local_md5"), c.stored ? c.stored : md5) << c.label;
        EXPECT_FALSE(fs::exists(CdnFile("Spin.txt"))) << c.label;
        EXPECT_FALSE(fs::exists(CdnFile("Spin.txt.download"))) << c.label;
        EXPECT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin shipped") << c.label;
        EXPECT_TRUE(downloaded.empty()) << c.label << ": no notification for a failed download";
        EXPECT_FALSE(GameBalancingPlugin::IsAllFilesDownloaded()) << c.label;

        // The same listing on the next launch downloads again.
        Launch();
        Listen();
        ServeFile("Spin.txt", 200, good);
        // Same md5, but a plain entry and a good body. After a failed transfer the stored "0"
        // differs from it; after a failed unpacking the md5 matches and the missing file alone
        // brings the download back.
        ServeDocument(Document(++version, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), md5)})));
        ASSERT_TRUE(InitializeAndWait()) << c.label;
        PumpDownloads([this] { return downloaded.size() == 1; });
        EXPECT_EQ(PluginsManager::GetFileData("Spin.txt"), good) << c.label;
        EXPECT_EQ(VXPlayerPref::GetString("Spin.txt_local_md5"), md5) << c.label;
    }
    EXPECT_EQ(logs.count("DownloadFile_Bytes->>Error: Unsupported address: only http and https are fetched, "
                         "fileName: Spin.txt"),
              2u);
    EXPECT_TRUE(logs.contains("UpdateFileInfo->>File is not present, Will download file: Spin.txt"))
        << "after a body that did not decrypt or inflate";
    // Searches every saved file for the local text, under whatever name it might have been copied.
    for (const auto& entry : fs::recursive_directory_iterator(root / "save")) {
        if (entry.is_regular_file()) {
            EXPECT_NE(ReadText(entry.path()), "a local file, never to be copied") << entry.path();
        }
    }
}

// Needed.txt is never put on the server, so its download fails. Other.txt stands first in the
// listing and could be fetched, yet must wait, because optional files start only after the
// required ones are in.
TEST_F(ConfigFilesTest, ARequiredFileThatFailsHoldsBackTheOthers) {
    Listen();
    ServeFile("Other.txt", 200, "other");
    ServeDocument(Document(1, json::array({
        Entry("Other.txt", FileUrl("Other.txt"), "o1"),
        Entry("Needed.txt", FileUrl("Needed.txt"), "n1", {{"isRequiredOnLaunch", "1"}}),
    })));
    ASSERT_TRUE(InitializeAndWait());
    // The stored "0" is the sign that the required file's transfer has ended in failure.
    PumpDownloads([] { return VXPlayerPref::GetString("Needed.txt_local_md5") == "0"; });
    for (int i = 0; i < 10; ++i) rt->step(0.1);
    EXPECT_TRUE(downloaded.empty());
    EXPECT_EQ(allRequired, 0);
    EXPECT_FALSE(fs::exists(CdnFile("Other.txt")));
    EXPECT_FALSE(GameBalancingPlugin::IsAllFilesDownloaded());

    // Files are still missing: a second start makes no request and completes at once.
    const int requests = script.gameVariableRequests;
    int callbacks = 0;
    // The callback still runs, so a caller waiting for it is not left hanging, although no new
    // request goes out.
    ASSERT_TRUE(InitializeAndWait(&callbacks));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(script.gameVariableRequests, requests);
    EXPECT_TRUE(logs.contains("Initialize->>Initialization/File Downloading already in progress"));
}

// Names come from the document and become paths on disk, so parent steps, absolute paths,
// backslashes, drive prefixes, doubled slashes, a leading "./" and the empty name must all be
// turned away. The good entry at the end shows that one bad name does not spoil the rest of the
// listing.
TEST_F(ConfigFilesTest, NamesFromTheServerNeverLeaveTheDownloadFolder) {
    Listen();
    const std::vector<std::string> unsafe = {"../escaped.txt", "/tmp/absolute.txt", "a/../../up.txt", "back\\slash.txt",
                                             "C:drive.txt",    "double//slash.txt", "./dot.txt",       ""};
    json files = json::array();
    for (const auto& name : unsafe) {
        // Every bad name gets a working address and the same known body, so a name that slipped
        // through would leave a file that can be found by its text.
        ServeFile("bad", 200, "should never be written");
        files.push_back(Entry(name, FileUrl("bad"), "x1"));
    }
    ServeFile("Fine.txt", 200, "fine");
    files.push_back(Entry("Fine.txt", FileUrl("Fine.txt"), "f1"));
    ServeDocument(Document(1, files));
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads([this] { return downloaded.size() == 1; });
    for (int i = 0; i < 10; ++i) rt->step(0.1);
    EXPECT_EQ(downloaded, std::vector<std::string>{"Fine.txt"});
    ASSERT_TRUE(GameVariableAPI::state().jsonSchema->files);
    // The eight bad entries are dropped from the listing itself, not just skipped when
    // downloading, so later look-ups do not see them either.
    EXPECT_EQ(GameVariableAPI::state().jsonSchema->files->size(), 1u);
    EXPECT_FALSE(fs::exists(DataFolder() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(root / "save" / "up.txt"));
    // A dropped name must not get a stored md5 either.
    EXPECT_FALSE(VXPlayerPref::HasKey("../escaped.txt_local_md5"));
    // Looks for the body itself under the whole test root, in case a bad name was changed on the
    // way and landed somewhere other than the two places checked above.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            EXPECT_NE(ReadText(entry.path()), "should never be written") << entry.path();
        }
    }
}

// 1.36 MB of Base64 that inflates to 1 GiB: refused once the inflation passes the limit, and the
// copy shipped in the build keeps serving.
TEST_F(ConfigFilesTest, AFileThatInflatesPastTheLimitIsRefused) {
    Listen();
    ShipFile("Bomb.txt", "shipped bomb");
    // Served as Base64 text, which the entry announces by setting isContentInBytes to "false".
    const std::string bomb = VXEncoding::ToBase64(ZerosBomb(1024));
    // Keeps the body small, so that the refusal is about the inflated size and not about the
    // transfer.
    ASSERT_LT(bomb.size(), 1'500'000u);
    ServeFile("Bomb.txt", 200, bomb);
    ServeDocument(
        Document(1, json::array({Entry("Bomb.txt", FileUrl("Bomb.txt"), "b1",
                                       {{"isCompressed", "yes"}, {"isContentInBytes", "false"}})})));
    ASSERT_TRUE(InitializeAndWait());
    // Waits for the log line because a refused file raises no notification.
    PumpDownloads(
        [this] { return logs.contains("DownloadFile_Bytes->>Exception: Unable to decompress file data"); });
    // The limit is 32 MiB, a thirty-second part of this stream, so the inflation has to stop long
    // before the end.
    EXPECT_TRUE(
        logs.contains("Util.DecompressBytes->>Exception: the inflated data is larger than 33554432 bytes"));
    EXPECT_TRUE(downloaded.empty());
    EXPECT_FALSE(fs::exists(CdnFile("Bomb.txt")));
    EXPECT_EQ(PluginsManager::GetFileData("Bomb.txt"), "shipped bomb");
}

// The stored md5 describes the files of one build. After a build change the shipped md5 texts are
// written over the stored ones; within the same build they stay, so that a "0" from a failed
// download is kept.
TEST_F(ConfigFilesTest, ABuildChangeResetsTheStoredMd5TextsToTheShippedOnes) {
    ShipDocument(Document(0, json::array({Entry("Festival.txt", "", "fest-shipped")})));
    // Offline, so nothing a server sends can touch the stored md5; the start still completes. It
    // is set again after each Launch below.
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(VXPlayerPref::GetString("Festival.txt_local_md5"), "fest-shipped") << "a first start is a change";
    EXPECT_TRUE(logs.contains("InitializeMD5ForFile->>Version Changed, Resetting Default MD5: Festival.txt"));

    // Puts in place what a failed download leaves behind, a value that differs from the shipped
    // one.
    VXPlayerPref::SetString("Festival.txt_local_md5", "0");
    Launch();
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(GameBalancingPlugin::IsBuildVersionChanged());
    // Called directly, without a full start, so the effect of this one step can be seen.
    GameVariableAPI::InitializeMD5ForFile();
    EXPECT_EQ(VXPlayerPref::GetString("Festival.txt_local_md5"), "0") << "same build: left alone";

    // Changed before Launch, so that the new launch runs as the new build.
    buildVersion = "1.1";
    Launch();
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_TRUE(GameBalancingPlugin::IsBuildVersionChanged());
    GameVariableAPI::InitializeMD5ForFile();
    EXPECT_EQ(VXPlayerPref::GetString("Festival.txt_local_md5"), "fest-shipped") << "reset before any request";
    ASSERT_TRUE(InitializeAndWait());
    // A full start stores the new version, so a further launch of 1.1 no longer counts as a
    // change.
    EXPECT_EQ(VXPlayerPref::GetString(GameBalancingPlugin::BuildVersionKey), "1.1");
}

} // namespace
} // namespace remoteconfig
