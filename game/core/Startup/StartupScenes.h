#pragma once
// The scenes of the build, in build order: the boot scene, "QualityCheck", "LegalPermissions",
// "Splash" and the main scene (build index 4).
#include "engine/Runtime.h"

namespace StartupScenes {

constexpr const char* BOOT = "Boot";
constexpr const char* MAIN = "Main";

void Register(engine::Runtime& runtime);

} // namespace StartupScenes
