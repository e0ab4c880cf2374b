#pragma once
// Builds the pre-run cut-scene of the main scene from its data file: the staged scenes with their
// objects, clips and event timings, one dummy per character and the camera mount. The file is checked
// whole when it is read; a faulty or missing one is logged and the scene has no cut-scene (runs from
// the menu then start at once).
#include <string>
#include <string_view>

class AIManager;
class CameraController;
class NarrativeManager;

namespace NarrativeScene {

inline constexpr const char* FileName = "Narrative/NarrativeScene.json";

// Null, with the reason logged, when the text is not a sound cut-scene.
NarrativeManager* BuildFromText(std::string_view text, const std::string& source, CameraController* camera,
                                AIManager* opponents);
NarrativeManager* Build(CameraController* camera, AIManager* opponents);

} // namespace NarrativeScene
