#pragma once
// The pause screen's component: the day's word challenge with a countdown taken from the server
// timer, and the active mission set with a skip for coins. Both widgets are rebuilt from the saved
// state on each showing and focus gain. The countdown runs on real time, since the world is paused;
// after an answer that leaves nothing to count (offline, a failed request, a time that is no whole
// number) the timer is asked again only after RetryRealSeconds, and such re-requests never reopen the
// level-up popup, which is checked once per showing and focus gain.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"

class GUIClickEventReceiver;

namespace engine {
class GameObject;
}

namespace engine::ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
} // namespace engine::ui

class PausePanel : public engine::Component {
public:
    static constexpr float RetryRealSeconds = 30;
    static constexpr float BadgeThresholds[3] = {0.07f, 0.40f, 0.74f};

    static inline engine::Handle<PausePanel> instance;

    // Set in the scene.
    engine::Handle<GUIClickEventReceiver> Resume, MainMenu, Settings;
    engine::Handle<engine::ui::Label> m_TimeLeft, m_TimeLeftChallengeComplete, m_CompleteChallengeIn;
    engine::Handle<engine::GameObject> LetterGrid;
    engine::Handle<engine::GameObject> onlineContentCompleted, onlineContentIncomplete;
    engine::Handle<engine::GameObject> missionsGrid, moreMissions;
    engine::Handle<engine::ui::ProgressBar> m_Progressbar;
    engine::Handle<engine::ui::Label> m_ProgressText;
    std::vector<engine::Handle<engine::ui::Sprite>> Progress_badges;
    std::vector<engine::Handle<engine::ui::Sprite>> Mission_Icons, Mission_Checkmarks;
    std::vector<engine::Handle<engine::ui::ProgressBar>> Mission_Progress;
    std::vector<engine::Handle<engine::ui::Label>> Mission_Info, Mission_Skip_Cost;
    std::vector<engine::Handle<engine::ui::Button>> Mission_Skip_Button;
    engine::Handle<engine::GameObject> ChallengeCompleteWidget, ChallengeNotCompleteWidget;
    engine::Handle<engine::ui::Sprite> Reward_safebox, Reward_coin, Reward_superbox;

    int milliseconds = 0;
    engine::Color m_LetterColor{0.078431375f, 0.54901963f, 0.9882353f, 1};
    engine::Color m_TintColor{0.42352942f, 0.34117648f, 0.98039216f, 1};
    engine::Color m_DisableColor{0.7137255f, 0.74509805f, 0.3647059f, 1};
    std::string DailyChallengeWord, PickedUpWord;

    void awake() override;
    void onEnable() override;
    void onApplicationFocus(bool focused) override;
    void onDestroy() override;

    // Rebuilds both widgets and asks the server timer; the level-up check only when the screen is
    // shown or regains focus.
    void Initialize(bool checkLevelUp = true);
    void OnTimerAPIResult();
    void ParseData();
    static std::string GetDoubleDigitNumber(int n);
    void UpdateDailyLetters();
    void UpdateWidgetPanel();
    void CheckForCompletedMission();
    void ResetMissionIcons();
    void CheckForLevelUp();
    void OverloadMissions();
    void BuyMission1() { BuyMission(0); }
    void BuyMission2() { BuyMission(1); }
    void BuyMission3() { BuyMission(2); }
    void BuyMission(int index);
    void OnGreedyClick() {}

private:
    engine::Routine StartTimer();
    engine::Routine UpdateRewardImage();
    engine::Routine RequestAgain();
    engine::Routine DelayedLevelUpCheck();
    bool missionsShown() const;
    int skipCost() const;

    // ParseData is running on a fresh answer of the timer, not on a tick of the countdown.
    bool answered_ = false;
};
