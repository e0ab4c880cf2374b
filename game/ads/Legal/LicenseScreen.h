#pragma once
// Builds the "LegalPermissions" scene: the age picker, then (hidden until an age is confirmed) the
// licence screen with its four text windows, check box and accept button.
#include "ads/Legal/LicenseAgreement.h"

namespace LicenseScreen {

// The licence screen under the root object "LicenseAgreementPanel", built hidden.
LicenseAgreement& BuildLicenseScreen();
// The whole scene into the scene being built (or the active one); returns the licence screen.
LicenseAgreement& BuildLegalPermissions();

} // namespace LicenseScreen
