#pragma once
// A coin total counting up from its scene value at a fixed speed (500 a second by default).
#include "engine/Component.h"

class TotalCoinsAnim : public engine::Component {
public:
    float score = 0;           // the coin balance counted to
    float scoreMultiplier = 0; // the value shown
    float PrevCoins = 0;
    float textBaseScoreIncreaseAnimationSpeed = 50;

    void start() override;
    void onEnable() override;
    void update() override;
};
