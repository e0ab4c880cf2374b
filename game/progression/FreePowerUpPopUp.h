#pragma once
// The free power-up offer at the start of a run: the power-up the player chose, kept until the
// rewarded video pays out and the run flow starts it.
class FreePowerUpPopUp {
public:
    enum class CurrentPowerUp : int { NONE = 0, SHIELD = 1, SPEEDBOOST = 2, MAGNET = 3 };
    static inline CurrentPowerUp m_PowerUp = CurrentPowerUp::NONE;
};
