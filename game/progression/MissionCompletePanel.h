#pragma once
// The mission-set screen's component: the three missions' bars, the set's bar with its badges, the
// multiplier, bonus and coin count, and the two layouts (back button, or the level-up button out).
// The screen manager's entry draws the mission rows, stars and skip costs on the same panel.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine::ui {
class Label;
class ProgressBar;
class Slider;
class Sprite;
} // namespace engine::ui
class GUIClickEventReceiver;

class MissionCompletePanel : public engine::Component {
public:
    enum class eSourceType { NONE = 0, MAINMENU = 1, INGAME = 2 };

    static inline eSourceType _Source = eSourceType::NONE;
    static inline engine::Handle<MissionCompletePanel> instance;
    // Where the set's bar lights each badge.
    static constexpr float BadgeThresholds[3] = {0.07f, 0.40f, 0.74f};
    static constexpr const char* LitBadgeSprite = "Indian-patch";
    static constexpr const char* BannerPlacement = "Banner_Missions";

    engine::Handle<GUIClickEventReceiver> NextLevel, BackBtn, SkipMission1, SkipMission2, SkipMission3;
    engine::Handle<engine::ui::Label> _MultiplierText, _RewardAmount, m_infolabel, m_CurrentCoinsText,
        MissionOverLabel;
    engine::Handle<engine::ui::Slider> _ProgressBar;
    std::vector<engine::Handle<engine::ui::ProgressBar>> Mission_Progress;
    std::vector<engine::Handle<engine::ui::Label>> Mission_Info;
    std::vector<engine::Handle<engine::ui::Sprite>> Progress_badges;
    engine::Handle<engine::ui::Sprite> blacktexture;
    std::vector<engine::Handle<engine::GameObject>> DisableObjects;
    // The level-up button is out: the back button leads on to the level-up.
    bool popped = false;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void UpdateData();
    void GoToLevelUp();
    void ClosePoppedUpState();
    void EnableSkipButtons(bool activate);
    void ShowAfterLevelLimitPanel();
    void CoinUpdate();
    void OnGreedyClick() {}

    // p + 2 held to 0..30.
    static int Multiplier(int progressionLevel);
    // current / goal, and 0 for a goal of 0 rather than a NaN fill.
    static float Progress(int current, int goal);
    // The count-up's step from the shown number toward the total.
    static int CoinStep(int shown, int total);

private:
    engine::Routine EnableAnimation();
    engine::Routine CoinUpdateAnimation();
};
