#pragma once
// The power-up timers of a run, published when it wakes. So far it holds what the hero reads of it:
// the ordinary power-up running and the special one.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "runner/PowerUps/SpecialPowerUpTypes.h"

class PowerUpManager : public engine::Component {
public:
    static inline engine::Handle<PowerUpManager> instance;

    PowerUpTypes activePowerUp = PowerUpTypes::None;
    SpecialPowerUpTypes activeSpecialPowerUp = SpecialPowerUpTypes::None;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    bool isPowerUpActive(PowerUpTypes powerUpType) const { return activePowerUp == powerUpType; }
};
