#include "online/GPGSAchievement.h"

// Desktop ids; a device build replaces them with its Play Games project's ids.
std::array<std::string, GPGSAchievement::COUNT> GPGSAchievement::AchievementArray = {
    "gpgs_complete_tutorial",
    "gpgs_spend_coins_25000",
    "gpgs_bronze_medal",
    "gpgs_upgrade_all_speedboost",
    "gpgs_gold_medal",
    "gpgs_upgrade_all_shield",
    "gpgs_collect_coins_50000",
    "gpgs_upgrade_all_magnet",
    "gpgs_run_100000",
    "gpgs_spend_coins_50000",
    "gpgs_upgrade_all_doublecoin",
    "gpgs_platinum_medal",
    "gpgs_run_10000",
    "gpgs_revive_25",
    "gpgs_silver_medal",
    "gpgs_start_game",
    "gpgs_level_10",
    "gpgs_achievement_17",
    "gpgs_collect_coins_10000",
    "gpgs_leaderboard_best_score"};
