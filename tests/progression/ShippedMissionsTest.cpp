// The catalogue, its second-language twin and the level table as shipped: whole, and made so that
// every mission can be finished by playing the game as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "progression/MissionXMLReader.h"
#include "support/ShippedData.h"

namespace {

// Returns a value, so it can only use EXPECT and the test goes on after a failure. Callers
// therefore look for a null first slot before they follow the pointers.
MissionXMLReader::Catalogue read(const char* resource) {
    MissionXMLReader::Catalogue catalogue;
    const std::optional<std::string> text = engine::Resources::loadText(resource);
    // Stays as it is when the resource is not found, because the reader is then not called.
    // Otherwise the reader's own message can replace it.
    std::string error = "missing";
    EXPECT_TRUE(text && MissionXMLReader::ReadMissions(*text, catalogue, error)) << resource << ": " << error;
    return catalogue;
}

// The kind without its numbers: "Collect_150C_Left" and "Collect_300C_Left" are one family.
std::string family(const std::string& id) {
    // A run of digits becomes a single N, so "Run_3000_Character" turns into "Run_N_Character".
    // The keys of the tables below are written in that form.
    static const std::regex number("[0-9]+");
    std::string key = std::regex_replace(id, number, "N");
    // The suffix is 10 characters long. Cutting it makes a repeated mission count as the family it
    // repeats.
    if (key.ends_with("_Duplicate")) key.resize(key.size() - 10);
    return key;
}

// Families following one counter that a completion zeroes; the others follow a counter of their own
// or zero nothing.
const std::map<std::string, std::string> sharedCounters = {
    {"Pick_N_Magnet", "magnet pick-ups"},
    {"Collect_Magnet_N", "magnet pick-ups"},
    {"Pick_N_Shield", "shield pick-ups"},
    {"Collect_Shield_N", "shield pick-ups"},
    {"Pick_N_DCB", "doubler pick-ups"},
    {"Collect_Double_N", "doubler pick-ups"},
    {"Pick_N_SpeedB", "speed pick-ups"},
    {"Collect_Speed_N", "speed pick-ups"},
    {"Pick_N_Mcoin", "mega coins"},
    {"Collect_MegaCoin_N", "mega coins"},
    {"Play_N_games", "runs"},
    {"Play_Game_N", "runs"},
    {"Complete_N_Challenge", "challenge"},
    {"Complete_N_ChallengeRow", "challenge"},
    {"Collect_Coins_N", "mission coins"},
    {"Exactly_N_Coins", "mission coins"},
    {"Stay_N_Same", "time"},
    {"Survive_N_SingleRun", "time"},
    {"Run_Time_N", "time"},
    {"Run_Space_N", "run distance"},
    {"Run_N_OneRun", "run distance"},
    {"Run_N", "lifetime distance"},
    {"Run_N_Character", "lifetime distance"},
    {"Spend_N_Coins", "spent"},
    {"Spend_Coins_N", "spent"},
    {"Slide_N_woods", "pipe slides"},
    {"Slide_Pipe_N", "pipe slides"},
    {"Slide_N_pots", "pot slides"},
    {"Strafe_Manhole_N", "pot slides"},
    {"Jump_N_Bulls", "moving obstacles"},
    {"Jump_Taxi_N", "moving obstacles"},
};

// Counters nothing in the game feeds yet: no mission on them could be finished by play.
const std::set<std::string> unfed = {
    "Slide_N_pots",       "Strafe_Manhole_N",   "Strafe_Signal_N", "Jump_Car_N",      "Destroy_Box_N",
    "Beat_N_FriendScore", "Jump_N_Bulls",       "Jump_Taxi_N",     "Slide_N_woods",   "Slide_Pipe_N",
    "Pick_N_Mcoin",       "Collect_MegaCoin_N", "Buy_N_Mystery",   "Use_N_Headstart", "Use_N_Mega",
    "Skip_N_MissionN",    "Spend_N_Coins",      "Spend_Coins_N",   "Upgrade_Double",  "Upgrade_Magnet",
    "Upgrade_Shield",     "Upgrade_Speed",      "Pick_N_SpeedB",   "Collect_Speed_N", "Pick_N_Wings",
    "Pick_NC_Wings",
};

// What a first run gives: jumps, slides, lane coins, distance, time, power-ups seen on the track,
// tokens paid for a revive.
const std::set<std::string> firstRun = {
    "Jump_N",        "Jump_N_Left",     "Jump_N_Middle",       "Jump_N_Right",     "Jump_N_OneRun",
    "Slide_N",       "Collect_NC_Left", "Collect_NC_Middle",   "Collect_NC_Right", "Collect_NC_Single",
    "Run_N",         "Run_N_OneRun",    "Survive_N_SingleRun", "Pick_N_DCB",       "Pick_N_Magnet",
    "Pick_N_Shield", "Use_N_Feathers",
};

} // namespace

TEST(ShippedMissions, TheCatalogueIsWholeAndEveryMissionCanBeFinishedByPlay) {
    engine::Runtime rt(testsupport::shippedSettings());
    const MissionXMLReader::Catalogue missions = read(MissionXMLReader::ResourceName);
    // read() has already reported the failure. Going on would follow null pointers.
    if (!missions[0]) return;
    // For each family, the set and goal of its latest mission so far. The loop runs in catalogue
    // order, so "latest" means the one listed before.
    std::map<std::string, std::pair<int, int>> lastGoal;
    // For each set, the shared counters already taken by one of its missions.
    std::map<int, std::set<std::string>> countersBySet;
    for (const std::shared_ptr<Mission>& slot : missions) {
        const Mission& m = *slot;
        const std::string key = family(m.id);
        // Difficulty counts from zero and stars from one, so the lowest difficulty is worth 1 star
        // and the next one 2.
        EXPECT_EQ(m.numOfStars, static_cast<int>(m.difficulty) + 1) << m.id;
        EXPECT_GT(m.missionGoal, 0) << m.id;
        EXPECT_FALSE(unfed.contains(key)) << m.id << " follows a counter nothing feeds";
        EXPECT_NE(m.id, "Run_6000_Character") << "that character can never be chosen";
        // The family as a whole is allowed, but only with this one id, since the others name
        // characters a new player does not have.
        if (key == "Run_N_Character") {
            EXPECT_EQ(m.id, "Run_3000_Character") << "only the first hero runs from the start";
        }
        // Sets numbered up to 3 are held to the families in firstRun, so a new player is not
        // stopped by a mission that needs something from later in the game.
        if (m.missionType <= 3) {
            EXPECT_TRUE(firstRun.contains(key)) << m.id << " in set " << m.missionType;
        }
        const auto shared = sharedCounters.find(key);
        if (shared != sharedCounters.end()) {
            // insert reports false when the counter is already in the set. "Pick_N_Magnet" and
            // "Collect_Magnet_N" both enter "magnet pick-ups", so the second of them in one set
            // fails: finishing one would zero the progress of the other. Families without an entry
            // in the table are not compared.
            EXPECT_TRUE(countersBySet[m.missionType].insert(shared->second).second)
                << "set " << m.missionType << " has two missions on " << shared->second;
        }
        // try_emplace stores the goal only for a family not seen before and otherwise leaves the
        // old entry for the comparison. The entry is then replaced, so each goal is compared with
        // the one just before it: 20, 30, 25 would fail at 25 because of the 30.
        const auto [it, first] = lastGoal.try_emplace(key, m.missionType, m.missionGoal);
        if (!first) {
            EXPECT_GE(m.missionGoal, it->second.second)
                << m.id << " asks less than its family did in set " << it->second.first;
            it->second = {m.missionType, m.missionGoal};
        }
        // Exactly one mark is wanted: a text without it fails just as one with two does.
        EXPECT_EQ(std::count(m.missionConcatDes.begin(), m.missionConcatDes.end(), '#'), 1) << m.id;
    }
    // The first set asks no more than the scripted player's 8-minute run gives.
    EXPECT_LE(missions[0]->missionGoal, 1500) << "coins of the first run";
    // These limits go by position: the first three slots must hold the coin, middle-lane and time
    // missions, so reordering the catalogue means changing them too.
    EXPECT_LE(missions[1]->missionGoal, 800) << "middle-lane coins";
    // 300 seconds is five of the run's eight minutes.
    EXPECT_LE(missions[2]->missionGoal, 300) << "seconds of the first run";
}

TEST(ShippedMissions, TheTwinHoldsTheSameMissionsWithTextsOfItsOwnLanguage) {
    engine::Runtime rt(testsupport::shippedSettings());
    const MissionXMLReader::Catalogue english = read(MissionXMLReader::ResourceName);
    const MissionXMLReader::Catalogue arabic = read(MissionXMLReader::ArabicResourceName);
    // Both catalogues are needed from here on, and a failed read has already been reported.
    if (!english[0] || !arabic[0]) return;
    // A single Latin letter is enough to fail a text. Digits and punctuation pass, as the goals
    // are written with them.
    static const std::regex latin("[A-Za-z]");
    for (size_t i = 0; i < english.size(); ++i) {
        const Mission& e = *english[i];
        const Mission& a = *arabic[i];
        // The twins are matched by position and not by id, so both files have to list the missions
        // in the same order.
        EXPECT_EQ(a.id, e.id) << i;
        EXPECT_EQ(a.missionType, e.missionType) << e.id;
        EXPECT_EQ(a.difficulty, e.difficulty) << e.id;
        EXPECT_EQ(a.numOfStars, e.numOfStars) << e.id;
        EXPECT_EQ(a.missionGoal, e.missionGoal) << e.id;
        EXPECT_EQ(a.skipCost, e.skipCost) << e.id;
        EXPECT_EQ(a.iconImage, e.iconImage) << e.id;
        for (const std::string* text : {&a.missionName, &a.missionDescription, &a.missionConcatDes})
            EXPECT_FALSE(std::regex_search(*text, latin)) << e.id << ": " << *text;
        // Compares two yes-or-no answers: both texts contain the goal's digits or neither does.
        // For a goal of 150, "150" in one text and a number written as a word in the other would
        // fail.
        EXPECT_EQ(a.missionDescription.find(std::to_string(e.missionGoal)) == std::string::npos,
                  e.missionDescription.find(std::to_string(e.missionGoal)) == std::string::npos)
            << e.id << " says its goal in one language only";
    }

    // The id is only a name here: "Jump_20" asks for 5 jumps in the texts expected below.
    const auto jumps =
        std::find_if(english.begin(), english.end(), [](const auto& m) { return m && m->id == "Jump_20"; });
    ASSERT_NE(jumps, english.end());
    // Copies, so that filling in the texts does not change the missions held by the catalogues.
    Mission jump = **jumps;
    // The distance from the start gives the same slot in the twin, which the loop above has shown
    // to hold the same id.
    Mission jumpArabic = *arabic[static_cast<size_t>(jumps - english.begin())];
    // The argument is the number still to go, not the number done. One is chosen because it needs
    // the singular, "1 jump".
    jump.UpdateConcatDes(1);
    jumpArabic.UpdateConcatDes(1);
    EXPECT_EQ(jump.completeMissionDescription, "Jump 5 times. 1 jump to go");
    EXPECT_EQ(jumpArabic.completeMissionDescription, "اقفز (العدد: 5). القفزات المتبقية: 1");
    // A second update must start again from the stored text: it gives "4 jumps" although the
    // description already said "1 jump".
    jump.UpdateConcatDes(4);
    EXPECT_EQ(jump.completeMissionDescription, "Jump 5 times. 4 jumps to go");
}

TEST(ShippedMissions, LevelsCostOneToSixStarsAndNeitherCostNorPayFalls) {
    engine::Runtime rt(testsupport::shippedSettings());
    const std::optional<std::string> text =
        engine::Resources::loadText(MissionXMLReader::LevelUpResourceName);
    ASSERT_TRUE(text);
    std::vector<LevelUp> levels;
    std::string error;
    ASSERT_TRUE(MissionXMLReader::ReadLevels(*text, levels, error)) << error;
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_GE(levels[i].numberOfStarsRequired, 1) << i;
        // The upper limit keeps a level within the stars of one set, so finishing a set is enough
        // to gain a level.
        EXPECT_LE(levels[i].numberOfStarsRequired, 6) << i << ": a set pays 6";
        EXPECT_GT(levels[i].bonusCoins, 0) << i;
        // The first level has none before it, and i - 1 would wrap round to a huge index. Equal
        // neighbours pass below, since only a fall is refused.
        if (i == 0) continue;
        EXPECT_GE(levels[i].numberOfStarsRequired, levels[i - 1].numberOfStarsRequired) << i;
        EXPECT_GE(levels[i].bonusCoins, levels[i - 1].bonusCoins) << i;
    }
}
