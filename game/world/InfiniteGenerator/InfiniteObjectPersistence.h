#pragma once
// The saved form of the spawn history, carried by the authored start-up track. Per-template lists
// are flat, chain after chain (entry e of chain l at l * n + e), per-kind tables likewise (l * 9 + k).
#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"

class InfiniteObject;

class InfiniteObjectPersistence : public engine::Component {
public:
    using Piece = engine::Handle<InfiniteObject>;

    std::vector<int> objectSpawnIndex;
    std::vector<int> objectTypeSpawnIndex;
    std::vector<int> lastLocalIndex;
    std::vector<float> lastObjectSpawnDistance;
    std::vector<float> latestObjectTypeSpawnDistance;
    std::vector<double> totalDistance;
    std::vector<double> totalSceneDistance;
    std::vector<float> objectLocationAngle;
    std::vector<Piece> topPlatformObjectSpawned;
    std::vector<Piece> bottomPlatformObjectSpawned;
    std::vector<Piece> topSceneObjectSpawned;
    std::vector<Piece> bottomSceneObjectSpawned;
    std::vector<int> previousPlatformSection;
    std::vector<int> previousSceneSection;
    std::vector<bool> spawnedPlatformSectionTransition;
    std::vector<bool> spawnedSceneSectionTransition;

    // Pieces are written as paths from the start-up track's root; "" for an empty chain end.
    static void defineKind(engine::ComponentKinds& kinds);
};
