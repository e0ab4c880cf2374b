#pragma once
// The free power-up offer at the start of a run: its five buttons get their commands as it shows,
// with the popups' banner below unless ads are removed. The power-up the player chose is kept until
// the rewarded video pays out and the run flow starts it.
#include "engine/Component.h"
#include "engine/Handle.h"

class GUIClickEventReceiver;

class FreePowerUpPopUp : public engine::Component {
public:
    enum class CurrentPowerUp : int { NONE = 0, SHIELD = 1, SPEEDBOOST = 2, MAGNET = 3 };
    static inline CurrentPowerUp m_PowerUp = CurrentPowerUp::NONE;
    static constexpr const char* BannerPlacement = "Banner_PopUps";

    engine::Handle<GUIClickEventReceiver> Shield_btn, Speedboost_btn, Magnet_btn, Continue_btn, Cancel_btn;

    void onEnable() override;
    void onDisable() override;
};
