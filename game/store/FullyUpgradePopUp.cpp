/*
 * Gives the OK button its closing click type on each enable, and offers a routine that rewrites
 * the label once a second while the popup is visible.
 */
#include "store/FullyUpgradePopUp.h"

#include "engine/GameObject.h"
#include "progression/MysteryBoxTimer.h"
#include "ui/GUIClickEventReceiver.h"

void FullyUpgradePopUp::onEnable() {
    if (GUIClickEventReceiver* ok = Ok_btn.get()) ok->clickType = ClickType::DisablePopup;
}

engine::Routine FullyUpgradePopUp::ShowTimer() {
    while (gameObject().activeInHierarchy()) {
        if (engine::ui::Label* desc = m_desc.get())
            desc->setText(m_basetext + MysteryBoxTimer::TotalTimeRemaining);
        // Tested after the text is written, so the label ends on 0:00:00.
        if (MysteryBoxTimer::TotalTimeRemaining == "0:00:00") co_return;
        co_await engine::waitSeconds(1.0f);
    }
}
