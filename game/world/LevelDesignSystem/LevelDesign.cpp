/*
 * Makes the random choices of a walk through either graph: where it starts and which node follows.
 * A canvas first gives a start index, and each later call with the active index goes through a
 * shared lookup to that node's own exit draw. The last choices stay in the records, so a draw
 * changes the document it is made on.
 */
#include "world/LevelDesignSystem/LevelDesign.h"

#include "engine/Log.h"
#include "engine/Random.h"

namespace {

// A draw among count entries that never repeats the previous one when there are two or more.
int drawAvoiding(int count, int& history) {
    int index = engine::Random::range(0, count);
    // With one entry the redraw would spin forever once history held 0, so it needs a second index
    // to move to. A history of -1 matches no index, so the first draw stands.
    if (count >= 2) {
        while (index == history) index = engine::Random::range(0, count);
        history = index;
    }
    return index;
}

} // namespace

int NodeData::GetNextNode() {
    if (!forwardExitNodes.empty())
        return forwardExitNodes[drawAvoiding(static_cast<int>(forwardExitNodes.size()), historyIndex)];
    if (!reversedExitNodes.empty())
        return reversedExitNodes[drawAvoiding(static_cast<int>(reversedExitNodes.size()), historyIndex)];
    engine::Log::error("Node " + name + " Is Blocker");
    return 0;
}

int CanvasData::GetStartNode() {
    if (startNodeIndices.empty()) {
        engine::Log::error("LevelDesign: the graph has no start node");
        return -1;
    }
    const int count = static_cast<int>(startNodeIndices.size());
    int index = engine::Random::range(0, count);
    if (count >= 2)
        while (index == startNodeHistory) index = engine::Random::range(0, count);
    startNodeHistory = index;
    return startNodeIndices[index];
}

void CanvasData::Clear() {
    startNodeIndices.clear();
    startNodeHistory = -1;
}

int PlatformCanvasData::GetStartNode() {
    return CanvasData::GetStartNode();
}

// Takes the nodes by mutable reference because the exit draw writes the node's history. A start of
// -1 passed on here ends at node 0.
template <class Nodes> static int nextOf(Nodes& nodes, int activeNode) {
    if (nodes.empty()) {
        engine::Log::error("LevelDesign: the graph has no nodes");
        return -1;
    }
    if (activeNode < 0 || activeNode >= static_cast<int>(nodes.size())) {
        engine::Log::error("LevelDesign: node " + std::to_string(activeNode) + " is not in the graph");
        return 0;
    }
    return nodes[activeNode].GetNextNode();
}

int PlatformCanvasData::GetNextNode(int activeNode) {
    return nextOf(nodes, activeNode);
}

void PlatformCanvasData::Clear() {
    CanvasData::Clear();
    nodes.clear();
    portalStartNodeIndices.clear();
}

int RezudazaCanvasData::GetNextNode(int activeNode) {
    return nextOf(nodes, activeNode);
}

void RezudazaCanvasData::Clear() {
    CanvasData::Clear();
    nodes.clear();
}

void LevelDesign::Clear() {
    platformCanvasData.Clear();
    rezudazaCanvasData.Clear();
}
