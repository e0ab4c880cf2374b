#pragma once
// The Play Games ids of the game: 19 achievements and, in the last slot, the leaderboard. They are
// configuration of the Play Games project; a build sets its own before start-up.
#include <array>
#include <string>

class GPGSAchievement {
public:
    static constexpr size_t COUNT = 20;
    static constexpr size_t LEADERBOARD_SLOT = 19;

    // Slot order is the order in which remembered unlocks are re-reported.
    static std::array<std::string, COUNT> AchievementArray;
};
