// The store catalogue: the shipped documents, the language's document, the rows derived from the
// save data and the special power-up catalogue, the display rows, and what a faulty document leaves.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/ui/Label.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "store/StoreData.h"
#include "store/StoreXMLReader.h"
#include "support/DataFolder.h"
#include "ui/Localization/LanguageSelectionType.h"

using engine::GameObject;
using engine::Prefs;
using engine::ui::Label;

namespace {

// Reads from the source tree, not from a test folder. A missing file is recorded as a failure and
// gives an empty text, because a fatal gtest assertion cannot be used in a function that returns a
// value.
std::string shipped(const char* name) {
    const auto text = engine::readFile(std::string(RUNNER_SOURCE_DIR) + "/data/" + name + ".xml");
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

// The numbers are kept as text so that a row can carry values such as "12.5" or "lots", which an
// int or float field could not hold. The defaults make a valid row from a name alone.
struct Power {
    std::string name, cost = "100", drop = "0.5", goal = "10";
    bool withGoal = true;
};

// The texts go in unescaped, so names must not contain markup characters. With withGoal off the
// Goal element is left out altogether, which is a different case from an empty one.
std::string powerXml(const Power& p) {
    std::string xml = "<Power><Name>" + p.name + "</Name><Id>id-" + p.name + "</Id><Description>about " +
                      p.name + "</Description><Cost>" + p.cost + "</Cost><Drop>" + p.drop + "</Drop>";
    if (p.withGoal) xml += "<Goal>" + p.goal + "</Goal>";
    return xml + "</Power>";
}

std::string powerDocument(const std::vector<Power>& rows) {
    // The declaration and its line break are 22 characters long. The large-document test cuts them
    // off with substr(22) to nest the rest inside another element, so the two must change
    // together.
    std::string xml = "<?xml version=\"1.0\"?>\n<PowerUps>";
    for (const Power& p : rows) xml += powerXml(p);
    return xml + "</PowerUps>\n";
}

// Entry i costs first + i, so a price tells which row it came from: with the default start, entry
// 23 of a 24-row document costs 123.
std::string clothsDocument(int count, int first = 100) {
    std::string xml = "<Customization>";
    for (int i = 0; i < count; ++i)
        xml += "<Cloths><ClothCost>" + std::to_string(first + i) + "</ClothCost></Cloths>";
    return xml + "</Customization>";
}

// Names in mixed case show that the reader stores them in capitals. The values differ from row to
// row, so a mix-up would be noticed, and the head start costs of 11 and 22 differ from the
// catalogue prices set in Start().
std::vector<Power> fourPowers() {
    return {{"Head start", "11", "0.1", "700"},
            {"mega Head start", "22", "0.2", "1400"},
            {"Score booster", "33", "0.3", "5"},
            {"Hover board", "44", "0.4", "6"}};
}

class StoreCatalogue : public ::testing::Test {
protected:
    StoreCatalogue() : data("store") {}
    // The runtime is torn down while the data folder it reads from still exists. The order of the
    // members at the end of the class gives the same sequence.
    ~StoreCatalogue() override { rt.reset(); }

    // Without an Arabic text no Arabic document is written. Without a costume text a valid one of
    // 24 rows is used, so a test about power-ups cannot fail over costumes.
    void Ship(const std::string& power, const std::string& arabic = "", const std::string& cloths = "") {
        data.write(std::string(StoreXMLReader::PowerUpResource) + ".xml", power);
        if (!arabic.empty()) data.write(std::string(StoreXMLReader::ArabicPowerUpResource) + ".xml", arabic);
        data.write(std::string(StoreXMLReader::CustomizationResource) + ".xml",
                   cloths.empty() ? clothsDocument(24) : cloths);
    }

    // The save data, the special catalogue and the store, woken in the main scene's order.
    StoreData& Start(int language = 0) {
        // May be called several times in one test. The old runtime is dropped before the new one
        // is made, so references, labels and stores obtained from an earlier call must not be used
        // afterwards.
        rt.reset();
        engine::RuntimeSettings settings = data.settings();
        // Saved values go under the test's own folder, next to the documents it ships.
        settings.saveFolder = (data.root / "save").string();
        rt = std::make_unique<engine::Runtime>(settings);
        // The language is saved before the store is created, because the store picks its document
        // while waking.
        Prefs::setInt("language", language);
        {
            // The inner braces end the batch before the code below uses the instances. Within it
            // the save data comes first, then the special catalogue with an empty data object,
            // then the store.
            engine::Runtime::WakeBatch batch(*rt);
            GameObject::create("DataManager").addComponent<DataManager>();
            GameObject::create("SpecialPowerUpManager")
                .addComponent<SpecialPowerUpManager>()
                .specialPowerUpData = std::make_shared<SpecialPowerUpData>();
            GameObject::create("StoreData").addComponent<StoreData>();
        }
        auto& catalogue = SpecialPowerUpManager::instance->specialPowerUpData->data;
        // These prices go in after the store has done its first reading. A test that expects 900
        // and 2700 in the rows has to call UpdateDate() first.
        catalogue.headStartPrice = 900;
        catalogue.megaHeadStartPrice = 2700;
        return *StoreData::instance;
    }
    DataManager& dm() { return *DataManager::instance; }
    // Labels for every display row.
    std::vector<Label*> Labels(StoreData& store) {
        // The result is flat, two labels per row: the price of row r is at 2r and its status at 2r
        // + 1. So labels[0] is the first row's price and labels[7] the fourth row's status.
        std::vector<Label*> all;
        for (auto& row : store.powerUpDisplay) {
            for (engine::Handle<Label>* slot : {&row.Price, &row.Status}) {
                Label& label = GameObject::create("Label").addComponent<Label>();
                *slot = &label;
                all.push_back(&label);
            }
        }
        return all;
    }

    testsupport::DataFolder data;
    std::unique_ptr<engine::Runtime> rt;
};

} // namespace

TEST(ShippedStoreDocuments, BothPowerUpDocumentsAndTheCostumePricesReadWhole) {
    std::array<PowerUpData, StoreData::POWERUP_COUNT> english, arabic;
    std::string error;
    ASSERT_TRUE(StoreXMLReader::ReadPowerUps(shipped(StoreXMLReader::PowerUpResource), english, error))
        << error;
    ASSERT_TRUE(StoreXMLReader::ReadPowerUps(shipped(StoreXMLReader::ArabicPowerUpResource), arabic, error))
        << error;
    const char* names[] = {"HEAD START", "MEGA HEAD START", "SCORE BOOSTER", "HOVER BOARD"};
    for (size_t row = 0; row < english.size(); ++row) {
        EXPECT_EQ(english[row].name, names[row]);
        EXPECT_FALSE(english[row].description.empty()) << row;
        EXPECT_GT(english[row].cost, 0) << row;
        // Id, cost and goal must agree between the two languages, and only the texts may differ.
        // Otherwise switching the language would change what an item costs or gives.
        EXPECT_EQ(arabic[row].id, english[row].id) << row;
        // The mask keeps the top three bits of the first byte, and 110 marks the start of a
        // two-byte UTF-8 sequence, as Arabic letters have. For example 0xD8 gives 0xC0, while a
        // Latin "H", 0x48, gives 0x40 and fails.
        EXPECT_EQ(static_cast<unsigned char>(arabic[row].name[0]) & 0xE0, 0xC0) << "an Arabic letter leads";
        EXPECT_FALSE(arabic[row].description.empty()) << row;
        EXPECT_EQ(arabic[row].cost, english[row].cost) << row;
        EXPECT_EQ(arabic[row].goal, english[row].goal) << row;
    }
    EXPECT_EQ(english[StoreData::HeadStart].goal, 750);
    EXPECT_EQ(english[StoreData::MegaHeadStart].goal, 1500);

    // The head starts' document prices stand in for the catalogue's when it is missing: keep them equal.
    const auto catalogue =
        engine::readFile(std::string(RUNNER_SOURCE_DIR) +
                         "/data/MorvantaGamesData/game_variable_api_files/cdn_files/SpecialPowerUpData.txt");
    // Fatal, because the next line dereferences the optional text.
    ASSERT_TRUE(catalogue);
    const auto root = nlohmann::json::parse(*catalogue);
    EXPECT_EQ(english[StoreData::HeadStart].cost, root.at("headStartPrice").get<int>());
    EXPECT_EQ(english[StoreData::MegaHeadStart].cost, root.at("megaHeadStartPrice").get<int>());
    EXPECT_EQ(english[StoreData::HoverBoard].cost, root.at("hoverBoardPrice").get<int>());

    std::array<CustomizationData, StoreData::CUSTOMIZATION_COUNT> prices;
    ASSERT_TRUE(
        StoreXMLReader::ReadCustomizations(shipped(StoreXMLReader::CustomizationResource), prices, error))
        << error;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(prices[i].price, 1) << "entry " << i + 1;
    // Starts at index 4 and compares with the entry before it, so index 3 is the lowest price in
    // the rising part. That one is checked separately below, against the flat price of 1 of the
    // first three.
    for (size_t i = 4; i < prices.size(); ++i)
        EXPECT_GT(prices[i].price, prices[i - 1].price) << "entry " << i + 1 << " rises with the piece";
    EXPECT_GT(prices[3].price, 1);
}

// Rows are replaced one by one as they are read, so a fault leaves a mixture: the new rows before
// it, the old ones from the fault onwards.
TEST(StoreXMLReaderDocuments, FaultsStopAtTheirRowAndLargeDocumentsTakeOnlyTheRows) {
    struct Case {
        const char* what;
        std::vector<Power> rows;
        size_t newRows; // rows replaced before the fault
    };
    // Changes one row of a valid document, so the reader can stumble only there.
    auto withFault = [](size_t at, Power fault) {
        std::vector<Power> rows = fourPowers();
        rows[at] = std::move(fault);
        return rows;
    };
    // newRows equals the index of the row at fault. A document with three rows fails at index 3,
    // the first row it cannot supply, after taking the other three.
    const Case cases[] = {
        {"a missing Goal", withFault(2, {"x", "1", "0", "", false}), 2},
        {"a Cost that is no whole number", withFault(1, {"x", "12.5"}), 1},
        {"a Drop that is no number", withFault(3, {"x", "1", "lots"}), 3},
        {"three rows only", {fourPowers()[0], fourPowers()[1], fourPowers()[2]}, 3},
    };
    for (const Case& c : cases) {
        std::array<PowerUpData, StoreData::POWERUP_COUNT> rows;
        // Marks the rows beforehand. The setter stores the name in capitals, hence the comparison
        // with "OLD" below.
        for (PowerUpData& row : rows) row.setProductName("old");
        std::string error;
        EXPECT_FALSE(StoreXMLReader::ReadPowerUps(powerDocument(c.rows), rows, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Checks both directions: rows below newRows must have lost the mark, and the others must
        // still have it. With a fault at 2, rows 0 and 1 are new while 2 and 3 stay old.
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].name == "OLD", i >= c.newRows) << c.what << ", row " << i;
    }

    std::array<PowerUpData, StoreData::POWERUP_COUNT> rows;
    std::string error;
    EXPECT_FALSE(StoreXMLReader::ReadPowerUps("<PowerUps><Power><Name>a</Name>", rows, error));

    // Thousands of rows, nested anywhere: the first four are taken.
    std::string large = "<Store><Group>" + powerDocument(fourPowers()).substr(22);
    // The extra rows stand outside the PowerUps element, one level higher than the first four, so
    // the document holds Power elements at two depths.
    for (int i = 0; i < 20000; ++i) large += powerXml({"extra"});
    large += "</Group></Store>";
    ASSERT_TRUE(StoreXMLReader::ReadPowerUps(large, rows, error)) << error;
    EXPECT_EQ(rows[3].name, "HOVER BOARD");
    EXPECT_FLOAT_EQ(rows[3].drop, 0.4f);

    std::array<CustomizationData, StoreData::CUSTOMIZATION_COUNT> prices;
    ASSERT_TRUE(StoreXMLReader::ReadCustomizations(clothsDocument(50000), prices, error)) << error;
    EXPECT_EQ(prices[23].price, 123);
    // One row short of the 24 needed is refused, just as too few power-ups are, whereas the
    // surplus of the 50000-row document above is ignored.
    EXPECT_FALSE(StoreXMLReader::ReadCustomizations(clothsDocument(23), prices, error));
    EXPECT_FALSE(StoreXMLReader::ReadCustomizations(
        "<C><Cloths><ClothCost>1</ClothCost></Cloths><Cloths><Price>2</Price></Cloths></C>", prices, error));
    // The second row has no ClothCost, so only the first is replaced. The 101 is entry 1 of the
    // earlier generated documents, 100 + 1.
    EXPECT_EQ(prices[0].price, 1);
    EXPECT_EQ(prices[1].price, 101) << "the row at fault keeps its old price";
}

TEST_F(StoreCatalogue, TheSavedLanguagePicksTheDocument) {
    std::vector<Power> arabic = fourPowers();
    arabic[0].name = "arabic head start";
    Ship(powerDocument(fourPowers()), powerDocument(arabic));
    // Arabic has a document of its own, while Kurdish falls back to the English one. The Arabic
    // name is written in Latin letters here so that the capitals can be compared simply.
    const std::pair<LanguageSelectionType, const char*> cases[] = {
        {LanguageSelectionType::English, "HEAD START"},
        {LanguageSelectionType::Arabic, "ARABIC HEAD START"},
        {LanguageSelectionType::Kurdish, "HEAD START"},
    };
    for (const auto& [language, name] : cases)
        EXPECT_EQ(Start(static_cast<int>(language)).powerUpData[0].name, name) << static_cast<int>(language);
}

TEST_F(StoreCatalogue, RowsTakeTheSavedCountsTheCatalogueHeadStartPricesAndSaveTheDistances) {
    Ship(powerDocument(fourPowers()));
    StoreData& store = Start();
    // The counts 1 to 4 follow the row order, so row i must show i + 1 and two swapped counters
    // would be caught.
    dm().UpdateHeadStartCount(1);
    dm().UpdateMegaHeadStartCount(2);
    dm().UpdateScoreBoosterCount(3);
    dm().UpdateHoverBoardCount(4);
    const std::vector<Label*> labels = Labels(store);

    // Twice: a re-read replaces the rows and lands on the same values.
    for (int read = 0; read < 2; ++read) {
        store.UpdateDate();
        // The two head starts take the catalogue's prices in place of the document's 11 and 22.
        // The score booster and the hover board keep the document's 33 and 44.
        const int costs[] = {900, 2700, 33, 44};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(store.powerUpData[i].cost, costs[i]) << i;
            EXPECT_EQ(store.powerUpData[i].count, static_cast<int>(i) + 1) << i;
            EXPECT_EQ(labels[2 * i]->text(), std::to_string(costs[i])) << i;
            EXPECT_EQ(labels[2 * i + 1]->text(), std::to_string(i + 1)) << i;
        }
        EXPECT_EQ(store.powerUpData[1].name, "MEGA HEAD START");
        // The goals of the two head start rows are what gets saved as their distances.
        EXPECT_EQ(dm().GetHeadStartPowerupDistance(), 700);
        EXPECT_EQ(dm().GetMegaHeadStartPowerupDistance(), 1400);
        EXPECT_EQ(store.customizationData[23].price, 123);
    }
}

TEST_F(StoreCatalogue, ADocumentThatStopsMidwaySkipsTheStepsAfterTheReading) {
    Ship(powerDocument(fourPowers()));
    StoreData& store = Start();
    const std::vector<Label*> labels = Labels(store);
    // A good reading first, so that there are earlier values to keep: the labels show 900 and the
    // saved distance is 700.
    store.UpdateDate();
    std::vector<Power> faulty = fourPowers();
    // Row 0 is changed but valid, and row 2 lacks its goal. The reading thus replaces rows 0 and 1
    // and stops before row 3.
    faulty[0].goal = "300";
    faulty[2].withGoal = false;
    data.write(std::string(StoreXMLReader::PowerUpResource) + ".xml", powerDocument(faulty));
    // Saved between the two readings. Had the step that copies the counts still run, row 3 would
    // show 5 instead of 0.
    dm().UpdateHoverBoardCount(5);

    store.UpdateDate();
    EXPECT_EQ(store.powerUpData[0].goal, 300) << "the rows before the fault are new";
    EXPECT_EQ(store.powerUpData[0].cost, 11) << "the catalogue's price is not put in";
    EXPECT_EQ(dm().GetHeadStartPowerupDistance(), 700) << "the distances are not saved";
    EXPECT_EQ(store.powerUpData[3].count, 0);
    EXPECT_EQ(labels[0]->text(), "900") << "the labels keep what they showed";
    EXPECT_EQ(labels[7]->text(), "0");
}
