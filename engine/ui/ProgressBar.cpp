/*
 * Stores a clamped value; clamping comes before the comparison, so 1.5 on a full bar notifies
 * nobody.
 */
#include "engine/ui/ProgressBar.h"

#include "engine/ui/Widget.h"

namespace engine::ui {

void ProgressBar::setValue(float v, bool notify) {
    v = clampUnit(v);
    if (v == value_) return;
    value_ = v;
    if (notify) onChange_.invoke(v);
}

} // namespace engine::ui
