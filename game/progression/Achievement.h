#pragma once
// One entry of the achievement catalogue.
#include <string>

class Achievement {
public:
    std::string id;
    std::string achievementName;
    // -1 until the catalogue is read.
    int achievementGoal = -1;
    std::string achievementDescription;
    std::string icon;
};
