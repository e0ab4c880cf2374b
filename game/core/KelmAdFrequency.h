#pragma once
// Interstitial spacing of one placement.
enum class ePlacement : int { NONE = 0, Store = 1, Main_Menu = 2, Result_Screen = 3, Exit = 4 };

struct KelmAdFrequency {
    ePlacement m_Placement = ePlacement::NONE;
    // Seconds that must pass between two interstitials of the placement.
    float Adfrequency = 3;
    // Engine time of the last interstitial; 0 means never.
    float LastInterstitialTime = 0;
};
