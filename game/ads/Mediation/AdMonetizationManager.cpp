/*
 * Keeps the launch count and the times of the session start and the last shown ads, and supplies
 * the clock and the country that the monetization rules work with. Each time setter writes
 * LocalNow as text under its own key and the matching getter parses it back, so a stored time can
 * be subtracted directly from a fresh LocalNow. These values live in the preference store, while a
 * clock fixed by a test lives in the running engine.
 */
#include "ads/Mediation/AdMonetizationManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <string>

#include "engine/Runtime.h"
#include "services/Country/VXCountryUtil.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXPlayerPref.h"

namespace {

// A clock fixed by a test, for the launch.
struct LocalClock : engine::RuntimeModule {
    explicit LocalClock(engine::Runtime&) {}
    std::optional<Util::DateTime> fixed;
};

void StoreNow(const char* key) {
    // Taking the time from LocalNow means that a clock fixed by a test also decides what is
    // stored.
    const std::string now = std::to_string(Util::GetMilliSeconds(AdMonetizationManager::LocalNow()));
    VXPlayerPref::SetString(key, now);
    Debug::Log(std::string("AdMonetizationManager->>") + key + ": " + now);
}

// A missing or unreadable time reads as 1970-01-01 00:00.
Util::DateTime ReadTime(const char* key) {
    const std::string stored = VXPlayerPref::GetString(key);
    Debug::Log(std::string("AdMonetizationManager->>") + key + ": " + stored);
    return Util::GetDateFromMillis(stored);
}

} // namespace

void AdMonetizationManager::SetLocalNow(std::optional<Util::DateTime> now) {
    // Without a running engine the call has no effect, since the fixed time is held in one of its
    // modules.
    if (engine::Runtime* rt = engine::Runtime::currentOrNull()) rt->module<LocalClock>().fixed = now;
}

std::string AdMonetizationManager::GetUserCountry() {
    std::string country =
        VXPlugins::GameBalancing::GameBalancingPlugin::GetVariableValue(VARIABLE_COUNTRY_TEMP).value_or("");
    // An unset variable and an empty one are treated alike: both lead to the lookup.
    if (country.empty()) country = VXCountryUtil::GetCountry();
    // The tier rules lower the configured country names before comparing, so a capital letter left
    // here would match nothing. The unsigned char parameter matters because tolower is undefined
    // for negative values, which the bytes of a non-ASCII name can give.
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return country;
}

Util::DateTime AdMonetizationManager::LocalNow() {
    if (engine::Runtime* rt = engine::Runtime::currentOrNull())
        if (const auto& fixed = rt->module<LocalClock>().fixed) return *fixed;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone offset in seconds is added to the UTC time, so the result carries the local wall
    // clock: 12:00 UTC with an offset of 19800 becomes 17:30. It must not be compared with plain
    // UTC times.
    const auto utc = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    return Util::DateTime(utc + std::chrono::seconds(local.tm_gmtoff));
}

void AdMonetizationManager::SetSessionStartTime() {
    StoreNow(KEY_SESSION_START_TIME);
}
Util::DateTime AdMonetizationManager::GetSessionStartTime() {
    return ReadTime(KEY_SESSION_START_TIME);
}

void AdMonetizationManager::SaveUserSessionCount() {
    // The first call finds the default 0 and stores 1. Every call adds one, so a second call
    // within a launch would count as another launch.
    const std::int32_t count = GetUserSessionCount() + 1;
    VXPlayerPref::SetInt(KEY_USER_SESSION_COUNT, count);
    Debug::Log("AdMonetizationManager.SaveUserSessionCount()->>" + std::to_string(count));
}

std::int32_t AdMonetizationManager::GetUserSessionCount() {
    const std::int32_t count = VXPlayerPref::GetInt(KEY_USER_SESSION_COUNT, 0);
    Debug::Log("AdMonetizationManager.GetUserSessionCount()->>" + std::to_string(count));
    return count;
}

void AdMonetizationManager::SetLastRewardedAdShownTime() {
    StoreNow(KEY_LAST_REWARDED_SHOWN_TIME);
}
Util::DateTime AdMonetizationManager::GetLastRewardedAdShownTime() {
    return ReadTime(KEY_LAST_REWARDED_SHOWN_TIME);
}
void AdMonetizationManager::SetLastInterstitialAdShownTime() {
    StoreNow(KEY_LAST_INTERSTITIAL_SHOWN_TIME);
}
Util::DateTime AdMonetizationManager::GetLastInterstitialAdShownTime() {
    return ReadTime(KEY_LAST_INTERSTITIAL_SHOWN_TIME);
}
