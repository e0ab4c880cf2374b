#pragma once
// The playability check of a level: for each node of the track graph, the bake spawner lays the
// node's platforms in a scene of their own and the bake runner runs through them with a run under
// way. A node is blocked when the runner's capsule meets an obstacle its state does not pass
// (standing, sliding or in the air, by the obstacle's type and the world's own exceptions) or when
// it falls below the road; nodes with turns, curves or portals cannot be run straight and are
// skipped. Each node runs in a runtime of its own on a throw-away save store: the runner counts its
// slides as the hero does, and they must never reach a player's statistics.
#include <string>
#include <vector>

#include "engine/Runtime.h"

struct LevelDesign;
struct PlatformGroupNodeData;
class InfiniteObjectManager;

class LayoutBakeCheck {
public:
    enum class Outcome { Passed, Blocked, Skipped };
    struct NodeResult {
        int index = -1;
        std::string name;
        Outcome outcome = Outcome::Skipped;
        // Where and why for a blocked node, why for a skipped one.
        std::string detail;
        // Slides counted into the run's save data.
        int slides = 0;
    };

    // Every node of the level in the settings' data folder, in graph order. The settings' save
    // folder is not used.
    static std::vector<NodeResult> Run(engine::RuntimeSettings settings);
    // One node in a runtime of its own.
    static NodeResult RunNode(engine::RuntimeSettings settings, int nodeIndex);
    // Why a node cannot be run straight; empty when it can.
    static std::string SkipReason(const LevelDesign& design, const InfiniteObjectManager& manager,
                                  const PlatformGroupNodeData& node);
    static std::string Describe(const NodeResult& result);
};
