#pragma once
// The achievement catalogue of the main scene.
#include <array>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/Achievement.h"

class AchievementManager : public engine::Component {
public:
    static constexpr int TOTAL_ACHIEVEMENTS = 19;

    static inline engine::Handle<AchievementManager> instance;

    std::array<Achievement, TOTAL_ACHIEVEMENTS> achievements{};
    // Configuration: the games service's id of each achievement earned from the lifetime totals.
    std::map<std::string, std::string, std::less<>> playGamesIds;

    void awake() override { instance = this; }
    void onEnable() override { CheckAchievementsComplete(); }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    // Asks the games service to unlock every achievement whose lifetime total has reached its goal,
    // each time: the service remembers unlocks, this does not.
    void CheckAchievementsComplete();
    // Reported by the tutorial and the upgrade screen; nothing is earned this way.
    void AchievementComplete(const std::string&) {}
};
