/*
 * Picks a level-design document that passes LevelDesignCheck and answers look-ups on its platform
 * graph. awake loads it and caches the positions of the portal-exit and FTUE nodes, which hold
 * only while the node list keeps its order. A portal detour takes two calls in order:
 * GetPortalStartNode stores the node being left, and GetPortalEndNode picks that node's successor.
 * The portal-exit and FTUE nodes are joined to the walk by rewriting their exits in the loaded
 * document.
 */
#include "world/LevelDesignSystem/LevelDesignHelper.h"

#include "core/Utils/SyncManager.h"
#include "engine/Log.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/Utils/VXJsonHelper.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/LevelDesignSystem/LevelDesignCheck.h"

namespace {

// Gives nothing both when the build has no copy and when the copy does not deserialize; only the
// second is logged here, and Load words both as one fault.
std::optional<LevelDesign> shippedCopy() {
    const auto text =
        VXPlugins::GameBalancing::GameBalancingPlugin::GetDefaultFileData(LevelDesignHelper::FileName, false);
    if (!text) return std::nullopt;
    auto design = VXJsonHelper::DeserializeExactNames<LevelDesign>(*text);
    if (!design)
        engine::Log::error("LevelDesignHelper: the copy of LevelDesign.txt in the build does not read");
    return design;
}

// The lowest index wins when several nodes share the kind; -1 means there is none, which the
// look-ups below test before indexing.
template <class Nodes> int firstOfKind(const Nodes& nodes, PlatformNodeType type) {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].nodetype == type) return static_cast<int>(i);
    return -1;
}

} // namespace

LevelDesign LevelDesignHelper::Load() {
    const auto templates = WorldTemplates::Current();
    LevelDesign design = SyncManager::ReadDataFromPlugin<LevelDesign>(FileName, false);
    std::string fault = LevelDesignCheck::Check(design, *templates);
    if (fault.empty()) return design;
    engine::Log::error("LevelDesignHelper: LevelDesign.txt is not used (" + fault +
                       "); reading the copy in the build");
    if (auto shipped = shippedCopy()) {
        // The copy in the build goes through the same check, since reading as JSON says nothing
        // about whether its graph holds.
        fault = LevelDesignCheck::Check(*shipped, *templates);
        if (fault.empty()) return std::move(*shipped);
    } else {
        fault = "it is missing or does not read";
    }
    engine::Log::error("LevelDesignHelper: the copy of LevelDesign.txt in the build is not used either (" +
                       fault + "); the world lays nothing");
    return LevelDesign{};
}

void LevelDesignHelper::awake() {
    instance = this;
    infiniteObjectManager = InfiniteObjectManager::instance;
    levelDesign = Load();
    lastActivePlatformNode = -1;
    portalExitIndex = firstOfKind(levelDesign.platformCanvasData.nodes, PlatformNodeType::PortalExit);
    ftueIndex = firstOfKind(levelDesign.platformCanvasData.nodes, PlatformNodeType::FTUE);
}

void LevelDesignHelper::onDestroy() {
    // A newer helper may already have taken over instance; only the present owner clears it.
    if (instance.get() == this) instance.reset();
}

int LevelDesignHelper::GetPortalStartNode(int lastActiveIndex) {
    lastActivePlatformNode = lastActiveIndex;
    const auto& entries = levelDesign.platformCanvasData.portalStartNodeIndices;
    if (entries.empty()) {
        engine::Log::error("LevelDesignHelper: the track graph has no portal entry");
        return -1;
    }
    return entries.front();
}

int LevelDesignHelper::GetPortalEndNode() {
    PlatformCanvasData& track = levelDesign.platformCanvasData;
    // Drawn before the exit test because both branches need it: it is the return value without an
    // exit node and the new exit with one.
    const int next = track.GetNextNode(lastActivePlatformNode);
    if (portalExitIndex < 0) {
        engine::Log::error("LevelDesignHelper: the track graph has no portal exit; the walk resumes at once");
        return next;
    }
    auto& exits = track.nodes[portalExitIndex].forwardExitNodes;
    exits.clear();
    exits.push_back(next);
    return portalExitIndex;
}

int LevelDesignHelper::GetFtueNode() {
    PlatformCanvasData& track = levelDesign.platformCanvasData;
    const int start = track.GetStartNode();
    if (ftueIndex < 0) {
        engine::Log::error(
            "LevelDesignHelper: the track graph has no tutorial node; the walk starts as usual");
        return start;
    }
    auto& exits = track.nodes[ftueIndex].forwardExitNodes;
    exits.clear();
    exits.push_back(start);
    return ftueIndex;
}
