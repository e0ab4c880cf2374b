// The upgrade table: the shipped documents, the positional layout of a record, what a faulty record
// leaves, and the levels, prices and durations read through the save data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/Data/StaticData.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "savedata/SaveDataTestSupport.h"
#include "store/UpgradeData.h"
#include "store/UpgradeXMLReader.h"
#include "support/DataFolder.h"
#include "ui/Localization/LanguageSelectionType.h"

using engine::Prefs;

namespace {

// A file that cannot be read is recorded as a failure but does not end the test, because gtest's
// fatal assertions need a function returning void. The caller then goes on with empty text.
std::string shipped(const char* name) {
    const auto text = engine::readFile(std::string(RUNNER_SOURCE_DIR) + "/data/" + name + ".xml");
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

// One level as the shipped documents write it: the unread slot, the price, the duration.
std::string level(int k, const std::string& cost, const std::string& seconds) {
    return "<Level>" + std::to_string(k) + "</Level><Cost>" + cost + "</Cost><Duration>" + seconds +
           "</Duration>";
}

// Builds a record of 21 children: Name, Id and Description at 0 to 2, then three per level, so
// level k has its Level at 3 + 3k, its price at 4 + 3k and its duration at 5 + 3k. Level k costs
// 100k and lasts firstSeconds + k: upgrade("3", 30) gives level 2 the price 200 and 32 seconds.
// Whatever is passed as between lands after Description and can shift all the levels.
std::string upgrade(const std::string& id, int firstSeconds, const std::string& between = "") {
    std::string xml = "<Upgrade><Name>Item " + id + "</Name><Id>" + id + "</Id><Description>d" + id +
                      "</Description>" + between;
    for (int k = 0; k < 6; ++k) xml += level(k, std::to_string(k * 100), std::to_string(firstSeconds + k));
    return xml + "</Upgrade>";
}

// The order of the list is the order of the rows. The indentation and line breaks around the
// records put whitespace between elements, which the reader has to pass over.
std::string document(const std::vector<std::string>& upgrades) {
    std::string xml = "<?xml version=\"1.0\"?>\n<Upgrades>\n";
    for (const std::string& u : upgrades) xml += "  " + u + "\n";
    return xml + "</Upgrades>\n";
}

// First durations lie ten apart, so a duration names its origin: row r at level k lasts 10(r + 1)
// + k, and 52 can only be row 4 at level 2.
std::vector<std::string> fiveUpgrades() {
    return {upgrade("1", 10), upgrade("2", 20), upgrade("3", 30), upgrade("4", 40), upgrade("5", 50)};
}

// A launch of its own over a data folder of the test's and a save folder that outlives it.
class UpgradeTest : public ::testing::Test {
protected:
    UpgradeTest() : data("upgrades") {}
    // Ends the runtime while the data folder it was started on still exists.
    ~UpgradeTest() override { rt.reset(); }

    // With no Arabic text no Arabic file is written, and one shipped earlier in the same test
    // stays in place.
    void Ship(const std::string& english, const std::string& arabic = "") {
        data.write(std::string(UpgradeXMLReader::ResourceName) + ".xml", english);
        if (!arabic.empty()) data.write(std::string(UpgradeXMLReader::ArabicResourceName) + ".xml", arabic);
    }

    // The save data and the upgrade table, woken in the main scene's order.
    UpgradeData& Start(int language = 0) {
        // The old runtime goes before the new one is built, so a second Start() is a new launch
        // over the same save folder. References returned by an earlier Start() must not be used
        // after this.
        rt.reset();
        engine::RuntimeSettings settings = data.settings();
        settings.saveFolder = (data.root / "save").string();
        rt = std::make_unique<engine::Runtime>(settings);
        // The language is set once the new runtime exists but before UpgradeData is added, since
        // the table's first read picks its document by it.
        Prefs::setInt("language", language);
        engine::Runtime::WakeBatch batch(*rt);
        engine::GameObject::create("DataManager").addComponent<DataManager>();
        return engine::GameObject::create("UpgradeData").addComponent<UpgradeData>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt->step(0.1);
    }
    // Looked up at each call, so it follows the table of the latest Start().
    UpgradeData& table() { return *UpgradeData::instance; }

    // Declared before rt, so it is built first and destroyed last.
    testsupport::DataFolder data;
    std::unique_ptr<engine::Runtime> rt;
};

} // namespace

TEST(ShippedUpgrades, BothLanguagesListTheFivePowerUpsWithTheSamePricesRisingLevelByLevel) {
    std::string error;
    const auto english = DataTables::ReadUpgradeTable(shipped(UpgradeXMLReader::ResourceName), error);
    ASSERT_TRUE(english) << error;
    const auto arabic = DataTables::ReadUpgradeTable(shipped(UpgradeXMLReader::ArabicResourceName), error);
    ASSERT_TRUE(arabic) << error;

    const char* names[] = {"COIN MAGNET", "COIN DOUBLER", "SHIELD", "POWER BOOTS", "JET PACK"};
    // Rows count from 0 and ids from 1, so row 2 must hold id 3 in both documents.
    for (size_t row = 0; row < 5; ++row) {
        const UpgradeDataItem& en = (*english)[row];
        const UpgradeDataItem& ar = (*arabic)[row];
        EXPECT_EQ(en.id, std::to_string(row + 1));
        EXPECT_EQ(en.name, names[row]);
        EXPECT_FALSE(en.description.empty()) << row;
        EXPECT_EQ(ar.id, en.id);
        EXPECT_NE(ar.name, en.name) << "the Arabic document speaks Arabic";
        // The mask keeps the top three bits; 110 marks the first byte of a two-byte UTF-8
        // sequence, the form Arabic letters take. A byte 0xD9 gives 0xC0, while a Latin A, 0x41,
        // gives 0x40 and fails.
        EXPECT_EQ(static_cast<unsigned char>(ar.name[0]) & 0xE0, 0xC0) << "an Arabic letter leads";
        EXPECT_FALSE(ar.description.empty()) << row;
        EXPECT_EQ(ar.duration, en.duration) << row;
        EXPECT_EQ(ar.cost, en.cost) << row;
        for (int k = 1; k < UpgradeDataItem::UPGRADE_LEVELS; ++k) {
            EXPECT_GT(en.GetDuration(k), en.GetDuration(k - 1)) << row << " level " << k;
            const auto price = UpgradeXMLReader::ReadWholeNumber(en.getCost(k));
            ASSERT_TRUE(price) << en.getCost(k);
            // Prices are compared from the pair of levels 1 and 2 on. Level 0 is where a player
            // starts, so its price is not one a purchase asks for. The previous turn has already
            // asserted that the price of k - 1 reads as a number, which lets it be dereferenced
            // here.
            if (k > 1) {
                EXPECT_GT(*price, *UpgradeXMLReader::ReadWholeNumber(en.getCost(k - 1)));
            }
        }
        // With the rise checked above, a positive first duration makes all levels positive.
        EXPECT_GT(en.GetDuration(0), 0) << row;
    }
}

TEST_F(UpgradeTest, PricesAndDurationsStandByPositionWhereCommentsCountAndWhitespaceDoesNot) {
    // A comment in each level's unread slot, and whitespace and line breaks everywhere.
    std::string commented =
        "<Upgrade>\n  <Name>Magnet</Name>\n  <Id>1</Id>\n  <Description>d</Description>\n";
    // The comment takes the place of the Level element, so the price stays at child 4 + 3k and the
    // duration at 5 + 3k. Dropping it would move all later children forward by one.
    for (int k = 0; k < 6; ++k)
        commented += "  <!-- level " + std::to_string(k) + " -->\n  <Cost> " + std::to_string(100 * k) +
                     " </Cost>\n  <Duration>\n " + std::to_string(10 + k) + "\n</Duration>\n";
    commented += "</Upgrade>";
    // One comment more, after Description, moves every positional child by one; the texts are still
    // found by name.
    const std::string shifted = upgrade("2", 20, "<!-- one more -->");
    Ship(document({commented, shifted}));
    UpgradeData& t = Start();

    const UpgradeDataItem& magnet = t.upgradeDataItem[0];
    EXPECT_EQ(magnet.name, "MAGNET");
    EXPECT_EQ(magnet.getCost(3), " 300 ") << "the price is kept as the document's text";
    // The number is taken from the text when it is needed, and the spaces around it do not stop
    // the reading.
    EXPECT_EQ(UpgradeXMLReader::ReadWholeNumber(magnet.getCost(3)), 300);
    EXPECT_EQ(magnet.GetDuration(5), 15);

    const UpgradeDataItem& doubler = t.upgradeDataItem[1];
    EXPECT_EQ(doubler.id, "2");
    EXPECT_EQ(doubler.description, "d2");
    // Child 4 + 3k is now level k's Level element and child 5 + 3k its price.
    EXPECT_EQ(doubler.getCost(1), "1");
    // The duration slot now holds the price of level 1, 1 * 100, instead of the 21 seconds written
    // for it. The record has 22 children, and its last Duration, at child 21, lies past the last
    // slot read, 5 + 3 * 5 = 20.
    EXPECT_EQ(doubler.GetDuration(1), 100);
    EXPECT_EQ(doubler.getCost(5), "5");
    EXPECT_EQ(doubler.GetDuration(5), 500);
}

TEST_F(UpgradeTest, AFaultyRecordStopsTheReadingThereAndKeepsWhatWasReadBeforeIt) {
    Ship(document(fiveUpgrades()));
    Start();
    struct Case {
        const char* what;
        std::string record;
        const char* fault;
    };
    // Takes out the last level's Duration, 90 + 5 = 95, which leaves 20 children of the 21 needed.
    std::string shortRecord = upgrade("3", 90);
    shortRecord.erase(shortRecord.rfind("<Duration>"), std::string("<Duration>95</Duration>").size());
    // Spoils level 2's duration, after those of levels 0 and 1 could be read. 23 is the length of
    // the replaced element.
    std::string wordy = upgrade("3", 90);
    wordy.replace(wordy.find("<Duration>92</Duration>"), 23, "<Duration>long</Duration>");
    // Renaming both tags keeps the count at 21, so the lookup of Name by its tag is what fails,
    // not the size check.
    std::string nameless = upgrade("3", 90);
    nameless.replace(nameless.find("<Name>"), 6, "<Title>");
    nameless.replace(nameless.find("</Name>"), 7, "</Title>");
    // Text below elements nested far deeper than any value needs, in a name and in a price.
    const auto nested = [](size_t depth) {
        std::string xml;
        for (size_t i = 0; i < depth; ++i) xml += "<b>";
        xml += "x";
        for (size_t i = 0; i < depth; ++i) xml += "</b>";
        return xml;
    };
    // A depth at which a reader recursing without a limit could exhaust the stack; the expected
    // result is an ordinary error.
    std::string deepName = upgrade("3", 90);
    deepName.replace(deepName.find("Item 3"), 6, nested(100000));
    // Seventeen nested elements are refused here and fifteen are accepted further down. Sixteen
    // itself is not tried, so these cases do not fix the exact edge.
    std::string deepCost = upgrade("3", 90);
    deepCost.replace(deepCost.find("<Cost>200</Cost>"), 16, "<Cost>" + nested(17) + "</Cost>");
    const Case cases[] = {
        {"a child missing", shortRecord, "needs 21"},
        {"a duration that is no number", wordy, "\"long\""},
        {"no Name", nameless, "has no Name"},
        {"a name nested without end", deepName, "<Name> nests elements deeper than 16"},
        {"a price nested past the limit", deepCost, "<Cost> nests elements deeper than 16"},
    };
    for (const Case& c : cases) {
        // A fresh copy of the started table for each case, with first durations 10 to 50, so no
        // case sees what another one read.
        std::vector<UpgradeDataItem> records = table().upgradeDataItem;
        // The new first durations, 60 and up, differ from the table's own, which shows for each
        // row whether it was overwritten.
        std::vector<std::string> upgrades = {upgrade("1", 60), upgrade("2", 70), c.record, upgrade("4", 80),
                                             upgrade("5", 90)};
        std::string error;
        EXPECT_FALSE(UpgradeXMLReader::ReadUpgrades(document(upgrades), records, error)) << c.what;
        // The error counts records from 0, so the faulty third record, whose Id is 3, is upgrade
        // 2.
        EXPECT_NE(error.find("upgrade 2"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(records[0].GetDuration(0), 60) << c.what << ": read before the fault";
        EXPECT_EQ(records[1].GetDuration(0), 70) << c.what;
        // The faulty row itself also keeps its old 30, even where its level 0 duration of 90 was
        // readable: a record is not taken over in part. The rows after it are not reached.
        for (size_t row = 2; row < 5; ++row)
            EXPECT_EQ(records[row].GetDuration(0), 10 * static_cast<int>(row + 1)) << c.what << ": as it was";
    }

    // Nesting inside the limit reads as its text.
    std::string nestedCost = upgrade("3", 90);
    nestedCost.replace(nestedCost.find("<Cost>200</Cost>"), 16, "<Cost>" + nested(15) + "</Cost>");
    {
        std::vector<UpgradeDataItem> records(UpgradeData::ROWS);
        std::string error;
        EXPECT_TRUE(UpgradeXMLReader::ReadUpgrades(
            document({upgrade("1", 60), upgrade("2", 70), nestedCost, upgrade("4", 80), upgrade("5", 90)}),
            records, error))
            << error;
        // A price is stored without being checked as a number, unlike a duration, where a word
        // ends the reading.
        EXPECT_EQ(records[2].getCost(2), "x");
    }

    // More upgrades than rows: the rows are filled, the rest reported.
    std::vector<std::string> six = fiveUpgrades();
    six.push_back(upgrade("6", 1));
    std::vector<UpgradeDataItem> records(UpgradeData::ROWS);
    std::string error;
    // False does not mean nothing was read: all five rows are filled before the sixth upgrade is
    // reported.
    EXPECT_FALSE(UpgradeXMLReader::ReadUpgrades(document(six), records, error));
    EXPECT_EQ(records[4].id, "5");
    // A document whose elements are not closed is refused as well.
    EXPECT_FALSE(UpgradeXMLReader::ReadUpgrades("<Upgrades><Upgrade>", records, error));
}

TEST_F(UpgradeTest, TheRunUsesTheCachedLevelsDurationAndTheStoreTheNextLevelsPrice) {
    Ship(document(fiveUpgrades()));
    UpgradeData& t = Start();
    UpgradeDataItem& item = t.upgradeDataItem[2];
    ASSERT_EQ(item.id, "3");
    EXPECT_EQ(item.currentUpgradeLevel, 0);
    // The price is that of the level after the cached one, the duration that of the cached level
    // itself: at level 0 these are 100 and 30.
    EXPECT_EQ(item.getCost(), "100");
    EXPECT_EQ(item.getDuration(), 30);

    // The purchase writes the new level to the save data and leaves the cached level at 0.
    item.incrementUpgradeLevel();
    EXPECT_EQ(DataManager::instance->GetUpgradeLevel("3"), 1);
    EXPECT_EQ(item.getDuration(), 30) << "the cache is not changed by a purchase";
    // After this call the reads follow the saved level 1: the price of level 2 and 30 + 1 seconds.
    EXPECT_EQ(item.getUpgradelevel(), 1);
    EXPECT_EQ(item.getCost(), "200");
    EXPECT_EQ(item.getDuration(), 31);

    // Ten more from level 1 would reach 11; the saved level stops at 5, where no next price exists
    // and getCost() answers -1.
    for (int i = 0; i < 10; ++i) item.incrementUpgradeLevel();
    EXPECT_EQ(Prefs::getString("upgrade_3"), "5") << "never above the top level";
    EXPECT_EQ(item.getUpgradelevel(), 5);
    EXPECT_EQ(item.getCost(), "-1");
    EXPECT_EQ(item.getDuration(), 35);

    // What a damaged or foreign save may hold.
    struct Saved {
        int level;
        const char* cost;
        int duration;
    };
    // Levels above the top have no price and last 0 seconds; a negative one reads as level 0, with
    // price 100 and 30 seconds.
    const Saved saved[] = {{6, "-1", 0}, {40, "-1", 0}, {-3, "100", 30}};
    for (const Saved& s : saved) {
        DataManager::instance->SetUpgradeLevel("3", s.level);
        item.SetCurrentUpgradeLevel();
        EXPECT_EQ(item.getCost(), s.cost) << s.level;
        EXPECT_EQ(item.getDuration(), s.duration) << s.level;
    }
    // The saved level is still -3 here. Counting on from it would give -2, so the step is taken
    // from 0.
    item.incrementUpgradeLevel();
    EXPECT_EQ(DataManager::instance->GetUpgradeLevel("3"), 1) << "a negative level buys level 1";
}

TEST_F(UpgradeTest, TheSavedLanguageChoosesTheDocumentAndEveryReadTakesTheSavedLevels) {
    std::vector<std::string> arabic = fiveUpgrades();
    // A first duration of 11 instead of 10 lets the numbers, and not only the name, tell which
    // document was read.
    arabic[0] = upgrade("1", 11);
    arabic[0].replace(arabic[0].find("Item 1"), 6, "مغناطيس");
    Ship(document(fiveUpgrades()), document(arabic));

    EXPECT_EQ(Start(static_cast<int>(LanguageSelectionType::English)).upgradeDataItem[0].name, "ITEM 1");
    // Kurdish has no document of its own here and reads the English one.
    EXPECT_EQ(Start(static_cast<int>(LanguageSelectionType::Kurdish)).upgradeDataItem[0].name, "ITEM 1");
    UpgradeData& t = Start(static_cast<int>(LanguageSelectionType::Arabic));
    EXPECT_EQ(t.upgradeDataItem[0].name, "مغناطيس");
    EXPECT_EQ(t.upgradeDataItem[0].GetDuration(0), 11);

    // A level bought after a read reaches the cache at the next read, or a frame after the rows are
    // asked for.
    DataManager::instance->SetUpgradeLevel("2", 4);
    // The cache still holds level 0 from the read at launch, hence 20 and not 24.
    EXPECT_EQ(t.upgradeDataItem[1].getDuration(), 20);
    t.ShowUpgradeData();
    EXPECT_EQ(t.upgradeDataItem[1].currentUpgradeLevel, 0);
    Step(2);
    EXPECT_EQ(t.upgradeDataItem[1].getDuration(), 24);
    DataManager::instance->SetUpgradeLevel("5", 2);
    // A direct read renews the cache before it returns, with no frame in between: 50 + 2 seconds.
    UpgradeXMLReader::ReadUpgradesXML();
    EXPECT_EQ(t.upgradeDataItem[4].getDuration(), 52);

    // Without a document the records stay as they were.
    std::filesystem::remove(data.root / (std::string(UpgradeXMLReader::ArabicResourceName) + ".xml"));
    // The language is still Arabic and the English document is still there, yet it does not step
    // in for the removed one.
    UpgradeXMLReader::ReadUpgradesXML();
    EXPECT_EQ(t.upgradeDataItem[0].name, "مغناطيس");
}

class MainSceneUpgrades : public savedatatest::SaveDataTest {};

TEST_F(MainSceneUpgrades, TheMainSceneWakesTheUpgradeTableAndTheSpecialCatalogueFromTheShippedFiles) {
    Launch();
    ASSERT_TRUE(UpgradeData::instance);
    dm().SetUpgradeLevel("1", 3);
    // The level was saved in the first launch, so only a second one can show that waking reads it.
    Launch();
    const UpgradeDataItem& magnet = UpgradeData::instance->upgradeDataItem[0];
    EXPECT_EQ(magnet.name, "COIN MAGNET");
    EXPECT_EQ(magnet.currentUpgradeLevel, 3) << "read from the save data at wake";
    // The run's timer and the static tables read the same durations and prices.
    EXPECT_EQ(static_cast<float>(magnet.getDuration()),
              StaticData::instance->getPowerUpLength(PowerUpTypes::CoinMagnet, 3));
    // Both sides are given the current level, 3, and both answer with the price of the next one.
    EXPECT_EQ(magnet.getCost(),
              std::to_string(StaticData::instance->getPowerUpCost(PowerUpTypes::CoinMagnet, 3)));

    ASSERT_TRUE(SpecialPowerUpManager::instance);
    SpecialPowerUpManager& specials = *SpecialPowerUpManager::instance;
    EXPECT_GT(specials.specialPowerUpData->data.hoverBoardRefillDuration, 0);
    for (SpecialPowerUpTypes kind : {SpecialPowerUpTypes::HoverBoard, SpecialPowerUpTypes::HeadStart,
                                     SpecialPowerUpTypes::MegaHeadStart}) {
        const SpecialPowerUps* selected = specials.GetSelectedItem(kind);
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->status, SpecialPowerUpSelectionStates::unLocked);
        EXPECT_GT(selected->GetDuration(), 0);
    }
}
