#pragma once
// An on/off switch. Toggles sharing a group number (not 0) are exclusive: switching one on switches
// the other active toggles of the group off.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Event.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Toggle : public Component {
public:
    bool value() const { return value_; }
    // Handlers run only when the value changes.
    void setValue(bool on, bool notify = true);

    int group() const { return group_; }
    void setGroup(int g) { group_ = g; }
    // In a group, whether pressing the toggle that is on may switch it off.
    bool optionCanBeNone() const { return optionCanBeNone_; }
    void setOptionCanBeNone(bool on) { optionCanBeNone_ = on; }

    // Called with the new value.
    Event<bool>& onChange() { return onChange_; }

    // The mark, shown only while the toggle is on, and the background it sits on.
    Handle<Widget> graphic;
    Handle<Widget> targetGraphic;
    // Shows or hides the mark to match the value (also when the mark is set after the value).
    void refreshGraphic();

    // What a press does: flip the value (a grouped toggle that is on stays on unless it may be none).
    void press();

private:
    bool value_ = false;
    int group_ = 0;
    bool optionCanBeNone_ = false;
    Event<bool> onChange_;
};

} // namespace engine::ui
