/*
 * Hands the base ad mediation a fresh manager of this class together with the player's age. The
 * SDK start step then reads the age back from the preferences and brings up IronSource only when
 * that network is enabled for it.
 */
#include "ads/Mediation/VXAdMediationManager.h"

#include <memory>

#include "ads/AdNetwork/VXIronSourceManager.h"
#include "engine/Log.h"

#include "services/Utils/VXFormat.h"

void VXAdMediationManager::Initialize(float currentAge) {
    InitializeAdMediation(std::make_unique<VXAdMediationManager>(), currentAge);
}

void VXAdMediationManager::InitializeAdSdks() {
    const float age = GetCurrentAgeFromPref();
    Log("VXAdMediationManager.InitializeAdSdks()->>Current Age: {0}", {VXFormat::ToText(age)});
    if (IsSDkEnabled(AdSdk::IRONSOURCE, age)) {
        VXIronSourceManager::Initialize();
        return;
    }
    // Headless, the country lookup answers nothing, so this is where the ads stop.
    engine::Log::info(
        "VXAdMediationManager.InitializeAdSdks()->>the ad network is not enabled for this player "
        "(age, country or configuration): no video is offered and no interstitial shown");
}
