#pragma once
// A distance window: the next item of a kind is due once the run passes a drawn distance.
#include <string>

#include "services/Utils/VXJsonHelper.h"

class RangedSpawnData {
public:
    std::string name;
    int min = 0;
    int max = 0;
    float mileStone = 0;
    float target = -1;

    RangedSpawnData() = default;

    void UpdateMilestone() {
        mileStone = target;
        target = -1;
    }
    void Reset() {
        mileStone = 0;
        target = -1;
    }
    void Copy(const RangedSpawnData& data) {
        name = data.name;
        min = data.min;
        max = data.max;
        mileStone = data.mileStone;
        target = data.target;
    }
};

VX_JSON_RECORD(RangedSpawnData, name, min, max, mileStone, target)
