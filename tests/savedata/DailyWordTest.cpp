// The day's word: a whole word counts one finished day, at most once per challenge day.
#include <string>

#include "SaveDataTestSupport.h"

using engine::Prefs;
using savedatatest::SaveDataTest;

class DailyWord : public SaveDataTest {
protected:
    DailyWord() { Launch(); }
    void NewDay(const char* word, const char* date, int timer) {
        dm().SetActiveDailyChallengeWord_En(word);
        dm().SetActiveDailyChallengeDate(date);
        dm().SetActiveTimerId(timer);
        dm().SetActiveDailyChallengePickedUpWord("");
    }
    int Days() { return dm().GetContinuousDayForDailChallenge(); }
};

TEST_F(DailyWord, LettersCountADayOnlyWhenTheWordIsWholeAndOnlyOncePerDay) {
    NewDay("HELLO", "2026-03-01", 41);
    const struct {
        const char* letters;
        int days;
    } steps[] = {{"H", 0}, {"HELL", 0}, {"HELLO", 1}, {"HELLOX", 1}, {"HELLO", 1}, {"HELL", 1}, {"HELLO", 1}};
    for (const auto& s : steps) {
        dm().SetActiveDailyChallengePickedUpWord(s.letters);
        EXPECT_EQ(dm().GetActiveDailyChallengePickedUpWord(), s.letters);
        EXPECT_EQ(Days(), s.days) << s.letters;
    }
    EXPECT_EQ(Prefs::getInt("YesterDayFinished"), 1);

    // The next day counts again, also after a restart of the game.
    Launch();
    NewDay("WORLD", "2026-03-02", 42);
    dm().SetActiveDailyChallengePickedUpWord("WORLD");
    EXPECT_EQ(Days(), 2);
    dm().SetActiveDailyChallengePickedUpWord("WORLD");
    EXPECT_EQ(Days(), 2);
}

TEST_F(DailyWord, AnEmptyWordCountsNothing) {
    NewDay("", "", 0);
    dm().SetActiveDailyChallengePickedUpWord("");
    EXPECT_EQ(Days(), 0);
    EXPECT_FALSE(Prefs::hasKey("YesterDayFinished"));
}

TEST_F(DailyWord, ArabicLettersAreCountedByCharacterAgainstTheEnglishWord) {
    NewDay("HELLO", "2026-03-03", 43);
    // Four and five Arabic letters: two bytes each, one character each.
    dm().SetActiveDailyChallengePickedUpWord("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8");
    EXPECT_EQ(Days(), 0);
    dm().SetActiveDailyChallengePickedUpWord("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7");
    EXPECT_EQ(Days(), 1);
}
