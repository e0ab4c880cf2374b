#pragma once
// Anything placed on a platform that the hero can touch. A placed collidable is registered on exactly
// one platform, from its placement until its own return or the platform's.
#include <vector>

#include "world/InfiniteObjects/InfiniteObject.h"

class PlatformObject;

enum class ObstacleType : int { NONE = 0, MUST_AVOID = 1, JUMP_ONLY = 2, SLIDE_ONLY = 3, JUMP_SLIDE = 4 };

// Lanes as the roadside props number them.
enum class eSlotPos : int { NONE = -1, LEFT = 0, CENTRE = 1, RIGHT = 2 };

class CollidableObject : public InfiniteObject {
public:
    bool canSpawnInLeftSlot = true;
    bool canSpawnInCenterSlot = true;
    bool canSpawnInRightSlot = true;
    engine::Handle<PlatformObject> platformParent;
    // Lanes -1, 0, 1 with their bit numbers 0, 1, 2, and the mask left 1, centre 2, right 4.
    std::vector<int> slotPositions;
    std::vector<int> slotPositionsPow;
    int slotPositionsMask = 0;

    void init() override;
    void awake() override;
    // A destroyed copy leaves the generator's list as it leaves its pool.
    void onDestroy() override;
    void setParent(engine::Transform* parent) override;
    using InfiniteObject::orient;
    void orient(PlatformObject& parent, engine::Vector3 position, engine::Quaternion rotation) override;
    // Leaves its platform's list, then returns to the pool.
    virtual void collidableDeactivation();
    virtual ObstacleType GetObstacleType() { return ObstacleType::NONE; }

    int getSlotPositionsMask() const { return slotPositionsMask; }
    bool CanSpawnInSlot(eSlotPos slot) const;
    // A lane allowed by both this object and platformSlots, drawn at random, as platformPosition times
    // the lane; platformPosition itself when there is none.
    engine::Vector3 getSpawnSlot(engine::Vector3 platformPosition, int platformSlots);

    template <class C> static void defineFields(engine::ComponentKindBuilder<C>& kind) {
        InfiniteObject::defineFields(kind);
        kind.field("canSpawnInLeftSlot", &CollidableObject::canSpawnInLeftSlot)
            .field("canSpawnInCenterSlot", &CollidableObject::canSpawnInCenterSlot)
            .field("canSpawnInRightSlot", &CollidableObject::canSpawnInRightSlot);
    }
    static void defineKind(engine::ComponentKinds& kinds);

protected:
    void determineSlotPositions();
};
