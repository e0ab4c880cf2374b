#pragma once
// Enables the state machine on its object once the frame it was shown in has ended, so that the
// machine starts from the pose the frame left; hiding the object disables the machine at once.
#include "engine/Component.h"

class EnableAnimatorWithDelay : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine enableAtEndOfFrame();
};
