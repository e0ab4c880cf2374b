/*
 * Hands the panel's close button its command each time the panel is enabled.
 */
#include "progression/MysteryBoxRewardPanel.h"

#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"

void MysteryBoxRewardPanel::onEnable() {
    if (GUIClickEventReceiver* close = m_closebtn.get()) close->clickType = ClickType::CloseMysteryBoxReward;
}
