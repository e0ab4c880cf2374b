// What each mission kind follows, resets, tests and shows, read from the objective table.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "core/Data/DataManager.h"
#include "core/Data/SaveDataPrefs.h"
#include "core/GameManager.h"
#include "progression/MissionManager.h"
#include "progression/MissionObjectives.h"
#include "runner/LittleSolvaniManager.h"

using namespace MissionObjectives;

namespace {

// Without a game manager the answer is "no run", so DuringRun missions rest while AfterRun
// missions can be tested.
bool runActive() {
    const GameManager* game = GameManager::instance.get();
    return game && game->gameActive;
}

// NaN is caught first because std::clamp lets it through, and casting NaN or an out-of-range
// double to int is undefined. Both int limits are exact in a double, so 3000000000.0 becomes
// 2147483647.
int clampToInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Toward zero.
int truncated(double value) {
    return clampToInt(std::trunc(value));
}

// Values that are not finite go round the rounding: an infinity ends at the int limit of its sign,
// NaN at 0.
int roundedHalfToEven(float value) {
    if (!std::isfinite(value)) return clampToInt(value);
    return SaveDataPrefs::RoundHalfToEven(value);
}

// One is added so that progression level 0 still scales by 1; a goal of 1000 at level 2 is shown
// as 3000.
int scale(DataManager& data) {
    return data.GetProgressionLevel() + 1;
}

// The values a mission's rows are drawn from, read once.
struct Reading {
    // References only, so a Reading must not outlive its mission or the data manager. The callers
    // below use it as a temporary within one expression.
    DataManager& data;
    const Mission& mission;
    const Kind& kind;

    const Family& family() const { return *kind.family; }
    int goal() const { return mission.missionGoal; }
    // Reads the family's shown counter, which can differ from the counter the test uses, as with
    // the pot slides.
    double shown() const { return Value(family().shownCounter, data, mission); }
    int runCoins() const { return data.getLevelCoins(); }
    int missionCoins() const { return data.GetTotalCoinsForMission(); }
    int runScore() const { return data.getScore(false); }
    int highScore() const { return data.getHighScore(); }
    int friendScore() const { return data.GetNextFriendsScore(); }

    // Works from live counters, not from CurrentProgress, so families that do not record their
    // progress are still shown up to date.
    int progress() const {
        switch (family().shown) {
        case Shown::Counter:
            return truncated(shown());
        case Shown::CounterAtMostGoal:
            return std::min(truncated(shown()), goal());
        case Shown::RunCoins:
            return runCoins();
        case Shown::RunAndMissionCoins:
            // Coins of the run join only while it is active: 80 mission coins and 30 run coins
            // show 110 during the run and 80 after it. The sum is made in double so that it cannot
            // overflow before the clamp.
            return clampToInt(static_cast<double>(missionCoins()) + (runActive() ? runCoins() : 0));
        case Shown::RunCoinsAtMostGoal:
            return std::min(goal(), runCoins());
        case Shown::OwnScore:
            // Param 1 belongs to Beat_1_OwnScore. Without a high score it shows 0, against the
            // goal of 1 that shownGoal gives in that case.
            return kind.param == 1 && highScore() <= 0 ? 0 : runScore();
        case Shown::FriendScore:
            // A friend score of 0 means there is no score to beat; remaining() answers with the
            // same -1.
            return friendScore() == 0 ? -1 : runScore();
        case Shown::Scaled:
            // Truncates before scaling, so the shown number moves in steps of the scale: 10.7 at
            // level 2 gives 10 * 3 = 30, where ScaledRounded gives 32.
            return clampToInt(static_cast<double>(truncated(shown())) * scale(data));
        case Shown::ScaledRounded:
            return roundedHalfToEven(static_cast<float>(shown()) * static_cast<float>(scale(data)));
        case Shown::Zero:
            return 0;
        }
        return 0;
    }

    // Must scale in the same cases as progress(), or the two shown numbers would no longer be
    // comparable.
    int shownGoal() const {
        switch (family().goal) {
        case Goal::Goal:
            return goal();
        case Goal::HighScore:
            return highScore() <= 0 ? 1 : highScore();
        case Goal::FriendScore:
            return friendScore();
        case Goal::Scaled:
            return clampToInt(static_cast<double>(goal()) * scale(data));
        }
        return goal();
    }

    // Nothing when the family's description is not refreshed.
    std::optional<int> remaining() const {
        // Most differences are not held at zero: goal 20 with a counter of 23 gives -3.
        switch (family().remaining) {
        case Remaining::GoalMinusCounter:
            return clampToInt(goal() - std::trunc(shown()));
        case Remaining::GoalMinusRunCoins:
            return clampToInt(static_cast<double>(goal()) - runCoins());
        case Remaining::GoalMinusRunAndMissionCoins:
            return clampToInt(static_cast<double>(goal()) - missionCoins() - (runActive() ? runCoins() : 0));
        case Remaining::ExactCoins:
            // Once the run has gone past the exact goal, the full goal is shown again: for goal
            // 300, 120 coins leave 180, but 320 coins give 300.
            return goal() >= runCoins() ? clampToInt(static_cast<double>(goal()) - runCoins()) : goal();
        case Remaining::OwnScore:
            if (kind.param == 1 && highScore() < 1) return std::nullopt;
            return clampToInt(static_cast<double>(highScore()) - runScore());
        case Remaining::FriendScore:
            return friendScore() == 0 ? -1 : clampToInt(static_cast<double>(friendScore()) - runScore());
        case Remaining::Scaled:
            return clampToInt((goal() - std::trunc(shown())) * scale(data));
        case Remaining::ScaledRounded:
            // Scales the unrounded difference and rounds last: goal 2000, counter 250.9 and level
            // 1 give 1749.1 * 2, shown as 3498.
            return roundedHalfToEven((static_cast<float>(goal()) - static_cast<float>(shown())) *
                                     static_cast<float>(scale(data)));
        case Remaining::GoalOnly:
            return goal();
        case Remaining::NoRefresh:
            return std::nullopt;
        }
        return std::nullopt;
    }
};

} // namespace

// Most counters belong to the kind, not to the mission, so they are cleared here; otherwise a
// newly drawn mission could complete at once on old counts. With an unknown id or no data manager
// only CurrentProgress is reset.
void MissionManager::ActivateMission(Mission& mission) {
    mission.CurrentProgress = 0;
    const Kind* kind = Find(mission.id);
    DataManager* data = DataManager::instance.get();
    if (!kind || !data) return;
    for (Counter counter : kind->family->resets) Zero(counter, *data, mission);
    // Upgrade missions have no counter to reset; their starting point is the level saved at this
    // moment.
    if (kind->family->test == Test::UpgradeAboveSnapshot) TakeUpgradeSnapshot(*data, kind->param);
}

// Covers all four items whether or not an active mission follows them. An item whose level cannot
// be read keeps its earlier snapshot.
void MissionManager::TakeUpgradeSnapshots() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    for (int item : {CoinMagnetItem, CoinDoublerItem, ShieldItem, SpeedItem})
        TakeUpgradeSnapshot(*data, item);
}

// For each open slot the timing decides whether the mission may be tested now, then the family's
// test reads its counter and calls MissionComplete when the goal is met.
void MissionManager::checkForCompletedMissions() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    for (size_t slot = 0; slot < ACTIVE_MISSIONS; ++slot) {
        if (MissionIngameStatus[slot]) continue;
        // Afresh for each slot: a completion that finishes the set brings the next one in.
        const std::shared_ptr<MissionSet> set = activeMissions;
        if (!set) return;
        // A shared copy, not a reference: completing the third mission can replace the set, and
        // the mission is still needed for the Zero call afterwards.
        const std::shared_ptr<Mission> mission = (*set)[slot];
        if (!mission) continue;
        const Kind* kind = Find(mission->id);
        if (!kind) continue;
        const Family& family = *kind->family;
        const bool active = runActive();
        // AnyPass missions get through in both states; Never missions stop here.
        if ((family.timing == Timing::DuringRun && !active) ||
            (family.timing == Timing::AfterRun && active) || family.timing == Timing::Never)
            continue;
        Mission& m = *mission;
        const int goal = m.missionGoal;
        switch (family.test) {
        case Test::Count: {
            // Kept as a double for the comparison, so 29.9 does not reach a goal of 30; only the
            // recorded progress is truncated.
            const double value = Value(family.counter, *data, m);
            if (family.records) m.CurrentProgress = truncated(value);
            if (value >= goal) {
                MissionComplete(m);
                // Clears the count that was just used up, so that the next mission on this counter
                // does not inherit it.
                Zero(family.counter, *data, m);
            }
            break;
        }
        case Test::RunCoins:
            if (family.records) m.CurrentProgress = data->getLevelCoins();
            if (data->getLevelCoins() >= goal) MissionComplete(m);
            break;
        case Test::RunAndMissionCoins:
            if (static_cast<double>(data->getLevelCoins()) + data->GetTotalCoinsForMission() >= goal) {
                MissionComplete(m);
                data->SetTotalCoinsForMission(0);
            }
            break;
        case Test::ExactCoins:
            m.CurrentProgress =
                clampToInt(static_cast<double>(data->getLevelCoins()) - data->GetTotalCoinsForMission());
            // Only equality completes: with no mission coins, 301 run coins miss a goal of 300.
            if (m.CurrentProgress == goal) {
                MissionComplete(m);
                data->SetTotalCoinsForMission(0);
            }
            break;
        case Test::FriendScore: {
            const int friendScore = data->GetNextFriendsScore();
            // The zero check matters because otherwise a run score of 0 would already count as
            // beating a friend without a score.
            if (friendScore != 0 && data->getScore(false) >= friendScore) MissionComplete(m);
            break;
        }
        case Test::ScaledDistance: {
            // The distance is divided by the scale instead of multiplying the goal: with goal 1000
            // at level 2, 2999 gives 999 and 3000 completes. CurrentProgress therefore holds the
            // unscaled figure.
            const float perLevel =
                static_cast<float>(Value(family.counter, *data, m)) / static_cast<float>(scale(*data));
            m.CurrentProgress = truncated(perLevel);
            if (m.CurrentProgress >= goal) {
                MissionComplete(m);
                Zero(family.counter, *data, m);
            }
            break;
        }
        case Test::Character:
            ScoreWithCharacter(static_cast<int>(slot), kind->param);
            break;
        case Test::FinishWindow:
            FinishGameInBetween(static_cast<int>(slot), kind->lower, kind->upper);
            break;
        case Test::UpgradeAboveSnapshot: {
            const int level = UpgradeLevel(kind->param);
            // A level of -1 means it could not be read and must not complete anything. The level
            // has to be above the snapshot, so an unchanged level does not count.
            if (level >= 0 && level > UpgradeSnapshot(*data, kind->param)) MissionComplete(m);
            break;
        }
        case Test::None:
            break;
        }
    }
}

// Only rewrites the description text and completes nothing. Where remaining() gives nothing, the
// mission keeps the text it has.
void MissionManager::UpdateDescription() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    for (size_t slot = 0; slot < ACTIVE_MISSIONS; ++slot) {
        const std::shared_ptr<MissionSet> set = activeMissions;
        if (!set) return;
        const std::shared_ptr<Mission> mission = (*set)[slot];
        if (!mission) continue;
        const Kind* kind = Find(mission->id);
        if (!kind) continue;
        if (const std::optional<int> remaining = Reading{*data, *mission, *kind}.remaining())
            mission->UpdateConcatDes(*remaining);
    }
}

int MissionManager::GetActiveMissionCurrentProgess(int slot) const {
    if (!activeMissions || slot < 0 || slot >= static_cast<int>(ACTIVE_MISSIONS)) return 0;
    const std::shared_ptr<Mission>& mission = (*activeMissions)[static_cast<size_t>(slot)];
    DataManager* data = DataManager::instance.get();
    const Kind* kind = mission ? Find(mission->id) : nullptr;
    if (!kind || !data) return 0;
    return Reading{*data, *mission, *kind}.progress();
}

int MissionManager::GetActiveMissionGoal(int slot) const {
    if (!activeMissions || slot < 0 || slot >= static_cast<int>(ACTIVE_MISSIONS)) return 0;
    const std::shared_ptr<Mission>& mission = (*activeMissions)[static_cast<size_t>(slot)];
    if (!mission) return 0;
    DataManager* data = DataManager::instance.get();
    const Kind* kind = Find(mission->id);
    // An id the table does not know still shows its plain goal, while its progress reads 0.
    if (!kind || !data) return mission->missionGoal;
    return Reading{*data, *mission, *kind}.shownGoal();
}

// Both bounds are exclusive: with 500 and 800, a run of exactly 500 or 800 does not complete the
// mission. The mission's own goal is not consulted.
void MissionManager::FinishGameInBetween(int slot, float lower, float upper) {
    if (!activeMissions || slot < 0 || slot >= static_cast<int>(ACTIVE_MISSIONS)) return;
    const size_t index = static_cast<size_t>(slot);
    const std::shared_ptr<Mission> mission = (*activeMissions)[index];
    const DataManager* data = DataManager::instance.get();
    if (!mission || !data || MissionIngameStatus[index] || runActive()) return;
    const float distance = data->GetTotalDistMovedForMission();
    if (distance > lower && distance < upper) MissionComplete(*mission);
}

void MissionManager::ScoreWithCharacter(int slot, int character) {
    if (!activeMissions || slot < 0 || slot >= static_cast<int>(ACTIVE_MISSIONS)) return;
    const size_t index = static_cast<size_t>(slot);
    const std::shared_ptr<Mission> mission = (*activeMissions)[index];
    DataManager* data = DataManager::instance.get();
    if (!mission || !data || MissionIngameStatus[index] || !runActive()) return;
    const LittleSolvaniManager* line = LittleSolvaniManager::Instance();
    if (!line || static_cast<int>(line->currentcharacter()) != character) return;
    // Reached only with the right character in play, so CurrentProgress stands still while another
    // one runs.
    mission->CurrentProgress = truncated(data->GetCumulativeDistanceMoved_LifeTime());
    if (mission->CurrentProgress >= mission->missionGoal) {
        MissionComplete(*mission);
        data->SetCumulativeDistanceMoved_LifeTime(0);
    }
}
