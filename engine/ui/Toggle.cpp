/*
 * Switches a value together with its mark and its group, and notifies its own listeners last,
 * after the others have gone off.
 */
#include "engine/ui/Toggle.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine::ui {

void Toggle::setValue(bool on, bool notify) {
    if (on == value_) return;
    value_ = on;
    refreshGraphic();
    // The others are set to false, which skips this branch, so the recursion stops after one
    // level.
    if (on && group_ != 0)
        for (Toggle* other : gameObject().runtime().findObjectsOfType<Toggle>())
            if (other != this && other->group_ == group_) other->setValue(false, notify);
    if (notify) onChange_.invoke(on);
}

void Toggle::refreshGraphic() {
    if (graphic) graphic->setEnabled(value_);
}

void Toggle::press() {
    if (value_ && group_ != 0 && !optionCanBeNone_) return;
    setValue(!value_);
}

} // namespace engine::ui
