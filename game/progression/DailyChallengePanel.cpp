/*
 * Draws the day's word and tiles at once and the countdown when the timer answers. Enabling the
 * panel or regaining focus leads to Initialize, which asks the timer, redraws the letters and then
 * the tiles, and schedules the reward picture. The answer passes through OnTimerAPIResult into
 * milliseconds and on to ParseData, which either starts StartTimer or asks again directly;
 * StartTimer ends by calling Initialize, which closes the loop. The tile pass sets the static
 * m_TodayRewardPanel that the picture routine reads a frame later, so the tiles have to come
 * first.
 */
#include "progression/DailyChallengePanel.h"

#include <algorithm>
#include <charconv>

#include "ads/VXAdmobManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "progression/RewardGrant.h"
#include "services/Utils/Util.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"

namespace {

constexpr int HourMs = 3600000, MinuteMs = 60000, SecondMs = 1000;

void show(engine::GameObject* object, bool on) {
    if (object) object->setActive(on);
}

// Ignores the fraction of a second: 7200999 ms counts as a whole hour, 7201000 does not. Zero
// counts as well, which is what ends a countdown that runs out.
bool wholeHour(int ms) {
    return (ms / MinuteMs) % 60 == 0 && (ms / SecondMs) % 60 == 0;
}

} // namespace

void DailyChallengePanel::onEnable() {
    UpdateWidgetPanel();
    // The zeros go in before Initialize, so they cannot overwrite a time that its timer request
    // brings.
    for (const auto& label : {m_TimeLeft, m_TimeLeftChallengeComplete})
        if (engine::ui::Label* l = label.get()) l->setText("00:00:00");
    Initialize();
}

void DailyChallengePanel::onDisable() {
    const DataManager* data = DataManager::instance.get();
    // The banner is left alone only when save data exists and records the ad removal; without save
    // data it is destroyed. Existing() may give null, and then there is nothing to do.
    if (VXAdmobManager* banners = VXAdmobManager::Existing(); banners && !(data && data->getAdRemoval() != 0))
        banners->DestroyBannerAd();
}

void DailyChallengePanel::onApplicationFocus(bool focus) {
    // The countdown subtracts a second per wait and reads no clock, so after a spell in the
    // background the remaining time is asked for afresh. A hidden or disabled panel skips this, as
    // onEnable will ask when it is shown.
    if (focus && gameObject().activeInHierarchy() && enabled()) Initialize();
}

void DailyChallengePanel::UpdateWidgetPanel() {
    show(ChallengeCompleteWidget.get(), false);
    show(ChallengeNotCompleteWidget.get(), true);
}

void DailyChallengePanel::Initialize() {
    if (GUIClickEventReceiver* own = gameObject().getComponent<GUIClickEventReceiver>())
        own->clickType = ClickType::BackFromDailyChallenge;
    if (GUIClickEventReceiver* back = Back_Btn.get()) back->clickType = ClickType::BackFromDailyChallenge;
    if (GameManager* game = GameManager::instance.get()) {
        // The answer may come after this panel is gone, so the callback holds a handle and looks
        // the panel up again instead of capturing this.
        const engine::Handle<DailyChallengePanel> self(this);
        startRoutine("AccessTimerAPI", game->AccessTimerAPI(
                                           [self] {
                                               if (DailyChallengePanel* panel = self.get())
                                                   panel->OnTimerAPIResult();
                                           },
                                           0));
    } else {
        engine::Log::error("DailyChallengePanel: no run flow controller to ask the timer");
    }
    // Letters and tiles are drawn from saved data without waiting for the timer's answer, so they
    // also appear when the device is offline.
    UpdateDailyLetters();
    UpdateDailyRewardsPanel();
    startRoutine("UpdateRewardImage", UpdateRewardImage());
}

void DailyChallengePanel::OnTimerAPIResult() {
    const GameManager* game = GameManager::instance.get();
    // Starts from 0 so that a missing controller, no network or an unreadable answer all end as
    // nothing left, which ParseData turns into a delayed retry.
    milliseconds = 0;
    if (game && Util::IsNetworkAvailable()) {
        const std::string& text = game->TimerAPIDATA_Obj.timeRemaining;
        long long value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text has to be a number: an empty text, "12s" or a value too large for long
        // long leaves 0. A readable value is then clamped to what an int holds, so -5 becomes 0
        // and 5000000000 becomes 2147483647.
        if (ec == std::errc() && end == text.data() + text.size())
            milliseconds = static_cast<int>(std::clamp<long long>(value, 0, 0x7fffffff));
    }
    ParseData();
}

std::string DailyChallengePanel::GetDoubleDigitNumber(int n) {
    return (n <= 9 ? "0" : "") + std::to_string(n);
}

std::string DailyChallengePanel::CountdownText(int ms) {
    // With 3725000 ms the divisions give 1 hour, 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds, so
    // "01:02:05". Full days drop out: 25 hours reads "01:00:00". The clamp keeps a minus sign out
    // of the two-digit parts.
    ms = std::max(ms, 0);
    return GetDoubleDigitNumber((ms / HourMs) % 24) + ":" + GetDoubleDigitNumber((ms / MinuteMs) % 60) + ":" +
           GetDoubleDigitNumber((ms / SecondMs) % 60);
}

void DailyChallengePanel::ParseData() {
    milliseconds = std::max(milliseconds, 0);
    const std::string text = CountdownText(milliseconds);
    for (const auto& label : {m_TimeLeft, m_TimeLeftChallengeComplete})
        if (engine::ui::Label* l = label.get()) l->setText(text);
    // The countdown routine asks again itself and ends; it is never stopped from inside.
    if (!counting_) stopRoutine("StartTimer");
    // Zero has to be tested before wholeHour, which is also true for 0 and would lead to an
    // immediate new request.
    if (milliseconds == 0) {
        // Nothing left is also what an offline or failed answer reads: asking again at once would
        // ask for ever.
        startRoutine("StartTimer", StartTimer(true));
    } else if (!wholeHour(milliseconds)) {
        startRoutine("StartTimer", StartTimer(false));
    } else {
        Initialize();
    }
}

engine::Routine DailyChallengePanel::StartTimer(bool retry) {
    if (retry) {
        co_await engine::waitRealSeconds(RetrySeconds);
    } else {
        // ParseData starts this only off the whole hour, so a step is taken before the first test.
        // From 3602500 ms the labels go through 01:00:01 to 01:00:00 at 3600500, where the loop
        // ends and the timer is asked again. The floor at 0 ends the last hour in the same way.
        do {
            co_await engine::waitSeconds(1);
            milliseconds = std::max(milliseconds - SecondMs, 0);
            const std::string text = CountdownText(milliseconds);
            for (const auto& label : {m_TimeLeft, m_TimeLeftChallengeComplete})
                if (engine::ui::Label* l = label.get()) l->setText(text);
        } while (!wholeHour(milliseconds));
    }
    // Set only around this call: if the answer arrives inside Initialize, ParseData sees the flag
    // and does not stop the routine that is still running. An answer that comes later finds it
    // false again.
    counting_ = true;
    Initialize();
    counting_ = false;
}

void DailyChallengePanel::UpdateDailyLetters() {
    const DataManager* data = DataManager::instance.get();
    const GameManager* game = GameManager::instance.get();
    DailyChallengeWord = data ? data->GetActiveDailyChallengeWord_En() : std::string();
    PickedUpWord = data ? data->GetActiveDailyChallengePickedUpWord() : std::string();
    std::string shown = DailyChallengeWord;
    if (shown.empty() && game && !game->dailyChallengeData.data.words.empty())
        shown = game->dailyChallengeData.data.words.front();

    engine::ui::Grid* grid = LetterGrid.get();
    if (!grid) {
        engine::Log::error("DailyChallengePanel: LetterGrid is not set");
        return;
    }
    const auto& cells = grid->gameObject().transform().children();
    // Letter i belongs to child i of the grid. A word longer than the grid has cells loses its
    // tail, and a child without a Label is skipped, since the callers test for null.
    const auto letter = [&cells](size_t i) -> engine::ui::Label* {
        return i < cells.size() ? cells[i]->gameObject().getComponent<engine::ui::Label>() : nullptr;
    };
    // All cells are hidden first and put shows the ones it fills, so a shorter word leaves no
    // letters of a longer one behind.
    for (const auto& cell : cells) cell->gameObject().setActive(false);
    const auto put = [&](size_t i, char c, const engine::Color& color, engine::ui::LabelEffect effect,
                         bool gradient) {
        engine::ui::Label* label = letter(i);
        if (!label) return;
        label->gameObject().setActive(true);
        label->setText(std::string(1, c));
        label->setColor(color);
        label->setEffect(effect);
        label->setApplyGradient(gradient);
    };

    // Completion is judged by length alone, as the picked-up letters may be in another order than
    // the word. UpdateDailyRewardsPanel compares the same two lengths, so the letters and today's
    // tile agree; change both together.
    if (PickedUpWord.size() == DailyChallengeWord.size()) {
        RewardGrant::Localise(m_CompleteChallengeIn.get(), "NEXT CHALLENGE IN");
        // Without the day's start (no timer answer in this launch) the next word is unknown: no letters.
        const std::string next = game ? game->NextDayWord() : std::string();
        for (size_t i = 0; i < next.size(); ++i)
            put(i, next[i], m_DisableColor, engine::ui::LabelEffect::Outline8, false);
    } else {
        RewardGrant::Localise(m_CompleteChallengeIn.get(), "COLLECT LETTER IN");
        for (size_t i = 0; i < shown.size(); ++i)
            put(i, shown[i], m_TintColor, engine::ui::LabelEffect::None, false);
        if (!DailyChallengeWord.empty()) {
            // Each picked-up letter lights one place: a letter twice in the word lights twice only
            // when picked up twice.
            std::vector<bool> used(PickedUpWord.size(), false);
            // Counts the letters already placed, so the search stops once every one has found its
            // place. For "LEVEL" with "EL" picked up, the first L takes the second picked letter
            // and the first E takes the first; the later E and L keep the tint colour.
            size_t h = 0;
            for (size_t i = 0; i < DailyChallengeWord.size() && h < PickedUpWord.size(); ++i)
                for (size_t k = 0; k < PickedUpWord.size(); ++k) {
                    if (used[k] || PickedUpWord[k] != DailyChallengeWord[i]) continue;
                    used[k] = true;
                    if (engine::ui::Label* label = letter(i)) {
                        label->setColor(m_LetterColor);
                        label->setEffect(engine::ui::LabelEffect::None);
                        label->setApplyGradient(true);
                    }
                    ++h;
                    break;
                }
        }
    }
    grid->setEnabled(true);
    grid->setCellWidth(LetterCellWidth);
    // Comes last, after the cells have been shown or hidden and the cell width set, so the layout
    // works from the final state.
    grid->reposition();
}

void DailyChallengePanel::UpdateDailyRewardsPanel() {
    const DataManager* data = DataManager::instance.get();
    // The stored day count is held to the five tiles, 0 to 4, so a longer streak stays on the last
    // one. With 2, tiles 0 and 1 are claimed, tile 2 is today's and tiles 3 and 4 are locked.
    const int c = std::clamp(engine::Prefs::getInt("TodayDayCount", 0), 0, 4);
    const std::string word = data ? data->GetActiveDailyChallengeWord_En() : std::string();
    const std::string picked = data ? data->GetActiveDailyChallengePickedUpWord() : std::string();
    using Status = DailyRewardSubPanel::PanelStatus;
    for (size_t i = 0; i < m_DailyRewardSubPanelList.size(); ++i) {
        DailyRewardSubPanel* tile = m_DailyRewardSubPanelList[i].get();
        if (!tile) continue;
        const int at = static_cast<int>(i);
        if (at < c) {
            tile->m_PanelStatus(Status::CLAIMED);
        } else if (at > c) {
            tile->m_PanelStatus(Status::LOCKED);
        } else {
            // Shared beyond this panel: DailyChallengeReward marks this tile claimed when it pays,
            // and UpdateRewardImage takes the reward's kind from it.
            m_TodayRewardPanel = tile;
            if (picked.size() < word.size()) {
                tile->m_PanelStatus(Status::UNLOCKED);
            } else if (engine::Prefs::getInt("DailyChallenge_Claimed", 0) == 1) {
                tile->m_PanelStatus(Status::CLAIMED);
            } else {
                tile->m_PanelStatus(Status::FINISHED);
                // The tile keeps its finished look, but the reward cannot be collected.
                if (!Util::IsNetworkAvailable() || word.empty()) tile->m_PanelStatus_Obj = Status::NONE;
            }
        }
    }
}

void DailyChallengePanel::RefreshTodayReward() {
    // Leaves out the timer request and the reward picture that Initialize would also start.
    UpdateDailyLetters();
    UpdateDailyRewardsPanel();
}

engine::Routine DailyChallengePanel::UpdateRewardImage() {
    co_await engine::nextFrame();
    // All three pictures are hidden before one is chosen, so at most one shows. No tile for today,
    // or a reward kind without a picture here, leaves all of them hidden.
    for (const auto& sprite : {Reward_safebox, Reward_coin, Reward_superbox})
        if (engine::ui::Sprite* s = sprite.get()) s->gameObject().setActive(false);
    const DailyRewardSubPanel* today = m_TodayRewardPanel.get();
    using Rewards = DailyRewardSubPanel::Rewards;
    engine::ui::Sprite* picture = nullptr;
    switch (today ? today->m_Rewards() : Rewards::NONE) {
    case Rewards::COINS:
        picture = Reward_coin.get();
        break;
    case Rewards::MYSTERY_BOX:
        picture = Reward_safebox.get();
        break;
    case Rewards::SUPER_MYSTERY_BOX:
        picture = Reward_superbox.get();
        break;
    default:
        break;
    }
    if (picture) picture->gameObject().setActive(true);
}
