#pragma once
// A piece of road. It knows the collidables placed on it (they return with it), its lanes, its slope,
// whether it is a junction, and the road curve the hero follows across it.
#include <string>
#include <vector>

#include "world/InfiniteObjects/InfiniteObject.h"
#include "world/LevelDesignSystem/LevelDesign.h"

class CollidableObject;
class ObstacleObject;

enum class PlatformSlope : int { None = 0, Up = 1, Down = 2 };

class PlatformObject : public InfiniteObject {
public:
    struct ObstacleData {
        engine::Handle<ObstacleObject> m_obstacle;
    };

    // The collidables placed on this platform, each returned by its own collidableDeactivation.
    std::vector<engine::Handle<CollidableObject>> onPlatformDeactivation;
    PlatformData platformData;
    int platformDataIndex = -1;
    engine::Handle<engine::GameObject> obstaclesHolder;
    engine::Handle<engine::GameObject> coinGroupHolder;
    engine::Handle<engine::GameObject> spawnableHolder;
    // The size when set (else the renderer's), and the centre offset.
    engine::Vector3 overrideSize{};
    engine::Vector3 centerOffset{};
    bool sectionTransition = false;
    std::vector<int> fromSection;
    std::vector<int> toSection;
    // A junction.
    bool leftTurn = false;
    bool rightTurn = false;
    PlatformSlope slope = PlatformSlope::None;
    bool forceDifferentCollidableTypes = false;
    int collidablePositions = 0;
    bool collidableLeftSpawn = true;
    bool collidableCenterSpawn = true;
    bool collidableRightSpawn = true;
    // The road curve in local space, as chained quadratic segments, with each segment's end on the
    // hero's curve scale (curveLength > 0 marks a curved platform).
    std::vector<engine::Vector3> controlPoints;
    std::vector<float> curveIndexDistanceMap;
    float curveLength = 0;
    // Allowed lanes: left 1, centre 2, right 4.
    int slotPositionsAvailable = 0;
    int collidableSpawnPosition = 0;
    bool requireLinkedSceneObject = false;
    bool isPlatformObjectsLoadingDone = false;
    std::vector<ObstacleData> m_ObstacledataList;

    void init() override;
    void awake() override;
    void orient(engine::Vector3 position, engine::Quaternion rotation) override;
    using InfiniteObject::orient;
    void deactivate() override;

    // Returns every collidable placed on the platform and empties the list.
    void ClearAllCollidables();
    void addCollidable(CollidableObject& collidable);
    void removeCollidable(CollidableObject& collidable);

    void enableLinkedSceneObjectRequired() { requireLinkedSceneObject = true; }
    bool linkedSceneObjectRequired() const { return requireLinkedSceneObject; }

    int getSlotsAvailable() const { return slotPositionsAvailable; }
    bool canSpawnCollidable(int pos) const { return (collidableSpawnPosition & (1 << pos)) == 0; }
    bool canSpawnCollidable() const;
    void collidableSpawned(int pos) { collidableSpawnPosition |= 1 << pos; }

    static void defineKind(engine::ComponentKinds& kinds);
    // What keeps a curve from giving the hero a point on every segment it reaches (each segment i
    // needs control points i to i + 2 and a rising end distance); "" for a sound curve or none.
    static std::string CurveFault(const std::vector<engine::Vector3>& controlPoints,
                                  const std::vector<float>& curveIndexDistanceMap, float curveLength);
};
