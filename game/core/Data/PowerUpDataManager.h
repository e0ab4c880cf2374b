#pragma once
// Holds the reward kinds granted by rewards, boxes, spins and character extras.
class PowerUpDataManager {
public:
    enum class eRewardType {
        NONE = 0,
        COINS = 1,
        SHIELD = 2,
        SPEEDBOOST = 3,
        HEADSTART = 4,
        COIN_MAGNET = 5,
        COIN_DOUBLER = 6,
        SCORE_BOOSTER = 7,
        MEGAHEADSTART = 8,
        PREMIUM_CURRENCY = 9,
        CAP = 10,
        MAX = 11
    };
};
