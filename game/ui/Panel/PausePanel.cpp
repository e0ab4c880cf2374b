/*
 * Drives the pause screen from one entry point, Initialize(), which is run on enabling, on focus
 * gain, after a countdown has run out and after a retry wait. It asks the game manager for the
 * remaining time and, without waiting for the answer, redraws letters, missions and reward from
 * the managers' data. The answer comes back through OnTimerAPIResult() to ParseData(), which shows
 * the time and picks the next step: a tick, a delayed retry or a new Initialize(). Routines are
 * started by name, and most are stopped by that name first, so that two of a kind do not run
 * together.
 */
#include "ui/Panel/PausePanel.h"

#include <algorithm>
#include <charconv>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "progression/MissionManager.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/MissionSkip.h"

namespace {

constexpr const char* BadgeSprite = "Indian-patch";

bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// An index past the end gives null just like an empty handle, so a scene list shorter than the
// mission set only leaves some widgets unfilled.
template <class T> T* at(const std::vector<engine::Handle<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void setShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

template <class W> void setShown(W* widget, bool shown) {
    if (widget) widget->gameObject().setActive(shown);
}

void setText(engine::ui::Label* label, const std::string& text) {
    if (label) label->setText(text);
}

void setCaption(const engine::Handle<engine::ui::Label>& label, const char* id) {
    engine::ui::Label* l = label.get();
    Fix3dTextCS* fixer = l ? l->gameObject().getComponent<Fix3dTextCS>() : nullptr;
    if (fixer)
        fixer->TextFixer(id);
    else
        engine::Log::warning(std::string("PausePanel: no label localiser for \"") + id + "\"");
}

// The order of the grid's children is the order of the letters; children without a Label are left
// out and take up no position.
std::vector<engine::ui::Label*> letterSlots(const engine::Handle<engine::GameObject>& grid) {
    std::vector<engine::ui::Label*> slots;
    if (engine::GameObject* g = grid.get())
        for (engine::Transform* child : g->transform().children())
            if (auto* label = child->gameObject().getComponent<engine::ui::Label>()) slots.push_back(label);
    return slots;
}

void showLetter(engine::ui::Label& slot, char letter, engine::Color colour) {
    slot.gameObject().setActive(true);
    slot.setText(std::string(1, letter));
    slot.setColor(colour);
    // Slots are reused between redraws, so the gradient of a letter once marked as collected has
    // to be taken off again here.
    slot.setEffect(engine::ui::LabelEffect::None);
    slot.setApplyGradient(false);
}

int currentLevel() {
    DataManager* data = DataManager::instance.get();
    return data ? data->GetProgressionLevel() : 0;
}

} // namespace

void PausePanel::awake() {
    instance = this;
    for (size_t i = 0; i < Mission_Skip_Button.size(); ++i)
        if (engine::ui::Button* button = Mission_Skip_Button[i].get()) {
            // The handler holds a handle instead of a bare pointer, since the button may outlive
            // the panel; a click after that does nothing. Handler names count from 1 and indices
            // from 0, so index 0 is registered as "PausePanel.BuyMission1".
            const engine::Handle<PausePanel> self = this;
            const int index = static_cast<int>(i);
            button->setHandler("PausePanel.BuyMission" + std::to_string(index + 1), [self, index] {
                if (PausePanel* panel = self.get()) panel->BuyMission(index);
            });
        }
}

void PausePanel::onDestroy() {
    // Clears the shared handle only while it still points here, so a panel that has registered
    // since then stays reachable.
    if (instance == this) instance.reset();
}

void PausePanel::onEnable() {
    FirebaseAnalyticsManager::SendAnalyticsEvent_Run_Pause();
    if (GUIClickEventReceiver* b = Resume.get()) b->clickType = ClickType::Resume;
    if (GUIClickEventReceiver* b = MainMenu.get()) b->clickType = ClickType::MainMenuPopUp;
    if (GUIClickEventReceiver* b = Settings.get()) b->clickType = ClickType::Pause_Settings;
    // Stands in until the timer's answer arrives, so the time of an earlier showing is not seen.
    setText(m_TimeLeft.get(), "00:00:00");
    setText(m_TimeLeftChallengeComplete.get(), "00:00:00");
    Initialize();
    const DataManager* data = DataManager::instance.get();
    // Missing save data counts as ads not removed, so the banner is destroyed in that case too.
    if (!(data && data->getAdRemoval() != 0))
        if (VXAdmobManager* banners = VXAdmobManager::Existing()) banners->DestroyBannerAd();
}

// The countdown may not have kept pace while the application was in the background, so the time is
// asked for afresh instead of being ticked on from the old value.
void PausePanel::onApplicationFocus(bool focused) {
    if (focused) Initialize();
}

void PausePanel::Initialize(bool checkLevelUp) {
    ResetMissionIcons();
    // This call asks the timer itself, so a retry still waiting would only ask a second time.
    stopRoutine("RequestAgain");
    if (GameManager* game = GameManager::instance.get()) {
        // The answer can arrive after the panel was closed or destroyed. The handle covers the
        // second case and isActiveAndEnabled() the first, so that a hidden panel does not start a
        // countdown.
        const engine::Handle<PausePanel> self = this;
        stopRoutine("AccessTimerAPI");
        startRoutine("AccessTimerAPI", game->AccessTimerAPI(
                                           [self] {
                                               if (PausePanel* panel = self.get();
                                                   panel && panel->isActiveAndEnabled())
                                                   panel->OnTimerAPIResult();
                                           },
                                           0));
    } else {
        engine::Log::error("PausePanel: no game manager to ask the timer");
    }
    // The letters go before the missions: UpdateDailyLetters() sets the shared progress bar to 0
    // and UpdateWidgetPanel() then gives it the missions' value.
    UpdateDailyLetters();
    UpdateWidgetPanel();
    startRoutine("UpdateRewardImage", UpdateRewardImage());
    if (checkLevelUp) {
        stopRoutine("CheckForLevelUp");
        startRoutine("CheckForLevelUp", DelayedLevelUpCheck());
    }
}

// On real time: the world's clock stands still behind the pause screen.
engine::Routine PausePanel::DelayedLevelUpCheck() {
    co_await engine::waitRealSeconds(0.2f);
    CheckForLevelUp();
}

void PausePanel::OnTimerAPIResult() {
    // Reset first, so that being offline or getting unreadable text leaves 0, which ParseData()
    // takes as nothing to count and answers with a delayed retry.
    milliseconds = 0;
    const GameManager* game = GameManager::instance.get();
    if (online() && game) {
        const std::string& text = game->TimerAPIDATA_Obj.timeRemaining;
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character it cannot use and still reports success, so
        // "12ab" would pass as 12. Requiring the stop to be the end of the text rejects it.
        if (error == std::errc() && stop == end && !text.empty())
            milliseconds = value;
        else
            engine::Log::warning("PausePanel: timeRemaining \"" + text +
                                 "\" is no whole number; nothing to count");
    }
    // The flag is up only for the length of this call; a later tick that reaches zero must not be
    // taken for a fresh answer.
    answered_ = true;
    ParseData();
    answered_ = false;
}

std::string PausePanel::GetDoubleDigitNumber(int n) {
    return (n <= 9 ? "0" : "") + std::to_string(n);
}

// Splits the remaining time and chooses what happens next. 3725000 ms gives 3725000 / 3600000 = 1
// hour, 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds, shown as 01:02:05. Hours wrap at 24, so 25
// hours read as 01.
void PausePanel::ParseData() {
    if (milliseconds < 0) milliseconds = 0;
    const int hours = milliseconds / 3600000 % 24;
    const int minutes = milliseconds / 60000 % 60;
    const int seconds = milliseconds / 1000 % 60;
    const std::string text = GetDoubleDigitNumber(hours) + ":" + GetDoubleDigitNumber(minutes) + ":" +
                             GetDoubleDigitNumber(seconds);
    setText(m_TimeLeft.get(), text);
    setText(m_TimeLeftChallengeComplete.get(), text);
    // With minutes or seconds left, one more tick is scheduled. A fresh answer of 0 waits before
    // asking again, while a countdown that has run down refreshes the screen at once.
    if (minutes != 0 || seconds != 0) {
        stopRoutine("StartTimer");
        startRoutine("StartTimer", StartTimer());
    } else if (answered_ && milliseconds == 0) {
        // Asking again at once would ask on every answer, over and over, while there is no time.
        stopRoutine("RequestAgain");
        startRoutine("RequestAgain", RequestAgain());
    } else {
        Initialize(false);
    }
}

// Performs a single tick; ParseData() starts the routine anew for the next one. From 1500 ms one
// tick leaves 500, which shows as 00:00:00 and makes ParseData() call Initialize(false).
engine::Routine PausePanel::StartTimer() {
    co_await engine::waitRealSeconds(1);
    milliseconds -= 1000;
    ParseData();
}

engine::Routine PausePanel::RequestAgain() {
    co_await engine::waitRealSeconds(RetryRealSeconds);
    Initialize(false);
}

void PausePanel::UpdateDailyLetters() {
    DataManager* data = DataManager::instance.get();
    const GameManager* game = GameManager::instance.get();
    DailyChallengeWord = data ? data->GetActiveDailyChallengeWord_En() : std::string();
    PickedUpWord = data ? data->GetActiveDailyChallengePickedUpWord() : std::string();
    // Without a word in the save data the first configured word is shown; if there is none either,
    // the word stays empty and the progress reads 0/0.
    if (DailyChallengeWord.empty() && game && !game->dailyChallengeData.data.words.empty())
        DailyChallengeWord = game->dailyChallengeData.data.words.front();

    const std::vector<engine::ui::Label*> slots = letterSlots(LetterGrid);
    // All slots are hidden first, so a word shorter than the last one leaves no old letters behind
    // it.
    for (engine::ui::Label* slot : slots) slot->gameObject().setActive(false);
    // Gives the number of letters that can be drawn. The loops below index both the word and the
    // slots with it, so it must not exceed the size of either.
    const auto fits = [&slots](const std::string& word) {
        if (word.size() > slots.size())
            engine::Log::warning("PausePanel: the word \"" + word + "\" has more letters than the " +
                                 std::to_string(slots.size()) + " slots; the slots there are are filled");
        return std::min(word.size(), slots.size());
    };
    // Completion goes by the number of letters picked up, not by which ones. An empty word does
    // not count as finished, or a missing challenge would show as completed.
    const bool finished = !DailyChallengeWord.empty() && PickedUpWord.size() >= DailyChallengeWord.size();
    if (finished) {
        setCaption(m_CompleteChallengeIn, "NEXT CHALLENGE IN");
        const std::string next = game ? game->NextDayWord() : std::string();
        for (size_t i = 0, n = fits(next); i < n; ++i) showLetter(*slots[i], next[i], m_DisableColor);
    } else {
        setCaption(m_CompleteChallengeIn, "COLLECT LETTER IN");
        size_t marked = 0;
        for (size_t i = 0, n = fits(DailyChallengeWord); i < n; ++i) {
            showLetter(*slots[i], DailyChallengeWord[i], m_TintColor);
            // The count of marked letters is capped by the number picked up, so a repeated letter
            // is not marked too often: with HELLO and HEL picked up, H, E and the first L reach 3,
            // and the second L keeps the plain tint.
            if (PickedUpWord.find(DailyChallengeWord[i]) != std::string::npos &&
                marked < PickedUpWord.size()) {
                slots[i]->setColor(m_LetterColor);
                slots[i]->setApplyGradient(true);
                ++marked;
            }
        }
    }
    if (engine::GameObject* grid = LetterGrid.get())
        if (auto* layout = grid->getComponent<engine::ui::Grid>()) {
            // Slots were just shown and hidden, so the grid has to lay out its cells again.
            layout->setCellWidth(80);
            layout->setEnabled(true);
            layout->setRepositionNow();
        }
    const size_t length = DailyChallengeWord.size();
    // The first number is capped at the word's length, so 6 letters picked up for a word of 5 read
    // 5/5.
    setText(m_ProgressText.get(),
            std::to_string(std::min(PickedUpWord.size(), length)) + "/" + std::to_string(length));
    if (engine::ui::ProgressBar* bar = m_Progressbar.get()) bar->setValue(0);
}

// The price rises by a fixed step with each mission set. With a base price of 500 and a difference
// of 100, set count 1 costs 500 and set count 3 costs 500 + 100 * 2 = 700. Without game or save
// data it is 0.
int PausePanel::skipCost() const {
    const GameManager* game = GameManager::instance.get();
    const DataManager* data = DataManager::instance.get();
    if (!game || !data) return 0;
    return game->MissionSkipBasePrice + game->MissionSkipDifference * (data->GetMissionSetCount() - 1);
}

// The mission widget is shown below the last levels only.
bool PausePanel::missionsShown() const {
    const MissionManager* missions = MissionManager::instance.get();
    return missions && missions->maxLevel >= currentLevel() + 2;
}

void PausePanel::UpdateWidgetPanel() {
    setShown(ChallengeNotCompleteWidget, true);
    setShown(ChallengeCompleteWidget, false);
    const int cost = skipCost();
    const MissionManager* missions = MissionManager::instance.get();
    // With a maxLevel of 30, level 27 still fills the widget, while level 28 gives 30 >= 30 and
    // switches to the replacement.
    if (!missions || currentLevel() + 2 >= missions->maxLevel) {
        OverloadMissions();
        return;
    }
    // The last set in the list is taken as the active one. The list must hold at least one entry
    // here, as back() requires it; the entry itself may be null, which the loop condition checks.
    const std::shared_ptr<MissionManager::MissionSet>& set = missions->MissionProgressionList.back();
    float sum = 0;
    for (size_t k = 0; set && k < set->size(); ++k) {
        const Mission* mission = (*set)[k].get();
        if (!mission) continue;
        const int slot = static_cast<int>(k);
        const int goal = missions->GetActiveMissionGoal(slot);
        engine::ui::ProgressBar* bar = at(Mission_Progress, k);
        if (mission->IsCompleted()) {
            // A completed mission shows its goal on both sides, whatever its counter says, so a
            // goal of 20 reads 20/20.
            setText(at(Mission_Info, k), std::to_string(goal) + "/" + std::to_string(goal));
            if (bar) bar->setValue(1);
        } else {
            // A negative counter is shown as 0.
            const int current = std::max(0, missions->GetActiveMissionCurrentProgess(slot));
            setText(at(Mission_Info, k), std::to_string(current) + "/" + std::to_string(goal));
            // A goal of 0 has nothing to divide by: an open mission's bar stays empty.
            if (bar)
                bar->setValue(goal == 0 ? 0.0f
                                        : static_cast<float>(missions->GetActiveMissionCurrentProgess(slot)) /
                                              static_cast<float>(goal));
        }
        setText(at(Mission_Skip_Cost, k), std::to_string(cost));
        sum += mission->Progress();
    }
    // The divisor is fixed at 3, so a missing mission counts as no progress. Missions at 1, 0.5
    // and 0 give 0.5, which passes the thresholds 0.07 and 0.40 but not 0.74, so two badges are
    // set.
    const float overall = sum / 3;
    if (engine::ui::ProgressBar* bar = m_Progressbar.get()) bar->setValue(overall);
    for (size_t i = 0; i < 3; ++i)
        if (engine::ui::Sprite* badge = at(Progress_badges, i); badge && overall >= BadgeThresholds[i])
            badge->setSpriteName(BadgeSprite);
    CheckForCompletedMission();
}

void PausePanel::CheckForCompletedMission() {
    if (!missionsShown()) return;
    // missionsShown() has already checked that the manager exists, so it is used below without
    // another test.
    const MissionManager* missions = MissionManager::instance.get();
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    const std::shared_ptr<MissionManager::MissionSet>& set = missions->MissionProgressionList.back();
    // The set is copied to the GUI manager first because the loop below reads the missions from
    // that copy.
    if (set) gui->currentMissionSet.assign(set->begin(), set->end());
    for (size_t i = 0; i < gui->missionCompletionMissions.size(); ++i) {
        if (engine::ui::Sprite* icon = at(Mission_Icons, i)) icon->setSpriteName(BadgeSprite);
        const Mission* mission =
            i < gui->currentMissionSet.size() ? gui->currentMissionSet[i].get() : nullptr;
        // A missing mission counts as not done, so its tick is hidden and its skip button stays
        // visible.
        const bool done = mission && mission->IsCompleted();
        setShown(at(Mission_Checkmarks, i), done);
        setShown(at(Mission_Skip_Button, i), !done);
    }
}

// Clears the ticks before the new state is drawn; CheckForCompletedMission() puts back those of
// finished missions later in the same Initialize().
void PausePanel::ResetMissionIcons() {
    if (!missionsShown()) return;
    for (const auto& icon : Mission_Icons)
        if (engine::ui::Sprite* s = icon.get()) s->setSpriteName(BadgeSprite);
    for (const auto& tick : Mission_Checkmarks) setShown(tick.get(), false);
}

engine::Routine PausePanel::UpdateRewardImage() {
    co_await engine::nextFrame();
    // All three pictures are hidden first, so at most one is visible afterwards. Without save data
    // the day count is -1, which matches no branch, and none is shown.
    for (const engine::Handle<engine::ui::Sprite>* picture :
         {&Reward_safebox, &Reward_coin, &Reward_superbox})
        setShown(picture->get(), false);
    DataManager* data = DataManager::instance.get();
    const int days = data ? data->GetTotalDaysForDailyChallenge() : -1;
    if (days == 0)
        setShown(Reward_safebox.get(), true);
    else if (days >= 1 && days <= 3)
        setShown(Reward_coin.get(), true);
    else if (days >= 4)
        setShown(Reward_superbox.get(), true);
}

// Reached in two ways: after a short delay when the screen is shown or regains focus, and directly
// after a skip was bought.
void PausePanel::CheckForLevelUp() {
    const MissionManager* missions = MissionManager::instance.get();
    if (!missions || !missions->IsLevelUp()) return;
    MissionManager::LoadMissionCompletePanel = false;
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowLevelUpPopup(true);
    FirebaseAnalyticsManager::SendAnalyticsEvent_LevelUp();
}

void PausePanel::OverloadMissions() {
    setShown(missionsGrid, false);
    setShown(moreMissions, true);
}

// An empty result from MissionSkip::Buy() ends the call with the panel unchanged. Otherwise the
// level-up check must follow MissionComplete(), so that it sees the state with this mission done,
// and the commit is requested after both.
void PausePanel::BuyMission(int index) {
    const std::optional<MissionSkip::Bought> bought = MissionSkip::Buy(index, "PausePanel");
    if (!bought) return;
    bought->gui->showGUI(GUIState::Pause);
    UpdateWidgetPanel();
    bought->missions->MissionComplete(*bought->mission);
    CheckForLevelUp();
    bought->data->RequestCommit();
    MissionSkip::Report(*bought, index, "pause");
}
