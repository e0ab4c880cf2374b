#pragma once
// A button that reports being held and released (the age picker's minus and plus). The repeating
// while held is the picker's own timer.
#include "ads/AgeGate/SerializableEvent.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"

namespace AgeGate {

class HoldableButton : public engine::Component, public engine::ui::ClickHandler {
public:
    SerializableEvent OnButtonHold;
    SerializableEvent OnButtonReleased;
    bool pointerEntered = false;

    // Pointer events of the touch over this button.
    void OnPointerEnter();
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerExit();

    // A press through the toolkit is a whole tap: enter, down, up, leave.
    void onClick() override;
    std::string clickDescription() const override { return "hold " + OnButtonHold.name; }
};

} // namespace AgeGate
