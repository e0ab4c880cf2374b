#pragma once
// The ad network on offer in a test of the main scene: a country is known, so the mediation lets the
// ad network run, and this launch is past the first one and past the launch delay, so interstitials
// may show. The country is forgotten again at the end.
#include <chrono>

#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/Mediation/VXAdMediationManager.h"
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
    }
    AdsOnline(const AdsOnline&) = delete;
    AdsOnline& operator=(const AdsOnline&) = delete;
};

} // namespace testsupport
