#pragma once
// The game's ad mediation manager: started by the splash step with the player's age.
#include "ads/Mediation/AdMediationManager.h"

class VXAdMediationManager : public AdMediationManager {
public:
    static void Initialize(float currentAge);

protected:
    void InitializeAdSdks() override;
};
