#pragma once
// The special items bought in the store and spent from the in-run panel.
enum class SpecialPowerUpTypes : int {
    HoverBoard = 0,
    HeadStart = 1,
    MegaHeadStart = 2,
    None = 3,
};
