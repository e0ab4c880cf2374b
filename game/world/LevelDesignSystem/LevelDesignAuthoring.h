#pragma once
// The designers' side of the level: the track graph and the boss attack graph as two canvases of
// nodes joined by connections, and the conversion of both (with the platform layouts, windows,
// groups and attack defaults that the graphs do not hold) into the level-design document. The
// canvases come from a canvas file (LevelCanvasFile); nothing in the game reads them.
#include <string>
#include <vector>

#include "runner/Boss/AIBrain.h"
#include "world/LevelDesignSystem/LevelDesign.h"

enum class StartNodeType : int { Regular = 0, PortalEntry = 1, PortalExit = 2, FTUE = 3 };
enum class TransitionNodeType : int { Solo = 0, Combined = 1 };

// One node of the platform-group canvas. The kind decides which knobs it has: a start node only
// "To Next" and "From Next", an end node only "From Previous" and "To Previous".
struct BasePlatformGroupNode {
    enum class Kind { PlatformGroupStart, PlatformGroupNode, PlatformGroupEnd };

    Kind kind = Kind::PlatformGroupNode;
    std::string name;
    std::vector<int> platforms;
    std::vector<int> scenes;
    StartNodeType startNodeType = StartNodeType::Regular;
    TransitionNodeType transitionNodeType = TransitionNodeType::Solo;
    int history = 0;
    std::vector<std::string> options;
    // Connections out of "To Next" and out of "To Previous", as positions in the canvas node list.
    std::vector<int> toNextOUT;
    std::vector<int> toPreviousOut;

    bool HasToNext() const { return kind != Kind::PlatformGroupEnd; }
    bool HasToPrevious() const { return kind != Kind::PlatformGroupStart; }
    // Where the other end of a connection lands: "From Previous" for a forward one, "From Next" for
    // a back one.
    bool HasFromPrevious() const { return kind != Kind::PlatformGroupStart; }
    bool HasFromNext() const { return kind != Kind::PlatformGroupEnd; }

    // Platforms and scenes become copies of those of other.
    void OnLoadDataSelection(const BasePlatformGroupNode& other);
    void OnLoadPlatformSelection(const BasePlatformGroupNode& other);
    // Scenes become a copy of other's; platforms are first fitted to them: padded with design 0 when
    // other has more scenes than this node has platforms, replaced by other's when it has fewer.
    void OnLoadSceneSelection(const BasePlatformGroupNode& other);
};

struct PlatformGroupCanvas {
    static constexpr const char* canvasName = "PlatformGroupCanvas";
    std::vector<BasePlatformGroupNode> nodes;
};

struct RezudazaAttackPatternNode {
    std::string name;
    bool isStartNode = false;
    std::vector<RezudazaAttackPattern> patterns;
    EnemyAIType enemyType = EnemyAIType::Rezudaza;
    std::vector<int> toNextOUT;
    std::vector<int> toPreviousOut;

    void OnLoadDataSelection(const RezudazaAttackPatternNode& other) { patterns = other.patterns; }
};

struct RezudazaAttackPatternCanvas {
    static constexpr const char* canvasName = "RezudazaAttackPatternCanvas";
    std::vector<RezudazaAttackPatternNode> nodes;
};

class LevelDesignAuthoring {
public:
    PlatformGroupCanvas platformGroupCanvas;
    RezudazaAttackPatternCanvas rezudazaCanvas;
    // Platforms, windows, groups and the attack defaults come in set; the graphs are written here.
    LevelDesign levelDesign;

    // Both canvases into the two graphs, then the start lists.
    void LoadCanvasToData();
    void SetStartNodeIndices();
    // Every track node lays at least one platform and no platform or scenery entry is -1; the first
    // node that fails is logged.
    bool SanityCheck() const;
    // True, logged, at the first node that leads nowhere (portal exits and the tutorial excepted: the
    // walk gives them their exit as it reaches them).
    bool BlockerNodeCheck() const;
    // What the two checks log; empty when they pass.
    std::string SanityFault() const;
    std::string BlockerFault() const;
};
