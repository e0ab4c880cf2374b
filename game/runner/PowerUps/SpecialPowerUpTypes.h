#pragma once
// The special items the player owns and spends from the in-run panel, and a model's lock state.
enum class SpecialPowerUpTypes : int {
    HoverBoard = 0,
    HeadStart = 1,
    MegaHeadStart = 2,
    None = 3,
};

enum class SpecialPowerUpSelectionStates : int {
    locked = 0,
    unLocked = 1,
};
