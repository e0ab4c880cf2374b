#pragma once
// One day's tile of the daily challenge's reward strip.
#include "engine/Component.h"

class DailyRewardSubPanel : public engine::Component {
public:
    enum class PanelStatus { NONE = 0, LOCKED = 1, UNLOCKED = 2, FINISHED = 3, CLAIMED = 4 };

    PanelStatus m_PanelStatus_Obj = PanelStatus::NONE;
};
