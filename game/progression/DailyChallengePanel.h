#pragma once
// The daily challenge screen: the day's word with the letters picked up, the countdown to the next
// challenge day and the strip of five day tiles. Today's tile is read by the screen manager at the
// end of a run: a FINISHED tile sends the player to the day's reward first.
// The countdown asks the timer service again on every whole hour; an answer of nothing left (offline,
// or a failed request) is asked again only after RetrySeconds of real time, so a screen left open
// offline makes a bounded number of requests.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "progression/DailyRewardSubPanel.h"

namespace engine::ui {
class Grid;
class Label;
class Sprite;
} // namespace engine::ui
class GUIClickEventReceiver;

class DailyChallengePanel : public engine::Component {
public:
    static inline engine::Handle<DailyRewardSubPanel> m_TodayRewardPanel;
    static constexpr float RetrySeconds = 30;
    static constexpr float LetterCellWidth = 80;

    engine::Handle<GUIClickEventReceiver> Back_Btn;
    engine::Handle<engine::ui::Label> m_TimeLeft, m_TimeLeftChallengeComplete;
    engine::Handle<engine::ui::Grid> LetterGrid;
    engine::Handle<engine::ui::Label> m_CompleteChallengeIn;
    engine::Handle<engine::GameObject> ChallengeCompleteWidget, ChallengeNotCompleteWidget;
    // The time left until the next challenge day.
    int milliseconds = 0;
    static constexpr engine::Color LetterColor{0.078431375f, 0.54901963f, 0.9882353f, 1};
    static constexpr engine::Color TintColor{0.42352942f, 0.34117648f, 0.98039216f, 1};
    static constexpr engine::Color DisableColor{0.7137255f, 0.74509805f, 0.3647059f, 1};
    // Picked-up letters, letters still to collect, and the next day's word.
    engine::Color m_LetterColor = LetterColor;
    engine::Color m_TintColor = TintColor;
    engine::Color m_DisableColor = DisableColor;
    std::vector<engine::Handle<DailyRewardSubPanel>> m_DailyRewardSubPanelList;
    std::string DailyChallengeWord, PickedUpWord;
    engine::Handle<engine::ui::Sprite> Reward_safebox, Reward_coin, Reward_superbox;

    void onEnable() override;
    void onDisable() override;
    void onApplicationFocus(bool focus) override;

    void UpdateWidgetPanel();
    void Initialize();
    void OnTimerAPIResult();
    void ParseData();
    void UpdateDailyLetters();
    void UpdateDailyRewardsPanel();
    // The end of a run's refresh of the letters and tiles, shown or not; it asks no timer.
    void RefreshTodayReward();
    static std::string GetDoubleDigitNumber(int n);
    // HH:MM:SS of a time left, hours modulo 24, negative read as 0.
    static std::string CountdownText(int milliseconds);

private:
    engine::Routine UpdateRewardImage();
    // Counts down to the next whole hour, or waits RetrySeconds of real time after nothing left; then
    // asks again.
    engine::Routine StartTimer(bool retry);
    bool counting_ = false;
};
