#pragma once
// The sky-coin trail: coin groups laid in the air ahead of a flying hero, straight runs of one to
// three groups broken by lane changes. The groups are ordinary coin-pool copies; once the flight
// starts they hang under the scrolled holder and travel with the track.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "world/InfiniteObjects/CollidableObject.h"

class FlyCoinsManager : public engine::Component {
public:
    static constexpr float COIN_GROUP_LENGTH = 4.6f;
    static constexpr float PIVOIT_OFFSET = 1.55f;
    static constexpr float GROUP_SEPARATION = 6.15f;
    static constexpr int STRAIGHT_LIMIT = 4;

    static inline engine::Handle<FlyCoinsManager> instance;

    float spawnHeight = 55.5f;
    engine::Handle<engine::GameObject> skyCoinsParent;
    int straightLimit = 3;
    int straightCount = 0;
    float lastKeyTime = 0;
    std::vector<int> _IndexList;
    float spawnCount = 0;
    // Groups to lay, less one.
    int spawnCountTarget = 0;
    // z of the next group.
    float lastZValue = 10.5f;
    std::vector<engine::Handle<CollidableObject>> skyCoins;
    engine::Vector3 separation{};
    eSlotPos previousSlot = eSlotPos::NONE;
    // The trail's coin groups in the coin pool: a straight one, and one bending a lane left or right.
    // The ground's groups keep their own numbers, so the shipped catalogue names its own.
    int straightGroup = 0;
    int shiftLeftGroup = 3;
    int shiftRightGroup = 4;

    void awake() override;
    void onDestroy() override;

    void SetTotalCoinGroupsToSpawn(float distance);
    void SpawnSkyCoins();
    void ActivateSkyCoins(bool activate);
    void AttachSkyCoinsToPlatform();
    int FindLastActivePlatform() const;

    float EnumToSlotX(eSlotPos slot) const;
    eSlotPos GetNextSlot() const;
    int GetNextGroup();
    CollidableObject* SpawnGroupAtPosition(int prototype, engine::Vector3 position);
    engine::Vector3 GetNextPosition() const;

    static void defineKind(engine::ComponentKinds& kinds);

private:
    // A group the world took back into its pool (a reset sweeps every collidable) is no longer the
    // trail's, least of all once it is laid again on a platform.
    bool stillOurs(const CollidableObject& group) const;
};
