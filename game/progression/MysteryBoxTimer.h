#pragma once
// The free mystery box's countdown. Only its shown text is here so far: the box reads as free.
#include <string>

class MysteryBoxTimer {
public:
    // "{hours}:{minutes:00}:{seconds:00}"; "0:00:00" once the box is free.
    static inline std::string TotalTimeRemaining = "0:00:00";
};
