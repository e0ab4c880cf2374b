#include "ads/Mediation/VXAdMediationManager.h"

#include <memory>

#include "ads/IronSource/VXIronSourceManager.h"

#include "services/Utils/VXFormat.h"

void VXAdMediationManager::Initialize(float currentAge) {
    InitializeAdMediation(std::make_unique<VXAdMediationManager>(), currentAge);
}

void VXAdMediationManager::InitializeAdSdks() {
    const float age = GetCurrentAgeFromPref();
    Log("VXAdMediationManager.InitializeAdSdks()->>Current Age: {0}", {VXFormat::ToText(age)});
    if (IsSDkEnabled(AdSdk::IRONSOURCE, age)) {
        VXIronSourceManager::Initialize();
    }
}
