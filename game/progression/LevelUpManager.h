#pragma once
// The level table: what a level-up from each progression level costs in stars and pays in coins.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

class LevelUp {
public:
    int numberOfStarsRequired = 0;
    int bonusCoins = 0;
};

class LevelUpManager : public engine::Component {
public:
    static constexpr int TOTAL_LEVELS = 100;

    static inline engine::Handle<LevelUpManager> instance;

    // By progression level, 0 the first; empty until a whole table has been read.
    std::vector<LevelUp> gameLevels;

    void awake() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    // Of the entry at the current progression level; 0 past the end of the table.
    int GetNumberOfStarsRequiredforCurrenLevel() const;
    int GetBonusCoinsForCurrentLevel() const;

private:
    const LevelUp* current() const;
};
