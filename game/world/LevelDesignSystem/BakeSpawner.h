#pragma once
// Lays the platforms and obstacles of one node of the track graph for the bake runner, once each
// time `spawn` is set. Each design is laid on its own platform template, end to end along the run
// direction at the template's length and rise, as the generator chains them: the runner judges
// the track a player meets.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "world/InfiniteGenerator/ObjectLocation.h"
#include "world/InfiniteObjects/ObjectType.h"

class InfiniteObjectGenerator;
class InfiniteObjectManager;
class LevelDesignHelper;
class PlatformObject;
struct PlatformGroupNodeData;

class BakeSpawner : public engine::Component {
public:
    engine::Handle<InfiniteObjectGenerator> infiniteObjectGenerator;
    engine::Handle<InfiniteObjectManager> infiniteObjectManager;
    engine::Handle<LevelDesignHelper> levelDesignHelper;
    // The length of a template that has no size of its own.
    float platformLength = 55.076f;
    bool spawn = false;
    int nodeIndex = 0;
    // Where the node's road begins along the run direction: a unit behind the runner's start.
    float roadStart = 16;

    // The platforms of the last node laid, in order, and where its road ends.
    std::vector<engine::Handle<PlatformObject>> laidPlatforms;
    // Where each of them begins along the run direction.
    std::vector<float> laidStarts;
    engine::Vector3 roadEnd{};

    void update() override;

    void SpawnNode(const PlatformGroupNodeData& node);
    void InstantiateCollidable(ObjectType objectType, engine::Vector3 position, engine::Vector3 direction,
                               ObjectLocation location, PlatformObject& platform, int platformLocalIndex,
                               bool activateImmediately);
};
