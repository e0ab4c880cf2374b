#pragma once
// What the mystery box screen opens and where it returns: set by its callers before the box panel is
// shown.
#include "ui/GUIState.h"

class MysteryBox {
public:
    enum class eChestSource {
        NONE = 0,
        FREE_BOX = 1,
        INGAME_BOX = 2,
        SHOP_BOX = 3,
        DAILY_CHALLENGE_BOX = 4,
        DIWALI_REWARD = 5
    };

    static inline eChestSource m_ChestSource = eChestSource::NONE;
    static inline GUIState m_transitionfrom = GUIState::None;
};
