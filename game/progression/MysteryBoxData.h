#pragma once
// Odds of one kind of mystery box: rarity tiers with a share in percent, each with rewards drawn
// with equal chance.
#include <vector>

#include "core/Data/PowerUpDataManager.h"

class MysteryBoxData {
public:
    enum class eMysteryBoxType { NONE = 0, MYSTERY_BOX = 1, SUPER_MYSTERY_BOX = 2 };

    struct MinMaxRange {
        int Min = 0;
        int Max = 0;
    };

    struct MysteryBoxReward {
        enum class eRarity { NONE = 0, COMMON = 1, SPECIAL = 2, RARE = 3 };

        struct MysteryBoxRewardData {
            PowerUpDataManager::eRewardType m_RewardType = PowerUpDataManager::eRewardType::NONE;
            // Amount range of coins and tokens.
            MinMaxRange m_MinMax;
            // Fixed amount of every other kind.
            int m_Value = 0;
        };

        eRarity m_Rarity = eRarity::NONE;
        int m_Probability = 0;
        std::vector<MysteryBoxRewardData> m_MysteryBoxRewardData;
    };

    eMysteryBoxType m_MysteryBoxType = eMysteryBoxType::NONE;
    std::vector<MysteryBoxReward> m_MysteryBoxReward;
};
