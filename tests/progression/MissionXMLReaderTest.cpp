// Reading the mission catalogue and the level table: a whole text fills the records, anything less is
// refused as a whole and changes nothing; a re-read keeps the records and what they recorded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "progression/LevelUpManager.h"
#include "progression/MissionKinds.h"
#include "progression/MissionManager.h"
#include "progression/MissionXMLReader.h"
#include "support/DataFolder.h"

namespace {

// In the order of the slots in a set, so the remainder of the mission number by 3 picks one of
// each for every set.
const char* const difficulties[] = {"Easy", "Standard", "Hard"};

// Derives the fields from the position, so tests can work out what to expect. Mission 7 is in set
// 7 / 3 + 1 = 3, is Standard (remainder 1), has 2 stars and a goal of 17. The tag goes into the
// name and tells which text a record was filled from.
std::string missionXml(size_t i, const std::string& tag) {
    const std::string kind(MissionKinds::All()[i]);
    return "<Mission><MissionType>" + std::to_string(i / 3 + 1) + "</MissionType><MissionName>" + tag +
           " mission " + std::to_string(i) + "</MissionName><UniqueId>" + kind + "</UniqueId><Diff>" +
           difficulties[i % 3] + "</Diff><Star>" + std::to_string(i % 3 + 1) + "</Star><MissionDes>Do " +
           kind + ". </MissionDes><ConcatDes>Only # to go</ConcatDes><Goal>" + std::to_string(10 + i) +
           "</Goal><SkipCost>100</SkipCost><BaseImage>patch</BaseImage><Icon>icon_" + std::to_string(i) +
           "</Icon></Mission>\n";
}

// A whole catalogue, with one mission's text changed by the caller when given.
std::string catalogueXml(const std::string& tag = "first", size_t count = MissionXMLReader::TOTAL_MISSIONS,
                         const std::function<void(size_t, std::string&)>& change = {}) {
    std::string text = "<?xml version=\"1.0\"?>\n<Missions>\n";
    for (size_t i = 0; i < count; ++i) {
        // The remainder keeps the index within the known kinds, so a text may hold more missions
        // than there are kinds, as the cases with 151 and 5000 do.
        std::string one = missionXml(i % MissionKinds::COUNT, tag);
        // The change sees the text of one mission before it is joined to the rest, so a
        // replacement cannot hit a neighbour.
        if (change) change(i, one);
        text += one;
    }
    return text + "</Missions>\n";
}

void replace(std::string& text, const std::string& from, const std::string& to) {
    // Replaces the first occurrence. If the text to replace is not there, find returns npos and
    // replace throws, so an edit that no longer fits the generated XML fails the test instead of
    // passing unnoticed.
    text.replace(text.find(from), from.size(), to);
}

// Bonus coins rise from 100 by one per level, which makes the last of 100 levels 199. The stars of
// the tenth level can be swapped for another text; messages count from 0 and call it level 9.
std::string levelsXml(size_t count, const std::string& tenth = "3") {
    std::string text = "<Levels>";
    for (size_t i = 0; i < count; ++i)
        text += "<LevelUp><StarsRequired>" + (i == 9 ? tenth : "3") + "</StarsRequired><BonusCoins>" +
                std::to_string(100 + i) + "</BonusCoins></LevelUp>";
    return text + "</Levels>";
}

} // namespace

TEST(MissionXMLReader, AWholeCatalogueFillsEverySlotInDocumentOrder) {
    engine::Runtime rt;
    MissionXMLReader::Catalogue catalogue;
    std::string error;
    ASSERT_TRUE(MissionXMLReader::ReadMissions(catalogueXml(), catalogue, error)) << error;
    // Index 4 gives set 4 / 3 + 1 = 2, the second difficulty, 2 stars and a goal of 10 + 4 = 14.
    // The name is stored in capitals although the text has small letters.
    const Mission& fifth = *catalogue[4];
    EXPECT_EQ(fifth.id, std::string(MissionKinds::All()[4]));
    EXPECT_EQ(fifth.missionType, 2);
    EXPECT_EQ(fifth.missionName, "FIRST MISSION 4");
    EXPECT_EQ(fifth.difficulty, MissionDifficulty::Standard);
    EXPECT_EQ(fifth.numOfStars, 2);
    EXPECT_EQ(fifth.missionGoal, 14);
    EXPECT_EQ(fifth.skipCost, 100);
    EXPECT_EQ(fifth.missionConcatDes, "Only # to go");
    EXPECT_EQ(fifth.missionDescription, "Do " + fifth.id + ". ");
    // The three description members start out equal. The complete one changes later, when an
    // amount is put into it.
    EXPECT_EQ(fifth.MissionDes_NonConcatinate, fifth.missionDescription);
    EXPECT_EQ(fifth.completeMissionDescription, fifth.missionDescription);
    EXPECT_EQ(fifth.iconBaseImage, "Indian-patch") << "the text's base image is not used";
    EXPECT_EQ(fifth.iconImage, "icon_4");
    // The last index is 149, and 149 / 3 + 1 = 50 is the last set.
    EXPECT_EQ(catalogue[149]->missionType, 50);
}

TEST(MissionXMLReader, ACatalogueThatIsNotWholeIsRefusedAndChangesNothing) {
    engine::Runtime rt;
    MissionXMLReader::Catalogue catalogue;
    std::string error;
    ASSERT_TRUE(MissionXMLReader::ReadMissions(catalogueXml(), catalogue, error)) << error;
    catalogue[7]->CurrentProgress = 5;
    // A second pointer to the record, so the loop can tell a record left alone from one replaced
    // by another with the same content.
    const std::shared_ptr<Mission> kept = catalogue[7];

    // Applies an edit to mission 7 and leaves the other 149 as they were, so the refusal can come
    // only from that one change. The edit is captured by value because the returned function is
    // used after this call has ended.
    const auto onSeventh = [](std::function<void(std::string&)> edit) {
        return [edit](size_t i, std::string& one) {
            if (i == 7) edit(one);
        };
    };
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The reason is matched in part, and it shows which check refused the text. The tag new would
    // appear in the names if any of these texts had been taken over.
    const std::vector<Case> cases = {
        {"149 missions", catalogueXml("new", 149), "149 missions, not 150"},
        {"151 missions", catalogueXml("new", 151), "more than 150"},
        {"no goal",
         catalogueXml("new", 150, onSeventh([](std::string& m) { replace(m, "<Goal>17</Goal>", ""); })),
         "has no Goal"},
        {"no base image", catalogueXml("new", 150, onSeventh([](std::string& m) {
                                           replace(m, "<BaseImage>patch</BaseImage>", "");
                                       })),
         "has no BaseImage"},
        {"goal no number",
         catalogueXml("new", 150, onSeventh([](std::string& m) { replace(m, ">17<", ">ten<"); })),
         "Goal \"ten\""},
        {"stars no number",
         catalogueXml("new", 150, onSeventh([](std::string& m) { replace(m, "<Star>2", "<Star>2.5"); })),
         "Star"},
        {"set no number", catalogueXml("new", 150, onSeventh([](std::string& m) {
                                           replace(m, "<MissionType>3", "<MissionType>x3");
                                       })),
         "MissionType"},
        {"skip cost too large",
         catalogueXml("new", 150, onSeventh([](std::string& m) { replace(m, ">100<", ">99999999999<"); })),
         "SkipCost"},
        {"unknown kind",
         catalogueXml("new", 150, onSeventh([](std::string& m) { replace(m, "_Own", "_own"); })),
         "names no objective kind"},
        {"repeated kind",
         catalogueXml("new", 150,
                      [](size_t i, std::string& m) {
                          // Mission 1 in place of mission 7 repeats a kind and also puts a second
                          // Standard into set 1. The expected reason shows that the repeated kind
                          // is reported.
                          if (i == 7) m = missionXml(1, "new");
                      }),
         "repeats the kind"},
        {"two easy in a set", catalogueXml("new", 150, onSeventh([](std::string& m) {
                                               // Small letters are read as Easy, and mission 6
                                               // already is the Easy one of set 3, so the set would
                                               // hold two of them and no Standard.
                                               replace(m, "<Diff>Standard", "<Diff>easy");
                                           })),
         "set 3 holds two"},
        {"no difficulty", catalogueXml("new", 150, onSeventh([](std::string& m) {
                                           replace(m, "<Diff>Standard", "<Diff>medium");
                                       })),
         "difficulty \"medium\""},
        {"set 51", catalogueXml("new", 150, onSeventh([](std::string& m) {
                                    // With 150 missions at three to a set, the sets run from 1 to
                                    // 50, so 51 is the first number past the end.
                                    replace(m, "<MissionType>3", "<MissionType>51");
                                })),
         "outside 1 to 50"},
        {"not XML", catalogueXml("new").substr(0, 900), "does not read"},
        {"empty", "", "does not read"},
        {"oversized", std::string(5u << 20, ' '), "more than a catalogue holds"},
        {"a flood of missions", catalogueXml("new", 5000), "more than 150"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(MissionXMLReader::ReadMissions(c.text, catalogue, reason)) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        // Checked after each refusal on the same catalogue, so a text that changed something would
        // also show in the cases after it.
        EXPECT_EQ(catalogue[7], kept) << c.what;
        EXPECT_EQ(catalogue[0]->missionName, "FIRST MISSION 0") << c.what;
        EXPECT_EQ(catalogue[7]->missionGoal, 17) << c.what;
    }
    // The earlier cases start from a full catalogue. This one starts from empty slots and shows
    // that the 149 missions that did read are not handed over either.
    MissionXMLReader::Catalogue empty;
    EXPECT_FALSE(MissionXMLReader::ReadMissions(catalogueXml("new", 149), empty, error));
    for (const std::shared_ptr<Mission>& slot : empty)
        EXPECT_FALSE(slot) << "a refused first read fills no slot";
}

TEST(MissionXMLReader, ARereadKeepsTheRecordsTheirFlagsAndTheirProgress) {
    engine::Runtime rt;
    MissionXMLReader::Catalogue catalogue;
    std::string error;
    ASSERT_TRUE(MissionXMLReader::ReadMissions(catalogueXml(), catalogue, error)) << error;
    // Keeps the pointer across the second read. The active set shares these records, so a re-read
    // has to refill them in place.
    const std::shared_ptr<Mission> third = catalogue[2];
    third->CurrentProgress = 9;
    third->MarkCompleteStatus(true);
    third->SetMissionStart(true);
    // The new text replaces the name, but progress is no part of it and stays in the record. The
    // two flags stay as well, because they are saved by id and the ids are the same.
    ASSERT_TRUE(MissionXMLReader::ReadMissions(catalogueXml("second"), catalogue, error)) << error;
    EXPECT_EQ(catalogue[2], third);
    EXPECT_EQ(third->missionName, "SECOND MISSION 2");
    EXPECT_EQ(third->CurrentProgress, 9);
    EXPECT_TRUE(third->IsCompleted());
    EXPECT_TRUE(third->GetMissionStatus());
}

TEST(MissionXMLReader, TheSourceFollowsTheLanguageAndARefusedTextLeavesTheOneBefore) {
    testsupport::DataFolder folder("missions");
    const std::string cdn = "MorvantaGamesData/game_variable_api_files/cdn_files/";
    // Four texts with different tags, one per source and language, so the name of the first
    // mission tells which one was read.
    folder.write("Missions/GD_Missions.xml", catalogueXml("build"));
    folder.write("Missions/GD_Missions_Arabic.xml", catalogueXml("second language"));
    folder.write(cdn + "GD_Missions.txt", catalogueXml("download"));
    folder.write(cdn + "GD_Missions_Hindi.txt", catalogueXml("second download"));
    engine::Runtime rt(folder.settings());
    engine::LogCapture logs;
    // Set before the manager is created, because creating it already reads the catalogue and the
    // choice between download and build depends on it.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    MissionManager& missions = engine::GameObject::create("Missions").addComponent<MissionManager>();
    EXPECT_EQ(missions.missions[0]->missionName, "DOWNLOAD MISSION 0") << "nothing saved reads as English";

    // Sets the language and the connection, reads again through the manager in use and returns the
    // first mission's name as evidence of the source.
    const auto readWith = [&](int language, engine::NetworkReachability reach) {
        engine::Prefs::setInt("language", language);
        engine::Application::setInternetReachability(reach);
        MissionXMLReader::ReadMissionXML();
        return missions.missions[0]->missionName;
    };
    using R = engine::NetworkReachability;
    // Without a connection the build's text is used even though a download is in the folder.
    // Language 1 has a text of its own in both places; language 2 has none and reads the build's
    // default text, even when online.
    EXPECT_EQ(readWith(0, R::NotReachable), "BUILD MISSION 0");
    EXPECT_EQ(readWith(1, R::ReachableViaCarrier), "SECOND DOWNLOAD MISSION 0");
    EXPECT_EQ(readWith(1, R::NotReachable), "SECOND LANGUAGE MISSION 0");
    EXPECT_EQ(readWith(2, R::ReachableViaCarrier), "BUILD MISSION 0") << "no replacement for other languages";

    // A download with 149 missions is refused, and the build's text for the same language is read
    // in its place.
    folder.write(cdn + "GD_Missions.txt", catalogueXml("bad download", 149));
    EXPECT_EQ(readWith(0, R::ReachableViaCarrier), "BUILD MISSION 0");
    EXPECT_TRUE(logs.contains("GD_Missions.txt is refused: 149 missions"));
    folder.write(cdn + "GD_Missions.txt", "");
    // Moves to another text first. The name was already that of the build, so without this step
    // the next check would pass even if nothing had been read.
    EXPECT_EQ(readWith(1, R::NotReachable), "SECOND LANGUAGE MISSION 0");
    EXPECT_EQ(readWith(0, R::ReachableViaCarrier), "BUILD MISSION 0") << "an empty download is not used";

    // With no connection and the build's text cut off in the middle, no source is left. The
    // records keep both their names and the progress set here.
    missions.missions[0]->CurrentProgress = 4;
    folder.write("Missions/GD_Missions.xml", catalogueXml("broken build").substr(0, 400));
    EXPECT_EQ(readWith(0, R::NotReachable), "BUILD MISSION 0")
        << "a refused re-read keeps the records in use";
    EXPECT_EQ(missions.missions[0]->CurrentProgress, 4);
    EXPECT_TRUE(logs.contains("the missions stay as they were"));
}

TEST(MissionXMLReader, TheLevelTableReadsWholeOrNotAtAll) {
    testsupport::DataFolder folder("levels");
    // Written before the manager is created, since creating it reads the table.
    folder.write("Missions/GD_LevelUp.xml", levelsXml(100));
    engine::Runtime rt(folder.settings());
    engine::LogCapture logs;
    LevelUpManager& levels = engine::GameObject::create("Levels").addComponent<LevelUpManager>();
    ASSERT_EQ(levels.gameLevels.size(), 100u);
    EXPECT_EQ(levels.gameLevels[99].bonusCoins, 199);

    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"99 levels", levelsXml(99), "99 levels, not 100"},
        {"101 levels", levelsXml(101), "more than 100"},
        {"stars no number", levelsXml(100, "three"), "level 9 reads \"three\""},
        {"stars missing", levelsXml(100, ""), "level 9 reads \"\""},
        {"not XML", levelsXml(100).substr(0, 300), "does not read"},
        {"a flood of levels", levelsXml(50000), "more than 100"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case. ReadLevels works on the table it is given, so the manager's
        // own levels stay out of it until the re-read at the end.
        std::vector<LevelUp> table = levels.gameLevels;
        std::string reason;
        EXPECT_FALSE(MissionXMLReader::ReadLevels(c.text, table, reason)) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        EXPECT_EQ(table.size(), 100u) << c.what;
    }
    // Now the refusal goes through the file and the manager's own table, where the cases above
    // passed their texts in directly.
    folder.write("Missions/GD_LevelUp.xml", levelsXml(99));
    MissionXMLReader::ReadLevelUpXML();
    EXPECT_EQ(levels.gameLevels.size(), 100u) << "a refused re-read keeps the table in use";
    EXPECT_TRUE(logs.contains("the levels stay as they were"));
}
