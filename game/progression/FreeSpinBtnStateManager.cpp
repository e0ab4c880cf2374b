/*
 * Sets the button's widgets from the timer's flag on enabling, then moves the tap-to-spin label
 * leftwards each frame while it is enabled and active.
 */
#include "progression/FreeSpinBtnStateManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "progression/SpinWheelTimer.h"

namespace {

template <class W> void enable(const engine::Handle<W>& widget, bool on) {
    if (W* w = widget.get()) w->setEnabled(on);
}

} // namespace

void FreeSpinBtnStateManager::onEnable() {
    UpdateState();
}

void FreeSpinBtnStateManager::UpdateState() {
    // Asked afresh: nothing else refreshes the flag while the spin screen is not shown, so the
    // hours could end unseen.
    SpinWheelTimer& timer = SpinWheelTimer::Instance();
    timer.RemainingTime();
    const bool free = timer.bIsFreeSpinAvail;
    enable(FreeLable, !free);
    enable(TapToSpinLabel, free);
    enable(TapToSpinBg, free);
}

void FreeSpinBtnStateManager::update() {
    engine::ui::Label* label = TapToSpinLabel.get();
    if (!label || !label->enabled() || !label->gameObject().activeInHierarchy()) return;
    engine::Transform& t = label->gameObject().transform();
    engine::Vector3 p = t.localPosition();
    if (p.x > -184 && p.x <= 134) {
        // The clamp to -185 lands just outside the range tested above, so the next frame puts the
        // label back at 134. At speed 40 the 319 units take about eight seconds.
        p.x = std::max(-185.f, p.x - _scrollSpeed * engine::Time::deltaTime());
    } else {
        p.x = 134;
    }
    t.setLocalPosition(p);
}
