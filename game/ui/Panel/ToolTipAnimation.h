#pragma once
// A tool tip that hides itself a while after it is shown; shown again, it waits the full time.
#include "engine/Component.h"
#include "engine/Routine.h"

class ToolTipAnimation : public engine::Component {
public:
    float time = 2;

    void onEnable() override;
    void onDisable() override;
    engine::Routine StartAnimation();
};
