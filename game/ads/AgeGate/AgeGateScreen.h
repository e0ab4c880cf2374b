#pragma once
// Builds the age screen's objects for the "LegalPermissions" scene: the picker with its slider, label,
// minus and plus buttons, confirm button (and its disabled look), tap sound and link buttons.
#include <string>
#include <utility>
#include <vector>

#include "ads/AgeGate/AgeScroller.h"

namespace AgeGate {

struct AgeScreenSettings {
    // Take the legal age from the remote configuration when the screen wakes.
    bool webSync = true;
    // The link buttons: object name and web address (the addresses are settings of the build).
    std::vector<std::pair<std::string, std::string>> links;
};

// Creates the screen under the root object "AgeScreen" in the scene being built (or the active one).
AgeScroller& BuildAgeScreen(const AgeScreenSettings& settings = {});

} // namespace AgeGate
