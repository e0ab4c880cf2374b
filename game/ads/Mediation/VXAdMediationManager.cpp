#include "ads/Mediation/VXAdMediationManager.h"

#include <memory>

#include "services/Utils/VXFormat.h"

void VXAdMediationManager::Initialize(float currentAge) {
    InitializeAdMediation(std::make_unique<VXAdMediationManager>(), currentAge);
}

void VXAdMediationManager::InitializeAdSdks() {
    const float age = GetCurrentAgeFromPref();
    Log("VXAdMediationManager.InitializeAdSdks()->>Current Age: {0}", {VXFormat::ToText(age)});
    if (IsSDkEnabled(AdSdk::IRONSOURCE, age)) {
        // NOT YET BUILT: the ad-network adapter's start (VXIronSourceManager::Initialize) goes here.
        Log("VXAdMediationManager.InitializeAdSdks()->>IRONSOURCE is enabled, the ad network adapter is not "
            "available "
            "in this build");
    }
}
