#pragma once
// The achievement catalogue of the main scene.
#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/Achievement.h"

class AchievementManager : public engine::Component {
public:
    static constexpr int TOTAL_ACHIEVEMENTS = 19;

    static inline engine::Handle<AchievementManager> instance;

    std::array<Achievement, TOTAL_ACHIEVEMENTS> achievements{};

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
};
