#pragma once
// The timed free box of the main menu: which box the box screen opens.
class MysteryBoxTimer {
public:
    enum class MysteryBoxSource { NONE = 0, DAILYTIMER = 1, DIWALIGIFT = 2 };

    static inline MysteryBoxSource m_mysteryboxSource = MysteryBoxSource::NONE;
};
