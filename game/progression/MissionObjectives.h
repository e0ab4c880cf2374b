#pragma once
// The objective table: every mission kind id, matched whole, names a family, and a family is one row
// of columns (the counter it follows, what activation resets, when it is tested, whether the test
// records progress, and how progress, goal and remaining amount are shown). The mission manager's
// objective operations read only this table, so they cannot disagree about a kind.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class DataManager;
class Mission;

namespace MissionObjectives {

// The save-data counters the missions follow.
enum class Counter : uint8_t {
    None,
    Jumps,
    LeftJumps,
    CentreJumps,
    RightJumps,
    JumpsOneRun,
    MovingObstacleJumps,
    CarJumps,
    Slides,
    LeftSlides,
    CentreSlides,
    RightSlides,
    PipeSlides,
    PotSlides,
    SignalsAvoided,
    LeftCoins,
    CentreCoins,
    RightCoins,
    CollectedCoins,
    MagnetPickUps,
    ShieldPickUps,
    SpeedPickUps,
    DoublerPickUps,
    MegaCoinPickUps,
    WingsPickUps,
    WingsCoins,
    MagnetCoins,
    DailyLetters,
    RunsForMissions,
    ChallengeDays,
    Laps,
    BoxesBought,
    TimedBoxesOpened,
    HeadStartsUsed,
    MegaHeadStartsUsed,
    TokensSpent,
    MissionsSkipped,
    // Counted from the mission's own baseline, so the lifetime total is never lowered.
    CoinsSpent,
    OwnScoreBeats,
    // Read truncated to whole seconds.
    TimeSurvived,
    RunCoins,
    MissionCoins,
    RunDistance,
    CumulativeDistance,
    LifetimeDistance,
    NoCoinsDistance,
    NoPowerUpsDistance,
};

enum class Timing : uint8_t { DuringRun, AnyPass, AfterRun, Never };

// How a family's test decides.
enum class Test : uint8_t {
    // Counter at least the goal: complete, then zero the counter.
    Count,
    // Run coins reach the goal; nothing zeroed.
    RunCoins,
    // Run coins plus mission coins reach the goal, then mission coins are zeroed.
    RunAndMissionCoins,
    // Run coins minus mission coins equal the goal exactly, then mission coins are zeroed.
    ExactCoins,
    // A known friend's score reached by the run score.
    FriendScore,
    // Counter over (level + 1), truncated, reaches the goal; then the counter is zeroed.
    ScaledDistance,
    // The distance traveled with the family's character (ScoreWithCharacter).
    Character,
    // The last run's distance inside the family's window (FinishGameInBetween).
    FinishWindow,
    // The upgrade item's level above its snapshot.
    UpgradeAboveSnapshot,
    None,
};

// What the screens show as progress.
enum class Shown : uint8_t {
    Counter,
    // The counter, at most the goal.
    CounterAtMostGoal,
    RunCoins,
    RunAndMissionCoins,
    RunCoinsAtMostGoal,
    OwnScore,
    FriendScore,
    // Truncated counter times (level + 1).
    Scaled,
    // Counter times (level + 1), rounded half to even.
    ScaledRounded,
    Zero,
};

enum class Goal : uint8_t { Goal, HighScore, FriendScore, Scaled };

// The amount a description says is still to do.
enum class Remaining : uint8_t {
    GoalMinusCounter,
    GoalMinusRunCoins,
    GoalMinusRunAndMissionCoins,
    ExactCoins,
    OwnScore,
    FriendScore,
    Scaled,
    ScaledRounded,
    // Never below the goal, so a refresh never completes it.
    GoalOnly,
    NoRefresh,
};

struct Family {
    std::string_view name;
    Counter counter;
    // Zeroed at activation besides the mission's progress.
    std::array<Counter, 3> resets;
    Timing timing;
    Test test;
    bool records;
    // The counter shown and left over; the pot slides show the pipe slides.
    Counter shownCounter;
    Shown shown;
    Goal goal;
    Remaining remaining;
};

// What a kind adds to its family.
struct Kind {
    const Family* family = nullptr;
    // The character of a character run, the upgrade item, or the Beat_1_OwnScore mark.
    int param = 0;
    // A finish window's exclusive bounds.
    float lower = 0;
    float upper = 0;
};

// The upgrade items by index in the upgrade list.
enum UpgradeItem { CoinMagnetItem = 0, CoinDoublerItem = 1, ShieldItem = 2, SpeedItem = 3 };

// Null for an id outside the table.
const Kind* Find(std::string_view id);
// Every id of the table, in family order.
std::vector<std::string_view> Ids();

// The counter's current value for this mission (the coins spent count from its baseline).
double Value(Counter counter, DataManager& data, const Mission& mission);
// Zeroes the counter for this mission: the coins spent move its baseline to the total.
void Zero(Counter counter, DataManager& data, const Mission& mission);

// The item's saved upgrade level, -1 when no upgrade table is loaded.
int UpgradeLevel(int item);
// The item's snapshot field and the key it is saved under.
int& UpgradeSnapshot(DataManager& data, int item);
std::string_view UpgradeSnapshotKey(int item);
// Takes and saves the item's snapshot at its current level.
void TakeUpgradeSnapshot(DataManager& data, int item);
// The saved snapshots; an older save without them takes the levels now.
void LoadUpgradeSnapshots(DataManager& data);

} // namespace MissionObjectives
