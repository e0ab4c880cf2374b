// The festival configuration file: a record out of range is refused by name, a refused download gives
// way to the copy in the build, and when neither is fit the configuration in force stays. Also the sky
// coins' trail, whose length comes from that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "progression/FestivalsConfigData.h"
#include "services/GameVariables/CDNFileInfo.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/GameVariables/JsonSchema.h"
#include "support/DataFolder.h"
#include "world/Props/FlyCoinsManager.h"

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Relative to a data root: shippedConfig puts the source tree's data folder before it, while Ship
// hands it to the test's own folder, so both name the same place within a build.
constexpr const char* ShippedFolder = "MorvantaGamesData/game_variable_api_files/cdn_files/";

// Reads the real file from the source tree, so the tests start from values the game ships. A
// missing file is recorded as a failure, and the fallback to an empty object lets parse return
// instead of throwing.
json shippedConfig() {
    const auto text = engine::readFile(std::string(RUNNER_SOURCE_DIR) + "/data/" + ShippedFolder +
                                       FestivalsConfigData::FileName);
    EXPECT_TRUE(text) << "the build ships a festival configuration";
    return json::parse(text.value_or("{}"));
}

} // namespace

TEST(FestivalConfig, ARecordOutOfRangeIsRefusedByName) {
    const struct {
        const char* where;
        const char* member;
        // Held as JSON so that whole numbers and fractions share one table. 3e38 still fits a
        // float, whose largest value is about 3.4e38, so it has to be caught by the range check;
        // 1e300 does not fit at all.
        json value;
    } cases[] = {
        {"", "festival", 8},
        {"", "festival", -1},
        {"dovuvData", "collectionTarget", 0},
        {"dovuvData", "collectionTarget", FestivalsConfigData::MaxCollectionTarget + 1},
        {"dovuvData", "dovuvModeCoinMultiplier", -2},
        {"dovuvData", "dovuvModeCoinMultiplier", 0},
        {"dovuvData", "flyDuration", 3e38},
        {"dovuvData", "flyDuration", 1e6},
        {"dovuvData", "flyDuration", 0},
        {"dovuvData", "flyDuration", -5},
        {"dovuvData", "fillDuration", -0.5},
        {"dovuvData", "fillDuration", 1e30},
        {"modakData", "collectionTarget", -10},
        {"modakData", "rewardAmount", -500},
        {"modakData", "rewardAmount", 2000000000},
        {"modakData", "fillDuration", 100},
        // Beyond a float: the reader refuses it as a number that does not fit.
        {"dovuvData", "flyDuration", 1e300},
    };
    {
        // The unchanged file must read first. Otherwise the refusals below could come from a fault
        // in the shipped file and say nothing about the changed member.
        std::string why;
        ASSERT_TRUE(FestivalsConfigData::Read(shippedConfig().dump(), why)) << why;
    }
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one bad value from carrying into the next. An empty
        // "where" picks the top level of the document, and both branches yield a reference, so the
        // assignment changes doc itself.
        json doc = shippedConfig();
        (*c.where ? doc[c.where] : doc)[c.member] = c.value;
        SCOPED_TRACE(doc.dump());
        std::string why;
        EXPECT_FALSE(FestivalsConfigData::Read(doc.dump(), why));
        EXPECT_NE(why.find(c.member), std::string::npos) << why;
    }
}

// The accepted side of the limits above: festival 7 is taken where 8 is refused, and a target of 1
// where 0 is refused. Zero is not treated alike everywhere: a fillDuration or rewardAmount of 0 is
// fit, a flyDuration of 0 is not.
TEST(FestivalConfig, TheEdgesOfEachRangeAreTaken) {
    json doc = shippedConfig();
    doc["festival"] = 7;
    doc["dovuvData"]["collectionTarget"] = 1;
    doc["dovuvData"]["dovuvModeCoinMultiplier"] = FestivalsConfigData::MaxCoinMultiplier;
    doc["dovuvData"]["flyDuration"] = FestivalsConfigData::MaxFlyDuration;
    doc["dovuvData"]["fillDuration"] = 0;
    doc["modakData"]["collectionTarget"] = FestivalsConfigData::MaxCollectionTarget;
    doc["modakData"]["rewardAmount"] = 0;
    doc["modakData"]["fillDuration"] = FestivalsConfigData::MaxFillDuration;
    std::string why;
    const auto read = FestivalsConfigData::Read(doc.dump(), why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(read->festival, Festival::Diwali);
    EXPECT_FLOAT_EQ(read->dovuvData.flyDuration, FestivalsConfigData::MaxFlyDuration);
}

// A launch over a data folder of the test's own, with the remote configuration listing the file so
// that a downloaded copy is read before the copy in the build.
class FestivalConfigLaunch : public ::testing::Test {
protected:
    // The runtime is built on the test's folder, then the schema is put into the shared
    // GameVariableAPI state, where ReadDataFromPlugin can find the listed file. The tests write
    // the downloaded copy themselves through Download, so nothing has to be fetched.
    FestivalConfigLaunch() : data("festivals") {
        namespace gv = VXPlugins::GameVariables;
        rt = std::make_unique<engine::Runtime>(data.settings());
        auto schema = std::make_shared<gv::JsonSchema>();
        file = std::make_shared<gv::CDNFileInfo>(
            json{{"name", FestivalsConfigData::FileName}, {"cdnUrl", "http://127.0.0.1:1/x"}, {"md5", "1"}},
            true);
        schema->files = gv::FileList{file};
        gv::GameVariableAPI::state().jsonSchema = schema;
    }
    // The downloaded copy is removed so that a later test does not read it in place of its own
    // build copy. The path is asked for while file still exists, and the error_code form keeps a
    // failed removal from throwing out of a destructor.
    ~FestivalConfigLaunch() override {
        std::error_code ec;
        fs::remove(file->GenerateLocalPath(), ec);
        file.reset();
        rt.reset();
    }
    void Ship(const json& doc) {
        data.write(std::string(ShippedFolder) + FestivalsConfigData::FileName, doc.dump());
    }
    // Writes to the path the CDN entry itself generates, creating its folder if needed. The stream
    // is a temporary, so it is closed by the end of the statement and the text is on disk before a
    // test reads it.
    void Download(const json& doc) {
        const fs::path path = file->GenerateLocalPath();
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << doc.dump();
    }
    // The festival number marks which copy was taken, and flyDuration decides whether that copy is
    // fit: 8 and 12 are accepted, -1 and 3e38 are refused. The rest stays as shipped.
    static json withFestival(int festival, double flyDuration) {
        json doc = shippedConfig();
        doc["festival"] = festival;
        doc["dovuvData"]["flyDuration"] = flyDuration;
        return doc;
    }

    // Declared before rt because the runtime is built from its settings; members are destroyed in
    // reverse order, so the folder also outlives the runtime.
    testsupport::DataFolder data;
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<VXPlugins::GameVariables::CDNFileInfo> file;
};

TEST_F(FestivalConfigLaunch, ARefusedDownloadGivesWayToTheCopyInTheBuild) {
    Ship(withFestival(3, 12));
    Download(withFestival(2, 3e38));
    // Set up before the read so that the refusal is captured.
    engine::LogCapture log;
    FestivalsConfigData config;
    config.ReadDataFromPlugin();
    EXPECT_EQ(config.data.festival, Festival::Ganesha);
    EXPECT_FLOAT_EQ(config.data.dovuvData.flyDuration, 12);
    EXPECT_TRUE(log.contains("dovuvData.flyDuration")) << log.text();
}

TEST_F(FestivalConfigLaunch, WhenNoCopyIsFitTheConfigurationInForceStays) {
    Ship(withFestival(3, -1));
    Download(withFestival(2, 3e38));
    engine::LogCapture log;
    FestivalsConfigData config;
    // Values set by hand, different from both files, show that the record is left alone. Had
    // either copy been applied, festival would be 3 or 2 instead of Santa.
    config.data.festival = Festival::Santa;
    config.data.modakData.rewardAmount = 250;
    config.ReadDataFromPlugin();
    EXPECT_EQ(config.data.festival, Festival::Santa);
    EXPECT_EQ(config.data.modakData.rewardAmount, 250);
    // This member was not set above, so it must still hold its default; a half-applied copy would
    // leave -1 or 3e38 here.
    EXPECT_FLOAT_EQ(config.data.dovuvData.flyDuration, DovuvPowerUpData{}.flyDuration);
    EXPECT_TRUE(log.contains("stays as it was")) << log.text();
}

// Both copies are fit here, so the result depends on order alone: festival 2 and duration 8 come
// from the download, 3 and 12 would mean the build's copy was read first.
TEST_F(FestivalConfigLaunch, AFitDownloadIsTaken) {
    Ship(withFestival(3, 12));
    Download(withFestival(2, 8));
    FestivalsConfigData config;
    config.ReadDataFromPlugin();
    EXPECT_EQ(config.data.festival, Festival::Janmasthami);
    EXPECT_FLOAT_EQ(config.data.dovuvData.flyDuration, 8);
}

TEST_F(FestivalConfigLaunch, TheProjectCopyIsWrittenWholeAndReadBack) {
    FestivalsConfigData config;
    config.data.festival = Festival::Diwali;
    config.data.modakData.rewardAmount = 750;
    config.CreatePMFile();
    // A second object, so the values can reach it through the written file and not through memory.
    FestivalsConfigData read;
    ASSERT_TRUE(read.ReloadFromPMFile());
    EXPECT_EQ(read.data.festival, Festival::Diwali);
    EXPECT_EQ(read.data.modakData.rewardAmount, 750);
    // The shipped copy is the project's: the next launch reads what was written.
    FestivalsConfigData launch;
    // No download was written in this test, so the launch falls through to the copy in the build,
    // which CreatePMFile has just written.
    launch.ReadDataFromPlugin();
    EXPECT_EQ(launch.data.festival, Festival::Diwali);

    engine::LogCapture log;
    // The first text is cut off and does not parse; the second parses but holds a festival beyond
    // 7. Both must fail without touching the Diwali already held by read.
    for (const char* damaged : {"{\"festival\": ", "{\"festival\": 99}"}) {
        data.write(FestivalsConfigData::ProjectPath, damaged);
        EXPECT_FALSE(read.ReloadFromPMFile()) << damaged;
        EXPECT_EQ(read.data.festival, Festival::Diwali) << "a damaged copy leaves the record as it was";
    }
    EXPECT_TRUE(log.contains("is not used")) << log.text();
}

// The group count is the distance divided by GROUP_SEPARATION, so ten separations give 10 groups.
// Negative distances and NaN give 0, and huge or infinite ones stop at 1000. The bound has to be
// applied before the conversion to int, since converting a float that int cannot hold is undefined
// in C++.
TEST(SkyCoins, ATrailOfNoLengthOrBeyondAnyFlightIsBounded) {
    engine::Runtime rt;
    auto& sky = engine::GameObject::create("FlyCoins").addComponent<FlyCoinsManager>();
    const float separation = FlyCoinsManager::GROUP_SEPARATION;
    const struct {
        float distance;
        int groups;
    } cases[] = {
        {10 * separation, 10}, {0, 0},
        {-3e38f, 0},           {std::numeric_limits<float>::quiet_NaN(), 0},
        {3e38f, 1000},         {std::numeric_limits<float>::infinity(), 1000},
    };
    for (const auto& c : cases) {
        // One manager serves all the cases, so each call must replace the target left by the call
        // before.
        sky.SetTotalCoinGroupsToSpawn(c.distance);
        EXPECT_EQ(sky.spawnCountTarget, c.groups) << c.distance;
    }
}
