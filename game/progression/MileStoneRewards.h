#pragma once
// A variant's add-on drop table: per unlock stage, its share and the add-ons with the copies each
// needs.
#include <vector>

#include "progression/AddOnsType.h"
#include "runner/LittleSolvaniManager.h"

class MileStoneRewards {
public:
    struct UnlockAdonsData {
        AddOnsType m_adons = AddOnsType::NONE;
        int count = 0;
    };
    struct AdonsData {
        int probability = 0;
        std::vector<UnlockAdonsData> m_UnlockAdonsDatalist;
    };

    LittleSolvaniManager::Character m_Character = LittleSolvaniManager::Character::SOLVANI;
    // Entry 0 is stage 1, entry 1 stage 2.
    std::vector<AdonsData> m_AdonsDataList;
};
