#pragma once
// One day's tile of the daily challenge's reward strip: its day label and payment by DayNumber, and
// its look by status. The claim button is given its command but never shown: the day's reward is
// paid by the reward panel at the end of a run.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace engine::ui {
class Label;
class Sprite;
} // namespace engine::ui
class GUIClickEventReceiver;

class DailyRewardSubPanel : public engine::Component {
public:
    enum class PanelStatus { NONE = 0, LOCKED = 1, UNLOCKED = 2, FINISHED = 3, CLAIMED = 4 };
    enum class Rewards { NONE = 0, COINS = 1, MYSTERY_BOX = 2, SUPER_MYSTERY_BOX = 3 };

    engine::Handle<engine::ui::Label> m_DayName, m_RewardValue;
    engine::Handle<engine::ui::Sprite> m_RewardSprite, m_Tick, m_OuterGlow, m_BlackBg, m_fadeImage;
    engine::Handle<engine::GameObject> MysteryBox;
    // 0 to 4, set per tile in the scene.
    int DayNumber = 0;
    engine::Handle<GUIClickEventReceiver> ClaimButton;

    PanelStatus m_PanelStatus_Obj = PanelStatus::NONE;
    Rewards m_Rewards_Obj = Rewards::NONE;

    PanelStatus m_PanelStatus() const { return m_PanelStatus_Obj; }
    void m_PanelStatus(PanelStatus status);
    Rewards m_Rewards() const { return m_Rewards_Obj; }
    void m_Rewards(Rewards reward);

    void onEnable() override;

private:
    void UpdatePanelStatus();
    void UpdateRewardVisual();
};
