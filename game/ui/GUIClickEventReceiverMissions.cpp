// The mission, level and reward commands: the mission-set screen's next button and skips, and the
// level-up's collection. The other rows come with their screens.
#include <algorithm>
#include <string>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "online/ShareSettings.h"
#include "platform/Services.h"
#include "progression/LevelUpManager.h"
#include "progression/LevelUpPopup.h"
#include "progression/MissionCompletePanel.h"
#include "progression/MissionManager.h"
#include "progression/MysteryBox.h"
#include "progression/MysteryBoxTimer.h"
#include "services/Utils/Debug.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/MissionSkip.h"

namespace {

// Supplies text for the log line only. The fallback after the switch also covers a value outside
// the enumeration.
const char* sourceName(MissionCompletePanel::eSourceType source) {
    switch (source) {
    case MissionCompletePanel::eSourceType::MAINMENU:
        return "MAINMENU";
    case MissionCompletePanel::eSourceType::INGAME:
        return "INGAME";
    case MissionCompletePanel::eSourceType::NONE:
        break;
    }
    return "NONE";
}

// Pays for the level, grants its bonus, moves the mission list on and then picks the next screen.
// Nothing is changed unless the save data, missions and screens are all present. A missing
// LevelUpManager is tolerated: the level is then free and brings no bonus.
void levelUpCollect() {
    DataManager* data = DataManager::instance.get();
    MissionManager* missions = MissionManager::instance.get();
    GUIManager* gui = GUIManager::instance.get();
    if (!data || !missions || !gui) {
        engine::Log::error("GUIClickEventReceiver: no save data, missions or screens for the level-up");
        return;
    }
    const LevelUpManager* levels = LevelUpManager::instance.get();
    // The price and the bonus below are both asked for the current level, so they must be read
    // before IncrementProgressionLevel() moves it on.
    const int required = levels ? levels->GetNumberOfStarsRequiredforCurrenLevel() : 0;
    // A level costs what it asks, but never more stars than are held.
    const int taken = std::clamp(required, 0, std::max(data->GetStarCount(), 0));
    data->UpdateStarCount(-taken);
    const int bonus = levels ? levels->GetBonusCoinsForCurrentLevel() : 0;
    data->adjustTotalCoins(bonus);
    data->IncrementProgressionLevel();
    // Read after the increment and counted from one for display: a stored level of 3 becomes 4 and
    // is reported as 5.
    const int shownLevel = data->GetProgressionLevel() + 1;
    VXAnalyticsManager::SendEvent_LittleDuravek("Level_Up", std::to_string(shownLevel), "", "", "", "", "",
                                                "", "", "", "", "Source", "1", std::to_string(bonus),
                                                std::to_string(data->GetTotalCoins() - data->levelCoins));
    missions->IsMissionCompleted = false;
    // The front entry is dropped before the list is refreshed. The empty test is needed because
    // erasing begin() of an empty vector is undefined.
    if (!missions->MissionProgressionList.empty())
        missions->MissionProgressionList.erase(missions->MissionProgressionList.begin());
    missions->UpdateMissionProgressionList();
    // Takes one set of three missions off the completed count, so any surplus carries over: 4
    // leaves 1.
    data->IncrementCurrentMissionsCompleted(-3);
    // Requested after the stars, coins, level and mission count have all changed, so that one
    // commit covers the whole collection.
    data->RequestCommit();
    engine::Log::info("Missions: level-up collected: level " + std::to_string(shownLevel) + ", " +
                      std::to_string(taken) + " stars paid, " + std::to_string(bonus) + " coins");
    engine::Log::info(std::string("MissionCompletePanel source: ") +
                      sourceName(MissionCompletePanel::_Source));

    const GameManager* game = GameManager::instance.get();
    // A paused run comes first, whatever source the mission screen recorded: the level-up panel is
    // hidden and the player returns to the pause menu.
    if (game && game->_gamePaused) {
        gui->activateObject(gui->levelUpPanel.get(), false);
        gui->TogglePauseMenu(true);
        gui->showGUI(GUIState::Pause);
    } else if (MissionCompletePanel::_Source == MissionCompletePanel::eSourceType::INGAME) {
        // IsLevelUp() is asked again after the changes above, so a further level that is already
        // due leads to the mission screen instead of the result.
        gui->showGUI(missions->IsLevelUp() ? GUIState::MissionComplete : GUIState::EndGame);
    } else {
        gui->showGUI(GUIState::MissionComplete);
    }
}

// After the badge screen or the rate-us popup: the level-up when due, else the result.
void levelUpOrResult() {
    GUIManager* gui = GUIManager::instance.get();
    const MissionManager* missions = MissionManager::instance.get();
    if (gui) gui->showGUI(missions && missions->IsLevelUp() ? GUIState::LevelUp : GUIState::EndGame);
}

// The game's store page; only a web address is handed to the system.
void openStorePage() {
    const std::string link = ShareSettings::Get().shareLink;
    // rfind with position 0 can match only at the very start, which makes it a prefix test. It is
    // case-sensitive, so a scheme in capitals is refused, as is an empty link.
    if (link.rfind("http://", 0) != 0 && link.rfind("https://", 0) != 0) {
        engine::Log::warning("GUIClickEventReceiver: the store page \"" + link + "\" is not a web address");
        return;
    }
    platform::Services::current().urls().openUrl(link);
}

// Both answers mark the rating as settled, and OnMissionCompletionNextButtonEvent() checks that
// status before making the offer. The player then continues to the level-up or result, and only a
// yes also opens the store page.
void closeRating(bool rated) {
    GUIManager* gui = GUIManager::instance.get();
    if (gui) gui->ShowRateusPopup(false);
    GUIManager::ispopupOn = false;
    if (DataManager* data = DataManager::instance.get()) data->SetRatePanelStatus(true);
    if (rated) openStorePage();
    levelUpOrResult();
}

} // namespace

// Opens the free box, or shows the timer popup while GachaLock is set. The locked path returns
// before any count, state or event is touched.
void GUIClickEventReceiver::timerMysteryBox() {
    Debug::Log(std::string("GameManager.GachaLock :") + (GameManager::GachaLock ? "True" : "False"));
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    if (GameManager::GachaLock) {
        gui->ShowMysterBoxTimerPopup(true);
        return;
    }
    // Points the shared instance at the timer on this very button. If the button has none, the
    // OnClickTimerMysteryBox() call further down is skipped but the box still opens.
    MysteryBoxTimer::instance = gameObject().getComponent<MysteryBoxTimer>();
    // Must be saved before guiState is overwritten on the next line: mysteryBoxTap() uses
    // formerState as the screen the box was opened from.
    gui->formerState = gui->guiState;
    gui->guiState = GUIState::TimerMysteryBox;
    MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::DAILYTIMER;
    if (DataManager* data = DataManager::instance.get()) {
        // Two separate tallies rise by one: timer boxes opened and boxes collected overall.
        data->SetTimerMysteryBoxOpenCount(data->GetTimerMysteryBoxOpenCount() + 1);
        data->SetNumOfMysteryBoxCollected(data->GetNumOfMysteryBoxCollected() + 1);
    }
    // These panels could be showing behind the button, so they are hidden before the box screen
    // comes up. A new screen offering the free box would need adding to this list.
    for (engine::Handle<engine::GameObject>* panel :
         {&gui->mainMenuPanel, &gui->missionCompletedPanel, &gui->storePanel, &gui->DailyChallengePanelObj,
          &gui->specialPowerUpPanel})
        gui->activateObject(panel->get(), false);
    gui->ShowMysteryBoxPanel();
    MysteryBox::m_ChestSource = MysteryBox::eChestSource::FREE_BOX;
    gui->ShowMysterBoxTimerPopup(false);
    menuEvent("Main_Menu", "Free_Safe_Box");
    if (MysteryBoxTimer* timer = MysteryBoxTimer::instance.get()) timer->OnClickTimerMysteryBox();
    engine::Prefs::setInt("FirstTimeGacha", 1);
    FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Gift_Box);
    FirebaseAnalyticsManager::SendAnalyticsEvent_SBCollected("TimerBox");
}

// The source recorded when the box screen was opened decides the reward: a timer box and any
// source without its own case take the ordinary rewards, the festival gift the super ones.
void GUIClickEventReceiver::mysteryBoxTap() {
    MysteryBox* box = MysteryBox::instance.get();
    if (!box) {
        engine::Log::warning("GUIClickEventReceiver: a box tap with no box screen");
        return;
    }
    switch (MysteryBoxTimer::m_mysteryboxSource) {
    case MysteryBoxTimer::MysteryBoxSource::DAILYTIMER:
        if (GUIManager* gui = GUIManager::instance.get()) MysteryBox::m_transitionfrom = gui->formerState;
        box->MysteryBox_Rewards();
        box->isSuperSafeBox = false;
        break;
    case MysteryBoxTimer::MysteryBoxSource::DIWALIGIFT:
        // Set ahead of the call below so that the count of five is in place when the rewards are
        // handed out.
        box->_NoOfRewardsToGive = 5;
        box->SuperMysteryBox_Rewards();
        box->isSuperSafeBox = false;
        break;
    default:
        box->MysteryBox_Rewards();
        box->isSuperSafeBox = true;
        break;
    }
}

// Routes this family's commands. Rows that depend on a manager skip that step if it is absent and
// still return true, so the button sound is played.
bool GUIClickEventReceiver::missionsAndRewards() {
    switch (clickType) {
    case ClickType::MissionCompletionNextButton:
        OnMissionCompletionNextButtonEvent();
        return true;
    case ClickType::LevelUpCollect:
        levelUpCollect();
        return true;
    case ClickType::LevelNextNext:
        // The next missions are fetched before the result screen is shown, so that the screen
        // opens after the change.
        if (MissionManager* missions = MissionManager::instance.get()) missions->GetNextMissions();
        if (GUIManager* gui = GUIManager::instance.get()) gui->showGUI(GUIState::EndGame);
        return true;
    case ClickType::BuyMission1:
        BuyMission(0);
        return true;
    case ClickType::BuyMission2:
        BuyMission(1);
        return true;
    case ClickType::BuyMission3:
        BuyMission(2);
        return true;
    case ClickType::BadgeUnlockNext:
        levelUpOrResult();
        return true;
    case ClickType::RateUs:
        closeRating(true);
        return true;
    case ClickType::NeverRate:
        closeRating(false);
        return true;
    case ClickType::OnClickMission:
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Missions);
        // Recorded before the screen opens, because the next button, the back button and
        // levelUpCollect() all choose their destination from it.
        MissionCompletePanel::_Source = MissionCompletePanel::eSourceType::MAINMENU;
        if (GUIManager* gui = GUIManager::instance.get()) {
            gui->activateObject(gui->missionCompletedPanel.get(), true);
            gui->showGUI(GUIState::MissionComplete);
        }
        menuEvent("Main_Menu", "Missions");
        return true;
    case ClickType::BackFromMissionCompletePanel:
        backFromMissionCompletePanel();
        return true;
    case ClickType::OnClickTimerMysteryBox:
        timerMysteryBox();
        return true;
    case ClickType::mysteryBoxTimerPopupDisable:
        if (GUIManager* gui = GUIManager::instance.get()) gui->ShowMysterBoxTimerPopup(false);
        return true;
    case ClickType::OnClickMysteryBox_btn:
        mysteryBoxTap();
        return true;
    case ClickType::CloseMysteryBoxReward:
        if (GUIManager* gui = GUIManager::instance.get()) gui->HideMysteryBoxRewardPanel();
        return true;
    case ClickType::OnClickFreeSpin:
        freeSpinOpen();
        return true;
    case ClickType::BackFromFreeSpin:
        freeSpinBack();
        return true;
    case ClickType::OnClickSpinPanelReward:
        freeSpinRewardClose();
        return true;
    default:
        // `sound` starts as true because the callee writes it only to silence the press. The
        // condition tests whether the command was taken, and the value returned is the sound.
        if (bool sound = true; dailyAndFestivals(sound)) return sound;
        notBuiltYet();
        return true;
    }
}

// Works through the follow-ups in order: a badge, then the rating offer, then the next screen. It
// serves both the next button and the back button of a panel marked as popped.
void GUIClickEventReceiver::OnMissionCompletionNextButtonEvent() {
    GUIManager* gui = GUIManager::instance.get();
    DataManager* data = DataManager::instance.get();
    const MissionManager* missions = MissionManager::instance.get();
    if (!gui || !data || !missions) {
        engine::Log::error(
            "GUIClickEventReceiver: no screens, save data or missions after the mission-set screen");
        return;
    }
    // A badge screen ends the step here. Its own next button continues through levelUpOrResult(),
    // which bypasses the rating offer below.
    if (LevelUpPopup::ShowNextBadge(*gui, *data)) return;
    const int L = data->GetProgressionLevel();
    // L counts from zero, so the offer comes when the displayed level L + 1 is a multiple of
    // three: L = 2, 5 or 8 passes, 3 or 4 does not. The offer does not return, so the next screen
    // is still chosen and shown along with it.
    if (L >= 1 && (L + 1) % 3 == 0 && !data->GetRatePanelStatus()) {
        gui->ShowRateusPopup(true);
        GUIManager::ispopupOn = true;
        // Fills the shared popup slot, through which DisablePopUp() and popupClose() find the
        // popup to take down.
        GUIManager::PopupObject = gui->RateusPanel;
    }
    GUIState next = GUIState::MissionComplete;
    // A due level-up outranks the in-run result, which outranks the return to the menu. If none
    // applies, the mission screen stays.
    if (missions->IsLevelUp()) {
        next = GUIState::LevelUp;
    } else if (MissionCompletePanel::_Source == MissionCompletePanel::eSourceType::INGAME) {
        next = GUIState::EndGame;
    } else if (L + 2 >= missions->maxLevel) {
        if (MissionCompletePanel* panel = MissionCompletePanel::instance.get()) panel->ClosePoppedUpState();
        gui->activateObject(gui->missionCompletedPanel.get(), false);
        next = GUIState::MainMenu;
    }
    gui->showGUI(next);
}

// The index counts from zero, so the buttons BuyMission1 to BuyMission3 pass 0 to 2. An empty
// result from MissionSkip::Buy ends the method with no screen change, completion or commit.
void GUIClickEventReceiver::BuyMission(int index) {
    const std::optional<MissionSkip::Bought> bought = MissionSkip::Buy(index, "GUIClickEventReceiver");
    if (!bought) return;
    bought->gui->showGUI(GUIState::MissionComplete);
    if (MissionCompletePanel* panel = MissionCompletePanel::instance.get()) panel->UpdateData();
    // The panel is refreshed before the mission is completed and sent to the level-up step after
    // it; the commit follows, so the completion is part of what is saved.
    bought->missions->MissionComplete(*bought->mission);
    if (MissionCompletePanel* panel = MissionCompletePanel::instance.get()) panel->GoToLevelUp();
    bought->data->RequestCommit();
    MissionSkip::Report(*bought, index, "missions");
}

void GUIClickEventReceiver::backFromMissionCompletePanel() {
    buttonBackSound();
    // An open popup holds the screen in place: the back sound has played, but neither the screen
    // nor the popped mark changes.
    if (GUIManager::ispopupOn) return;
    MissionCompletePanel* panel = MissionCompletePanel::instance.get();
    // A popped panel leaves by the same route as the next button, so going back cannot skip a
    // badge or level-up that is due.
    if (panel && panel->popped) {
        OnMissionCompletionNextButtonEvent();
    } else if (MissionCompletePanel::_Source != MissionCompletePanel::eSourceType::INGAME) {
        if (GUIManager* gui = GUIManager::instance.get()) {
            gui->activateObject(gui->missionCompletedPanel.get(), false);
            gui->showGUI(GUIState::MainMenu);
        }
    }
    // Cleared last, because the choice above depends on it, and so that the next back press starts
    // from an unpopped panel.
    if (panel) panel->popped = false;
}
