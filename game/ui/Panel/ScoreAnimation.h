#pragma once
// The result screen's score counting up from 0 over one second each time the component is enabled.
#include "engine/Component.h"

class ScoreAnimation : public engine::Component {
public:
    float score = 0;
    float scoreMultiplier = 0;
    float AnimSpeed = 0; // seconds counted so far

    void start() override;
    void onEnable() override;
    void update() override;

private:
    bool counted_ = false;
};
