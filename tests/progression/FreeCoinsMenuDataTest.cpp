// The free-reward offers file: offers of other kinds are dropped, a bad quantity or weight, a list too
// long or a text that does not read refuses the copy, and a refused download gives way to the copy in
// the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "progression/FreeCoinsMenuManager.h"
#include "services/GameVariables/CDNFileInfo.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/GameVariables/JsonSchema.h"
#include "support/DataFolder.h"

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using Kind = PowerUpDataManager::eRewardType;

namespace {

// The keys must match the file's own spelling, in which weightage is lower case and the other two
// are capitalised.
json entry(int kind, int quantity, int weight) {
    return {{"Reward", kind}, {"Quantity", quantity}, {"weightage", weight}};
}

// The list must be an array even when empty, because the case with too many offers starts from
// file({}) and pushes entries onto it.
json file(std::initializer_list<json> entries) {
    return {{"FreeCoinsMenuDataList", json(entries)}};
}

TEST(FreeCoinsMenuFile, OffersOfOtherKindsAreDroppedAndUnfitOnesRefuseTheFile) {
    engine::LogCapture log;
    std::string why;
    // Kinds 1 and 10 are kept and kind 2 is dropped, so the third entry moves up to index 1 of the
    // result. A weight of 0 is fit, as the last entry shows.
    const auto read =
        FreeCoinsMenuData::Read(file({entry(1, 100, 60), entry(2, 1, 30), entry(10, 5, 0)}).dump(), why);
    ASSERT_TRUE(read) << why;
    ASSERT_EQ(read->FreeCoinsMenuDataList.size(), 2u);
    EXPECT_EQ(read->FreeCoinsMenuDataList[0].Reward, Kind::COINS);
    EXPECT_EQ(read->FreeCoinsMenuDataList[1].Reward, Kind::CAP);
    // The index in the message is the place in the file, not in the shortened list, so an author
    // can find the dropped offer.
    EXPECT_TRUE(log.contains("FreeCoinsMenuDataList[1] offers kind 2")) << log.text();
    EXPECT_EQ(read->AssetPath, FreeCoinsMenuData{}.AssetPath) << "an absent path keeps its default";

    json tooMany = file({});
    // The loop includes MaxEntries itself and so adds one entry more than the limit. The entries
    // are fit, which leaves their number as the reason for refusal.
    for (size_t i = 0; i <= FreeCoinsMenuData::MaxEntries; ++i)
        tooMany["FreeCoinsMenuDataList"].push_back(entry(1, 1, 1));
    const struct {
        const char* name;
        std::string text;
        // A part of the reason that must be given. An empty text is found in any string, so those
        // cases check the refusal alone and leave the wording open.
        const char* why;
    } refused[] = {
        {"no quantity", file({entry(1, 0, 10)}).dump(), "Quantity"},
        {"a weight below 0", file({entry(9, 2, -1)}).dump(), "weightage"},
        {"too many offers", tooMany.dump(), "more than"},
        {"not JSON", "{\"FreeCoinsMenuDataList\": [", ""},
        {"a text for a number", file({{{"Reward", "1"}, {"Quantity", 5}, {"weightage", 1}}}).dump(), ""},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(FreeCoinsMenuData::Read(c.text, why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

// A launch over a data folder of the test's own, with the remote configuration listing the file.
class FreeCoinsMenuLaunch : public ::testing::Test {
protected:
    // The schema goes into the shared GameVariableAPI state before a manager is created, because
    // the manager looks for its offers during its first frame.
    FreeCoinsMenuLaunch() : data("freecoins") {
        namespace gv = VXPlugins::GameVariables;
        rt = std::make_unique<engine::Runtime>(data.settings());
        auto schema = std::make_shared<gv::JsonSchema>();
        cdn = std::make_shared<gv::CDNFileInfo>(
            json{{"name", FreeCoinsMenuData::FileName}, {"cdnUrl", "http://127.0.0.1:1/x"}, {"md5", "1"}},
            true);
        schema->files = gv::FileList{cdn};
        gv::GameVariableAPI::state().jsonSchema = schema;
    }
    // Removes the downloaded copy while cdn can still give its path, so that it does not reach a
    // later test. A file that was not written is no error here.
    ~FreeCoinsMenuLaunch() override {
        std::error_code ec;
        fs::remove(cdn->GenerateLocalPath(), ec);
        cdn.reset();
        rt.reset();
    }
    void Ship(const json& doc) { data.write(FreeCoinsMenuData::ProjectPath, doc.dump()); }
    void Download(const json& doc) {
        const fs::path path = cdn->GenerateLocalPath();
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << doc.dump();
    }
    // Each call creates a new manager and runs one frame, after which its offers are loaded.
    // Calling it again after Ship and Download therefore reads the new files. The caller gets a
    // reference and does not own the manager.
    FreeCoinsMenuManager& Manager() {
        auto& manager =
            engine::GameObject::create("FreeCoinsMenuManager").addComponent<FreeCoinsMenuManager>();
        rt->step(1.0 / 60);
        return manager;
    }

    testsupport::DataFolder data;
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<VXPlugins::GameVariables::CDNFileInfo> cdn;
};

// The two copies offer different kinds, so the kind shows which was used: the download's quantity
// of -5 refuses it, and kind 9 comes from the build.
TEST_F(FreeCoinsMenuLaunch, ARefusedDownloadGivesWayToTheCopyInTheBuild) {
    Ship(file({entry(9, 4, 10)}));
    Download(file({entry(1, -5, 10)}));
    engine::LogCapture log;
    FreeCoinsMenuManager& manager = Manager();
    ASSERT_EQ(manager.FreeCoinsData.FreeCoinsMenuDataList.size(), 1u);
    EXPECT_EQ(manager.FreeCoinsData.FreeCoinsMenuDataList[0].Reward, Kind::PREMIUM_CURRENCY);
    EXPECT_TRUE(log.contains("is not used")) << log.text();
    EXPECT_TRUE(log.contains("Weightage : 10"));
    // Loading the offers does not choose one; no reward is current yet.
    EXPECT_FALSE(manager.CurrentReward);
}

TEST_F(FreeCoinsMenuLaunch, AFitDownloadIsTakenAndWithNoFitCopyTheBuildsOwnOffersStay) {
    Ship(file({entry(9, 4, 10)}));
    Download(file({entry(1, 300, 10), entry(10, 2, 5)}));
    EXPECT_EQ(Manager().FreeCoinsData.FreeCoinsMenuDataList.size(), 2u);

    // Now both copies are unfit, one by a quantity of 0 and the other by a weight of -10. The
    // second manager must end up empty, not with the two offers the first one loaded.
    Ship(file({entry(9, 0, 10)}));
    Download(file({entry(1, 300, -10)}));
    EXPECT_TRUE(Manager().FreeCoinsData.FreeCoinsMenuDataList.empty()) << "the build's own asset has none";
}

TEST_F(FreeCoinsMenuLaunch, TheAuthoredCopyIsWrittenWholeToTheProjectFolder) {
    FreeCoinsMenuData offers;
    // A path that climbs out of the data folder, to show that SaveJson writes to ProjectPath
    // whatever AssetPath says. The last check looks for a file at the place this path would lead
    // to.
    offers.AssetPath = "../../elsewhere";
    offers.FreeCoinsMenuDataList = {{Kind::COINS, 150, 7}};
    ASSERT_TRUE(offers.SaveJson());
    const auto text = engine::readFile((data.root / FreeCoinsMenuData::ProjectPath).string());
    ASSERT_TRUE(text);
    std::string why;
    // The written text goes through the same Read as a shipped or downloaded copy, so what is
    // saved must also pass its checks.
    const auto read = FreeCoinsMenuData::Read(*text, why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(read->FreeCoinsMenuDataList[0].Quantity, 150);
    EXPECT_FALSE(fs::exists(data.root / "../../elsewhere/FreeCoinsMenuData.txt"));
}

} // namespace
