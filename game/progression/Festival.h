#pragma once
// The seasonal festivals; at most one is active at a time.
enum class Festival : int {
    None = 0,
    IndependenceDay = 1,
    Janmasthami = 2,
    Ganesha = 3,
    Santa = 4,
    RepublicDay = 5,
    ValentinesDay = 6,
    Diwali = 7,
};

// Which collectible a festival's track carries and its in-run bar counts.
enum class FestivalFamily { None, Pots, Sweets };

inline FestivalFamily FamilyOf(Festival festival) {
    switch (festival) {
    case Festival::Janmasthami:
    case Festival::Santa:
    case Festival::RepublicDay:
        return FestivalFamily::Pots;
    case Festival::Ganesha:
    case Festival::ValentinesDay:
    case Festival::Diwali:
        return FestivalFamily::Sweets;
    default:
        return FestivalFamily::None;
    }
}
