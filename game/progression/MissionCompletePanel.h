#pragma once
// The mission-set screen: where it was opened from.
class MissionCompletePanel {
public:
    enum class eSourceType { NONE = 0, MAINMENU = 1, INGAME = 2 };

    static inline eSourceType _Source = eSourceType::NONE;
};
