#pragma once
// Previews one platform design: lays its platform template, obstacles, coin groups, power-up spots
// and a scenery piece under five holder objects, and clears them again. An authoring aid; nothing in
// the game calls it.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class Transform;
}

class InfiniteObjectGenerator;

// One platform design as an editor asset: a design's values without its name.
struct PlatformSOData {
    int platformObject = 1;
    std::vector<engine::Vector3> obstaclePositions;
    std::vector<int> obstacles;
    std::vector<engine::Vector3> coinGroupPositions;
    std::vector<int> coinGroups;
    std::vector<engine::Vector3> spawnablePositions;
    std::vector<engine::Vector3> spawnablePositionsAvailable;
};

class PlatformConfigurator : public engine::Component {
public:
    engine::Handle<InfiniteObjectGenerator> infiniteObjectGenerator;
    PlatformSOData platformData;
    int platformDataIndex = -1;
    // The scenery template shown with the platform; -1 for none.
    int sceneIndex = -1;
    engine::Handle<engine::GameObject> obstaclesHolder;
    engine::Handle<engine::GameObject> coinGroupHolder;
    engine::Handle<engine::GameObject> spawnableHolder;
    engine::Handle<engine::GameObject> sceneHolder;
    engine::Handle<engine::GameObject> platformHolder;

    void awake() override;
    void update() override;

    // Takes every child off parentTransform at once, last first; they are destroyed at the end of
    // the frame.
    static void ClearChilds(engine::Transform* parentTransform);
    void ClearSpawn();
    void SpawnToShow();

private:
    void showOwnMesh(bool visible);
};
