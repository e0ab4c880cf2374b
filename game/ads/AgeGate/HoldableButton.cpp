#include "ads/AgeGate/HoldableButton.h"

namespace AgeGate {

void HoldableButton::OnPointerEnter() {
    pointerEntered = true;
}

void HoldableButton::OnPointerDown() {
    if (pointerEntered) OnButtonHold.Invoke();
}

void HoldableButton::OnPointerUp() {
    if (pointerEntered) OnButtonReleased.Invoke();
}

void HoldableButton::OnPointerExit() {
    // Dragging off a held button stops the repeat as a release would.
    if (pointerEntered) OnButtonReleased.Invoke();
    pointerEntered = false;
}

void HoldableButton::onClick() {
    OnPointerEnter();
    OnPointerDown();
    OnPointerUp();
    OnPointerExit();
}

} // namespace AgeGate
