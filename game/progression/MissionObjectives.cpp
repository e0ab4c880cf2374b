/*
 * Maps mission ids to the rules that say which counter a mission follows, when and how it is
 * tested and how it is shown, and reads or clears those counters in the save data. The family
 * constants hold the rules, and a table built on first use ties the ids to them. A caller looks up
 * the kind with Find, then passes its family's counters to Value and Zero together with the data
 * manager and the mission. Counters are mostly shared between families, while spent coins are
 * measured from a saved baseline per mission and upgrades from saved snapshots per item.
 */
#include "progression/MissionObjectives.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "progression/Mission.h"
#include "runner/LittleSolvaniManager.h"
#include "store/UpgradeData.h"

namespace MissionObjectives {

namespace {

using C = Counter;
using T = Timing;

// Padded with None, which Zero ignores, so activation can walk all three entries without a length.
constexpr std::array<Counter, 3> only(Counter c) {
    return {c, C::None, C::None};
}
// For families with nothing to clear on activation.
constexpr std::array<Counter, 3> none() {
    return {C::None, C::None, C::None};
}

// For the plain case, where one counter is tested, cleared on activation and shown. The values are
// positional and must follow the field order of Family, as in the column heads of the longer table
// below.
constexpr Family counting(std::string_view name, Counter counter, Timing timing, bool records) {
    return {name,    counter, only(counter),  timing,     Test::Count,
            records, counter, Shown::Counter, Goal::Goal, Remaining::GoalMinusCounter};
}

// clang-format off
constexpr Family Jump           = counting("Jump_N", C::Jumps, T::DuringRun, true);
constexpr Family JumpLeft       = counting("Jump_N_Left", C::LeftJumps, T::DuringRun, true);
constexpr Family JumpMiddle     = counting("Jump_N_Middle", C::CentreJumps, T::DuringRun, true);
constexpr Family JumpRight      = counting("Jump_N_Right", C::RightJumps, T::DuringRun, true);
// Has a counter of its own, so clearing it leaves the general jump count alone.
constexpr Family JumpOneRun     = counting("Jump_N_OneRun", C::JumpsOneRun, T::DuringRun, true);
// Shares its counter with the Jump_Taxi missions: one jump counts for both, and completing either
// clears the count for the other.
constexpr Family JumpBulls      = counting("Jump_N_Bulls", C::MovingObstacleJumps, T::AnyPass, true);
// Does not record, so the test pass leaves CurrentProgress alone; the shown progress still follows
// the counter.
constexpr Family JumpTaxi       = counting("Jump_Taxi_N", C::MovingObstacleJumps, T::AnyPass, false);
constexpr Family JumpCar        = counting("Jump_Car_N", C::CarJumps, T::AnyPass, false);
constexpr Family Slide          = counting("Slide_N", C::Slides, T::DuringRun, true);
constexpr Family SlideLeft      = counting("Slide_N_Left", C::LeftSlides, T::DuringRun, true);
constexpr Family SlideMiddle    = counting("Slide_N_Middle", C::CentreSlides, T::DuringRun, true);
constexpr Family SlideRight     = counting("Slide_N_Right", C::RightSlides, T::DuringRun, true);
// The woods and pipe missions follow the same pipe slides and differ only in whether progress is
// recorded.
constexpr Family SlideWoods     = counting("Slide_N_woods", C::PipeSlides, T::AnyPass, true);
constexpr Family SlidePipe      = counting("Slide_Pipe_N", C::PipeSlides, T::AnyPass, false);
constexpr Family StrafeSignal   = counting("Strafe_Signal_N", C::SignalsAvoided, T::AnyPass, false);
// Follows the pot slides, not the manhole strafes.
constexpr Family StrafeManhole  = counting("Strafe_Manhole_N", C::PotSlides, T::AnyPass, false);
constexpr Family CollectLeft    = counting("Collect_NC_Left", C::LeftCoins, T::AnyPass, true);
constexpr Family CollectMiddle  = counting("Collect_NC_Middle", C::CentreCoins, T::AnyPass, true);
constexpr Family CollectRight   = counting("Collect_NC_Right", C::RightCoins, T::AnyPass, true);
constexpr Family CollectCoins   = counting("Collect_NC_Coins", C::CollectedCoins, T::DuringRun, true);
// The Collect and Pick missions for one power-up read the same counter, so activating or
// completing one also restarts the other.
constexpr Family CollectMagnet  = counting("Collect_Magnet_N", C::MagnetPickUps, T::AnyPass, false);
constexpr Family CollectShield  = counting("Collect_Shield_N", C::ShieldPickUps, T::AnyPass, false);
constexpr Family CollectSpeed   = counting("Collect_Speed_N", C::SpeedPickUps, T::AnyPass, false);
constexpr Family CollectDouble  = counting("Collect_Double_N", C::DoublerPickUps, T::AnyPass, false);
constexpr Family CollectMega    = counting("Collect_MegaCoin_N", C::MegaCoinPickUps, T::AnyPass, false);
constexpr Family PickMagnet     = counting("Pick_N_Magnet", C::MagnetPickUps, T::AnyPass, true);
constexpr Family PickShield     = counting("Pick_N_Shield", C::ShieldPickUps, T::AnyPass, true);
constexpr Family PickSpeed      = counting("Pick_N_SpeedB", C::SpeedPickUps, T::AnyPass, true);
constexpr Family PickDouble     = counting("Pick_N_DCB", C::DoublerPickUps, T::AnyPass, true);
constexpr Family PickMega       = counting("Pick_N_Mcoin", C::MegaCoinPickUps, T::AnyPass, true);
constexpr Family PickWings      = counting("Pick_N_Wings", C::WingsPickUps, T::AnyPass, true);
constexpr Family PickWingsCoins = counting("Pick_NC_Wings", C::WingsCoins, T::AnyPass, true);
constexpr Family PickMagnetCoins= counting("PickCoins_N_Magnet", C::MagnetCoins, T::AnyPass, true);
constexpr Family PickLetters    = counting("Pick_N_Letters", C::DailyLetters, T::AnyPass, true);
constexpr Family PlayGames      = counting("Play_N_games", C::RunsForMissions, T::AnyPass, true);
// Counts the same runs as Play_N_games, but without recording progress.
constexpr Family PlayGame       = counting("Play_Game_N", C::RunsForMissions, T::AnyPass, false);
constexpr Family Challenge      = counting("Complete_N_Challenge", C::ChallengeDays, T::AnyPass, true);
// Follows the same day count as Complete_N_Challenge but is tested only while a run is active.
constexpr Family ChallengeRow   = counting("Complete_N_ChallengeRow", C::ChallengeDays, T::DuringRun, true);
constexpr Family Laps           = counting("Complete_N_Laps", C::Laps, T::AnyPass, true);
constexpr Family BuyMystery     = counting("Buy_N_Mystery", C::BoxesBought, T::AnyPass, true);
constexpr Family UnlockMystery  = counting("Unlock_N_Mystery", C::TimedBoxesOpened, T::AnyPass, true);
constexpr Family UseHeadstart   = counting("Use_N_Headstart", C::HeadStartsUsed, T::AnyPass, true);
constexpr Family UseMega        = counting("Use_N_Mega", C::MegaHeadStartsUsed, T::AnyPass, true);
constexpr Family UseFeathers    = counting("Use_N_Feathers", C::TokensSpent, T::AnyPass, true);
constexpr Family SkipMission    = counting("Skip_1_MissionN", C::MissionsSkipped, T::AnyPass, true);
// The two spending families share the total of spent coins but not its starting point: the
// baseline is kept per mission, so clearing one does not disturb the other.
constexpr Family SpendN         = counting("Spend_N_Coins", C::CoinsSpent, T::AnyPass, true);
constexpr Family SpendCoins     = counting("Spend_Coins_N", C::CoinsSpent, T::AnyPass, false);
// Time survived also drives Run_Time_N and Stay_N_Same, so activating or completing a mission of
// one restarts the clock for the others.
constexpr Family Survive        = counting("Survive_N_SingleRun", C::TimeSurvived, T::AnyPass, true);
constexpr Family RunTime        = counting("Run_Time_N", C::TimeSurvived, T::AnyPass, false);

//                                 name                  counter                 resets                                                    timing        test                       records shown counter        shown                     goal              remaining
constexpr Family CollectSingle  = {"Collect_NC_Single",  C::None,                none(),                                                   T::AnyPass,   Test::RunCoins,            true,   C::None,                Shown::RunCoins,          Goal::Goal,        Remaining::GoalMinusRunCoins};
// Tested like Collect_NC_Single, on the coins of the current run alone. There is nothing to reset,
// because those coins are not a mission counter.
constexpr Family OneShot        = {"OneShot_Coins_N",    C::None,                none(),                                                   T::AnyPass,   Test::RunCoins,            false,  C::None,                Shown::RunCoins,          Goal::Goal,        Remaining::GoalMinusRunCoins};
// The test adds the coins of the run to the mission coins, so a goal of 500 is met by 400 mission
// coins and 100 from the run.
constexpr Family CollectTotal   = {"Collect_Coins_N",    C::MissionCoins,        only(C::MissionCoins),                                    T::DuringRun, Test::RunAndMissionCoins,  false,  C::MissionCoins,        Shown::RunAndMissionCoins, Goal::Goal,       Remaining::GoalMinusRunAndMissionCoins};
// Tested only when no run is active: the exact amount has to stand at the end, and passing through
// it on the way does not complete the mission.
constexpr Family Exactly        = {"Exactly_N_Coins",    C::MissionCoins,        only(C::MissionCoins),                                    T::AfterRun,  Test::ExactCoins,          true,   C::MissionCoins,        Shown::RunCoinsAtMostGoal, Goal::Goal,       Remaining::ExactCoins};
// The test counts how often the own score was beaten, while the shown numbers are the run score
// against the high score. The two can therefore move independently.
constexpr Family BeatOwn        = {"Beat_N_OwnScore",    C::OwnScoreBeats,       only(C::OwnScoreBeats),                                   T::DuringRun, Test::Count,               true,   C::OwnScoreBeats,       Shown::OwnScore,          Goal::HighScore,   Remaining::OwnScore};
// No counter at all: the test compares the run score directly with the next friend's score.
constexpr Family BeatFriend     = {"Beat_N_FriendScore", C::None,                none(),                                                   T::AnyPass,   Test::FriendScore,         false,  C::None,                Shown::FriendScore,       Goal::FriendScore, Remaining::FriendScore};
// Progress is held at the goal, and the description names the goal instead of what is left.
constexpr Family StaySame       = {"Stay_N_Same",        C::TimeSurvived,        only(C::TimeSurvived),                                    T::AnyPass,   Test::Count,               true,   C::TimeSurvived,        Shown::CounterAtMostGoal, Goal::Goal,        Remaining::GoalOnly};
// The distance is compared with the goal as it stands, without the level scale. The run distance
// is cleared along with it on activation.
constexpr Family RunSpace       = {"Run_Space_N",        C::CumulativeDistance,  {C::RunDistance, C::CumulativeDistance, C::None},         T::DuringRun, Test::Count,               false,  C::CumulativeDistance,  Shown::Counter,           Goal::Goal,        Remaining::GoalMinusCounter};
// Harder with each progression level: the test divides the distance by the scale, and the shown
// numbers multiply both sides by it.
constexpr Family RunOneRun      = {"Run_N_OneRun",       C::CumulativeDistance,  {C::RunDistance, C::CumulativeDistance, C::None},         T::DuringRun, Test::ScaledDistance,      true,   C::CumulativeDistance,  Shown::Scaled,            Goal::Scaled,      Remaining::Scaled};
constexpr Family RunNoCoins     = {"Run_N_NoCoins",      C::NoCoinsDistance,     only(C::NoCoinsDistance),                                 T::DuringRun, Test::ScaledDistance,      true,   C::NoCoinsDistance,     Shown::Scaled,            Goal::Scaled,      Remaining::Scaled};
constexpr Family RunNoPowerUps  = {"Run_N_NoPowerups",   C::NoPowerUpsDistance,  only(C::NoPowerUpsDistance),                              T::DuringRun, Test::ScaledDistance,      true,   C::NoPowerUpsDistance,  Shown::Scaled,            Goal::Scaled,      Remaining::Scaled};
// The test compares the plain distance with the plain goal; only the shown numbers are scaled.
// With goal 2000 at level 2, the mission completes at a counter of 2000, shown as 6000 of 6000.
constexpr Family Run            = {"Run_N",              C::LifetimeDistance,    {C::RunDistance, C::CumulativeDistance, C::LifetimeDistance}, T::DuringRun, Test::Count,           true,   C::LifetimeDistance,    Shown::ScaledRounded,     Goal::Scaled,      Remaining::ScaledRounded};
// Runs on the same lifetime distance as Run_N, so completing a mission of either family clears it
// for both. The character comes from the kind's param.
constexpr Family RunCharacter   = {"Run_N_Character",    C::LifetimeDistance,    {C::RunDistance, C::CumulativeDistance, C::LifetimeDistance}, T::DuringRun, Test::Character,       true,   C::LifetimeDistance,    Shown::ScaledRounded,     Goal::Scaled,      Remaining::ScaledRounded};
// The window is kept in the kind, so neither progress nor a remaining amount is shown for it.
constexpr Family Finish         = {"Finish_N_Game",      C::RunDistance,         none(),                                                   T::AfterRun,  Test::FinishWindow,        false,  C::None,                Shown::Zero,              Goal::Goal,        Remaining::NoRefresh};
// The pot slides are counted, the pipe slides shown.
constexpr Family SlidePots      = {"Slide_N_pots",       C::PotSlides,           only(C::PotSlides),                                       T::AnyPass,   Test::Count,               true,   C::PipeSlides,          Shown::Counter,           Goal::Goal,        Remaining::GoalMinusCounter};
// The kind's param picks the item. Activation takes a snapshot instead of clearing a counter.
constexpr Family Upgrade        = {"Upgrade_X",          C::None,                none(),                                                   T::AnyPass,   Test::UpgradeAboveSnapshot, false, C::None,                Shown::Zero,              Goal::Goal,        Remaining::NoRefresh};
// Known to the table, so it is found and shows its goal, but the timing keeps it out of the test
// pass.
constexpr Family DestroyBox     = {"Destroy_Box_N",      C::None,                none(),                                                   T::Never,     Test::None,                false,  C::None,                Shown::Zero,              Goal::Goal,        Remaining::NoRefresh};
// clang-format on

// Looked up by view every frame, so no key is built for it.
struct IdHash {
    using is_transparent = void;
    // Hashes a stored string and a looked-up view alike, which the standard guarantees for equal
    // text. Together with is_transparent and equal_to<>, this lets find() take a view without
    // building a string.
    size_t operator()(std::string_view id) const noexcept { return std::hash<std::string_view>{}(id); }
};

// The order list holds views of the map's own keys. They survive rehashing and moving the table,
// since map nodes stay where they are, but in a copied table they would still point into the
// original.
struct Table {
    std::unordered_map<std::string, Kind, IdHash, std::equal_to<>> kinds;
    std::vector<std::string_view> order;

    // The first entry for an id wins: a repeated id changes neither its rules nor the order. The
    // view is taken from the stored key because id has been moved from by then.
    void add(std::string id, Kind kind) {
        auto [it, added] = kinds.emplace(std::move(id), kind);
        if (added) order.push_back(it->first);
    }
    // The pattern's '#' is replaced by each number.
    void add(const Family& family, std::string_view pattern, std::initializer_list<int> numbers) {
        // The pattern must contain a '#'. Without one, mark + 1 wraps round to 0 and the whole
        // pattern would stand on both sides of the number. Only the first '#' is replaced.
        const size_t mark = pattern.find('#');
        for (int n : numbers)
            add(std::string(pattern.substr(0, mark)) + std::to_string(n) +
                    std::string(pattern.substr(mark + 1)),
                Kind{&family});
    }
};

// The numbers here only form the ids; "Jump_#" with 20 gives "Jump_20". The goal a test compares
// against comes from the mission's missionGoal, so changing a number here renames an id and does
// not move a goal.
Table build() {
    Table t;
    // Room for the ids in advance, so that filling the table does not keep rehashing.
    t.kinds.reserve(320);
    t.add(BeatFriend, "Beat_#_FriendScore", {1, 2, 3, 4, 5});
    // Listed apart from the other four for its param of 1, which selects the display for a player
    // without a high score.
    t.add("Beat_1_OwnScore", Kind{&BeatOwn, 1});
    t.add(BeatOwn, "Beat_#_OwnScore", {2, 3, 4, 5});
    t.add(BuyMystery, "Buy_#_Mystery", {3, 4, 5, 6, 7});
    t.add(CollectTotal, "Collect_Coins_#", {100, 500, 1000});
    t.add(CollectDouble, "Collect_Double_#", {1, 2, 3});
    t.add(CollectMagnet, "Collect_Magnet_#", {1, 2, 3});
    t.add(CollectMega, "Collect_MegaCoin_#", {1, 2, 3});
    t.add(CollectShield, "Collect_Shield_#", {1, 2, 3});
    t.add(CollectSpeed, "Collect_Speed_#", {1, 2, 3});
    t.add(CollectCoins, "Collect_#C_Coins", {300, 600, 900, 1200, 1500});
    t.add(CollectLeft, "Collect_#C_Left", {100, 150, 200, 250, 300});
    t.add(CollectMiddle, "Collect_#C_Middle", {100, 150, 200, 250, 300});
    t.add(CollectRight, "Collect_#C_Right", {100, 150, 200, 250, 300});
    t.add(CollectSingle, "Collect_#C_Single", {100, 300, 500, 700, 900});
    t.add(Challenge, "Complete_#_Challenge", {2, 4, 6, 8, 10});
    t.add(ChallengeRow, "Complete_#_ChallengeRow", {3, 4, 5, 6, 7});
    t.add(Laps, "Complete_#_Laps", {3, 6, 9, 12, 15});
    t.add(DestroyBox, "Destroy_Box_#", {10, 20});
    t.add(Exactly, "Exactly_#_Coins", {100, 300, 500, 700, 900});
    // The bounds are written out per id because they follow no common rule: the widths run from
    // 100 for Finish_game_3 to 800 for Finish_2500_Game.
    struct Window {
        const char* id;
        float lower, upper;
    };
    for (const Window& w : {Window{"Finish_500_Game", 500, 800}, Window{"Finish_1000_Game", 1000, 1300},
                            Window{"Finish_1500_Game", 1500, 1800}, Window{"Finish_2000_Game", 2000, 2300},
                            Window{"Finish_2500_Game", 2500, 3300}, Window{"Finish_game_1", 500, 800},
                            Window{"Finish_game_2", 1200, 1400}, Window{"Finish_game_3", 1900, 2000}})
        t.add(w.id, Kind{&Finish, 0, w.lower, w.upper});
    t.add(Jump, "Jump_#", {20, 45, 70, 95, 120});
    t.add(JumpLeft, "Jump_#_Left", {25, 50, 75, 100, 125});
    t.add(JumpMiddle, "Jump_#_Middle", {40, 65, 90, 115, 140});
    t.add(JumpRight, "Jump_#_Right", {30, 55, 80, 105, 130});
    t.add(JumpOneRun, "Jump_#_OneRun", {35, 60, 85, 110, 135});
    t.add(JumpBulls, "Jump_#_Bulls", {10, 15, 20, 25, 30});
    t.add(JumpTaxi, "Jump_Taxi_#", {5, 10, 20});
    t.add(JumpCar, "Jump_Car_#", {6, 10});
    t.add(OneShot, "OneShot_Coins_#", {100, 500, 1000});
    // The _Duplicate ids are entries of their own with the same rules, so both spellings are
    // found.
    t.add(OneShot, "OneShot_Coins_#_Duplicate", {100, 500, 1000});
    t.add(PickMagnetCoins, "PickCoins_#_Magnet", {50, 100, 150, 200, 250});
    t.add(PickWingsCoins, "Pick_#C_Wings", {100, 200, 300, 400, 500});
    t.add(PickDouble, "Pick_#_DCB", {4, 9, 14, 19, 24});
    t.add(PickLetters, "Pick_#_Letters", {6, 8, 10, 12, 14});
    t.add(PickMagnet, "Pick_#_Magnet", {1, 6, 11, 16, 21});
    t.add(PickMega, "Pick_#_Mcoin", {2, 7, 12, 17, 22});
    t.add(PickShield, "Pick_#_Shield", {3, 8, 13, 18, 23});
    t.add(PickSpeed, "Pick_#_SpeedB", {5, 10, 15, 20, 25});
    t.add(PickWings, "Pick_#_Wings", {6, 11, 16, 21, 26});
    t.add(PlayGames, "Play_#_games", {3, 6, 9, 12, 15});
    t.add(PlayGame, "Play_Game_#", {3, 5, 8});
    t.add(PlayGame, "Play_Game_#_Duplicate", {3, 5, 8});
    t.add(Run, "Run_#", {2000, 5000, 8000, 11000, 14000});
    // Each of these ids is tied to one character, which the number in the id does not reveal.
    struct Runner {
        const char* id;
        LittleSolvaniManager::Character character;
    };
    using LC = LittleSolvaniManager::Character;
    // The character is stored as an int in param, and ScoreWithCharacter compares it with the
    // current character cast the same way.
    for (const Runner& r :
         {Runner{"Run_3000_Character", LC::SOLVANI}, Runner{"Run_6000_Character", LC::WARRIOR_SOLVANI},
          Runner{"Run_9000_Character", LC::SOLVANI_MIGHTY},
          Runner{"Run_12000_Character", LC::SOLVANI_SUPREME}, Runner{"Run_15000_Character", LC::YELNA}})
        t.add(r.id, Kind{&RunCharacter, static_cast<int>(r.character)});
    t.add(RunNoCoins, "Run_#_NoCoins", {500, 1500, 2500, 3500, 4500});
    t.add(RunNoPowerUps, "Run_#_NoPowerups", {3000, 4000, 5000, 6000, 7000});
    t.add(RunOneRun, "Run_#_OneRun", {1000, 2000, 3000, 4000, 5000});
    t.add(RunSpace, "Run_Space_#", {1000, 2500, 5000});
    t.add(RunTime, "Run_Time_#", {100, 200, 300});
    // Here the number tells five missions of the same kind apart; the 1 is a fixed part of the id.
    t.add(SkipMission, "Skip_1_Mission#", {1, 2, 3, 4, 5});
    t.add(Slide, "Slide_#", {20, 40, 60, 80, 100});
    t.add(SlideLeft, "Slide_#_Left", {25, 45, 65, 85, 105});
    t.add(SlideMiddle, "Slide_#_Middle", {35, 55, 75, 95, 115});
    t.add(SlideRight, "Slide_#_Right", {30, 50, 70, 90, 110});
    t.add(SlidePots, "Slide_#_pots", {10, 15, 20, 25, 30});
    t.add(SlideWoods, "Slide_#_woods", {10, 15, 20, 25, 30});
    t.add(SlidePipe, "Slide_Pipe_#", {5, 10, 20});
    t.add(SlidePipe, "Slide_Pipe_#_Duplicate", {5, 10, 20});
    // A second list for the same pattern. It shares no number with the one above, so both ids are
    // added.
    t.add(SlidePipe, "Slide_Pipe_#", {6, 8});
    t.add(SpendN, "Spend_#_Coins", {500, 1000, 1500, 2000, 2500});
    t.add(SpendCoins, "Spend_Coins_#", {1000, 2000, 3000});
    t.add(StaySame, "Stay_#_Same", {10, 20, 30, 40, 50});
    t.add(StrafeManhole, "Strafe_Manhole_#", {10, 20});
    t.add(StrafeSignal, "Strafe_Signal_#", {5, 10, 20});
    t.add(Survive, "Survive_#_SingleRun", {30, 50, 70, 90, 110});
    t.add(UnlockMystery, "Unlock_#_Mystery", {2, 3, 4, 5, 6});
    // For the upgrade ids, param is the item's index in the upgrade data and also selects its
    // snapshot.
    t.add("Upgrade_Double", Kind{&Upgrade, CoinDoublerItem});
    t.add("Upgrade_Magnet", Kind{&Upgrade, CoinMagnetItem});
    t.add("Upgrade_Shield", Kind{&Upgrade, ShieldItem});
    t.add("Upgrade_Speed", Kind{&Upgrade, SpeedItem});
    t.add(UseFeathers, "Use_#_Feathers", {3, 6, 9, 12, 15});
    t.add(UseHeadstart, "Use_#_Headstart", {2, 3, 4, 5, 6});
    t.add(UseMega, "Use_#_Mega", {2, 3, 4, 5, 6});
    return t;
}

// Built on the first call and kept until the program ends, which keeps the pointers and views
// handed out below valid. The language makes this first build happen once even when threads call
// together.
const Table& table() {
    static const Table t = build();
    return t;
}

// Read in every test pass: built in place for the ids the table knows, all far shorter than this.
class SpendBaselineKey {
public:
    // The prefix takes 21 of the 64 characters, which leaves 43 for the id; "Spend_1000_Coins"
    // makes a key of 37. The id is part of the key so that each spending mission has its own
    // baseline.
    explicit SpendBaselineKey(const Mission& mission) {
        constexpr std::string_view prefix = "SpendMissionBaseline_";
        if (prefix.size() + mission.id.size() > buffer_.size()) {
            // A longer id goes to a heap string, so the key is never cut short and two long ids
            // cannot end up sharing one.
            long_ = std::string(prefix) + mission.id;
            key_ = long_;
            return;
        }
        std::copy(prefix.begin(), prefix.end(), buffer_.begin());
        std::copy(mission.id.begin(), mission.id.end(), buffer_.begin() + prefix.size());
        key_ = std::string_view(buffer_.data(), prefix.size() + mission.id.size());
    }
    // The view points into this object, so it is good only while the object lives. A temporary
    // passed straight to a Prefs call lasts until that call returns.
    operator std::string_view() const { return key_; }

private:
    std::array<char, 64> buffer_{};
    std::string long_;
    // Points at either buffer_ or long_ of this same object. A copied key would still look into
    // the original, so build a new one from the mission instead.
    std::string_view key_;
};

} // namespace

// The match is exact, including upper and lower case. Null means the id has no rules, and the
// callers then skip the mission or fall back to its plain goal.
const Kind* Find(std::string_view id) {
    const Table& t = table();
    const auto it = t.kinds.find(id);
    return it == t.kinds.end() ? nullptr : &it->second;
}

// In the order in which build() adds them, with a repeated id listed once. The views stay valid
// because the table is not destroyed before the program ends.
std::vector<std::string_view> Ids() {
    return table().order;
}

// Returns double so that whole counts and fractional times or distances go through one path; an
// int fits exactly. A new counter needs a case both here and in Zero, or it would read 0 or not be
// cleared.
double Value(Counter counter, DataManager& data, const Mission& mission) {
    switch (counter) {
    case C::None:
        return 0;
    case C::Jumps:
        return data.GetJumpCount();
    case C::LeftJumps:
        return data.GetLeftJumpCount();
    case C::CentreJumps:
        return data.GetCentreJumpCount();
    case C::RightJumps:
        return data.GetRightJumpCount();
    case C::JumpsOneRun:
        return data.GetJumpCount_OneRun();
    // The bull and taxi missions both end up at this one count.
    case C::MovingObstacleJumps:
        return data.GetTaxiJumpCount();
    case C::CarJumps:
        return data.GetJumpCarCount();
    case C::Slides:
        return data.GetSlideCount();
    case C::LeftSlides:
        return data.GetLeftSlideCount();
    case C::CentreSlides:
        return data.GetCentreSlideCount();
    case C::RightSlides:
        return data.GetRightSlideCount();
    // Also what the pot-slide missions show, although their test follows the count below.
    case C::PipeSlides:
        return data.GetSlidePipeCount();
    case C::PotSlides:
        return data.GetSlidePotCount();
    case C::SignalsAvoided:
        return data.GetSignalAvoidedCount();
    case C::LeftCoins:
        return data.GetLeftCoins();
    case C::CentreCoins:
        return data.GetCentreCoins();
    case C::RightCoins:
        return data.GetRightCoins();
    case C::CollectedCoins:
        return data.GetCollectedCoinsForMission();
    case C::MagnetPickUps:
        return data.GetNumOfMagnetPowerUpsCollectedForMission();
    case C::ShieldPickUps:
        return data.GetNumOfShieldPowerUpsCollectedForMission();
    case C::SpeedPickUps:
        return data.GetNumOfSpeedPowerUpsCollectedForMission();
    case C::DoublerPickUps:
        return data.GetNumOfDoubleCoinPowerUpsCollectedForMission();
    case C::MegaCoinPickUps:
        return data.GetNumOfMegaCoinsCollected_ForMission();
    case C::WingsPickUps:
        return data.GetTotalJetpackCollectedForMission();
    case C::WingsCoins:
        return data.GetWingsCoins();
    case C::MagnetCoins:
        return data.GetMagnetCoins();
    case C::DailyLetters:
        return data.GetDailyLettersCount();
    case C::RunsForMissions:
        return data.getPlayCountForMission();
    case C::ChallengeDays:
        return data.GetContinuousDayForDailChallenge();
    case C::Laps:
        return data.GetLapCountForMission();
    case C::BoxesBought:
        return data.GetBoughtMysteryBoxCount();
    case C::TimedBoxesOpened:
        return data.GetTimerMysteryBoxOpenCount();
    case C::HeadStartsUsed:
        return data.GetUsedHeadStartCount();
    case C::MegaHeadStartsUsed:
        return data.GetUsedMegaHeadStartCount();
    case C::TokensSpent:
        return data.GetFeatherSync();
    case C::MissionsSkipped:
        return data.GetTotalSkippedMission();
    // The total keeps growing, so a mission sees only what was spent since its baseline: 12000
    // spent with a baseline of 11500 gives 500. Without a saved baseline the whole total counts.
    // The total becomes a double first, so the subtraction cannot overflow.
    case C::CoinsSpent:
        return static_cast<double>(data.GetTotalSpentCoins()) -
               engine::Prefs::getInt(SpendBaselineKey(mission), 0);
    case C::OwnScoreBeats:
        return data.GetBeatYourOwnScoreCount();
    case C::TimeSurvived:
        return data.GetPlayerTimeSurvived();
    // Can be read as a counter, but Zero leaves it alone.
    case C::RunCoins:
        return data.getLevelCoins();
    case C::MissionCoins:
        return data.GetTotalCoinsForMission();
    // The three distances are separate counters, and a family lists in its resets which of them
    // start over together.
    case C::RunDistance:
        return data.GetTotalDistMovedForMission();
    case C::CumulativeDistance:
        return data.GetCumulativeDistanceMovedForMission();
    case C::LifetimeDistance:
        return data.GetCumulativeDistanceMoved_LifeTime();
    case C::NoCoinsDistance:
        return data.GetCumulativeDistanceMovedForMission_NoCoins();
    case C::NoPowerUpsDistance:
        return data.GetCumulativeDistanceMovedForMission_NoPowerUps();
    }
    // Reached only by a value outside the enum, since the cases above return.
    return 0;
}

// The counterpart of Value: after this call the counter should read 0 for the given mission. Apart
// from spent coins, the mission itself plays no part, so the clearing reaches the other missions
// on the same counter too.
void Zero(Counter counter, DataManager& data, const Mission& mission) {
    switch (counter) {
    // None fills the unused entries of the resets lists, and the coins of the current run are not
    // a mission's to clear.
    case C::None:
    case C::RunCoins:
        break;
    case C::Jumps:
        data.SetJumpCount(0);
        break;
    case C::LeftJumps:
        data.SetLeftJumpCount(0);
        break;
    case C::CentreJumps:
        data.SetCentreJumpCount(0);
        break;
    case C::RightJumps:
        data.SetRightJumpCount(0);
        break;
    case C::JumpsOneRun:
        data.SetJumpCount_OneRun(0);
        break;
    case C::MovingObstacleJumps:
        data.SetTaxiJumpCount(0);
        break;
    case C::CarJumps:
        data.SetJumpCarCount(0);
        break;
    case C::Slides:
        data.SetSlideCount(0);
        break;
    case C::LeftSlides:
        data.SetLeftSlideCount(0);
        break;
    case C::CentreSlides:
        data.SetCentreSlideCount(0);
        break;
    case C::RightSlides:
        data.SetRightSlideCount(0);
        break;
    case C::PipeSlides:
        data.SetSlidePipeCount(0);
        break;
    case C::PotSlides:
        data.SetSlidePotCount(0);
        break;
    case C::SignalsAvoided:
        data.SetSignalAvoidedCount(0);
        break;
    case C::LeftCoins:
        data.SetLeftCoins(0);
        break;
    case C::CentreCoins:
        data.SetCentreCoins(0);
        break;
    case C::RightCoins:
        data.SetRightCoins(0);
        break;
    case C::CollectedCoins:
        data.SetCollectedCoinsForMission(0);
        break;
    // Clears the count for both the Collect and the Pick missions of this power-up, as the next
    // four cases do for theirs where both families exist.
    case C::MagnetPickUps:
        data.SetNumOfMagnetPowerUpsCollectedForMission(0);
        break;
    case C::ShieldPickUps:
        data.SetNumOfShieldPowerUpCollectedForMission(0);
        break;
    case C::SpeedPickUps:
        data.SetNumOfSpeedPowerUpsCollectedForMission(0);
        break;
    case C::DoublerPickUps:
        data.SetNumOfDoubleCoinPowerUpsCollectedForMission(0);
        break;
    case C::MegaCoinPickUps:
        data.SetNumOfMegaCoinsCollected_ForMission(0);
        break;
    case C::WingsPickUps:
        data.SetTotalJetpackCollectedForMission(0);
        break;
    case C::WingsCoins:
        data.SetWingsCoins(0);
        break;
    case C::MagnetCoins:
        data.SetMagnetCoins(0);
        break;
    case C::DailyLetters:
        data.SetDailyLettersCount(0);
        break;
    case C::RunsForMissions:
        data.SetPlayCountForMission(0);
        break;
    case C::ChallengeDays:
        data.SetContinuousDayForDailChallenge(0);
        break;
    case C::Laps:
        data.SetLapCountForMission(0);
        break;
    case C::BoxesBought:
        data.SetBoughtMysteryBoxCount(0);
        break;
    case C::TimedBoxesOpened:
        data.SetTimerMysteryBoxOpenCount(0);
        break;
    case C::HeadStartsUsed:
        data.SetUsedHeadStartCount(0);
        break;
    case C::MegaHeadStartsUsed:
        data.SetUsedMegaHeadStartCount(0);
        break;
    case C::TokensSpent:
        data.SetFeatherSync(0);
        break;
    case C::MissionsSkipped:
        data.SetTotalSkippedMission(0);
        break;
    // The total itself is not cleared, because other spending missions measure from it. The
    // baseline moves up to it instead, so Value gives 0 for this mission and 300 after another 300
    // coins.
    case C::CoinsSpent:
        engine::Prefs::setInt(SpendBaselineKey(mission), data.GetTotalSpentCoins());
        break;
    case C::OwnScoreBeats:
        data.SetBeatYourOwnScoreCount(0);
        break;
    // The clock has a reset call of its own instead of a setter.
    case C::TimeSurvived:
        data.ResetTimePlayerSurvived();
        break;
    case C::MissionCoins:
        data.SetTotalCoinsForMission(0);
        break;
    // FinishGameInBetween reads this distance for its window, although the Finish family itself
    // lists no resets.
    case C::RunDistance:
        data.SetTotalDistanceMovedForMission(0);
        break;
    case C::CumulativeDistance:
        data.SetCumulativeDistanceMovedForMission(0);
        break;
    case C::LifetimeDistance:
        data.SetCumulativeDistanceMoved_LifeTime(0);
        break;
    case C::NoCoinsDistance:
        data.SetCumulativeDistanceMovedForMission_NoCoins(0);
        break;
    case C::NoPowerUpsDistance:
        data.SetCumulativeDistanceMovedForMission_NoPowerUps(0);
        break;
    }
}

// Gives -1 when there is no upgrade table or the item is outside it, which callers must check
// because 0 is an ordinary level. The negative test comes before the cast to an unsigned index.
int UpgradeLevel(int item) {
    UpgradeData* upgrades = UpgradeData::instance.get();
    if (!upgrades || item < 0 || static_cast<size_t>(item) >= upgrades->upgradeDataItem.size()) return -1;
    return upgrades->upgradeDataItem[static_cast<size_t>(item)].getUpgradelevel();
}

// Returns a reference so that the test can read the snapshot and the functions below can write it
// through one mapping. An item other than the first three ends up at the speed snapshot.
int& UpgradeSnapshot(DataManager& data, int item) {
    switch (item) {
    case CoinMagnetItem:
        return data.magnetUpgradeLevelForMission;
    case CoinDoublerItem:
        return data.doubleCoinUpgradeLevelForMission;
    case ShieldItem:
        return data.shieldUpgradeLevelForMission;
    default:
        return data.speedUpgradeLevelForMission;
    }
}

// Must pair the items in the same way as UpgradeSnapshot. The names are keys in saved preferences:
// after a change the old snapshot is not found, and loading would take a new one at the current
// level.
std::string_view UpgradeSnapshotKey(int item) {
    switch (item) {
    case CoinMagnetItem:
        return "magnetUpgradeLevelForMission";
    case CoinDoublerItem:
        return "doubleCoinUpgradeLevelForMission";
    case ShieldItem:
        return "shieldUpgradeLevelForMission";
    default:
        return "speedUpgradeLevelForMission";
    }
}

// Sets the point that an Upgrade mission has to exceed: with a snapshot of 2, level 3 completes
// it.
void TakeUpgradeSnapshot(DataManager& data, int item) {
    const int level = UpgradeLevel(item);
    // Storing -1 would make level 0 look like an upgrade, so a failed reading leaves both the
    // field and the preference as they were.
    if (level < 0) {
        engine::Log::warning("MissionObjectives: no upgrade table; snapshot of item " + std::to_string(item) +
                             " not taken");
        return;
    }
    // The field is what the test compares against; the preference brings the same value back at
    // the next load. Both are written so that they agree.
    UpgradeSnapshot(data, item) = level;
    engine::Prefs::setInt(UpgradeSnapshotKey(item), level);
}

// A saved snapshot wins over the current level, so an upgrade bought before the load still counts:
// saved 2 and level 3 complete the mission. Without a saved one, the current level becomes the
// starting point.
void LoadUpgradeSnapshots(DataManager& data) {
    for (int item : {CoinMagnetItem, CoinDoublerItem, ShieldItem, SpeedItem}) {
        const std::string_view key = UpgradeSnapshotKey(item);
        // Asks for the key itself because a saved level of 0 could not be told from a missing one
        // by its value. With neither a key nor a readable level, the field stays as it is.
        if (engine::Prefs::hasKey(key))
            UpgradeSnapshot(data, item) = engine::Prefs::getInt(key, 0);
        else if (UpgradeLevel(item) >= 0)
            TakeUpgradeSnapshot(data, item);
    }
}

} // namespace MissionObjectives
