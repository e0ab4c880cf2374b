/*
 * Checks the scene's achievements against two lifetime totals, distance and coins, and sends the
 * games service id of each one that has reached its goal. totalOf chooses the total from fixed id
 * lists; an id in neither list is passed over, as is the whole check when there is no save data.
 */
#include "progression/AchievementManager.h"

#include <string_view>

#include "core/Data/DataManager.h"
#include "online/GPGSManager.h"

namespace {

enum class Total { None, Distance, Coins };

Total totalOf(std::string_view id) {
    for (std::string_view d :
         {"Start_Game", "Run_10000", "Run_100000", "Level_10", "Bronze_Medal", "Platinum_Medal"})
        if (id == d) return Total::Distance;
    for (std::string_view c : {"Collect_Coins_10000", "Collect_Coins_50000", "Silver_Medal", "Gold_Medal"})
        if (id == c) return Total::Coins;
    return Total::None;
}

} // namespace

void AchievementManager::CheckAchievementsComplete() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    for (const Achievement& achievement : achievements) {
        const Total total = totalOf(achievement.id);
        if (total == Total::None) continue;
        const int value = total == Total::Distance ? data->GetTotalDistanceCovered() : data->GetTotalCoins();
        // Reaching the goal exactly is enough: a goal of 10000 passes at 10000, not at 9999.
        if (value < achievement.achievementGoal) continue;
        auto id = playGamesIds.find(achievement.id);
        if (id == playGamesIds.end()) continue;
        if (GPGSManager* games = GPGSManager::Instance()) games->UnlockAchievement(id->second);
    }
}
