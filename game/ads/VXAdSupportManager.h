#pragma once
// The game's ad front end: availability and shows by the game's placement names. Until the mediation
// answers by placement (its configuration, tiers and caps), availability is the ad network's own
// answer for the placement.
#include <string>

class VXAdSupportManager {
public:
    static constexpr const char* RETRY = "Retry";
    static constexpr const char* COIN_MULTIPLIER = "Coin_multiplier";
    static constexpr const char* BOOST = "Boost";
    static constexpr const char* FREE_COINS = "Free_Coins";
    static constexpr const char* FREE_SPIN = "Free_Spin";
    static constexpr const char* DAILY_CHALLENGE_REWARD_DOUBLE = "Daily_Challenge_Reward_Double";
    static constexpr const char* SAFE_BOX_REWARD_DOUBLE = "Safe_Box_Reward_Double";
    static constexpr const char* FREE_TOKENS_STORE = "Free_Gems_Store";
    static constexpr const char* SPEED_UP_MYSTERYBOX = "Speed_Up_MysteryBox";
    static constexpr const char* DOUBLE_FREE_SPIN_REWARD = "Free_Spin_Doubler";
    static constexpr const char* DOUBLE_FREE_COINS_REWARD = "Free_Coins_Doubler";
    static constexpr const char* MAIN_MENU = "Main_Menu";
    static constexpr const char* STORE = "Store";
    static constexpr const char* EXIT = "Exit";
    static constexpr const char* RESULT_SCREEN = "Result_Screen";

    static bool IsVideoAvailable(const std::string& placement);
    static bool IsInterstitialAvailable(const std::string& placement);
    // Shows only when one is available.
    static void ShowInterstitialAd(const std::string& placement);
    // The music goes on after a video, when the music setting is on.
    static void ResumeAudio();
};
