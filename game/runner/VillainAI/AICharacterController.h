#pragma once
// The villain runner's legs: the ground and floor rays, jump, slide (its remainder kept across a
// pause), lane changes (two lanes through the centre) with a sideways speed that ramps up, and the
// obstacle probe that dodges each collider once. It never moves itself forward: the villain
// controller sets its distance ahead. It works in its parent's frame (the road at the hero), so lanes
// stay lanes after a junction.
#include <cstdint>

#include "core/Utils/CoroutineData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/physics/Physics.h"
#include "runner/Player/PlayerController.h"
#include "services/EventList.h"
#include "world/InfiniteGenerator/DistanceValueList.h"

namespace engine {
class CapsuleCollider;
class Collider;
} // namespace engine

class GameManager;
class InfiniteObjectGenerator;
class PlayerAnimation;
class VillainAIController;

class AICharacterController : public engine::Component {
public:
    static constexpr engine::Vector3 COLLIDER_CENETR_NORMAL{0, 0.65f, 0};
    static constexpr engine::Vector3 COLLIDER_CENETR_DO_SLIDE{0, 0.3f, 0};
    static constexpr float NormalHeight = 1.3f;
    static constexpr float SlideHeight = 0.65f;

    // Set in the scene.
    DistanceValueList forwardSpeeds;
    float horizontalSpeed = 15;
    int jumpHeight = 12;
    float gravity = -40;
    float slideDuration = 0.8f;
    engine::Vector3 placement{};
    // The scene's lane before the first reset.
    SlotPosition sceneSlot = SlotPosition::Center;

    float radius = 0.65f;

    SlotPosition currentSlotPosition = SlotPosition::Center;
    float targetSlotValue = 0;
    engine::Vector3 targetPosition{};
    engine::Quaternion targetRotation{};
    engine::Vector3 startPosition{};
    engine::Quaternion startRotation{};
    engine::Vector3 turnOffset{};
    engine::Vector3 curveOffset{};
    float currentHorizontalDisp = 0;
    bool onGround = true;
    bool isJumping = false;
    bool isJumpPending = false;
    float jumpSpeed = 0;
    float jumpLandTime = 0;
    bool isSliding = false;
    bool skipFrame = false;
    float hitDistance = -1;
    std::intptr_t prevHitHashCode = -1;
    engine::RaycastHit hit1;
    float pauseTime = 0;
    CoroutineData slideData;
    float minForwardSpeed = 0;
    float maxForwardSpeed = 0;
    float forwardSpeedDelta = 0;
    int platformLayer = 0;
    int floorLayer = 0;
    int obstacleLayer = -1;

    engine::Handle<engine::CapsuleCollider> capsule;
    engine::Handle<PlayerAnimation> playerAnimation;
    engine::Handle<InfiniteObjectGenerator> infiniteObjectGenerator;
    engine::Handle<GameManager> gameManager;
    engine::Handle<VillainAIController> m_VillainController;

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    void jump(bool fromTrigger);
    void slide();
    void stopSlide(bool force);
    void changeSlots(SlotPosition targetSlot);
    void changeSlots(bool right);
    SlotPosition getCurrentSlotPosition() const { return currentSlotPosition; }
    bool inAir() const { return !onGround; }
    void reset();
    void Run();
    void ResetAnimationSpeed();
    void StartIdleAnim();
    void TurnFront();
    void StartWickedAnimation(bool standing);
    void gamePaused(bool paused);

private:
    void DodgeObstacle();
    void randomLaneChange();
    void updateTargetPosition(float yawDegrees);
    bool runActive() const;
    engine::Routine doSlide(float duration);
    engine::Routine changeSlotsLater(SlotPosition targetSlot);
#if RUNNER_DEV_TOOLS
    void keyboard();
#endif

    engine::Handle<engine::Collider> prevProbe_;
    // Its own stream: its dodging leaves the run's draws (track, pickups) as they were.
    engine::RandomGenerator random_{47};
    engine::Handle<GameManager> pauseSource_;
    EventList<bool>::Token pauseToken_ = 0;
};
