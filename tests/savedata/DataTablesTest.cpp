// The authored tables: the shipped documents pass their check and play sensibly; a document that
// fails it is reported with the place of the fault and the game goes on with empty tables.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SaveDataTestSupport.h"
#include "core/Data/DataTables.h"
#include "core/Data/StaticData.h"
#include "store/UpgradeData.h"
#include "store/UpgradeXMLReader.h"

using engine::Prefs;
using savedatatest::SaveDataTest;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Feeds the authored tables to the DataTables readers, first as shipped and then with one fault at
// a time. A reader returns the parsed tables, or nothing together with an error text that names
// the place of the fault. The static tables need three inputs: their own JSON document, the
// upgrade table read from XML, and the template names that prefabs are checked against. The last
// test goes through a whole launch instead, to see that the game runs on empty tables and does not
// save them.
std::string shipped(const char* name) {
    std::ifstream in(std::string(RUNNER_SOURCE_DIR) + "/data/" + name + ".json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the upgrade table through the same reader the tests rely on. On a failure it reports the
// error and returns an empty list, so the caller goes on and fails at its own checks; a caller
// that indexes the result depends on the earlier static table check having stopped it.
std::vector<UpgradeDataItem> shippedUpgrades() {
    std::ifstream in(std::string(RUNNER_SOURCE_DIR) + "/data/" + UpgradeXMLReader::ResourceName + ".xml");
    std::string error;
    const auto upgrades = DataTables::ReadUpgradeTable(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), error);
    EXPECT_TRUE(upgrades) << error;
    return upgrades.value_or(std::vector<UpgradeDataItem>());
}

// The shipped document with one change; the check must refuse it, naming the path given.
struct Fault {
    const char* what;
    // Edits a freshly parsed copy of the shipped document in place.
    std::function<void(json&)> change;
    // Text that must occur somewhere in the error. It can be the place alone or the place with the
    // start of the message.
    const char* path;
};

} // namespace

class DataTablesTest : public SaveDataTest {
protected:
    // Only a runtime is made here, without launching a scene, because most tests call the readers
    // directly. The template names are taken after the runtime exists and serve as the list of
    // prefabs a document may name.
    DataTablesTest() {
        engine::RuntimeSettings settings;
        settings.saveFolder = folder.string();
        rt = std::make_unique<engine::Runtime>(settings);
        templates = DataTables::CurrentTemplateNames();
    }
    DataTables::TemplateNames templates;
};

TEST_F(DataTablesTest, TheShippedStaticTablesRiseLevelByLevel) {
    std::string error;
    const auto tables =
        DataTables::ReadStaticData(shipped(DataTables::STATIC_DATA), shippedUpgrades(), templates, error);
    ASSERT_TRUE(tables) << error;
    EXPECT_EQ(tables->totalPowerUpLevels, 5) << "six levels, 0 to 5";
    const int n = tables->totalPowerUpLevels;
    // Lengths have one value per level and costs one per step between levels. With n = 5 that is
    // 16 * 6 = 96 lengths and 16 * 5 = 80 costs, each stored type after type in one flat list.
    ASSERT_EQ(tables->powerUpLength.size(), static_cast<size_t>(16 * (n + 1)));
    ASSERT_EQ(tables->powerUpCost.size(), static_cast<size_t>(16 * n));
    for (int t = 0; t < 16; ++t) {
        EXPECT_FALSE(tables->powerUpTitle[static_cast<size_t>(t)].empty()) << t;
        // Starts at 1 because each price is compared with the one before it. For type 2 and level
        // 1 that is index 2 * 5 + 1 = 11 against index 10.
        for (int level = 1; level < n; ++level)
            EXPECT_GT(tables->powerUpCost[static_cast<size_t>(t * n + level)],
                      tables->powerUpCost[static_cast<size_t>(t * n + level - 1)])
                << "type " << t << " level " << level;
    }
    // A timed power-up lasts longer at each level; the coin doubler is one.
    auto length = [&](int t, int level) {
        // The row width is n + 1 here, not n as for the costs: type 2 at level 3 is 2 * 6 + 3 =
        // 15. Mixing the two widths would read another type's values.
        return tables->powerUpLength[static_cast<size_t>(t * (n + 1) + level)];
    };
    // Type 0 has to be a timed one. If all lengths were equal or zero, the loop below would skip
    // every type and prove nothing.
    ASSERT_GT(length(0, 0), 0.0f);
    for (int t = 0; t < 16; ++t)
        for (int level = 1; level <= n; ++level)
            if (length(t, n) != length(t, 0)) {
                // A type whose first and last lengths are equal does not grow with its level and
                // is skipped; for the others every single step has to be longer.
                EXPECT_GT(length(t, level), length(t, level - 1)) << t << " " << level;
            }
    EXPECT_EQ(tables->characterCount, 5);

    // A power-up's template is the pick-up the world lays for its type, and a type the world lays no
    // pick-up for names none.
    const json world = json::parse(shipped("World/WorldTemplates"));
    // Types without a pick-up keep the empty string, which is also what the table must hold for
    // them. The at() call below throws if a world template names a type outside 0 to 15.
    std::vector<std::string> laid(16);
    for (const char* group : {"PowerUp", "Collectible", "FestivalItem"})
        for (const json& templ : world["templates"][group])
            for (const json& component : templ["components"])
                if (component["kind"] == "PowerUpObject")
                    laid.at(component["powerUpType"].get<size_t>()) = templ["name"].get<std::string>();
    // Both directions are covered: a pick-up the table forgets and a prefab the world never lays
    // each make the strings differ.
    for (size_t t = 0; t < laid.size(); ++t) EXPECT_EQ(tables->powerUpPrefab[t], laid[t]) << "type " << t;
    EXPECT_EQ(tables->characterPrefab, (std::vector<std::string>{"Character_1", "Character_2", "Character_3",
                                                                 "Character_4", "Character_5"}));
    EXPECT_EQ(tables->chaseObjectPrefab, "Pursuer");
}

TEST_F(DataTablesTest, TheShippedDataAssetHoldsWhatTheBoxesAndMilestonesNeed) {
    std::string error;
    const auto data = DataTables::ReadDataHandler(shipped(DataTables::DATA_HANDLER), error);
    ASSERT_TRUE(data) << error;
    ASSERT_FALSE(data->m_Add_on_reward.empty());
    // Distances have to rise strictly; two milestones at the same distance fail as well.
    for (size_t i = 1; i < data->m_Add_on_reward.size(); ++i)
        EXPECT_GT(data->m_Add_on_reward[i].m_Distance, data->m_Add_on_reward[i - 1].m_Distance);
    // Every add-on of every variant can be earned at a milestone.
    for (auto variant :
         {CharacterData::eCharacter::SOLVANI_WARRIOR, CharacterData::eCharacter::SOLVANI_MIGHTY,
          CharacterData::eCharacter::SOLVANI_SUPREME})
        for (int a = 1; a <= 7; ++a) {
            // Three variants with seven add-ons each make 21 pairs, and each one needs at least
            // one milestone. A pair may occur more than once.
            bool found = false;
            for (const auto& m : data->m_Add_on_reward)
                found = found || (m.m_Character == variant && static_cast<int>(m.m_AddOns) == a);
            EXPECT_TRUE(found) << CharacterData::Name(variant) << " add-on " << a;
        }
    // The tests with faulty documents change entry 0 of this list, so its place matters and not
    // only its presence.
    EXPECT_EQ(data->m_MysteryBoxData[0].m_MysteryBoxType, MysteryBoxData::eMysteryBoxType::MYSTERY_BOX);
    EXPECT_EQ(data->m_ProbabilityData[0].m_probability.size(), 3u);
}

TEST_F(DataTablesTest, AFaultyStaticTableIsRefusedWithItsPlace) {
    // Every entry breaks one rule and names where the reader has to see it. Positions count from
    // zero. Prices and durations have to rise strictly, so an equal neighbour is refused like a
    // smaller one, and the fault is placed at the later of the two. Swapping the first two types
    // is reported at index 0, the first row that is out of order. Prefabs are checked by sort: a
    // character name is no valid pick-up or pursuer, even though the template exists.
    const Fault faults[] = {
        {"a duration missing", [](json& d) { d["powerUps"][4]["durations"].erase(0); },
         "powerUps[4].durations"},
        {"a cheaper step", [](json& d) { d["powerUps"][5]["costs"][3] = 10; }, "powerUps[5].costs[3]"},
        {"an upgradable power-up's own durations",
         [](json& d) {
             // Six rising values would be fine for another type. They are refused because the
             // durations of an upgradable type come from the upgrade table, and a second source
             // could disagree with it.
             d["powerUps"][1]["durations"] = json::array({1, 2, 3, 4, 5, 6});
         },
         "powerUps[1].durations"},
        {"types out of order", [](json& d) { std::swap(d["powerUps"][0], d["powerUps"][1]); },
         "powerUps[0].type"},
        {"an unknown type", [](json& d) { d["powerUps"][4]["type"] = "Rocket"; }, "powerUps[4].type"},
        {"a title that is a number", [](json& d) { d["characters"][0]["title"] = 3; }, "characters[0].title"},
        {"an upgrade that lasts no longer", [](json& d) { d["powerUps"][4]["durations"][2] = 6; },
         "powerUps[4].durations[2]"},
        {"an upgrade that costs the same", [](json& d) { d["powerUps"][4]["costs"][1] = 1000; },
         "powerUps[4].costs[1]"},
        {"no pursuer", [](json& d) { d.erase("chaseObjectPrefab"); }, "chaseObjectPrefab"},
        {"a character no catalogue holds",
         [](json& d) { d["characters"][2]["prefab"] = "Character_Solvani"; },
         "characters[2].prefab: \"Character_Solvani\" names no character template"},
        {"a character without a template", [](json& d) { d["characters"][0]["prefab"] = ""; },
         "characters[0].prefab"},
        {"a power-up no catalogue holds", [](json& d) { d["powerUps"][4]["prefab"] = "PowerUp_HeadStart"; },
         "powerUps[4].prefab: \"PowerUp_HeadStart\" names no pick-up template"},
        {"a character as a power-up", [](json& d) { d["powerUps"][0]["prefab"] = "Character_1"; },
         "powerUps[0].prefab"},
        {"a pursuer no catalogue holds", [](json& d) { d["chaseObjectPrefab"] = "Character_1"; },
         "chaseObjectPrefab: \"Character_1\" names no pursuer template"},
    };
    const std::vector<UpgradeDataItem> upgrades = shippedUpgrades();
    for (const Fault& f : faults) {
        // Parsed again for each fault, so that changes do not pile up and an earlier fault cannot
        // be the one reported.
        json doc = json::parse(shipped(DataTables::STATIC_DATA));
        f.change(doc);
        std::string error;
        EXPECT_FALSE(DataTables::ReadStaticData(doc.dump(), upgrades, templates, error)) << f.what;
        // Being refused is not enough: a document turned down for another reason would name
        // another place and fail here.
        EXPECT_NE(error.find(f.path), std::string::npos) << f.what << ": " << error;
    }
    std::string error;
    // The text ends in the middle of an object, so there is no place to name; it only has to be
    // refused without an exception getting out.
    EXPECT_FALSE(DataTables::ReadStaticData("{\"totalPowerUpLevels\": ", upgrades, templates, error));
}

TEST_F(DataTablesTest, TheUpgradablePowerUpsLevelsComeFromTheUpgradeTable) {
    const std::vector<UpgradeDataItem> upgrades = shippedUpgrades();
    std::string error;
    const auto tables =
        DataTables::ReadStaticData(shipped(DataTables::STATIC_DATA), upgrades, templates, error);
    ASSERT_TRUE(tables) << error;
    const int n = tables->totalPowerUpLevels;
    for (PowerUpTypes type : {PowerUpTypes::CoinMagnet, PowerUpTypes::DoubleCoin, PowerUpTypes::Invincibility,
                              PowerUpTypes::SpeedIncrease, PowerUpTypes::JetPack}) {
        // The rows of the upgrade table are not in the order of the types: type 0 is row 1 and
        // type 11 is row 4, so the index has to go through UpgradeRowOf.
        const UpgradeDataItem& upgrade = upgrades[static_cast<size_t>(UpgradeData::UpgradeRowOf(type))];
        const auto t = static_cast<size_t>(type);
        for (int level = 0; level <= n; ++level) {
            // Level 0 has a duration, so the level is the index within the type's row of n + 1
            // values.
            EXPECT_EQ(tables->powerUpLength[t * (n + 1) + static_cast<size_t>(level)],
                      static_cast<float>(upgrade.GetDuration(level)))
                << upgrade.name << " level " << level;
            // Level 0 is where a type starts, so there is no price for reaching it.
            if (level == 0) continue;
            // The flat cost list starts with the price of level 1, hence the - 1: for type 2 and
            // level 1 the index is 2 * 5 + 1 - 1 = 10. The upgrade table keeps prices as text, so
            // the number is turned into text to compare.
            EXPECT_EQ(std::to_string(tables->powerUpCost[t * n + static_cast<size_t>(level) - 1]),
                      upgrade.getCost(level))
                << upgrade.name << ": the price of reaching level " << level;
        }
    }

    // A fault of the upgrade table is a fault of the static tables, named in both.
    struct Change {
        const char* what;
        std::function<void(std::vector<UpgradeDataItem>&)> change;
        // Names the power-up and, in brackets, the upgrade row behind it, because the two indexes
        // differ.
        const char* place;
    };
    // The place counts by the upgrade table's own levels: cost[4] is the price of reaching level
    // 4, which sits at offset 3 in the static table. With no rows at all, the fault is found at
    // power-up 0, which needs row 1.
    const Change changes[] = {
        {"a cheaper level", [](auto& u) { u[2].setCost(4, "10"); },
         "powerUps[2] (Store/GD_Upgrades upgrade 2) cost[4]"},
        {"a price that is no number", [](auto& u) { u[0].setCost(1, "free"); }, "upgrade 0) cost[1]"},
        {"a shorter level", [](auto& u) { u[4].setDuration(3, 1); },
         "powerUps[11] (Store/GD_Upgrades upgrade 4) duration[3]"},
        {"no table", [](auto& u) { u.clear(); }, "powerUps[0] (Store/GD_Upgrades upgrade 1)"},
    };
    for (const Change& c : changes) {
        // The change works on a copy, so the next case starts from the shipped upgrades again.
        std::vector<UpgradeDataItem> changed = upgrades;
        c.change(changed);
        EXPECT_FALSE(DataTables::ReadStaticData(shipped(DataTables::STATIC_DATA), changed, templates, error))
            << c.what;
        EXPECT_NE(error.find(c.place), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(DataTablesTest, AFaultyDataAssetIsRefusedWithItsPlace) {
    // Shares have to total 100 at several depths: the tiers of a box, the stages of a milestone
    // drop table and the odds of the variants. A wrong sum is reported at the list, since no
    // single element is to blame, while a wrong value is reported at its own field.
    const Fault faults[] = {
        {"milestones out of order", [](json& d) { d["m_Add_on_reward"][1]["m_Distance"] = 10; },
         "m_Add_on_reward[1].m_Distance"},
        {"tier shares not 100",
         [](json& d) { d["m_MysteryBoxData"][0]["m_MysteryBoxReward"][0]["m_Probability"] = 10; },
         "m_MysteryBoxData[0].m_MysteryBoxReward"},
        {"a tier without rewards",
         [](json& d) {
             // The tier stays and keeps its share, so the sum is still 100 and the empty reward
             // list is the only fault.
             d["m_MysteryBoxData"][0]["m_MysteryBoxReward"][1]["m_MysteryBoxRewardData"] = json::array();
         },
         "m_MysteryBoxReward[1].m_MysteryBoxRewardData"},
        {"an unknown add-on",
         [](json& d) {
             d["m_characterDataList"][1]["m_characterUnlockandRewards"][0]["m_adonsType"][0] = "HAT";
         },
         "m_adonsType[0]"},
        {"a variant without a drop table", [](json& d) { d["m_MileStoneReward"].erase(2); },
         "m_MileStoneReward"},
        {"a short odds row",
         [](json& d) { d["m_ProbabilityData"][0]["m_probability"][1]["m_probability"].erase(0); },
         "m_ProbabilityData"},
        {"a tier share over 100 in another box",
         [](json& d) {
             // A second box is added as a copy of the valid first one, with another type and one
             // changed share. The expected index 1 shows that the check goes on past the first
             // box.
             json box = d["m_MysteryBoxData"][0];
             box["m_MysteryBoxType"] = "SUPER_MYSTERY_BOX";
             box["m_MysteryBoxReward"][2]["m_Probability"] = 20;
             d["m_MysteryBoxData"].push_back(box);
         },
         "m_MysteryBoxData[1].m_MysteryBoxReward"},
        {"a character token in a box",
         [](json& d) {
             d["m_MysteryBoxData"][0]["m_MysteryBoxReward"][0]["m_MysteryBoxRewardData"][1]["m_RewardType"] =
                 "CAP";
         },
         "m_MysteryBoxRewardData[1].m_RewardType"},
        {"a coin prize that can be nothing",
         [](json& d) {
             d["m_MysteryBoxData"][0]["m_MysteryBoxReward"][0]["m_MysteryBoxRewardData"][0]["m_MinMax"]
              ["Min"] = 5;
         },
         "m_MinMax.Min"},
        {"a booster prize of none",
         [](json& d) {
             d["m_MysteryBoxData"][0]["m_MysteryBoxReward"][1]["m_MysteryBoxRewardData"][1]["m_Value"] = 0;
         },
         "m_MysteryBoxRewardData[1].m_Value"},
        {"stage shares not 100",
         [](json& d) { d["m_MileStoneReward"][1]["m_AdonsDataList"][0]["probability"] = 60; },
         "m_MileStoneReward[1].m_AdonsDataList"},
        {"variant odds not 100",
         [](json& d) {
             d["m_ProbabilityData"][0]["m_probability"][1]["m_probability"][0]["probability"] = 50;
         },
         "m_ProbabilityData"},
        {"a box range upside down",
         [](json& d) {
             // Max drops below Min, which would leave no value to draw from.
             d["m_MysteryBoxData"][0]["m_MysteryBoxReward"][0]["m_MysteryBoxRewardData"][0]["m_MinMax"]
              ["Max"] = 1;
         },
         "m_MinMax.Max"},
    };
    for (const Fault& f : faults) {
        // A fresh copy for each fault, as only then the place in the error belongs to this change.
        json doc = json::parse(shipped(DataTables::DATA_HANDLER));
        f.change(doc);
        std::string error;
        EXPECT_FALSE(DataTables::ReadDataHandler(doc.dump(), error)) << f.what;
        EXPECT_NE(error.find(f.path), std::string::npos) << f.what << ": " << error;
    }
}

TEST_F(DataTablesTest, TheGameStartsWithEmptyTablesWhenAShippedDocumentIsBad) {
    // The data folder is made inside the test's own folder, so the shipped documents stay
    // untouched.
    const fs::path data = folder / "data";
    fs::create_directories(data / "SaveData");
    // The text is valid JSON but lacks everything except the level count, so it is the table check
    // that refuses it and not the parser.
    std::ofstream(data / "SaveData" / "StaticData.json") << "{\"totalPowerUpLevels\": 5}";
    // The data asset is missing altogether.
    engine::LogCapture log;
    // The third argument points this launch at the prepared folder; the Launch further down leaves
    // it out and so reads the shipped data again.
    Launch(StartupScenes::MAIN, nullptr, data.string());
    EXPECT_TRUE(log.contains("SaveData/StaticData"));
    EXPECT_TRUE(log.contains("SaveData/DataHandler"));
    DataManager& d = dm();
    // An empty table answers like an index outside a full one: -1 for a cost and an empty title.
    // Callers therefore need no special case.
    EXPECT_EQ(d.getPowerUpCost(PowerUpTypes::CoinMagnet), -1);
    EXPECT_EQ(d.getPowerUpTitle(PowerUpTypes::CoinMagnet), "");
    EXPECT_EQ(d.getCharacterCount(), 0);
    EXPECT_TRUE(d.m_mileStone_AdonsDataList.empty());
    // A distance of a million passes no milestone when there are none, and the index has to stay
    // at 0 without reading past the empty list.
    d.UpdateMilestone(1e6f);
    EXPECT_EQ(d.milestoneIndex, 0);
    EXPECT_EQ(d.GetExtraRewardInfo(LittleSolvaniManager::Character::SOLVANI_WARRIOR,
                                   PowerUpDataManager::eRewardType::SHIELD),
              0);

    // Nothing was saved from the empty tables: the next build's good asset still makes the table.
    EXPECT_FALSE(Prefs::hasKey("MileStoneData"));
    Launch();
    // Without this stop, two empty lists would have equal sizes and the checks below would pass on
    // nothing.
    ASSERT_FALSE(dm().m_datahandler->m_Add_on_reward.empty());
    EXPECT_EQ(dm().m_mileStone_AdonsDataList.size(), dm().m_datahandler->m_Add_on_reward.size());
    EXPECT_EQ(nlohmann::json::parse(Prefs::getString("MileStoneData")).size(),
              dm().m_datahandler->m_Add_on_reward.size());
}
