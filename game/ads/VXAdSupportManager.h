#pragma once
// The game's ad front end: the placement names, availability and shows through the ad mediation, with
// the music paused around full-screen ads and a default result callback.
#include <string>

#include "ads/Mediation/AdMediationManager.h"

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
    // Nothing at all, not even the callback, when no ad is available; without a callback OnAdResult
    // takes the result.
    static void ShowVideoRewardAd(const std::string& placement,
                                  AdMediationManager::OnAdRequestResult callback = nullptr);
    static void ShowInterstitialAd(const std::string& placement,
                                   AdMediationManager::OnAdRequestResult callback = nullptr);
    // Waits the delay in game time on the service layer's routine host (it outlives the screen), then
    // shows the interstitial when one is available.
    static void ShowInterstitialAd_Delay(const std::string& placement, float delay,
                                         AdMediationManager::OnAdRequestResult callback = nullptr);

    static void OnAdResult(const AdRequestInfo& info);
    // Grants nothing: the callers' own callbacks grant rewards.
    static void ReleaseReward(const AdRequestInfo& info);
    static void PauseAudio();
    // The music goes on after an ad, when the music setting is on.
    static void ResumeAudio();
};
