// The scripted player at the spin wheel: from the menu it opens the wheel when the spin button offers
// a free spin, spins, reads the slot and reward off the screen, closes the reward and goes back.
#include <cstdio>

#include "Autopilot.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "progression/FreeSpinBtnStateManager.h"
#include "progression/FreeSpinPanel.h"
#include "progression/SpinWheel.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

namespace {

// As long as a player looks at a screen before pressing on.
constexpr double SpinWait = 1.0;

// An empty handle counts as not shown.
bool shown(const engine::Handle<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

} // namespace

// True only when the press on the spin button went through; every other outcome is false.
bool Autopilot::takeFreeSpin(double seconds) {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui || gui->guiState != GUIState::MainMenu || gui->GameStarted || GUIManager::ispopupOn)
        return false;
    // A negative menuSince_ means there is no start time to count from, so nothing is pressed.
    // With a start at 10.0 s the first try comes at 11.0 s.
    if (menuSince_ < 0 || seconds - menuSince_ < SpinWait) return false;
    // What the menu's button shows, as a player sees it.
    bool offered = false;
    if (engine::Runtime* rt = engine::Runtime::currentOrNull())
        for (FreeSpinBtnStateManager* button : rt->findObjectsOfType<FreeSpinBtnStateManager>()) {
            const engine::ui::Label* label = button->TapToSpinLabel.get();
            // One visible label is enough, but it must be enabled itself and active through all
            // its parents.
            offered = offered || (label && label->enabled() && label->gameObject().activeInHierarchy());
        }
    if (!offered) return false;
    const engine::ui::PressResult pressed = GUIClickEventReceiver::Press(ClickType::OnClickFreeSpin);
    std::fprintf(out_, "t=%6.2fs opens the spin wheel: %s\n", seconds, engine::ui::toString(pressed));
    // Cleared even when the press failed, so it is not repeated on the next frame; a new start
    // time is needed first.
    menuSince_ = -1;
    spunThisVisit_ = false;
    return pressed == engine::ui::PressResult::Pressed;
}

// True for as long as the panel is shown. Each pass that gets beyond the waits does one thing:
// close the reward, spin, or leave, in that order.
bool Autopilot::atSpinWheel(double seconds) {
    GUIManager* gui = GUIManager::instance.get();
    FreeSpinPanel* panel = FreeSpinPanel::instance.get();
    if (!gui || !panel || !shown(gui->freeSpinPanel)) {
        // Drops a half-finished wait, so the next visit starts with a full one.
        spinStepAt_ = -1;
        return false;
    }
    const SpinWheel* wheel = panel->m_spinWheelHandler.get();
    // Returns before a deadline is set, so the pause is counted from the wheel's stop and not from
    // the press.
    if (wheel && wheel->spin) return true;
    // The first idle frame, say at 20.0 s, sets the deadline to 21.0 s. The frame that reaches it
    // acts and puts back -1, which gives the following step its own pause.
    if (spinStepAt_ < 0) spinStepAt_ = seconds + SpinWait;
    if (seconds < spinStepAt_) return true;
    spinStepAt_ = -1;
    if (shown(panel->rewardPanel)) {
        const engine::ui::Label* reward = panel->powerUpLabel.get();
        std::fprintf(out_, "t=%6.2fs the wheel stopped on slot %d: %s\n", seconds,
                     wheel ? wheel->rewardIndex : -1, reward ? reward->text().c_str() : "");
        const engine::ui::PressResult pressed =
            GUIClickEventReceiver::Press(ClickType::OnClickSpinPanelReward);
        std::fprintf(out_, "t=%6.2fs closes the spin reward: %s\n", seconds, engine::ui::toString(pressed));
        return true;
    }
    engine::ui::Button* spin = panel->spinButton.get();
    if (!spunThisVisit_ && spin && shown(panel->spinNow)) {
        // Set before the press, so even a failed one is not tried again in this visit and the next
        // step leaves.
        spunThisVisit_ = true;
        const engine::ui::PressResult pressed = engine::ui::press(spin->gameObject());
        std::fprintf(out_, "t=%6.2fs spins the wheel: %s\n", seconds, engine::ui::toString(pressed));
        return true;
    }
    const engine::ui::PressResult pressed = GUIClickEventReceiver::Press(ClickType::BackFromFreeSpin);
    std::fprintf(out_, "t=%6.2fs leaves the spin wheel: %s\n", seconds, engine::ui::toString(pressed));
    return true;
}
