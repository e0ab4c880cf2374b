#pragma once
// The launch counters and last-shown times that the monetization rules test, kept in the service
// layer's key-value store. Times are stored as the text of milliseconds since 1970 on the local clock.
#include <cstdint>
#include <optional>
#include <string>

#include "services/Utils/Util.h"

class AdMonetizationManager {
public:
    static constexpr const char* KEY_SESSION_START_TIME = "vx_ad_monetization_session_start_time";
    static constexpr const char* KEY_USER_SESSION_COUNT = "vx_ad_monetization_user_session_count";
    static constexpr const char* KEY_LAST_REWARDED_SHOWN_TIME = "vx_ad_monetization_last_rewarded_shown_time";
    static constexpr const char* KEY_LAST_INTERSTITIAL_SHOWN_TIME =
        "vx_ad_monetization_last_interstitial_shown_time";

    static void SetSessionStartTime();
    static Util::DateTime GetSessionStartTime();
    // Stores the saved count plus one.
    static void SaveUserSessionCount();
    static std::int32_t GetUserSessionCount();
    static void SetLastRewardedAdShownTime();
    static Util::DateTime GetLastRewardedAdShownTime();
    static void SetLastInterstitialAdShownTime();
    static Util::DateTime GetLastInterstitialAdShownTime();

    // Now on the device's local clock.
    static Util::DateTime LocalNow();
    // Tests fix the launch's local clock; nothing gives the device's clock back.
    static void SetLocalNow(std::optional<Util::DateTime> now);

    // The player's country for the tier rules and the daily cap, in lower case: the game variable
    // "VX_AD_COUNTRY_TEMP" when set, else the looked-up country name.
    static std::string GetUserCountry();
    static constexpr const char* VARIABLE_COUNTRY_TEMP = "VX_AD_COUNTRY_TEMP";
};
