#pragma once
// The level compiler: reads the canvas file, a JSON text a designer edits by hand, and turns it into
// the level-design document the game loads. The file holds the nodes of both canvases (by kind, with
// their lists and the connections out of their knobs, nodes and platform designs named or numbered)
// and what the graphs do not hold: the platform designs, the five distance windows, the obstacle
// groups and the attack graph's defaults. A node may take another node's lists instead of its own
// ("loadDataFrom", "loadPlatformsFrom", "loadScenesFrom"; "loadPatternsFrom" on the attack canvas).
// A canvas that does not convert, or converts into a document the game would refuse, gives a fault
// and no document.
#include <optional>
#include <string>
#include <string_view>

#include "world/LevelDesignSystem/LevelDesign.h"
#include "world/LevelDesignSystem/LevelDesignAuthoring.h"

class WorldTemplates;

class LevelCompiler {
public:
    static constexpr const char* CanvasFile = "LevelDesign/LevelCanvas.json";
    static constexpr const char* DocumentFile =
        "MorvantaGamesData/game_variable_api_files/cdn_files/LevelDesign.txt";

    struct Result {
        std::optional<LevelDesign> design;
        std::string fault;
    };

    // The canvases and the data around them, with the nodes' load directives applied; nothing, with
    // the fault, when the text is not such a canvas file.
    static std::optional<LevelDesignAuthoring>
    ReadCanvas(std::string_view text, const WorldTemplates& catalogue, std::string& fault);
    static Result Compile(std::string_view canvasText, const WorldTemplates& catalogue);
    // The document's text as the game reads it; numbers carry the digits of the values they hold.
    static std::string DocumentText(const LevelDesign& design);
    // Replaces the file in one rename, so a failed write leaves the previous document whole.
    static bool Write(const LevelDesign& design, const std::string& path);
};
