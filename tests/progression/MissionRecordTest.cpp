// The mission record: its defaults, its flags in the save data, and the description it composes from
// the amount still to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "progression/Mission.h"

namespace {

// A mission of 20 jumps for the tests to vary. The description ends in a space because the amount
// text is appended to it directly, with nothing put in between.
Mission jumps() {
    Mission m;
    m.id = "Jump_20";
    m.SetMissionDescription("Jump over things. ");
    m.missionConcatDes = "Only #jumps to go";
    m.missionGoal = 20;
    return m;
}

} // namespace

TEST(MissionRecord, StartsWithTheDefaultsAndNoDifficulty) {
    engine::Runtime rt;
    const Mission m;
    EXPECT_EQ(m.missionGoal, -1);
    EXPECT_EQ(m.difficulty, MissionDifficulty::None);
    // The number matters as well as the name: the save stores the difficulty as a number, and the
    // values below this one serve as slot indexes in a set.
    EXPECT_EQ(static_cast<int>(MissionDifficulty::None), 3);
    EXPECT_EQ(m.numOfStars, 0);
    EXPECT_EQ(m.missionType, 0);
    EXPECT_EQ(m.skipCost, 0);
    EXPECT_EQ(m.CurrentProgress, 0);
}

// Progress is the amount done over the goal, here 5 / 20 = 0.25. A goal of 0 gives 0 instead of a
// division, and the completed flag is looked at before the goal, so a finished mission reads 1
// even with a goal of 0.
TEST(MissionRecord, ProgressIsWholeWhenCompletedAndZeroWithoutAGoal) {
    engine::Runtime rt;
    Mission m = jumps();
    m.CurrentProgress = 5;
    EXPECT_FLOAT_EQ(m.Progress(), 0.25f);
    m.missionGoal = 0;
    EXPECT_FLOAT_EQ(m.Progress(), 0.0f);
    m.MarkCompleteStatus(true);
    EXPECT_FLOAT_EQ(m.Progress(), 1.0f);
}

TEST(MissionRecord, CompletedAndStartedAreSeparateFlagsKeptByIdInTheSaveData) {
    engine::Runtime rt;
    Mission m = jumps();
    EXPECT_FALSE(m.IsCompleted());
    EXPECT_FALSE(m.GetMissionStatus());
    // Starting writes the key made of _Mission_ and the id, while completion has its own key
    // beginning with MissioneId_. Setting one must leave the other as it was.
    m.SetMissionStart(true);
    EXPECT_TRUE(m.GetMissionStatus());
    EXPECT_FALSE(m.IsCompleted());
    EXPECT_EQ(engine::Prefs::getString("_Mission_Jump_20", ""), "1");

    Mission sameKind;
    sameKind.id = "Jump_20";
    EXPECT_TRUE(sameKind.GetMissionStatus()) << "a new record of the kind reads the same flag";
    // The flag is read from the save at each call and not cached in the record, so a value written
    // straight to the key shows at once in m.
    for (const auto& [stored, completed] :
         std::vector<std::pair<std::string, bool>>{{"0", false}, {"1", true}, {"yes", true}}) {
        engine::Prefs::setString("MissioneId_Jump_20", stored);
        EXPECT_EQ(m.IsCompleted(), completed) << stored;
    }
}

TEST(MissionRecord, DifficultyReadsInAnyCaseAndAnythingElseChangesNothing) {
    engine::Runtime rt;
    struct Case {
        const char* text;
        MissionDifficulty expected;
    };
    // The whole text is compared without regard to case, but it is not trimmed: the leading space
    // in the last entry is enough to leave the default None.
    for (const Case& c : std::vector<Case>{{"Easy", MissionDifficulty::Easy},
                                           {"EASY", MissionDifficulty::Easy},
                                           {"easy", MissionDifficulty::Easy},
                                           {"eAsY", MissionDifficulty::Easy},
                                           {"Standard", MissionDifficulty::Standard},
                                           {"HARD", MissionDifficulty::Hard},
                                           {"medium", MissionDifficulty::None},
                                           {"", MissionDifficulty::None},
                                           {" easy", MissionDifficulty::None}}) {
        Mission m;
        m.SetDifficulty(c.text);
        EXPECT_EQ(m.difficulty, c.expected) << '"' << c.text << '"';
    }
    // An unknown text keeps the value set earlier. It does not put the difficulty back to None,
    // which the table above cannot show because its records start there.
    Mission hard;
    hard.SetDifficulty("hard");
    hard.SetDifficulty("none of them");
    EXPECT_EQ(hard.difficulty, MissionDifficulty::Hard);
}

TEST(MissionRecord, NumbersThatDoNotReadLeaveTheField) {
    engine::Runtime rt;
    Mission m;
    // Spaces around a number are accepted. The goal of 45 set here is what the unreadable texts
    // below must leave standing.
    m.SetMissionGoal(" 45 ");
    m.SetNumOfStars("2");
    EXPECT_EQ(m.missionGoal, 45);
    EXPECT_EQ(m.numOfStars, 2);
    // The whole text has to be an integer that fits: a fraction, trailing letters and a number too
    // large for an int are refused, not cut short.
    for (const char* bad : {"", "4.5", "ten", "99999999999", "12a"}) {
        m.SetMissionGoal(bad);
        EXPECT_EQ(m.missionGoal, 45) << bad;
    }
}

TEST(MissionRecord, TheDescriptionIsComposedFromTheAmountStillToDo) {
    engine::Runtime rt;
    struct Case {
        const char* id;
        const char* concat;
        int remaining;
        bool completed;
        const char* shown;
    };
    // The amount takes the place of the # as it stands, so "#jumps" gives "250jumps". Exactly 1
    // also turns the plural into a singular, and a completed mission or a negative amount shows 0.
    // With no # or with two, the second part is left out. For the friend score a negative amount
    // drops it too, while the own score shows 0.
    const std::vector<Case> cases = {
        {"Jump_20", "Only #jumps to go", 250, false, "Jump over things. Only 250jumps to go"},
        {"Jump_20", "Only # jumps to go", 1, false, "Jump over things. Only 1 jump to go"},
        {"Jump_20", "Only # jumps to go", 2, false, "Jump over things. Only 2 jumps to go"},
        {"Jump_20", "# metres left", 1, false, "Jump over things. 1 metres left"},
        {"Jump_20", "# dash to go", 1, false, "Jump over things. 1 dash to go"},
        {"Jump_20", "# jumps to go", -7, false, "Jump over things. 0 jumps to go"},
        {"Jump_20", "# jumps to go", 12, true, "Jump over things. 0 jumps to go"},
        {"Jump_20", "no mark here", 5, false, "Jump over things. "},
        {"Jump_20", "# and # twice", 5, false, "Jump over things. "},
        {"Beat_1_FriendScore", "# points to go", -1, false, "Jump over things. "},
        {"Beat_1_FriendScore", "# points to go", 1, false, "Jump over things. 1 point to go"},
        {"Beat_1_OwnScore", "# points to go", -1, false, "Jump over things. 0 points to go"},
    };
    for (const Case& c : cases) {
        Mission m = jumps();
        m.id = c.id;
        m.missionConcatDes = c.concat;
        // The flag is written in every round, including when it is false, because it is kept in
        // the save by id. Without this, the completed Jump_20 case would make the later Jump_20
        // cases show 0.
        m.MarkCompleteStatus(c.completed);
        m.UpdateConcatDes(c.remaining);
        EXPECT_EQ(m.completeMissionDescription, c.shown) << c.id << " / " << c.concat << " / " << c.remaining;
        EXPECT_EQ(m.GetMissioneDescription(), m.completeMissionDescription);
        EXPECT_EQ(m.GetMissionNotification(), "Jump over things. ") << "notifications keep the plain text";
    }
}

TEST(MissionRecord, OnlyATrailingSBeforeToGoes) {
    struct Case {
        const char* text;
        const char* singular;
    };
    // What goes is an s followed by one space and the word to, wherever that occurs: "slides to
    // go, laps to run" loses both. Two spaces, a longer word such as towards, or a different
    // letter before the space prevent the change. A lone s is removed as well, leaving its two
    // spaces side by side.
    for (const Case& c : std::vector<Case>{{" jumps to go", " jump to go"},
                                           {"jumps to go", "jump to go"},
                                           {" dash to go", " dash to go"},
                                           {" slides to go, laps to run", " slide to go, lap to run"},
                                           {"to go", "to go"},
                                           {" s to go", "  to go"},
                                           {" coins left", " coins left"},
                                           {" coins  to go", " coins  to go"},
                                           {" jumps towards", " jumps towards"},
                                           {"", ""}})
        EXPECT_EQ(Mission::PluralToSingular(c.text), c.singular) << '"' << c.text << '"';
}
