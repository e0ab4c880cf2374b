#pragma once
// The ad network on offer in a test of the main scene: a country is known, so the mediation lets the
// ad network run, and this launch is past the first one and past the launch delay, so interstitials
// may show. At the end the country, the shown times and the daily counts are forgotten, so nothing of
// this test's ads reaches a later test.
#include <chrono>
#include <string>

#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/Mediation/VXAdMediationManager.h"
#include "ads/VXAdSupportManager.h"
#include "services/Country/VXCountryUtil.h"
#include "services/Utils/VXPlayerPref.h"

namespace testsupport {

class AdsOnline {
public:
    explicit AdsOnline(float age = 30) {
        VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_NAME, "India");
        VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_CODE, "IN");
        if (VXPlayerPref::GetInt(AdMonetizationManager::KEY_USER_SESSION_COUNT, 0) < 1)
            VXPlayerPref::SetInt(AdMonetizationManager::KEY_USER_SESSION_COUNT, 1);
        AdMonetizationManager::SetLocalNow(AdMonetizationManager::LocalNow() - std::chrono::minutes(5));
        VXAdMediationManager::Initialize(age);
        AdMonetizationManager::SetLocalNow(std::nullopt);
    }
    ~AdsOnline() {
        VXPlayerPref::DeleteKey(VXCountryUtil::KEY_COUNTRY_NAME);
        VXPlayerPref::DeleteKey(VXCountryUtil::KEY_COUNTRY_CODE);
        for (const char* key : {AdMonetizationManager::KEY_LAST_REWARDED_SHOWN_TIME,
                                AdMonetizationManager::KEY_LAST_INTERSTITIAL_SHOWN_TIME})
            VXPlayerPref::DeleteKey(key);
        for (const char* placement :
             {VXAdSupportManager::RETRY, VXAdSupportManager::COIN_MULTIPLIER, VXAdSupportManager::BOOST,
              VXAdSupportManager::FREE_COINS, VXAdSupportManager::FREE_SPIN,
              VXAdSupportManager::DAILY_CHALLENGE_REWARD_DOUBLE, VXAdSupportManager::SAFE_BOX_REWARD_DOUBLE,
              VXAdSupportManager::FREE_TOKENS_STORE, VXAdSupportManager::SPEED_UP_MYSTERYBOX,
              VXAdSupportManager::DOUBLE_FREE_SPIN_REWARD, VXAdSupportManager::DOUBLE_FREE_COINS_REWARD,
              VXAdSupportManager::MAIN_MENU, VXAdSupportManager::STORE, VXAdSupportManager::EXIT,
              VXAdSupportManager::RESULT_SCREEN}) {
            VXPlayerPref::DeleteKey(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_DATE) + placement);
            VXPlayerPref::DeleteKey(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_FOR_DAYS) + placement);
        }
        VXPlayerPref::ReleaseInstance();
    }
    AdsOnline(const AdsOnline&) = delete;
    AdsOnline& operator=(const AdsOnline&) = delete;
};

} // namespace testsupport
