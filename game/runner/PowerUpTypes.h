#pragma once
// The power-up kinds. The save data keeps one upgrade level for each kind below None.
enum class PowerUpTypes {
    DoubleCoin = 0,
    CoinMagnet = 1,
    Invincibility = 2,
    SpeedIncrease = 3,
    HeadStart = 4,
    MegaHeadStart = 5,
    Revive = 6,
    MegaCoin = 7,
    MysteryBox = 8,
    ScoreBooster = 9,
    MileStone = 10,
    JetPack = 11,
    HoverBoard = 12,
    Dovuv = 13,
    Modak = 14,
    Cap = 15,
    None = 16
};
