#pragma once
// The data asset of milestone rewards, add-on stages and box odds that the main scene hands to the
// save data. Its content is authored in data/SaveData/DataHandler.json (see DataTables.h).
#include <vector>

#include "progression/Add_On_Rewards.h"
#include "progression/MileStoneRewards.h"
#include "progression/MysteryBoxData.h"
#include "progression/ProbabilityData.h"
#include "runner/CharacterData.h"

class DataHandler {
public:
    std::vector<MysteryBoxData> m_MysteryBoxData;
    // The distance milestones, in the order they are passed.
    std::vector<Add_On_Rewards> m_Add_on_reward;
    std::vector<CharacterData> m_characterDataList;
    std::vector<MileStoneRewards> m_MileStoneReward;
    std::vector<ProbabilityData> m_ProbabilityData;
};
