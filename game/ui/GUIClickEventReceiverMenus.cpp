// The dispatcher's steps for the menu's settings, leaderboard and feedback rows.
#include <string>

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/PopupTexts.h"

// Only sets the flag on the panel's Animation component and starts or stops nothing itself. A
// missing screen manager, panel or component leaves everything as it was.
void GUIClickEventReceiver::settingsAnimation(bool playAutomatically) {
    const GUIManager* gui = GUIManager::instance.get();
    engine::GameObject* settings = gui ? gui->settingsPanel.get() : nullptr;
    if (!settings) return;
    if (auto* animation = settings->getComponent<engine::Animation>())
        animation->playAutomatically = playAutomatically;
}

void GUIClickEventReceiver::offlineMessage() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    gui->ShowFullyUpgradePopup(true);
    const PopupTexts* texts = PopupTexts::instance.get();
    if (engine::ui::Label* desc = gui->FullyupgradePopupDescLabel.get())
        desc->setText(texts ? texts->Store_Offline() : std::string());
}

// The age test comes before the connection test, so a minor gets ShowLeaderboards() even offline,
// while others get the social popup online and the offline message otherwise.
void GUIClickEventReceiver::leaderboards() {
    if (GUIManager* gui = GUIManager::instance.get()) {
        const bool online =
            engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
        // Minors see the games service's boards only: no social login is offered to them.
        if (AgeGate::AgeGateManager::IsMinor())
            gui->ShowLeaderboards();
        else if (online)
            gui->ShowFacebookPopUp();
        else
            offlineMessage();
    }
    // Outside the block above, so the tap is reported whichever screen opened, and also when there
    // was no screen manager.
    FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Leaderboard);
    VXAnalyticsManager::SendEvent_LittleDuravek("Main_Menu", "Leaderboard", "", "", "", "", "", "", "", "",
                                                "", "", "", "", "");
}

// Each lookup depends on the one before it, from screen manager to label to localiser, and a break
// anywhere in the chain ends the method without touching the text.
void GUIClickEventReceiver::feedbackConfirmation(bool sent) {
    const GUIManager* gui = GUIManager::instance.get();
    engine::ui::Label* label = gui ? gui->Feedback_Conf_Text.get() : nullptr;
    auto* localiser = label ? label->gameObject().getComponent<Fix3dTextCS>() : nullptr;
    if (!localiser) return;
    // These strings are text ids handed to the localiser rather than text written straight to the
    // label, so changing one here means changing the id that is looked up.
    localiser->LabelID = sent ? "Thankyou" : "Unable to connect to network";
    // The confirmation is already on screen: left for its next showing, a failed send would be
    // thanked for.
    localiser->TextFixer(localiser->LabelID);
}
