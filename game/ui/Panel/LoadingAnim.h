#pragma once
// The loading spinner: whole turns per second, clockwise seen from the front, at the physics step.
#include "engine/Component.h"

class LoadingAnim : public engine::Component {
public:
    int rotationPerSecond = 4;

    void fixedUpdate() override;
};
