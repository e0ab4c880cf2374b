// The special power-ups' catalogue: the shipped file, which copy is used, the saved levels, lock
// states and selections, and how a saved value outside the catalogue is used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "services/GameVariables/CDNFileInfo.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/GameVariables/JsonSchema.h"
#include "support/DataFolder.h"

using engine::Prefs;
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Builds small catalogues as JSON, loads them the way the game does and compares the result with
// what was shipped, downloaded or saved. In the fixture tests, Ship puts a copy in the build's
// data folder, Start opens a runtime, Download places a newer copy beside it, and Wake creates a
// manager whose asset then holds the catalogue that won. Start has to come before Download and
// Wake, since both use what it creates. The data folder and its save folder last for the whole
// test, so another Start acts as a restart of the game with the player's Prefs intact.
constexpr const char* ShippedFolder = "MorvantaGamesData/game_variable_api_files/cdn_files/";
constexpr SpecialPowerUpTypes Kinds[] = {SpecialPowerUpTypes::HoverBoard, SpecialPowerUpTypes::HeadStart,
                                         SpecialPowerUpTypes::MegaHeadStart};

// A missing file records a failure and goes on with an empty object, because a function that
// returns a value cannot use ASSERT. The caller's own checks then fail too, instead of the parser
// throwing.
json shippedCatalogue() {
    const auto text = engine::readFile(std::string(RUNNER_SOURCE_DIR) + "/data/" + ShippedFolder +
                                       SpecialPowerUpData::FileName);
    EXPECT_TRUE(text) << "the build ships a catalogue";
    return json::parse(text.value_or("{}"));
}

// Costs and durations follow from the level, so tests can work out what to expect: six levels give
// costs 0 to 500 in steps of 100 and durations 10 to 15. The default link of 16 passes Check,
// while 17 is reported as unknown.
json model(const std::string& name, int kind, int levels, int linked = 16) {
    json costs = json::array(), durations = json::array();
    for (int level = 0; level < levels; ++level) {
        costs.push_back(level * 100);
        durations.push_back(10 + level);
    }
    return {{"name", name},
            {"displayName", name},
            {"description", "d"},
            {"powerUpType", kind},
            {"unlockCost", 50},
            {"upgradeCost", costs},
            {"upgradeDuration", durations},
            {"linkedPowerUp", linked}};
}

// Three models of each kind with `levels` levels; names tell the kind, the model and the levels.
json catalogue(int levels = 6, int models = 3) {
    json doc = {{"hoverBoardPrice", 300},
                {"headStartPrice", 1000},
                {"megaHeadStartPrice", 3000},
                {"hoverBoardRefillDuration", 15}};
    // The position in this array becomes the powerUpType number of the list's models, so its order
    // must agree with the enum. Names join list and index, as in "hoverBoards1", and the same
    // names serve as Prefs keys in the tests below.
    const char* lists[] = {"hoverBoards", "headStarts", "megaHeadStarts"};
    for (int kind = 0; kind < 3; ++kind) {
        json items = json::array();
        for (int m = 0; m < models; ++m)
            items.push_back(model(std::string(lists[kind]) + std::to_string(m), kind, levels));
        doc[lists[kind]] = items;
    }
    return doc;
}

// Goes through text so that the test documents meet the same deserializer as a file would. The
// result is empty when the document cannot be read as a catalogue.
std::optional<SpecialPowerUpSaveData> read(const json& doc) {
    return VXJsonHelper::DeserializeExactNames<SpecialPowerUpSaveData>(doc.dump());
}

// One launch's worth of catalogue: its own runtime over a data folder holding the copy in the build,
// a save folder that outlives it, and a downloaded copy where the remote configuration keeps files.
class SpecialPowerUpsTest : public ::testing::Test {
protected:
    SpecialPowerUpsTest() : data("specials") {}
    // Deletes the downloaded copy, which would otherwise be found by a later test. The file entry
    // is null if Start never ran, and the error_code overload keeps a failed removal from throwing
    // out of a destructor.
    ~SpecialPowerUpsTest() override {
        if (file) {
            std::error_code ec;
            fs::remove(file->GenerateLocalPath(), ec);
        }
        file.reset();
        rt.reset();
    }

    // Replaces the build's copy on disk. A manager that is already awake keeps what it loaded; the
    // next Wake reads the new text, with or without a Start between them.
    void Ship(const std::string& text) {
        data.write(std::string(ShippedFolder) + SpecialPowerUpData::FileName, text);
    }

    void Start() {
        // The Prefs are written out while the old runtime still exists; without this, values set
        // since the last save would not reach the next launch.
        if (rt) Prefs::save();
        // Ends the old runtime before the next one is built. Assigning over the pointer alone
        // would construct the new one first, and the two would overlap.
        rt.reset();
        engine::RuntimeSettings settings = data.settings();
        // The same folder at each Start, which is what carries levels, lock states and selections
        // across a restart.
        settings.saveFolder = (data.root / "save").string();
        rt = std::make_unique<engine::Runtime>(settings);
        // The remote configuration lists the catalogue, so a downloaded copy is read first.
        namespace gv = VXPlugins::GameVariables;
        auto schema = std::make_shared<gv::JsonSchema>();
        // Kept in the fixture because its GenerateLocalPath tells Download where to write and the
        // destructor what to delete.
        file = std::make_shared<gv::CDNFileInfo>(
            json{{"name", SpecialPowerUpData::FileName}, {"cdnUrl", "http://127.0.0.1:1/x"}, {"md5", "1"}},
            true);
        schema->files = gv::FileList{file};
        gv::GameVariableAPI::state().jsonSchema = schema;
    }

    // Needs an earlier Start, which creates the file entry. The stream is a temporary, so the text
    // is flushed and closed by the end of the statement, before a Wake can read it.
    void Download(const std::string& text) {
        const fs::path path = file->GenerateLocalPath();
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // The manager as the scene sets it up, with an authored catalogue in its asset.
    SpecialPowerUpManager& Wake(const SpecialPowerUpSaveData& authored = {}) {
        // The batch stays open until the function returns, so the asset and its authored data are
        // in place before the manager wakes and loads over them.
        engine::Runtime::WakeBatch batch(*rt);
        auto& manager =
            engine::GameObject::create("SpecialPowerUpManager").addComponent<SpecialPowerUpManager>();
        // A fresh asset for each manager: levels changed in memory on an earlier one cannot leak
        // into this one, and only what went through Prefs is seen again.
        manager.specialPowerUpData = std::make_shared<SpecialPowerUpData>();
        manager.specialPowerUpData->data = authored;
        return manager;
    }
    SpecialPowerUpSaveData& catalogueOf(SpecialPowerUpManager& m) { return m.specialPowerUpData->data; }

    // Declared first so that it is destroyed last, after the runtime that works on its folder.
    testsupport::DataFolder data;
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<VXPlugins::GameVariables::CDNFileInfo> file;
};

} // namespace

TEST(ShippedSpecialPowerUps, TheCatalogueHoldsAFewModelsOfEachKindThatRiseLevelByLevel) {
    const auto doc = read(shippedCatalogue());
    ASSERT_TRUE(doc);
    // Check answers with the text of a fault, so an empty string means a sound catalogue.
    EXPECT_EQ(SpecialPowerUpData::Check(&*doc), "");
    EXPECT_GT(doc->hoverBoardRefillDuration, 0);
    EXPECT_GT(doc->hoverBoardPrice, 0);
    EXPECT_GT(doc->megaHeadStartPrice, doc->headStartPrice);
    // Gathered over all hover-boards and judged after the loops, since no single board has to
    // bring a link. Models of the other two kinds must have none.
    bool linksAPowerUp = false;
    for (SpecialPowerUpTypes kind : Kinds) {
        const auto& items = *doc->ItemsOf(kind);
        // Stops the test here if the list is too short, because the next line reads the first
        // model.
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[0].unlockCost, 0) << "the first model is the player's from the start";
        for (size_t i = 0; i < items.size(); ++i) {
            const SpecialPowerUps& item = items[i];
            EXPECT_EQ(item.powerUpType, kind) << item.name;
            EXPECT_EQ(item.upgradeDuration.size(), item.upgradeCost.size()) << item.name;
            EXPECT_GE(item.upgradeCost.size(), 2u) << item.name;
            // Starts at 1 because each level is compared with the one below it. Equal neighbours
            // fail as well: both cost and duration must strictly rise.
            for (size_t level = 1; level < item.upgradeCost.size(); ++level) {
                EXPECT_GT(item.upgradeCost[level], item.upgradeCost[level - 1]) << item.name << " " << level;
                EXPECT_GT(item.upgradeDuration[level], item.upgradeDuration[level - 1]) << item.name;
            }
            EXPECT_GE(item.upgradeDuration[0], 5) << item.name << " lasts long enough to play";
            if (i > 0) {
                EXPECT_GT(item.unlockCost, items[i - 1].unlockCost) << item.name;
            }
            if (kind == SpecialPowerUpTypes::HoverBoard) {
                linksAPowerUp = linksAPowerUp || item.linkedPowerUp != PowerUpTypes::None;
            } else {
                EXPECT_EQ(item.linkedPowerUp, PowerUpTypes::None) << item.name;
            }
        }
    }
    EXPECT_TRUE(linksAPowerUp) << "some hover-board brings a power-up along";
}

TEST(SpecialPowerUpCheck, ACatalogueWithoutModelsOfAKindOrARefillTimeIsRefusedWhole) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        bool safe;
        const char* fault;
    };
    // The safe column is SafeCheck's answer and the fault column is part of Check's text. A
    // missing kind or a refill time of 0 or less fails both, while a negative price, an unknown
    // link or a missing name is reported by Check but still passes SafeCheck.
    const Case cases[] = {
        {"sound", [](json&) {}, true, ""},
        {"no hover-boards", [](json& d) { d.erase("hoverBoards"); }, false, "no hoverBoards"},
        {"no head starts", [](json& d) { d["headStarts"] = json::array(); }, false, "no headStarts"},
        {"no mega head starts", [](json& d) { d.erase("megaHeadStarts"); }, false, "no megaHeadStarts"},
        {"a refill of 0", [](json& d) { d["hoverBoardRefillDuration"] = 0; }, false, "refills in no time"},
        {"no refill time", [](json& d) { d.erase("hoverBoardRefillDuration"); }, false, "refills in no time"},
        {"a refill below 0", [](json& d) { d["hoverBoardRefillDuration"] = -5; }, false,
         "refills in no time"},
        {"a negative price", [](json& d) { d["headStartPrice"] = -1; }, true, "negative price"},
        {"an unknown linked power-up", [](json& d) { d["hoverBoards"][1]["linkedPowerUp"] = 17; }, true,
         "hoverBoards[1] links an unknown power-up 17"},
        {"a negative upgrade cost", [](json& d) { d["headStarts"][2]["upgradeCost"][3] = -100; }, true,
         "headStarts[2] has a negative upgrade cost"},
        {"no durations", [](json& d) { d["megaHeadStarts"][0]["upgradeDuration"] = json::array(); }, true,
         "megaHeadStarts[0] has no durations"},
        {"a nameless model", [](json& d) { d["hoverBoards"][0]["name"] = ""; }, true,
         "hoverBoards[0] has no name"},
    };
    for (const Case& c : cases) {
        // Each case damages its own new catalogue, so faults do not add up from row to row.
        json doc = catalogue();
        c.change(doc);
        const auto typed = read(doc);
        // Damaged documents must still deserialize: a list or number that is absent is the checks'
        // business, not a reading error.
        ASSERT_TRUE(typed) << c.what;
        EXPECT_EQ(SpecialPowerUpData::SafeCheck(&*typed), c.safe) << c.what;
        const std::string fault = SpecialPowerUpData::Check(&*typed);
        // The sound case needs an exact comparison, since searching for an empty string succeeds
        // in any text and would hide a fault.
        if (*c.fault == '\0') {
            EXPECT_EQ(fault, "") << c.what;
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
        }
    }
    EXPECT_FALSE(SpecialPowerUpData::SafeCheck(nullptr));
    EXPECT_NE(SpecialPowerUpData::Check(nullptr), "");
}

TEST_F(SpecialPowerUpsTest, ADownloadThatFailsTheCheckFallsBackToTheBuildsCopyThenToTheAuthoredCatalogue) {
    // The number of head starts tells which copy was used: 2 for the build, 4 for the sound
    // download and 0 for the authored catalogue, which has only a hover-board.
    json build = catalogue(6, 2);
    Ship(build.dump());
    Start();
    SpecialPowerUpSaveData authored;
    authored.hoverBoardRefillDuration = 7;
    SpecialPowerUps board;
    board.name = "authored";
    board.upgradeDuration = {9};
    authored.hoverBoards.push_back(board);

    // Nothing downloaded: the copy in the build.
    EXPECT_EQ(catalogueOf(Wake(authored)).headStarts.size(), 2u);

    // A sound download replaces it.
    Download(catalogue(6, 4).dump());
    EXPECT_EQ(catalogueOf(Wake(authored)).headStarts.size(), 4u);

    // A download that fails the check, or does not read, gives way to the copy in the build.
    for (const char* bad : {R"({"hoverBoardRefillDuration": 0})", "not json", "[1, 2]"}) {
        // The three texts fail in different ways: an object that reads but does not pass the
        // check, text that is no JSON, and valid JSON that is an array instead of an object.
        Download(bad);
        // Opened anew for each bad text, so a message from the round before cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_EQ(catalogueOf(Wake(authored)).headStarts.size(), 2u) << bad;
        EXPECT_TRUE(log.contains("SpecialPowerUpData.txt is not used (")) << log.text();
    }

    // Both copies bad: the authored catalogue stays.
    build["hoverBoardRefillDuration"] = 0;
    Ship(build.dump());
    Download("{}");
    engine::LogCapture log;
    SpecialPowerUpManager& manager = Wake(authored);
    // The 7 can only be the authored value, as the build's copy now says 0 and the download says
    // nothing.
    EXPECT_EQ(catalogueOf(manager).hoverBoardRefillDuration, 7);
    EXPECT_TRUE(log.contains("the copy in the build of SpecialPowerUpData.txt is not used (the hover-board"))
        << log.text();
    EXPECT_TRUE(log.contains("the authored catalogue stays")) << log.text();
}

TEST_F(SpecialPowerUpsTest, LevelsLockStatesAndSelectionsComeFromTheSaveDataNeverFromTheFile) {
    json build = catalogue();
    // The file claims level 4 and an unlocked state for the second board. With no such keys in
    // Prefs, the load must still give level 0 and locked.
    build["hoverBoards"][1]["currentLevel"] = 4;
    build["hoverBoards"][1]["status"] = 1;
    Ship(build.dump());
    Start();
    SpecialPowerUpManager& first = Wake();
    for (SpecialPowerUpTypes kind : Kinds) {
        const auto& items = *catalogueOf(first).ItemsOf(kind);
        ASSERT_EQ(items.size(), 3u);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].currentLevel, 0) << items[i].name;
            // With nothing saved, the first model of each kind is open and the others are locked,
            // so the default selection 0 points at a usable model.
            EXPECT_EQ(items[i].status, i == 0 ? SpecialPowerUpSelectionStates::unLocked
                                              : SpecialPowerUpSelectionStates::locked)
                << items[i].name;
        }
    }
    EXPECT_EQ(first.activeHoverBoard(), 0);
    EXPECT_EQ(first.activeHeadStart(), 0);
    EXPECT_EQ(first.activeMegaHeadStart(), 0);
    EXPECT_TRUE(Prefs::hasKey("activeMegaHeadStart")) << "the selections are stored back at load";

    // The store's purchases and selections, then a restart.
    SpecialPowerUps& magnetBoard = catalogueOf(first).hoverBoards[1];
    magnetBoard.status = SpecialPowerUpSelectionStates::unLocked;
    magnetBoard.currentLevel = 2;
    // SaveStatus and SaveLevel each write one key of one model: "hoverBoards1 status" for the lock
    // state and "hoverBoards1" for the level.
    first.specialPowerUpData->SaveStatus(magnetBoard);
    first.specialPowerUpData->SaveLevel(magnetBoard);
    first.activeHoverBoard(1);
    catalogueOf(first).headStarts[2].currentLevel = 3;
    first.specialPowerUpData->SaveAllCurrentLevels();
    // The first model's key is never what unlocks it, and only a saved 1 unlocks any other.
    Prefs::setInt("hoverBoards0 status", 0);
    Prefs::setInt("megaHeadStarts1 status", 7);
    // Ends the runtime that owns the first manager, so the references taken from it must not be
    // used below this point.
    Start();
    SpecialPowerUpManager& again = Wake();
    EXPECT_EQ(Prefs::getInt("hoverBoards1"), 2);
    EXPECT_EQ(Prefs::getInt("hoverBoards1 status"), 1);
    EXPECT_EQ(catalogueOf(again).hoverBoards[1].currentLevel, 2);
    EXPECT_EQ(catalogueOf(again).hoverBoards[1].status, SpecialPowerUpSelectionStates::unLocked);
    EXPECT_EQ(catalogueOf(again).hoverBoards[0].status, SpecialPowerUpSelectionStates::unLocked);
    EXPECT_EQ(catalogueOf(again).megaHeadStarts[1].status, SpecialPowerUpSelectionStates::locked);
    EXPECT_EQ(catalogueOf(again).headStarts[2].currentLevel, 3);
    EXPECT_EQ(again.activeHoverBoard(), 1);
    EXPECT_EQ(again.GetSelectedItem(SpecialPowerUpTypes::HoverBoard)->name, "hoverBoards1");
    // The saved level 2 picks the third duration: 10 + 2 = 12.
    EXPECT_FLOAT_EQ(again.GetSelectedItem(SpecialPowerUpTypes::HoverBoard)->GetDuration(), 12);
}

TEST_F(SpecialPowerUpsTest, ASavedSelectionOrLevelOutsideTheCatalogueIsHeldInsideItWhereUsedAndKeptAsSaved) {
    // Bought on a catalogue of three models with six levels.
    Ship(catalogue(6, 3).dump());
    Start();
    Prefs::setInt("activeHoverBoard", 2);
    Prefs::setInt("activeHeadStart", -4);
    Prefs::setInt("hoverBoards1", 5);
    Prefs::setInt("hoverBoards2", 4);
    Prefs::setInt("headStarts0", -2);
    Prefs::save();

    // A newer catalogue with two models of three levels.
    Ship(catalogue(3, 2).dump());
    // The new catalogue offers board indices 0 and 1 and levels 0 to 2, so the saved selection 2
    // and the saved level 5 both lie beyond its end, and the negative values before its start.
    Start();
    SpecialPowerUpManager& manager = Wake();
    EXPECT_EQ(manager.activeHoverBoard(), 2) << "the saved selection itself is kept";
    // Selection 2 is held at the last index, 1, and the head start's -4 at 0, while the stored
    // numbers stay as they were.
    EXPECT_EQ(manager.GetSelectedIndex(SpecialPowerUpTypes::HoverBoard), 1);
    SpecialPowerUps* board = manager.GetSelectedItem(SpecialPowerUpTypes::HoverBoard);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->name, "hoverBoards1");
    EXPECT_EQ(manager.GetSelectedIndex(SpecialPowerUpTypes::HeadStart), 0);

    EXPECT_EQ(board->currentLevel, 5);
    // Level 5 is held at 2, the top of three levels. That makes the board fully upgraded, gives -1
    // for the next cost and 12 as the duration.
    EXPECT_EQ(board->GetLevelInCatalogue(), 2);
    EXPECT_TRUE(board->IsFullyUpgraded());
    EXPECT_EQ(board->GetNextUpgradeCost(), -1);
    EXPECT_FLOAT_EQ(board->GetDuration(), 12) << "the last level's duration";
    const SpecialPowerUps& damaged = catalogueOf(manager).headStarts[0];
    EXPECT_EQ(damaged.currentLevel, -2);
    EXPECT_EQ(damaged.GetLevelInCatalogue(), 0);
    EXPECT_FALSE(damaged.IsFullyUpgraded());
    // Level -2 counts as 0, so the next upgrade is level 1 at a cost of 100, and the duration is
    // the first one, 10.
    EXPECT_FLOAT_EQ(damaged.GetNextUpgradeCost(), 100);
    EXPECT_FLOAT_EQ(damaged.GetDuration(), 10);
    EXPECT_EQ(manager.GetSelectedIndex(SpecialPowerUpTypes::None), -1);
    EXPECT_EQ(manager.GetSelectedItem(SpecialPowerUpTypes::None), nullptr);

    // Saving everything back rewrites nothing the player paid for.
    manager.specialPowerUpData->SaveAllCurrentLevels();
    manager.specialPowerUpData->SaveAllStatus();
    manager.SaveAllSelections();
    // The saves must write the raw numbers. Writing the held ones would turn level 5 into 2 and
    // selection 2 into 1, and the player would lose them once the catalogue grows again.
    EXPECT_EQ(Prefs::getInt("hoverBoards1"), 5);
    EXPECT_EQ(Prefs::getInt("activeHoverBoard"), 2);
    EXPECT_EQ(Prefs::getInt("activeHeadStart"), -4);

    // The catalogue grows back: the third board and the levels above the third are there again.
    Ship(catalogue(6, 3).dump());
    Start();
    SpecialPowerUpManager& grown = Wake();
    SpecialPowerUps* again = grown.GetSelectedItem(SpecialPowerUpTypes::HoverBoard);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name, "hoverBoards2");
    EXPECT_FALSE(again->IsFullyUpgraded());
    // The third board was saved at level 4 of 0 to 5, so the next level costs 500 and the current
    // duration is 14. The second board's level 5 is usable again and gives 15.
    EXPECT_FLOAT_EQ(again->GetNextUpgradeCost(), 500);
    EXPECT_FLOAT_EQ(again->GetDuration(), 14);
    EXPECT_FLOAT_EQ(catalogueOf(grown).hoverBoards[1].GetDuration(), 15);

    // A kind with no models at all gives no model to use.
    Ship("");
    Start();
    // Neither the empty file nor the default authored data has any models, so the index is -1 and
    // the item null; callers have to expect both.
    SpecialPowerUpManager& empty = Wake();
    EXPECT_EQ(empty.GetSelectedIndex(SpecialPowerUpTypes::HeadStart), -1);
    EXPECT_EQ(empty.GetSelectedItem(SpecialPowerUpTypes::MegaHeadStart), nullptr);
    // A model without levels has no duration to give and nothing to upgrade to, whatever level it
    // carries.
    SpecialPowerUps bare;
    bare.currentLevel = 3;
    EXPECT_EQ(bare.GetDuration(), 0);
    EXPECT_TRUE(bare.IsFullyUpgraded());
}

TEST_F(SpecialPowerUpsTest, TheAuthoringCopyIsWrittenWholeAndReadBack) {
    Start();
    SpecialPowerUpData asset;
    asset.AssetPath = (data.root / "Assets" / "cdn_files").string();
    EXPECT_FALSE(asset.ReloadFromPMFile()) << "nothing written yet";
    asset.data = *read(catalogue(4, 2));
    // Unlike a load in the game, the authoring copy carries the level along, so a value other than
    // 0 shows that the whole model is written and read back.
    asset.data.headStarts[1].currentLevel = 3;
    ASSERT_TRUE(asset.CreatePMFile());

    SpecialPowerUpData again;
    again.AssetPath = asset.AssetPath;
    ASSERT_TRUE(again.ReadDataFromLocalFile());
    // Comparing the serialized texts covers all serialized fields at once, without an equality
    // operator on the types.
    EXPECT_EQ(VXJsonHelper::Serialize(again.data), VXJsonHelper::Serialize(asset.data));
    EXPECT_EQ(again.data.headStarts[1].currentLevel, 3);

    // Cuts the file down to an unfinished object. The failed read must leave the two head starts
    // from the earlier read in place rather than a half-filled catalogue.
    std::ofstream(data.root / "Assets" / "cdn_files" / SpecialPowerUpData::FileName, std::ios::trunc) << "{";
    EXPECT_FALSE(again.ReadDataFromLocalFile());
    EXPECT_EQ(again.data.headStarts.size(), 2u) << "a file that does not read leaves the catalogue";
}
