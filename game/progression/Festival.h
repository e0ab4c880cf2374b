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
