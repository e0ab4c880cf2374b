#pragma once
// An obstacle that drives toward the hero once he comes near (or from its placement when its start
// distance is 0), until it passes him, hits another obstacle or is pooled.
#include <limits>

#include "engine/Handle.h"
#include "services/EventList.h"
#include "world/InfiniteObjects/ObstacleObject.h"

namespace engine {
class Rigidbody;
class Animation;
} // namespace engine

class MovingObstacleObject : public ObstacleObject {
public:
    engine::Vector3 startPosition1{};
    // Squared distance to the hero at which it starts; 0: moving from the moment it is placed.
    float startMoveSquaredDistance = 0;
    float minZDistance = 40;
    // Units per second along its own forward axis.
    float forwardSpeed = 0;
    float horizontalSpeed = 0;
    bool moveTowardsPlayer = false;
    bool lookAtPlayer = false;
    engine::Handle<engine::Animation> obstacleAnimation;
    bool playSFX = true;
    int soundEffect = 20;
    bool moving = false;
    engine::Handle<engine::GameObject> alertEffect;
    float yAngle = 0;
    float lastSquareMagnitude = std::numeric_limits<float>::infinity();
    engine::Handle<engine::Rigidbody> thisRigidbody;

    void start() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onDestroy() override;
    using CollidableObject::orient;
    void orient(PlatformObject& parent, engine::Vector3 position, engine::Quaternion rotation) override;
    void activate() override;
    void collidableDeactivation() override;
    bool isMoving() const { return moving; }
    bool hasHitAnotherObstacle() const { return bHasHitAnotherObstacle; }
    void gamePaused(bool paused);

    static void defineKind(engine::ComponentKinds& kinds);

protected:
    bool bHasHitAnotherObstacle = false;

private:
    void subscribePause();
    void unsubscribePause();

    // Whether it was moving when the run paused: a resume sets only those moving again.
    bool movingBeforePause_ = false;
    bool pausedNow_ = false;
    engine::Handle<GameManager> pauseSource_;
    EventList<bool>::Token pauseToken_ = 0;
};
