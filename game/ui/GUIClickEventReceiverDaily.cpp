// The daily challenge's and the festival reward's commands.
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "engine/Prefs.h"
#include "progression/DailyChallengeReward.h"
#include "progression/MysteryBox.h"
#include "progression/MysteryBoxTimer.h"
#include "services/Utils/Util.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

// The return value says whether the command was taken, while `sound` says whether the button sound
// is due. Only the offline path writes `sound`, so the caller must set it to true beforehand.
bool GUIClickEventReceiver::dailyAndFestivals(bool& sound) {
    GUIManager* gui = GUIManager::instance.get();
    switch (clickType) {
    case ClickType::DailyChallengeClick:
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::DailyChallenge);
        menuEvent("Main_Menu", "Daily_Challenge");
        // Tested after both analytics calls, so a tap made offline is still counted. The offline
        // message then replaces the screen and the button sound.
        if (!Util::IsNetworkAvailable()) {
            offlineMessage();
            sound = false;
            return true;
        }
        if (gui) gui->showGUI(GUIState::DailyChallenge);
        return true;
    case ClickType::OnDailyChallengeRewardClick:
        if (DailyChallengeReward* reward = DailyChallengeReward::instance.get())
            reward->OnDailyChallengeRewardClick();
        return true;
    case ClickType::DiwaliRewardClaim:
        engine::Prefs::setInt("DiwaliRewardClaimed", 1);
        // The box is added to the collected count, 2 becoming 3. Without save data this is skipped
        // and the box screen still opens.
        if (DataManager* data = DataManager::instance.get())
            data->SetNumOfMysteryBoxCollected(data->GetNumOfMysteryBoxCollected() + 1);
        // mysteryBoxTap() reads this source later and gives the five-reward super box for it, so
        // it has to be set before the player can tap the box.
        MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::DIWALIGIFT;
        MysteryBox::m_ChestSource = MysteryBox::eChestSource::DIWALI_REWARD;
        MysteryBox::m_transitionfrom = GUIState::DiwaliRewardPanel;
        if (gui) {
            gui->ShowMysteryBoxPanel();
            gui->activateObject(gui->DiwaliRewardPanel.get(), false);
        }
        return true;
    default:
        return false;
    }
}
