/*
 * Checks how ProjectManager finds its configuration file, reads it into a record, and derives the
 * game id and the send address from the platform. Most tests write their own files into a
 * temporary data folder that the runtime is started with; the last fixture uses the folder in the
 * source tree instead. GetInstance keeps the record it has read for the whole process, so the
 * fixtures reset it before and after a test. Other tests pass text straight to ReadJsonData and
 * need no file.
 */
#include <random>
#include <unistd.h>

#include "ServicesTestSupport.h"
#include "services/DeviceInfo/DeviceInfoAndroid.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "services/ProjectConfig/ProjectManager.h"

namespace fs = std::filesystem;

namespace {

// A data folder of the test's own, so each test ships the configuration files it needs.
struct TempDataFolder {
    TempDataFolder() {
        std::random_device rd;
        // The process id and a random number keep test processes that run at the same time out of
        // each other's folders.
        path = fs::temp_directory_path() /
               ("runner-data-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDataFolder() {
        // The overload with an error code does not throw for file system errors, which matters
        // inside a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    engine::RuntimeSettings settings() const {
        engine::RuntimeSettings s;
        s.dataFolder = path.string();
        return s;
    }
    fs::path path;
};

// The order of the bases matters. The folder is built first, so its settings can be passed to the
// ServicesTest constructor, and it is removed last, after the runtime that uses it is gone.
class ProjectManagerTest : protected TempDataFolder, public ServicesTest {
protected:
    ProjectManagerTest() : ServicesTest(settings()) { ProjectManager::ResetForNewLaunch(); }
    ~ProjectManagerTest() override {
        ProjectManager::ResetForNewLaunch();
        // One test initialises these two as well, and their state would otherwise carry over into
        // the next test.
        DeviceInfoAndroid::ResetForNewLaunch();
        VXAndroidNativeManager::ResetForNewLaunch();
    }
    void Ship(const std::string& fileName, std::string_view text) {
        // Creates the configuration folder if needed and truncates an existing file, so shipping
        // the same name again replaces the content.
        WriteAll(path / ProjectManager::CONFIG_FOLDER / fileName, text);
    }
    static ProjectManager WithPlatform(Plateform p) {
        // The JSON carries a different id per platform, so a wrong choice shows in the result. The
        // record is a copy and leaves the one held by GetInstance alone.
        ProjectManager record = *ProjectManager::ReadJsonData(R"({"gameIdAndroid":"a","gameIdIOS":"i",
            "gameIdAmazon":"am","gameIdTizen":"t","gameIdTVOS":"tv"})");
        // Set after reading, which also permits a value outside the enumeration.
        record.platform = p;
        return record;
    }
};

TEST_F(ProjectManagerTest, TheLastListedFileWhoseNameHoldsTheMarkerIsRead) {
    Ship("a_vx_game_info.json", R"({"gameName":"first"})");
    Ship("b_vx_game_info.txt", R"(  {"gameName":"second"}  )");
    Ship("other_settings.json", R"({"gameName":"not this"})");
    // The name comes back without its extension, and a .txt file is as good as a .json file. The
    // third file sorts after both but lacks the marker, so it does not count.
    EXPECT_EQ(ProjectManager::GetFileName(), "b_vx_game_info");
    ProjectManager* pm = ProjectManager::GetInstance();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->gameName, "second");
    // The original text is kept without the spaces that surround it in the file.
    EXPECT_EQ(ProjectManager::originalJsonData, R"({"gameName":"second"})");
    EXPECT_TRUE(logs.contains("FileName: b_vx_game_info"));
}

TEST_F(ProjectManagerTest, KeysMatchIgnoringCaseAndUnknownKeysAreSkipped) {
    auto pm = ProjectManager::ReadJsonData(
        R"({"GAMEIDANDROID":"g-1","countryurl":"http://127.0.0.1:9/country","customHeadersForAlibaba":{"x":1},"extra":[1,2]})");
    ASSERT_TRUE(pm);
    EXPECT_EQ(pm->gameIdAndroid, "g-1");
    EXPECT_EQ(pm->countryUrl, "http://127.0.0.1:9/country");
    EXPECT_EQ(pm->gameIdIOS, "");

    // The exact name wins wherever it stands; a variant beside it is not read at all.
    pm = ProjectManager::ReadJsonData(
        R"({"GameName":"variant","gameName":"exact","COUNTRYURL":5,"countryUrl":"c","PLATFORM":"Mars","platform":3})");
    // The variants hold values that would be refused if read: a number for a text field and an
    // unknown platform name. A record is returned, so they were skipped.
    ASSERT_TRUE(pm);
    EXPECT_EQ(pm->gameName, "exact");
    EXPECT_EQ(pm->countryUrl, "c");
    EXPECT_EQ(pm->platform, Plateform::Amazon);
}

TEST_F(ProjectManagerTest, OnAndroidTheGameIdIsTheAndroidOneWhateverTheFileSays) {
    // Both are brought up before GetInstance, because this test needs the Android side running
    // when the file is read.
    VXAndroidNativeManager::Initilize();
    DeviceInfoAndroid::Initialize();
    Ship("vx_game_info.json", R"({"gameIdAndroid":"droid","gameIdIOS":"apple","platform":2})");
    ProjectManager* pm = ProjectManager::GetInstance();
    ASSERT_NE(pm, nullptr);
    // The file says 2, but the platform the program runs on replaces it.
    EXPECT_EQ(pm->platform, Plateform::Android);
    EXPECT_EQ(pm->GameId(), "droid");
    // A second call returns the same object, so the pointer stays valid between calls.
    EXPECT_EQ(ProjectManager::GetInstance(), pm);
}

TEST_F(ProjectManagerTest, GameIdByPlatform) {
    // The value 9 names no platform and gives an empty id. None differs: it gives no id at all and
    // logs a request to assign one.
    const std::pair<Plateform, std::string> cases[] = {
        {Plateform::Android, "a"},   {Plateform::IOS, "i"},   {Plateform::Amazon, "am"},
        {Plateform::TVOS_IOS, "tv"}, {Plateform::TIZEN, "t"}, {static_cast<Plateform>(9), ""}};
    for (const auto& [platform, id] : cases) EXPECT_EQ(WithPlatform(platform).GameId(), id);
    EXPECT_EQ(WithPlatform(Plateform::None).GameId(), std::nullopt);
    EXPECT_TRUE(logs.contains("Please assign Plateform in VXPluginManager Script"));
}

TEST_F(ProjectManagerTest, DefaultSendAddressFallsBackToTheDataTrackingService) {
    ProjectManager::SetDataTrackingBaseUrl("http://127.0.0.1:7/DataTracking/");
    // A fallback address is the base address followed by a script name. TIZEN has no script name,
    // so its result is the base alone.
    const std::pair<Plateform, std::string> cases[] = {
        {Plateform::Android, "http://127.0.0.1:7/DataTracking/data_android1.0.php"},
        {Plateform::IOS, "http://127.0.0.1:7/DataTracking/data3.0.php"},
        {Plateform::Amazon, "http://127.0.0.1:7/DataTracking/data_amazon1.0.php"},
        {Plateform::TVOS_IOS, "http://127.0.0.1:7/DataTracking/dataiostv3.0.php"},
        {Plateform::TIZEN, "http://127.0.0.1:7/DataTracking/"}};
    for (const auto& [platform, url] : cases) EXPECT_EQ(WithPlatform(platform).GetDefaultUrlToSendVXA(), url);

    ProjectManager given = WithPlatform(Plateform::Android);
    // An address given in the record is used whole, without the base address.
    given.vxaSendUrlDefaultAndroid = "http://127.0.0.1:7/send";
    EXPECT_EQ(given.GetDefaultUrlToSendVXA(), "http://127.0.0.1:7/send");
    EXPECT_TRUE(logs.contains("Default Url for VXA Event Send=http://127.0.0.1:7/send"));
    EXPECT_EQ(WithPlatform(Plateform::None).GetDefaultUrlToSendVXA(), std::nullopt);
    // The base address is static and would otherwise stay changed for later tests.
    ProjectManager::SetDataTrackingBaseUrl("http://127.0.0.1/DataTracking/");
}

TEST_F(ProjectManagerTest, BadConfigurationIsLoggedAndGivesNoRecord) {
    // In order: a number for a text, an object for a text, an unknown platform name, an array as
    // root, a cut-off text, a plain text as root, and 128 nested arrays under an unknown key. The
    // last shows that skipped values still count towards the depth limit.
    const std::string bad[] = {R"({"gameIdAndroid": 5})",
                               R"({"gameName": {"nested": true}})",
                               R"({"platform": "Mars"})",
                               "[1, 2, 3]",
                               R"({"gameName": "unterminated)",
                               "\"just text\"",
                               R"({"gameName":"deep","x":)" + std::string(128, '[') + std::string(128, ']') +
                                   "}"};
    for (const std::string& text : bad) {
        // Emptied on each pass, so every bad text has to log its own message.
        logs.clear();
        EXPECT_FALSE(ProjectManager::ReadJsonData(text)) << text;
        EXPECT_TRUE(logs.contains("Project configuration could not be read")) << text;
    }
    // Empty text is reported with the message used for a missing file, not as a read error.
    EXPECT_FALSE(ProjectManager::ReadJsonData(""));
    EXPECT_TRUE(logs.contains("Game Id and Urls json file in not properly placed inside resource folder"));
}

TEST_F(ProjectManagerTest, AMissingOrDamagedFileGivesNothingAndIsReadAgainLater) {
    EXPECT_EQ(ProjectManager::GetInstance(), nullptr);
    EXPECT_TRUE(logs.contains("Game Id and Urls json file in not properly placed inside resource folder"));
    Ship("vx_game_info.json", R"({"gameIdAndroid": ["not", "text"]})");
    // A failed read is not remembered. The next call looks at the file again, which is why the
    // corrected file below is picked up without a reset.
    EXPECT_EQ(ProjectManager::GetInstance(), nullptr);
    Ship("vx_game_info.json", R"({"gameIdAndroid": "fixed"})");
    ProjectManager* pm = ProjectManager::GetInstance();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->gameIdAndroid, "fixed");
}

class ShippedProjectConfigurationTest : public ServicesTest {
protected:
    // Static, because it is called to build the base class argument before the object exists.
    static engine::RuntimeSettings Shipped() {
        engine::RuntimeSettings s;
        s.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
        return s;
    }
    ShippedProjectConfigurationTest() : ServicesTest(Shipped()) { ProjectManager::ResetForNewLaunch(); }
    ~ShippedProjectConfigurationTest() override { ProjectManager::ResetForNewLaunch(); }
};

TEST_F(ShippedProjectConfigurationTest, TheBuildShipsAReadableConfigurationWithLoopbackAddresses) {
    ProjectManager* pm = ProjectManager::GetInstance();
    ASSERT_NE(pm, nullptr);
    EXPECT_FALSE(pm->gameIdAndroid.empty());
    // The addresses must begin with the loopback host, so a search anchored at position 0 is used
    // rather than a plain find.
    for (const std::string* url : {&pm->gameVariableApiUrl, &pm->countryUrl, &pm->pricingToolUrl_v2,
                                   &pm->newsFeedPluginUrl, &pm->pushNotificationUrl})
        EXPECT_EQ(url->rfind("http://127.0.0.1", 0), 0u) << *url;
}

} // namespace
