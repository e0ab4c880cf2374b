/*
 * Turns the two designer canvases into the track and attack graphs of the document, and tests the
 * result. Conversion reads the canvas nodes, which may first have borrowed lists from one another,
 * and writes one document node for each, then derives the start lists from the written nodes. The
 * two checks read the converted graphs, not the canvases, so they say something about the canvases
 * only after a conversion.
 */
#include "world/LevelDesignSystem/LevelDesignAuthoring.h"

#include "engine/Log.h"

void BasePlatformGroupNode::OnLoadDataSelection(const BasePlatformGroupNode& other) {
    platforms = other.platforms;
    scenes = other.scenes;
}

void BasePlatformGroupNode::OnLoadPlatformSelection(const BasePlatformGroupNode& other) {
    platforms = other.platforms;
}

// With platforms {5, 7} and three scenes in other, platforms become {5, 7, 0}. With one scene in
// other, they become other's own platforms. With two, {5, 7} stays. The sizes must be compared
// before scenes are overwritten only in the sense that platforms are fitted to other's count, not
// to this node's old scenes.
void BasePlatformGroupNode::OnLoadSceneSelection(const BasePlatformGroupNode& other) {
    if (other.scenes.size() > platforms.size())
        platforms.resize(other.scenes.size(), 0);
    else if (other.scenes.size() < platforms.size())
        platforms = other.platforms;
    scenes = other.scenes;
}

namespace {

// The start type counts only for a start node and the transition type only for a middle node; on
// other kinds the field is ignored.
PlatformNodeType trackTypeOf(const BasePlatformGroupNode& node) {
    using Kind = BasePlatformGroupNode::Kind;
    switch (node.kind) {
    case Kind::PlatformGroupNode:
        return node.transitionNodeType == TransitionNodeType::Combined ? PlatformNodeType::CombinedTransition
                                                                       : PlatformNodeType::SoloTransition;
    case Kind::PlatformGroupStart:
        switch (node.startNodeType) {
        case StartNodeType::PortalEntry:
            return PlatformNodeType::PortalEntry;
        case StartNodeType::PortalExit:
            return PlatformNodeType::PortalExit;
        case StartNodeType::FTUE:
            return PlatformNodeType::FTUE;
        case StartNodeType::Regular:
            break;
        }
        return PlatformNodeType::Start;
    case Kind::PlatformGroupEnd:
        break;
    }
    return PlatformNodeType::End;
}

} // namespace

void LevelDesignAuthoring::LoadCanvasToData() {
    // Emptied first so that a second conversion replaces the nodes instead of appending to them.
    // Each canvas node then gives exactly one document node in the same order, which keeps the
    // connections, stored as canvas positions, valid as document indices.
    levelDesign.platformCanvasData.nodes.clear();
    levelDesign.rezudazaCanvasData.nodes.clear();
    for (const BasePlatformGroupNode& node : platformGroupCanvas.nodes) {
        PlatformGroupNodeData data;
        data.nodetype = trackTypeOf(node);
        // A start node has no back knob and an end node no forward one.
        if (node.HasToNext()) data.forwardExitNodes = node.toNextOUT;
        if (node.HasToPrevious()) data.reversedExitNodes = node.toPreviousOut;
        data.name = node.name;
        data.platforms = node.platforms;
        data.scenes = node.scenes;
        levelDesign.platformCanvasData.nodes.push_back(std::move(data));
    }
    for (const RezudazaAttackPatternNode& node : rezudazaCanvas.nodes) {
        RezudazaAttackNodeData data;
        data.forwardExitNodes = node.toNextOUT;
        data.reversedExitNodes = node.toPreviousOut;
        data.name = node.name;
        data.patterns = node.patterns;
        data.isStartNode = node.isStartNode;
        levelDesign.rezudazaCanvasData.nodes.push_back(std::move(data));
    }
    // Has to follow both loops, since it reads the types and start flags they have just written.
    SetStartNodeIndices();
}

void LevelDesignAuthoring::SetStartNodeIndices() {
    PlatformCanvasData& track = levelDesign.platformCanvasData;
    RezudazaCanvasData& attacks = levelDesign.rezudazaCanvasData;
    track.startNodeIndices.clear();
    track.portalStartNodeIndices.clear();
    attacks.startNodeIndices.clear();
    // Node types Start, PortalEntry, Start give the start list {0, 2} and the portal list {1}.
    // Portal exits and the tutorial enter neither list, so a random start never lands on them.
    for (size_t i = 0; i < track.nodes.size(); ++i) {
        if (track.nodes[i].nodetype == PlatformNodeType::Start)
            track.startNodeIndices.push_back(static_cast<int>(i));
        else if (track.nodes[i].nodetype == PlatformNodeType::PortalEntry)
            track.portalStartNodeIndices.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < attacks.nodes.size(); ++i)
        if (attacks.nodes[i].isStartNode) attacks.startNodeIndices.push_back(static_cast<int>(i));
}

std::string LevelDesignAuthoring::SanityFault() const {
    for (const PlatformGroupNodeData& node : levelDesign.platformCanvasData.nodes) {
        bool sound = !node.platforms.empty();
        // The length test precedes the scene lookup, so a short scene list fails instead of being
        // read past its end: platforms {3, 4} with scenes {1} fail at i = 1. Surplus scenes pass
        // here.
        for (size_t i = 0; sound && i < node.platforms.size(); ++i)
            sound = node.platforms[i] != -1 && i < node.scenes.size() && node.scenes[i] != -1;
        if (!sound) return "Sanity Check Failed On node " + node.name;
    }
    return {};
}

bool LevelDesignAuthoring::SanityCheck() const {
    const std::string fault = SanityFault();
    if (!fault.empty()) engine::Log::error(fault);
    return fault.empty();
}

std::string LevelDesignAuthoring::BlockerFault() const {
    for (const PlatformGroupNodeData& node : levelDesign.platformCanvasData.nodes) {
        if (node.nodetype == PlatformNodeType::PortalExit || node.nodetype == PlatformNodeType::FTUE)
            continue;
        if (node.forwardExitNodes.empty() && node.reversedExitNodes.empty())
            return node.name + " is Blocker Node (platform Node)";
    }
    for (const RezudazaAttackNodeData& node : levelDesign.rezudazaCanvasData.nodes)
        if (node.forwardExitNodes.empty() && node.reversedExitNodes.empty())
            return node.name + " is Blocker Node (shambala Node)";
    return {};
}

// The result has the opposite sense to SanityCheck: true here means a blocker was found.
bool LevelDesignAuthoring::BlockerNodeCheck() const {
    const std::string fault = BlockerFault();
    if (!fault.empty()) engine::Log::error(fault);
    return !fault.empty();
}
