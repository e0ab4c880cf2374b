// Every reader of a shipped or downloadable JSON file, fed its own shipped document with one member
// of the wrong type at a time: the reader either takes the document or refuses it with a line that
// names the member or what holds it, and never lets a JSON type error out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>
#include <string>

#include "core/Audio/AudioClipTable.h"
#include "core/Data/DataTables.h"
#include "core/Narrative/NarrativeScene.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "online/MoreGames/VXMoreGameConfig.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "progression/DailyChallengeData.h"
#include "progression/FestivalsConfigData.h"
#include "progression/FreeCoinsMenuData.h"
#include "progression/LetterTemplates.h"
#include "progression/SpinWheelData.h"
#include "runner/Boss/BossAnimators.h"
#include "runner/Characters/CharacterInfoData.h"
#include "runner/Characters/CharacterTemplates.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ControlTemplates.h"
#include "runner/PowerUps/SpecialPowerUpData.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "store/UpgradeXMLReader.h"
#include "support/WrongTypes.h"
#include "ui/InterfaceLayout.h"
#include "ui/Localization/PopupTexts.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/LevelDesignSystem/LevelCompiler.h"

namespace {

const std::string DataDir = std::string(RUNNER_SOURCE_DIR) + "/data/";
const std::string Downloads = "MorvantaGamesData/game_variable_api_files/cdn_files/";

engine::RuntimeSettings shippedData() {
    engine::RuntimeSettings s;
    s.dataFolder = DataDir;
    return s;
}

// Reads a document; false, with the reason in why or in the log, when it refuses it.
using Read = std::function<bool(const std::string& text, std::string& why)>;

struct Reader {
    const char* name;
    std::string file;
    Read read;
    // A large document's copies are tried in this many parts, each a test of its own.
    int parts = 1;
    // Members the format lets name a node by its number as well as by its name: a number there is no
    // wrong type, and the graph's own check refuses one that names no node.
    std::vector<std::string> numbered = {};
    // False where the reader says why only in the service layer's developer log, which goes to the
    // platform's own output: there only that it refuses without letting an error out is seen.
    bool saysWhy = true;
};

struct Part {
    Reader reader;
    int index = 0;
};

template <class T> bool found(const std::optional<T>& read) {
    return read.has_value();
}

template <class T> Read record(std::string (*check)(const T&)) {
    return [check](const std::string& text, std::string& why) {
        const auto read = VXJsonHelper::DeserializeExactNames<T>(text, why);
        if (!read) return false;
        why = check(*read);
        return why.empty();
    };
}

std::string checkSpecialPowerUps(const SpecialPowerUpSaveData& data) {
    return SpecialPowerUpData::Check(&data);
}

std::vector<UpgradeDataItem> shippedUpgrades() {
    std::string why;
    const auto text = engine::readFile(DataDir + "Store/GD_Upgrades.xml");
    return text ? DataTables::ReadUpgradeTable(*text, why).value_or(std::vector<UpgradeDataItem>())
                : std::vector<UpgradeDataItem>();
}

std::vector<Reader> readers() {
    return {
        {"CharacterTemplates", "Runner/CharacterTemplates.json",
         [](const std::string& t, std::string&) { return found(CharacterTemplates::FromText(t, "test")); },
         2},
        {"ControlTemplates", "Runner/Controls.json",
         [](const std::string& t, std::string&) { return found(ControlTemplates::FromText(t, "test")); }},
        {"CameraRig", "Runner/CameraRig.json",
         [](const std::string& t, std::string&) { return found(CameraController::RigFromText(t, "test")); }},
        {"BossAnimators", "Runner/BossAnimators.json",
         [](const std::string& t, std::string&) { return found(BossAnimators::FromText(t, "test")); }},
        {"LetterTemplates", "English/Letters.json",
         [](const std::string& t, std::string&) { return found(LetterTemplates::FromText(t, "test")); }},
        {"WorldTemplates", "World/WorldTemplates.json",
         [](const std::string& t, std::string&) { return found(WorldTemplates::FromText(t, "test")); }, 6},
        {"LevelCanvas",
         "LevelDesign/LevelCanvas.json",
         [](const std::string& t, std::string& why) {
             // The catalogue is read once: it is the canvas being tried here, not the templates.
             static const std::shared_ptr<const WorldTemplates> catalogue = WorldTemplates::Current();
             const LevelCompiler::Result r = LevelCompiler::Compile(t, *catalogue);
             why = r.fault;
             return r.design.has_value();
         },
         1,
         {"toNext", "toPrevious"}},
        {"Interface", "UI/Interface.json",
         [](const std::string& t, std::string& why) { return InterfaceLayout::Build(t, why) != nullptr; },
         16},
        {"NarrativeScene", "Narrative/NarrativeScene.json",
         [](const std::string& t, std::string&) {
             return NarrativeScene::BuildFromText(t, "test", nullptr, nullptr) != nullptr;
         }},
        {"PopupTexts", "UI/PopupTexts.json",
         [](const std::string& t, std::string& why) {
             return engine::GameObject::create("Texts").addComponent<PopupTexts>().SetTexts(t, why);
         }},
        {"AudioClips", "Audio/AudioClips.json",
         [](const std::string& t, std::string& why) {
             return found(AudioClipTable::FromText(t, "test", why));
         }},
        {"DataHandler", "SaveData/DataHandler.json",
         [](const std::string& t, std::string& why) { return found(DataTables::ReadDataHandler(t, why)); }},
        {"StaticData", "SaveData/StaticData.json",
         [](const std::string& t, std::string& why) {
             return found(
                 DataTables::ReadStaticData(t, shippedUpgrades(), DataTables::CurrentTemplateNames(), why));
         }},
        {"ProjectInfo",
         "MorvantaGamesData/vx_plugins_config_info/vx_game_info.json",
         [](const std::string& t, std::string&) { return found(ProjectManager::ReadJsonData(t)); },
         1,
         {},
         false},
        {"Festivals", Downloads + FestivalsConfigData::FileName,
         [](const std::string& t, std::string& why) {
             const auto read = FestivalsConfigData::Read(t, why);
             return read.has_value();
         }},
        {"CharacterInfo", Downloads + CharacterInfoData::FileName,
         record<CharacterInfoData>(CharacterInfoData::Check)},
        {"SpecialPowerUps", Downloads + SpecialPowerUpData::FileName,
         record<SpecialPowerUpSaveData>(checkSpecialPowerUps)},
        {"DailyWords", Downloads + DailyChallengeData::FileName,
         record<DailyChallengeWordData>(DailyChallengeData::Check)},
        {"SpinWheel", Downloads + SpinWheelData::FileName,
         [](const std::string& t, std::string& why) {
             return SpinWheelData::Read(t, false, why).has_value();
         }},
        {"SpinWheelWithTokens", Downloads + SpinWheelData::CapFileName,
         [](const std::string& t, std::string& why) {
             return SpinWheelData::Read(t, true, why).has_value();
         }},
        {"FreeCoinsOffers", Downloads + FreeCoinsMenuData::FileName,
         [](const std::string& t, std::string& why) { return FreeCoinsMenuData::Read(t, why).has_value(); }},
        {"MoreGamesTemplate", "MoreGames/VXMoreGamesManger.json",
         [](const std::string& t, std::string& why) {
             return VXMoreGames::VXMoreGameManger::ReadTemplate(t, why).has_value();
         }},
        {"MoreGameConfig", Downloads + "MoreGames/MoreGameConfig.txt",
         [](const std::string& t, std::string& why) {
             return VXMoreGames::VXMoreGameConfig::FromJson(t, why).has_value();
         }},
    };
}

std::vector<Part> parts() {
    std::vector<Part> out;
    for (const Reader& reader : readers())
        for (int i = 0; i < reader.parts; ++i) out.push_back({reader, i});
    return out;
}

class ReaderTypeTest : public ::testing::TestWithParam<Part> {};

TEST_P(ReaderTypeTest, AWrongTypeAnywhereIsTakenOrRefusedByName) {
    const Reader& reader = GetParam().reader;
    const auto shipped = engine::readFile(DataDir + reader.file);
    ASSERT_TRUE(shipped) << DataDir + reader.file << " is missing";
    {
        engine::Runtime rt(shippedData());
        std::string why;
        engine::LogCapture log;
        ASSERT_TRUE(reader.read(*shipped, why)) << "the shipped document is refused: " << why << log.text();
    }
    const std::vector<testsupport::WrongTypeCase> cases = testsupport::wrongTypeCases(*shipped);
    for (size_t i = GetParam().index; i < cases.size(); i += reader.parts) {
        const testsupport::WrongTypeCase& c = cases[i];
        SCOPED_TRACE(c.path);
        engine::Runtime rt(shippedData());
        engine::LogCapture log;
        std::string why;
        bool taken = false;
        try {
            taken = reader.read(c.text, why);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the reader let out: " << e.what();
            continue;
        }
        // A member nothing depends on may hold any type.
        if (taken || !reader.saysWhy) continue;
        if (std::find(reader.numbered.begin(), reader.numbered.end(), c.names.front()) !=
            reader.numbered.end())
            continue;
        const std::string said = why + "\n" + log.text();
        bool named = false;
        for (const std::string& name : c.names) named = named || said.find(name) != std::string::npos;
        EXPECT_TRUE(named) << "the refusal names none of " << ::testing::PrintToString(c.names) << ":\n"
                           << said;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFiles, ReaderTypeTest, ::testing::ValuesIn(parts()),
                         [](const ::testing::TestParamInfo<Part>& info) {
                             const Reader& r = info.param.reader;
                             return std::string(r.name) +
                                    (r.parts > 1 ? "_" + std::to_string(info.param.index + 1) : "");
                         });

} // namespace

// The fault as it was met: the main scene's character file with a component kind that is a number, or
// a child that is not an object, is refused with a logged line instead of aborting the runner.
TEST(CharacterTemplateTypes, AKindThatIsANumberOrAChildThatIsNoObjectIsRefusedAndLogged) {
    engine::Runtime rt(shippedData());
    const auto shipped = engine::readFile(DataDir + std::string(CharacterTemplates::FileName));
    ASSERT_TRUE(shipped);
    const struct {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> change;
        const char* said;
    } cases[] = {
        {"kind 7", [](auto& doc) { doc["characters"][0]["components"][0]["kind"] = 7; }, "components[0]"},
        {"a child 7", [](auto& doc) { doc["characters"][0]["children"][0] = 7; }, "children[0]"},
        {"a pursuer's child 7", [](auto& doc) { doc["pursuer"]["children"][0] = 7; }, "children[0]"},
    };
    for (const auto& c : cases) {
        auto doc = nlohmann::ordered_json::parse(*shipped);
        c.change(doc);
        engine::LogCapture log;
        EXPECT_FALSE(CharacterTemplates::FromText(doc.dump(), "test")) << c.what;
        EXPECT_TRUE(log.contains(c.said)) << c.what << ": " << log.text();
    }
}
