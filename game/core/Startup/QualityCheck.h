#pragma once
// "QualityCheck": classes the device, sets the graphics level and a reduced resolution, then routes
// to "LegalPermissions" or "Splash".
#include <functional>
#include <string>

#include "engine/Component.h"

class QualityCheck : public engine::Component {
public:
    void awake() override;

    // The optional-permission prompt's answer: whatever it is, "Splash" follows.
    static void OnPermissionResult(bool result);
    // Where the chain goes from here, by what is stored (an age and the licence acceptance).
    static std::string Route();

private:
    void QualitySettingsInit();
    engine::Routine showSplash();
};
