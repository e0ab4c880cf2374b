#include "RemoteConfigSupport.h"

#include <zlib.h>

#include "services/Utils/Util.h"

namespace remoteconfig {
namespace {

json Entry(const std::string& name, const std::string& url, const std::string& md5, json extra = json::object()) {
    json entry = {{"name", name}, {"cdnUrl", url}, {"md5", md5}, {"isEncrypted", "no"},
                  {"isRequiredOnLaunch", "0"}, {"isCompressed", "no"}, {"isContentInBytes", true}};
    for (const auto& [key, value] : extra.items()) entry[key] = value;
    return entry;
}

std::string Deflate(std::string_view text) {
    const auto bytes = Util::CompressBytes(VXEncoding::ToBytes(text));
    return std::string(bytes->begin(), bytes->end());
}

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
    const std::vector<unsigned char> zeros(1 << 20);
    z_stream zs{};
    deflateInit(&zs, 9);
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
    std::string stream = pack(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    const std::string mebibyte = pack(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    for (unsigned i = 1; i < mebibytes; ++i) stream += mebibyte;
    std::string tail = pack(nullptr, 0, Z_FINISH);
    deflateEnd(&zs);
    // Adler-32 of zeros: the low half stays 1, the high half counts the bytes.
    const std::uint32_t adler =
        static_cast<std::uint32_t>(((std::uint64_t(mebibytes) << 20) % 65521) << 16 | 1);
    tail.resize(tail.size() - 4);
    for (int shift = 24; shift >= 0; shift -= 8) tail += static_cast<char>(adler >> shift);
    return stream + tail;
}

std::string FromBase64(const std::string& text) {
    const auto bytes = VXEncoding::FromBase64(text);
    return std::string(bytes->begin(), bytes->end());
}

class ConfigFilesTest : public RemoteConfigTest {
protected:
    std::vector<std::string> downloaded;
    int allRequired = 0;

    void Listen() {
        GameBalancingPlugin::OnFileDownloadComplete().Add([this](const std::string& name) { downloaded.push_back(name); });
        GameBalancingPlugin::OnAllRequiredFilesDownloadComplete().Add([this] { ++allRequired; });
    }
    json Document(float version, json files) {
        json doc = BaseDocument(version, 0);
        doc["files"] = std::move(files);
        return doc;
    }
};

TEST_F(ConfigFilesTest, RequiredFilesComeFirstAndEveryPackingIsUndone) {
    Listen();
    const std::string level = R"({"level":"design"})";
    ServeFile("LevelDesign.txt", 200, level);
    ServeFile("packed.txt", 200, FromBase64(EncryptBytes(Deflate("packed and sealed"))));
    ServeFile("sealed.txt", 200, EncryptBytes("sealed as text")); // Base64 body though bytes are announced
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
    EXPECT_FALSE(GameBalancingPlugin::isAllRequiredFilesDownload());
    PumpDownloads([this] { return downloaded.size() == 5; });
    EXPECT_EQ(downloaded.front(), "LevelDesign.txt") << "the required file before all others";
    EXPECT_EQ(allRequired, 1);
    EXPECT_TRUE(GameBalancingPlugin::isAllRequiredFilesDownload());
    EXPECT_TRUE(GameBalancingPlugin::IsAllFilesDownloaded());
    EXPECT_EQ(ReadText(CdnFile("LevelDesign.txt")), level);
    EXPECT_EQ(PluginsManager::GetFileData("packed.txt"), "packed and sealed");
    EXPECT_EQ(PluginsManager::GetFileData("sealed.txt"), "sealed as text");
    EXPECT_TRUE(logs.contains("DecryptFileData_Byte->>Exception, Unable to decrypt file data trying with string now"));
    EXPECT_EQ(PluginsManager::GetFileData("squeezed.txt"), "squeezed");
    EXPECT_EQ(ReadText(CdnFile("MoreGames/MoreGameConfig.txt")), "more") << "JSON true is not \"required\"";
    EXPECT_EQ(VXPlayerPref::GetString("LevelDesign.txt_local_md5"), "l1");
}

TEST_F(ConfigFilesTest, LookUpsPreferTheListedDownloadThenTheShippedCopies) {
    ShipFile("Missions.txt", "shipped missions");
    EXPECT_EQ(PluginsManager::GetFileData("Missions.txt"), "shipped missions") << "before any document";
    EXPECT_TRUE(logs.contains("GetFileData->>Game Balancing Plugin not initialized, fileName: Missions.txt"));
    EXPECT_FALSE(PluginsManager::GetFileData("Missions")) << "no extension: none, no copy tried";
    EXPECT_TRUE(logs.contains("GetFileData->>File extension is missing in filename: Missions"));
    EXPECT_FALSE(PluginsManager::GetFileData("Nowhere.txt"));
    EXPECT_TRUE(logs.contains("GetLocalFileData->>Didn't Find File in any location: Nowhere.txt"));
    ShipFile("Secret.txt", EncryptBytes("plain secret"));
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
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(PluginsManager::GetFileData("Missions.txt"), "shipped missions");
}

TEST_F(ConfigFilesTest, TheShippedMd5ServesWithoutADownload) {
    Listen();
    ShipFile("Words.txt", "shipped words");
    json shipped = Document(0, json::array({Entry("Words.txt", "", "w-shipped")}));
    ShipDocument(shipped);
    ServeDocument(Document(1, json::array({Entry("Words.txt", FileUrl("Words.txt"), "w-shipped")})));
    ASSERT_TRUE(InitializeAndWait());
    for (int i = 0; i < 10; ++i) rt->step(0.1);
    EXPECT_TRUE(downloaded.empty());
    EXPECT_EQ(server.handled(), 1) << "only the game-variable request";
    EXPECT_EQ(PluginsManager::GetFileData("Words.txt"), "shipped words");
}

// Whatever goes wrong with a download, the copy in use stays and the next load tries again.
TEST_F(ConfigFilesTest, AFailedDownloadKeepsTheCopyInUse) {
    Listen();
    ServeFile("Spin.txt", 200, "spin v1");
    ServeDocument(Document(1, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), "v1")})));
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads([this] { return downloaded.size() == 1; });
    ASSERT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin v1");

    struct Case {
        const char* label;
        int status;
        std::string body;
        json flags;
    };
    const Case cases[] = {
        {"server error", 500, "spin broken", json::object()},
        {"missing on the host", 404, "", json::object()},
        {"does not decrypt", 200, "c3BpbiB2Mg==", {{"isEncrypted", "yes"}}},
        {"does not inflate", 200, "not zlib at all", {{"isCompressed", "yes"}}},
        {"decrypts but does not inflate", 200, FromBase64(EncryptBytes("spin v2")),
         {{"isEncrypted", "yes"}, {"isCompressed", "yes"}}},
        {"empty body", 200, "", json::object()},
    };
    float version = 1;
    for (const Case& c : cases) {
        // A launch of its own: a file still missing holds back further starts within one launch.
        Launch();
        Listen();
        ServeFile("Spin.txt", c.status, c.body);
        const std::string md5 = std::string("v-") + c.label;
        ServeDocument(Document(++version, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), md5, c.flags)})));
        const size_t failures = logs.count("MD5 reset to 0, because file was not downloaded successfully");
        ASSERT_TRUE(InitializeAndWait()) << c.label;
        ASSERT_NE(VXPlayerPref::GetString("Spin.txt_local_md5"), md5) << c.label << ": the old copy is still in place";
        PumpDownloads([&] {
            return logs.count("MD5 reset to 0, because file was not downloaded successfully") > failures;
        });
        EXPECT_EQ(VXPlayerPref::GetString("Spin.txt_local_md5"), "0") << c.label;
        EXPECT_EQ(ReadText(CdnFile("Spin.txt")), "spin v1") << c.label;
        EXPECT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin v1") << c.label;
        EXPECT_FALSE(fs::exists(CdnFile("Spin.txt.download"))) << c.label;
        EXPECT_EQ(downloaded.size(), 1u) << c.label << ": no notification for a failed download";
        EXPECT_FALSE(GameBalancingPlugin::IsAllFilesDownloaded()) << c.label;
    }

    // The listing did not change, yet "0" makes the next load download again.
    Launch();
    ServeFile("Spin.txt", 200, "spin v9");
    ServeDocument(Document(++version, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), "v-empty body")})));
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads([] { return GameBalancingPlugin::IsAllFilesDownloaded(); });
    EXPECT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin v9");
    EXPECT_EQ(VXPlayerPref::GetString("Spin.txt_local_md5"), "v-empty body");
}

// A launch that ends while a changed file is on its way must not take the old copy for the new one.
TEST_F(ConfigFilesTest, ALaunchEndedMidDownloadDownloadsAgain) {
    Listen();
    ServeFile("Spin.txt", 200, "spin v1");
    ServeDocument(Document(1, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), "v1")})));
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads([this] { return downloaded.size() == 1; });

    Launch();
    ServeFile("Spin.txt", 200, "spin v2");
    ServeDocument(Document(2, json::array({Entry("Spin.txt", FileUrl("Spin.txt"), "v2")})));
    ASSERT_TRUE(InitializeAndWait());
    // The download routine has not resumed yet: ending the launch now cuts it short.
    Launch();
    ASSERT_EQ(ReadText(CdnFile("Spin.txt")), "spin v1");
    EXPECT_EQ(VXPlayerPref::GetString("Spin.txt_local_md5"), "v1") << "the md5 of the copy on disk";

    Listen();
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads([this] { return downloaded.size() == 2; });
    EXPECT_EQ(PluginsManager::GetFileData("Spin.txt"), "spin v2");
    EXPECT_EQ(VXPlayerPref::GetString("Spin.txt_local_md5"), "v2");
}

TEST_F(ConfigFilesTest, ARequiredFileThatFailsHoldsBackTheOthers) {
    Listen();
    ServeFile("Other.txt", 200, "other");
    ServeDocument(Document(1, json::array({
        Entry("Other.txt", FileUrl("Other.txt"), "o1"),
        Entry("Needed.txt", FileUrl("Needed.txt"), "n1", {{"isRequiredOnLaunch", "1"}}),
    })));
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads([] { return VXPlayerPref::GetString("Needed.txt_local_md5") == "0"; });
    for (int i = 0; i < 10; ++i) rt->step(0.1);
    EXPECT_TRUE(downloaded.empty());
    EXPECT_EQ(allRequired, 0);
    EXPECT_FALSE(fs::exists(CdnFile("Other.txt")));
    EXPECT_FALSE(GameBalancingPlugin::IsAllFilesDownloaded());

    // Files are still missing: a second start makes no request and completes at once.
    const int requests = script.gameVariableRequests;
    int callbacks = 0;
    ASSERT_TRUE(InitializeAndWait(&callbacks));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(script.gameVariableRequests, requests);
    EXPECT_TRUE(logs.contains("Initialize->>Initialization/File Downloading already in progress"));
}

TEST_F(ConfigFilesTest, NamesFromTheServerNeverLeaveTheDownloadFolder) {
    Listen();
    const std::vector<std::string> unsafe = {"../escaped.txt", "/tmp/absolute.txt", "a/../../up.txt", "back\\slash.txt",
                                             "C:drive.txt",    "double//slash.txt", "./dot.txt",       ""};
    json files = json::array();
    for (const auto& name : unsafe) {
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
    EXPECT_EQ(GameVariableAPI::state().jsonSchema->files->size(), 1u);
    EXPECT_FALSE(fs::exists(DataFolder() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(root / "save" / "up.txt"));
    EXPECT_FALSE(VXPlayerPref::HasKey("../escaped.txt_local_md5"));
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
    const std::string bomb = VXEncoding::ToBase64(ZerosBomb(1024));
    ASSERT_LT(bomb.size(), 1'500'000u);
    ServeFile("Bomb.txt", 200, bomb);
    ServeDocument(
        Document(1, json::array({Entry("Bomb.txt", FileUrl("Bomb.txt"), "b1",
                                       {{"isCompressed", "yes"}, {"isContentInBytes", "false"}})})));
    ASSERT_TRUE(InitializeAndWait());
    PumpDownloads(
        [this] { return logs.contains("DownloadFile_Bytes->>Exception: Unable to decompress file data"); });
    EXPECT_TRUE(
        logs.contains("Util.DecompressBytes->>Exception: the inflated data is larger than 33554432 bytes"));
    EXPECT_TRUE(downloaded.empty());
    EXPECT_FALSE(fs::exists(CdnFile("Bomb.txt")));
    EXPECT_EQ(PluginsManager::GetFileData("Bomb.txt"), "shipped bomb");
}

TEST_F(ConfigFilesTest, ABuildChangeResetsTheStoredMd5TextsToTheShippedOnes) {
    ShipDocument(Document(0, json::array({Entry("Festival.txt", "", "fest-shipped")})));
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(VXPlayerPref::GetString("Festival.txt_local_md5"), "fest-shipped") << "a first start is a change";
    EXPECT_TRUE(logs.contains("InitializeMD5ForFile->>Version Changed, Resetting Default MD5: Festival.txt"));

    VXPlayerPref::SetString("Festival.txt_local_md5", "0");
    Launch();
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(GameBalancingPlugin::IsBuildVersionChanged());
    GameVariableAPI::InitializeMD5ForFile();
    EXPECT_EQ(VXPlayerPref::GetString("Festival.txt_local_md5"), "0") << "same build: left alone";

    buildVersion = "1.1";
    Launch();
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_TRUE(GameBalancingPlugin::IsBuildVersionChanged());
    GameVariableAPI::InitializeMD5ForFile();
    EXPECT_EQ(VXPlayerPref::GetString("Festival.txt_local_md5"), "fest-shipped") << "reset before any request";
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(VXPlayerPref::GetString(GameBalancingPlugin::BuildVersionKey), "1.1");
}

} // namespace
} // namespace remoteconfig
