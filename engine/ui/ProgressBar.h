#pragma once
// A value from 0 to 1: progress bars, and sliders the player can drag.
#include "engine/Component.h"
#include "engine/ui/Event.h"

namespace engine::ui {

class ProgressBar : public Component {
public:
    float value() const { return value_; }
    // Clamped to 0..1; handlers run only when the value changes.
    void setValue(float v, bool notify = true);
    Event<float>& onChange() { return onChange_; }

private:
    float value_ = 0;
    Event<float> onChange_;
};

class Slider : public ProgressBar {};

} // namespace engine::ui
