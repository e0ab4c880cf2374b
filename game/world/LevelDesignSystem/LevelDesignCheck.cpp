/*
 * Tests a level-design document against the template catalogue and against itself, and returns the
 * first broken rule as a sentence, or an empty string when none is found. The order of the stages
 * matters: obstacle groups come first because platform designs may refer to them, then the
 * designs, then the track nodes that lay them. Only after those indices are proven do the portal
 * and tutorial checks follow them from node to design to obstacle. The attack graph comes last and
 * depends on none of this.
 */
#include "world/LevelDesignSystem/LevelDesignCheck.h"

#include <algorithm>
#include <set>

#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/LevelDesignSystem/LevelDesign.h"

namespace {

bool inside(int index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count;
}

// Covers both exit lists, although a walk turns to the back exits only when there are no forward
// ones. An empty list passes, so a node without exits is no fault here.
std::string exitsFault(const NodeData& node, size_t count, const std::string& graph) {
    for (const auto* exits : {&node.forwardExitNodes, &node.reversedExitNodes})
        for (int e : *exits)
            if (!inside(e, count))
                return graph + " node " + node.name + " leads to node " + std::to_string(e) +
                       ", which is not in the graph";
    return {};
}

std::string startsFault(const CanvasData& canvas, size_t count, const std::string& graph) {
    if (canvas.startNodeIndices.empty()) return graph + " has no start node";
    for (int s : canvas.startNodeIndices)
        if (!inside(s, count))
            return graph + " starts at node " + std::to_string(s) + ", which is not in the graph";
    return {};
}

// Whether a design's obstacle entry lays a template of that role whatever the draw.
bool surely(const LevelDesign& design, const WorldTemplates& templates, int entry,
            WorldTemplates::ObstacleRole role) {
    // Bounded by the length of the role list itself, so an entry of -1 or one beyond the list
    // simply does not have the role.
    const auto is = [&](int o) {
        return inside(o, templates.obstacleRoles.size()) && templates.obstacleRoles[o] == role;
    };
    // A group number wins over a template with the same number. If group 12 holds obstacles 3 and
    // 4, entry 12 counts only when both have the role, since either may be drawn. An empty group
    // would pass this test for every role, which is why the caller refuses empty groups
    // beforehand.
    for (const ObstacleGroupData& group : design.obstacleGroupData)
        if (group.groupIndex == entry) return std::all_of(group.obstacles.begin(), group.obstacles.end(), is);
    return is(entry);
}

// Looks designs up without a bounds test, so the node's platform indices must have been checked
// already. One sure entry in one of its designs is enough.
bool nodeLays(const LevelDesign& design, const WorldTemplates& templates, const PlatformGroupNodeData& node,
              WorldTemplates::ObstacleRole role) {
    for (int p : node.platforms)
        for (int entry : design.platformDatas[p].obstacles)
            if (surely(design, templates, entry, role)) return true;
    return false;
}

// Gives null when the track has no such node; the caller then skips the check, so a portal exit
// and a tutorial are optional while a portal entry is not.
const PlatformGroupNodeData* firstOfType(const PlatformCanvasData& track, PlatformNodeType type) {
    for (const PlatformGroupNodeData& node : track.nodes)
        if (node.nodetype == type) return &node;
    return nullptr;
}

} // namespace

std::string LevelDesignCheck::Check(const LevelDesign& design, const WorldTemplates& templates) {
    const size_t platformTemplates = static_cast<size_t>(templates.count(ObjectType::Platform));
    const size_t sceneTemplates = static_cast<size_t>(templates.count(ObjectType::Scene));
    const size_t obstacleTemplates = static_cast<size_t>(templates.count(ObjectType::Obstacle));
    const size_t coinTemplates = static_cast<size_t>(templates.count(ObjectType::Coin));

    if (design.rangedSpawnDatas.size() != 5) return "there must be five ranged spawns";

    std::set<int> groups;
    for (const ObstacleGroupData& group : design.obstacleGroupData) {
        // A group without its number would stand for every gap (-1) of every design.
        if (group.groupIndex < 0)
            return "obstacle group " + std::to_string(group.groupIndex) + " has no number of its own";
        // Lookups stop at the first group with a matching number, so a second one with the same
        // number could never be reached.
        if (groups.count(group.groupIndex))
            return "two obstacle groups are numbered " + std::to_string(group.groupIndex);
        if (group.obstacles.empty())
            return "obstacle group " + std::to_string(group.groupIndex) + " is empty";
        for (int o : group.obstacles)
            if (!inside(o, obstacleTemplates))
                return "obstacle group " + std::to_string(group.groupIndex) + " names obstacle " +
                       std::to_string(o) + ", which is not a template";
        // The set is complete only after this loop, and the design loop below relies on it to tell
        // group numbers from unknown obstacles.
        groups.insert(group.groupIndex);
    }

    for (size_t i = 0; i < design.platformDatas.size(); ++i) {
        const PlatformData& p = design.platformDatas[i];
        const std::string name = "platform design " + std::to_string(i) + " (" + p.name + ")";
        if (p.platformObject != -1 && !inside(p.platformObject, platformTemplates))
            return name + " lays platform " + std::to_string(p.platformObject) + ", which is not a template";
        // Entries and positions are paired by index, so the lists must be equally long; -1 marks a
        // gap and still needs its position.
        if (p.obstacles.size() != p.obstaclePositions.size())
            return name + " has obstacles without positions";
        if (p.coinGroups.size() != p.coinGroupPositions.size())
            return name + " has coin groups without positions";
        // An entry passes as a gap, a known group or a template. With 10 templates and a group 40,
        // the entries -1, 9 and 40 pass, while 10 is refused.
        for (int o : p.obstacles)
            if (o != -1 && !groups.count(o) && !inside(o, obstacleTemplates))
                return name + " places obstacle " + std::to_string(o) +
                       ", which is neither a group nor a template";
        for (int c : p.coinGroups)
            if (c != -1 && !inside(c, coinTemplates))
                return name + " places coin group " + std::to_string(c) + ", which is not a template";
    }

    const PlatformCanvasData& track = design.platformCanvasData;
    const size_t nodes = track.nodes.size();
    if (auto fault = startsFault(track, nodes, "the track graph"); !fault.empty()) return fault;
    if (track.portalStartNodeIndices.empty()) return "the track graph has no portal entry";
    const int entry = track.portalStartNodeIndices.front();
    // The bounds test stands first so that the type is read only from an existing node. Only the
    // front entry is examined, as the later ones are not used.
    if (!inside(entry, nodes) || track.nodes[entry].nodetype != PlatformNodeType::PortalEntry)
        return "the track graph's portal start node is not a portal entry";
    for (const PlatformGroupNodeData& node : track.nodes) {
        const std::string name = "track node " + node.name;
        // The enum is filled from a number in the text and can hold values outside its names, so
        // the range is tested on the integer.
        if (static_cast<int>(node.nodetype) < 0 || static_cast<int>(node.nodetype) > 6)
            return name + " is of no known kind";
        if (node.platforms.empty()) return name + " lays no platform";
        if (node.scenes.size() != node.platforms.size())
            return name + " has not one scenery piece per platform";
        for (int p : node.platforms)
            if (!inside(p, design.platformDatas.size()))
                return name + " lays platform design " + std::to_string(p) + ", which is not in the document";
        for (int s : node.scenes)
            if (!inside(s, sceneTemplates))
                return name + " lays scenery " + std::to_string(s) + ", which is not a template";
        // Reading the last platform relies on the tests above: the list is not empty and its
        // indices are in range. Designs that lay nothing are accepted earlier in the list, just
        // not at its end.
        if (design.platformDatas[node.platforms.back()].platformObject == -1)
            return name + " ends with a platform design that lays nothing";
        if (auto fault = exitsFault(node, nodes, "track"); !fault.empty()) return fault;
    }
    using Role = WorldTemplates::ObstacleRole;
    // Placed after the node loop because it follows platform indices that the loop has just proven
    // valid.
    if (!nodeLays(design, templates, track.nodes[entry], Role::EntryPortal))
        return "the portal entry node " + track.nodes[entry].name + " places no entry portal";
    if (const auto* exit = firstOfType(track, PlatformNodeType::PortalExit);
        exit && !nodeLays(design, templates, *exit, Role::ExitPortal))
        return "the portal exit node " + exit->name + " places no exit portal";
    // Only the tutorial's end trigger ends the tutorial; without it every run would begin with it.
    if (const auto* tutorial = firstOfType(track, PlatformNodeType::FTUE);
        tutorial && !nodeLays(design, templates, *tutorial, Role::TutorialEnd))
        return "the tutorial node " + tutorial->name + " never places the tutorial's end";

    const RezudazaCanvasData& boss = design.rezudazaCanvasData;
    if (auto fault = startsFault(boss, boss.nodes.size(), "the attack graph"); !fault.empty()) return fault;
    if (boss.rezudazaHealth < 1) return "the boss needs at least one hit point";
    if (boss.reward < 0) return "the boss's reward is below 0";
    for (const RezudazaAttackNodeData& node : boss.nodes) {
        if (auto fault = exitsFault(node, boss.nodes.size(), "attack"); !fault.empty()) return fault;
        // The attack walk plays a node's patterns one after the other: none, or one of no length,
        // would hand the fight to the next node in the same frame, without end.
        if (node.patterns.empty()) return "attack node " + node.name + " has no pattern";
        for (const RezudazaAttackPattern& pattern : node.patterns) {
            // Written as a negated comparison so that a NaN duration is refused along with zero
            // and negative ones.
            if (!(pattern.duration > 0))
                return "attack node " + node.name + " has a pattern that lasts no time";
            // One distance for each of the three lanes, left, centre and right.
            if (pattern.distance.size() != 3)
                return "attack node " + node.name + " has a pattern without three distances";
            for (EnemyAttackTypes t : {pattern.left, pattern.mid, pattern.right})
                if (static_cast<int>(t) < 0 || static_cast<int>(t) > 3)
                    return "attack node " + node.name + " throws something that is not a projectile";
        }
    }
    return {};
}
