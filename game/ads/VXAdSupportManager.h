#pragma once
// The game's ad front end: availability and shows by the game's placement names. Until the mediation
// answers by placement (its configuration, tiers and caps), availability is the ad network's own
// answer for the placement.
#include <string>

class VXAdSupportManager {
public:
    static constexpr const char* BOOST = "Boost";
    static constexpr const char* MAIN_MENU = "Main_Menu";
    static constexpr const char* STORE = "Store";
    static constexpr const char* EXIT = "Exit";
    static constexpr const char* RESULT_SCREEN = "Result_Screen";

    static bool IsVideoAvailable(const std::string& placement);
    static bool IsInterstitialAvailable(const std::string& placement);
    // Shows only when one is available.
    static void ShowInterstitialAd(const std::string& placement);
};
