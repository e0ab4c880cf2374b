// The spin wheel's two configuration files: the shipped copies are fit, the built-in slots are the
// plain file's, a copy with a faulty slot is refused by name, and a refused download gives way to
// the copy in the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "progression/SpinWheelData.h"
#include "services/GameVariables/CDNFileInfo.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/GameVariables/JsonSchema.h"
#include "support/DataFolder.h"

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using Kind = PowerUpDataManager::eRewardType;

namespace {

// Relative to a data folder. It serves both the source tree's own folder and the one a launch test
// writes to, so the two must have the same layout.
constexpr const char* ShippedFolder = "MorvantaGamesData/game_variable_api_files/cdn_files/";

// Reads from the source tree and needs no runtime. A missing file is reported here, and the "{}"
// returned instead still parses, so shipped() does not throw on it.
std::string shippedText(const char* name) {
    const auto text = engine::readFile(std::string(RUNNER_SOURCE_DIR) + "/data/" + ShippedFolder + name);
    EXPECT_TRUE(text) << "the build ships " << name;
    return text.value_or("{}");
}

// Parses the file anew at each call, so a test may change its copy freely.
json shipped(const char* name) {
    return json::parse(shippedText(name));
}

int capSlots(const SpinWheelData& wheel) {
    int n = 0;
    for (const SlotData& slot : wheel.Data) n += slot.RewardType == Kind::CAP ? 1 : 0;
    return n;
}

} // namespace

TEST(SpinWheelData, TheShippedFilesAreFitAndTheBuiltInSlotsAreThePlainFiles) {
    std::string why;
    // The flag says whether character tokens may be among the prizes: refused in the plain file,
    // allowed in the other.
    const auto plain = SpinWheelData::Read(shippedText(SpinWheelData::FileName), false, why);
    ASSERT_TRUE(plain) << why;
    const auto withCap = SpinWheelData::Read(shippedText(SpinWheelData::CapFileName), true, why);
    ASSERT_TRUE(withCap) << why;
    EXPECT_EQ(capSlots(*plain), 0);
    EXPECT_GE(capSlots(*withCap), 1) << "the file for a locked roster offers character tokens";

    const SpinWheelData builtIn = SpinWheelData::BuiltIn();
    // Check answers with the fault it found, so an empty text means the slots are fit.
    EXPECT_EQ(SpinWheelData::Check(builtIn, false), "");
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(builtIn.Data.size(), plain->Data.size());
    for (size_t i = 0; i < builtIn.Data.size(); ++i) {
        SCOPED_TRACE(i);
        // Slot by slot and in order: a change to the shipped plain file needs the same change in
        // the built-in slots.
        EXPECT_EQ(builtIn.Data[i].RewardType, plain->Data[i].RewardType);
        EXPECT_EQ(builtIn.Data[i].Quantity, plain->Data[i].Quantity);
        EXPECT_EQ(builtIn.Data[i].Probablity, plain->Data[i].Probablity);
    }
}

TEST(SpinWheelData, AFaultySlotIsRefusedByName) {
    // Each case changes one member of slot 4 in an otherwise fit file, so the refusal can come
    // from that member only. Kind 10 is a real prize that the plain file may not offer, while 0
    // and 11 are no prizes at all. The limits are tried one step beyond, and the last case has the
    // right number as text, so its type is the fault.
    const struct {
        const char* file;
        bool capAllowed;
        const char* member;
        json value;
        const char* fault;
    } cases[] = {
        {SpinWheelData::FileName, false, "RewardType", 0, "not a prize"},
        {SpinWheelData::FileName, false, "RewardType", 11, "not a prize"},
        {SpinWheelData::FileName, false, "RewardType", 10, "character token"},
        {SpinWheelData::CapFileName, true, "Quantity", 0, "Quantity"},
        {SpinWheelData::CapFileName, true, "Quantity", -500, "Quantity"},
        {SpinWheelData::FileName, false, "Quantity", SpinWheelData::MaxQuantity + 1, "Quantity"},
        {SpinWheelData::FileName, false, "Probablity", -1, "Probablity"},
        {SpinWheelData::FileName, false, "Probablity", SpinWheelData::MaxProbablity + 1, "Probablity"},
        {SpinWheelData::FileName, false, "Quantity", "500", "Quantity"},
    };
    for (const auto& c : cases) {
        json doc = shipped(c.file);
        doc["Data"][4][c.member] = c.value;
        SCOPED_TRACE(doc["Data"][4].dump());
        std::string why;
        EXPECT_FALSE(SpinWheelData::Read(doc.dump(), c.capAllowed, why));
        // Being refused is not enough: the reason must name the fault, or a case could pass for a
        // different one.
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    }
    // The other side of the limits: a probability of 0 and the largest quantity itself are
    // accepted, and an unknown member is ignored.
    json edges = shipped(SpinWheelData::FileName);
    edges["Data"][0]["Probablity"] = 0;
    edges["Data"][1]["Quantity"] = SpinWheelData::MaxQuantity;
    edges["Data"][2]["Unknown"] = true;
    std::string why;
    EXPECT_TRUE(SpinWheelData::Read(edges.dump(), false, why)) << why;
}

TEST(SpinWheelData, AWheelOfAnotherSizeALargeAndAMalformedDocumentAreRefused) {
    json nine = shipped(SpinWheelData::FileName);
    // Index 9 is the last of ten slots, so the nine left are each fit and only the count is wrong.
    nine["Data"].erase(9);
    json large = shipped(SpinWheelData::FileName);
    for (int i = 0; i < 100000; ++i) large["Data"].push_back(large["Data"][0]);
    // After the two wrong sizes come a text cut off inside a slot, valid JSON whose root is a list
    // and not an object, and no text at all.
    const std::string texts[] = {nine.dump(), large.dump(), R"({"Data": [{"RewardType": 1,)", "[]", ""};
    for (const std::string& text : texts) {
        std::string why;
        EXPECT_FALSE(SpinWheelData::Read(text, false, why)) << text.substr(0, 60);
        EXPECT_FALSE(why.empty());
    }
}

// A launch over a data folder of the test's own, with the remote configuration listing the plain
// file so that a downloaded copy is read before the copy in the build.
class SpinWheelDataLaunch : public ::testing::Test {
protected:
    SpinWheelDataLaunch() : data("spinwheel") {
        namespace gv = VXPlugins::GameVariables;
        rt = std::make_unique<engine::Runtime>(data.settings());
        auto schema = std::make_shared<gv::JsonSchema>();
        // The entry only makes the file known to the remote configuration. Nothing has to be
        // fetched, because Download() writes the local copy itself.
        file = std::make_shared<gv::CDNFileInfo>(
            json{{"name", SpinWheelData::FileName}, {"cdnUrl", "http://127.0.0.1:1/x"}, {"md5", "1"}}, true);
        schema->files = gv::FileList{file};
        // This state is shared and static, so it is set for each test before the wheel's file is
        // read.
        gv::GameVariableAPI::state().jsonSchema = schema;
    }
    ~SpinWheelDataLaunch() override {
        std::error_code ec;
        // Removes the downloaded copy so that the next test does not find it. The path comes from
        // file, so this must come before the reset. The form with an error code does not throw,
        // which matters in a destructor, and a copy that was never written is no error.
        fs::remove(file->GenerateLocalPath(), ec);
        file.reset();
        rt.reset();
    }
    void Ship(const json& doc) {
        data.write(std::string(ShippedFolder) + SpinWheelData::FileName, doc.dump());
    }
    void Download(const json& doc) {
        // The path is asked of the file entry, so the copy lies where the reader looks for it.
        const fs::path path = file->GenerateLocalPath();
        fs::create_directories(path.parent_path());
        // Truncating replaces an earlier download. The temporary stream closes at the end of the
        // statement, so the file is complete before it is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << doc.dump();
    }
    // The quantity of slot 0 marks a copy: it tells which file was read, or makes the file unfit
    // when it is 0 or less.
    static json withFirstQuantity(int quantity) {
        json doc = shipped(SpinWheelData::FileName);
        doc["Data"][0]["Quantity"] = quantity;
        return doc;
    }

    // Declared before the runtime because its settings are needed to start it, and it has to
    // outlast it.
    testsupport::DataFolder data;
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<VXPlugins::GameVariables::CDNFileInfo> file;
};

TEST_F(SpinWheelDataLaunch, AFitDownloadIsUsedARefusedOneGivesWayToTheCopyInTheBuild) {
    Ship(withFirstQuantity(700));
    Download(withFirstQuantity(900));
    // True picks the plain file here. It is not the flag of Read(), where true admits character
    // tokens.
    auto wheel = SpinWheelData::ReadFile(true);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->Data[0].Quantity, 900);

    // Replaces the fit download by a refused one. The copy in the build still says 700, so reading
    // 700 shows the step back to it.
    Download(withFirstQuantity(0));
    // Started after the first read, so it holds only what the second one logs.
    engine::LogCapture log;
    wheel = SpinWheelData::ReadFile(true);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->Data[0].Quantity, 700);
    EXPECT_TRUE(log.contains("SpinWheelDataJSON.txt is not used (slot 0: Quantity")) << log.text();
}

TEST_F(SpinWheelDataLaunch, WithNoFitCopyNothingIsRead) {
    // Both copies are unfit but with different quantities. The result is empty, so the built-in
    // slots are not put in at this level.
    Ship(withFirstQuantity(-1));
    Download(withFirstQuantity(0));
    engine::LogCapture log;
    EXPECT_FALSE(SpinWheelData::ReadFile(true));
    // The copy in the build has a message of its own, which shows that it was tried too and not
    // just the download.
    EXPECT_TRUE(log.contains("the copy in the build of SpinWheelDataJSON.txt is not used")) << log.text();
    EXPECT_TRUE(log.contains("gives no slots")) << log.text();
}
