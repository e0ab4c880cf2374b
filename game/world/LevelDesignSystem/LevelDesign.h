#pragma once
// The level-design document "LevelDesign.txt": platform layouts, the five distance windows, obstacle
// groups, the track graph and the boss attack graph, as the JSON form of these records (keys are the
// member names; missing keys keep the defaults below; unknown keys are ignored). Run-time choices
// (the last start and the last exit of every node) live in the records and are not saved.
#include <string>
#include <vector>

#include "engine/JsonMath.h"
#include "engine/Math.h"
#include "services/Utils/VXJsonHelper.h"
#include "world/InfiniteGenerator/RangedSpawnData.h"

struct PlatformData {
    std::string name;
    // -1: no platform can be placed.
    int platformObject = 1;
    std::vector<engine::Vector3> obstaclePositions;
    // An obstacle-group number when such a group exists, else an obstacle template; -1 places nothing.
    std::vector<int> obstacles;
    std::vector<engine::Vector3> coinGroupPositions;
    std::vector<int> coinGroups;
    std::vector<engine::Vector3> spawnablePositions;
    // Working copy, refilled from spawnablePositions each time the platform is laid.
    std::vector<engine::Vector3> spawnablePositionsAvailable;
};
VX_JSON_RECORD(PlatformData, name, platformObject, obstaclePositions, obstacles, coinGroupPositions,
               coinGroups, spawnablePositions, spawnablePositionsAvailable)

struct ObstacleGroupData {
    int groupIndex = -1;
    std::vector<int> obstacles;

    void Copy(const ObstacleGroupData& other) {
        groupIndex = other.groupIndex;
        obstacles = other.obstacles;
    }
};
VX_JSON_RECORD(ObstacleGroupData, groupIndex, obstacles)

enum class PlatformNodeType : int {
    SoloTransition = 0,
    Start = 1,
    End = 2,
    PortalEntry = 3,
    PortalExit = 4,
    FTUE = 5,
    CombinedTransition = 6,
};

struct NodeData {
    std::string name;
    std::vector<int> forwardExitNodes;
    // Used only when there is no forward exit.
    std::vector<int> reversedExitNodes;
    // Position of the last choice in the exit list used.
    int historyIndex = -1;

    virtual ~NodeData() = default;
    // A random exit, never the previous one when there are two or more; a node without exits is a
    // blocker: logged, and the walk goes on at node 0.
    int GetNextNode();
};

struct PlatformGroupNodeData : NodeData {
    PlatformNodeType nodetype = PlatformNodeType::SoloTransition;
    // Indices into the document's platformDatas, laid in order.
    std::vector<int> platforms;
    // Parallel to platforms: the scenery template laid with each platform.
    std::vector<int> scenes;
};
VX_JSON_RECORD(PlatformGroupNodeData, name, forwardExitNodes, reversedExitNodes, historyIndex, nodetype,
               platforms, scenes)

enum class EnemyAttackTypes : int { None = 0, SmallRed = 1, LargeRed = 2, Green = 3 };

struct RezudazaAttackPattern {
    EnemyAttackTypes left = EnemyAttackTypes::None;
    EnemyAttackTypes mid = EnemyAttackTypes::None;
    EnemyAttackTypes right = EnemyAttackTypes::None;
    // Per lane, left, centre, right: how far the projectile falls.
    std::vector<float> distance{4, 4, 4};
    float duration = 4;
};
VX_JSON_RECORD(RezudazaAttackPattern, left, mid, right, distance, duration)

struct RezudazaAttackNodeData : NodeData {
    bool isStartNode = false;
    std::vector<RezudazaAttackPattern> patterns;
};
VX_JSON_RECORD(RezudazaAttackNodeData, name, forwardExitNodes, reversedExitNodes, historyIndex, isStartNode,
               patterns)

class CanvasData {
public:
    std::vector<int> startNodeIndices;
    // Never in the text: the position of the last start choice.
    int startNodeHistory = -1;

    virtual ~CanvasData() = default;
    // A random start node, never the same twice in a row when there are several; -1 (logged) when the
    // graph has none.
    virtual int GetStartNode();
    virtual int GetNextNode(int activeNode) = 0;
    virtual void Clear();
};

class PlatformCanvasData : public CanvasData {
public:
    // Only the first is used.
    std::vector<int> portalStartNodeIndices;
    std::vector<PlatformGroupNodeData> nodes;

    int GetStartNode() override;
    // The next node after activeNode; an index outside the graph is logged and gives 0 (-1 for a graph
    // without nodes).
    int GetNextNode(int activeNode) override;
    void Clear() override;
};
VX_JSON_RECORD(PlatformCanvasData, startNodeIndices, portalStartNodeIndices, nodes)

class RezudazaCanvasData : public CanvasData {
public:
    std::vector<RezudazaAttackNodeData> nodes;
    int rezudazaHealth = 5;
    // Coins for a beaten boss.
    int reward = 1000;
    // Seconds; stored by the boss, compared against nothing.
    float battleTimeLimit = 60;

    int GetNextNode(int activeNode) override;
    void Clear() override;
};
VX_JSON_RECORD(RezudazaCanvasData, startNodeIndices, nodes, rezudazaHealth, reward, battleTimeLimit)

// No part of the game reads or writes it.
struct PlatformSaveData {
    std::vector<PlatformData> platformDatas;
};
VX_JSON_RECORD(PlatformSaveData, platformDatas)

struct LevelDesign {
    std::vector<PlatformData> platformDatas;
    // By position: 0 power-ups, 1 daily-word letters, 2 collectibles, 3 festival items, 4 portal.
    std::vector<RangedSpawnData> rangedSpawnDatas;
    std::vector<ObstacleGroupData> obstacleGroupData;
    PlatformCanvasData platformCanvasData;
    RezudazaCanvasData rezudazaCanvasData;

    // Clears both graphs; platforms, windows and groups stay.
    void Clear();
};
VX_JSON_RECORD(LevelDesign, platformDatas, rangedSpawnDatas, obstacleGroupData, platformCanvasData,
               rezudazaCanvasData)
