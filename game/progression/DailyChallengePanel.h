#pragma once
// The daily challenge screen. Today's tile is read by the screen manager at the end of a run: a
// FINISHED tile sends the player to the day's reward first.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/DailyRewardSubPanel.h"

class DailyChallengePanel : public engine::Component {
public:
    static inline engine::Handle<DailyRewardSubPanel> m_TodayRewardPanel;
};
