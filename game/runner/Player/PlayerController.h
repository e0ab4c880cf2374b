#pragma once
// The hero: one component on the character's object, published when it wakes. The hero stays near
// the world origin and the track is moved toward it: the frame step keeps it in its lane, jumps,
// slides, stumbles and grounds it with a downward ray; the late step follows road curves and turns,
// works out the frame's distance from the speed curve and hands it to the world's mover. Tuning
// values come from the character's object template. Slide and stumble are routines started by name
// so that a pause can stop them and restart them with the time they had left.
#include <string>
#include <vector>

#include "core/GameOverType.h"
#include "core/Utils/CoroutineData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "runner/PowerUps/SpecialPowerUpTypes.h"
#include "services/EventList.h"
#include "world/InfiniteGenerator/DistanceValueList.h"

namespace engine {
class Animation;
class Animator;
class CapsuleCollider;
class ComponentKinds;
class ParticleSystem;
} // namespace engine

class CameraController;
class GameManager;
class InfiniteObjectGenerator;
class ObstacleObject;
class PlatformObject;
class PlayerAnimation;
class PowerUpManager;
class ProjectileManager;

// The hero's visual object and effect of one special model, indexed like the catalogue.
struct SpecialPowerUpsRefData {
    std::string name;
    SpecialPowerUpTypes specialPowerUpType = SpecialPowerUpTypes::None;
    engine::Handle<engine::GameObject> linkedGameObject;
    engine::Handle<engine::GameObject> linkedVFX;
};

enum class SlotPosition : int { Left = -1, Center = 0, Right = 1 };
enum class AttackType : int { None = 0, Fixed = 1, Projectile = 2 };
enum class AutoJumperType : int { None = 0, Trampoline = 1, SkateRamp = 2 };

class PlayerController : public engine::Component {
public:
    static inline engine::Handle<PlayerController> instance;

    // Tuning set on the character's template.
    float jumpHeight = 0;
    float gravity = 0;
    // Older names of the two above, copied over at init when those are 0.
    float jumpForce = 0;
    float jumpDownwardForce = 0;
    // Old scenes set the jump by these names; they count (logged) where the new ones are unset. The
    // boss's motor reads its scene the same way.
    static void TakeOlderJumpNames(float& jumpHeight, float& gravity, float jumpForce,
                                   float jumpDownwardForce);
    float slideDuration = 0;
    float stumbleDuration = 0;
    float stumbleSpeedDecrement = 0;
    int maxCollisions = 0;
    AttackType attackType = AttackType::None;
    float closeAttackDistance = 0;
    float farAttackDistance = 0;
    bool autoJump = false;

    // Forward motion: the speed curve by run distance and its modifiers.
    DistanceValueList forwardSpeeds;
    float minForwardSpeed = 0;
    float maxForwardSpeed = 0;
    float forwardSpeedDelta = 0;
    // After SetForwardSpeed: this frame's distance (speed times frame time), not a speed.
    float forwardSpeed = 0;
    float totalMoveDistance = 0;
    float powerUpBoostSpeedIncrease = 0;
    float powerUpHeadStartSpeedIncrease = 0;
    float powerUpMegaHeadStartSpeedIncrease = 0;
    float flyingSpeed = 13.8f;
    float currentFlyingSpeed = 0;
    float rurarAttackmodeSpeed = 16;
    float slowDownSpeed = 4;

    // Turns.
    bool restrictTurns = false;
    bool restrictTurnsToTurnTrigger = false;
    bool autoTurn = false;
    float turnGracePeriod = 0;
    float simultaneousTurnPreventionTime = 0;
    float turnRequestTime = -1000;
    bool turnRightRequest = false;
    float turnTime = 0;
    // Degrees per frame.
    float slowRotationSpeed = 0;
    float fastRotationSpeed = 0;

    // Construction defaults the template may override.
    float characterStrafeDamping = 0.15f;
    engine::Vector3 downCastOrigin{0, 1.4f, 0};
    engine::Vector3 forwardCastOrigin{0, 0.2f, 0};
    float hitMargin = 0.1f;
    float rocketFallSpeed = 0.8f;
    float minHeightForSlide = 3;
    float hoverBoardJumpOffset = 1.4f;
    int Blink_Frequency = 12;
    float Blink_Time = 2;
    float Vertical_Position = -0.81f;
    engine::Vector3 COLLIDER_CENETR_NORMAL{0, 0.65f, 0};
    engine::Vector3 COLLIDER_CENETR_DO_SLIDE{0, 0.3f, 0};
    float ElevatedHeight = 21;
    float Solvani_AscendSpeed = 10;
    std::string wingsFlyLeft = "fly_left";
    std::string wingsFlyRight = "fly_right";
    std::string wingsFlyLoop = "fly_loop";
    engine::Vector3 moveDirection{};

    // Lane.
    SlotPosition currentSlotPosition = SlotPosition::Center;
    float targetSlotValue = 0;
    engine::Vector3 targetPosition{};
    engine::Vector3 lerpStrafeVector{};
    engine::Vector3 refVelocity{};

    // Vertical.
    float jumpSpeed = 0;
    bool isJumping = false;
    bool isJumpPending = false;
    bool onGround = true;
    bool skipFrame = false;
    // This frame's ground-ray distance: 0 when the ray hit nothing, -1 once grounded.
    float hitDistance = 0;
    engine::RaycastHit downHit;
    long long prevHitHashCode = -1;
    engine::Handle<PlatformObject> platformObject;

    // Slide and stumble.
    bool isSliding = false;
    bool isStumbling = false;
    std::string stumbleObstacleName;
    CoroutineData slideData;
    CoroutineData stumbleData;

    // Pose and heading.
    engine::Vector3 startPosition{};
    engine::Quaternion startRotation{};
    engine::Quaternion targetRotation{};
    engine::Vector3 turnOffset{};
    engine::Vector3 curveOffset{};

    // Curve following.
    float curveMoveDistance = 0;
    // Progress 0..1 along the current curve; -1 off a curve.
    float curveTime = -1;
    int curveDistanceMapIndex = 0;
    bool followCurve = false;

    // Display.
    bool blinkPlayer = false;
    int cnt = 0;
    bool bDeathAnimatPlaying = false;

    // Power-up and fight states the run reads.
    bool rurarAttackMode = false;
    bool slowDownWorld = false;
    bool ActivateWings = false;
    bool IsHoverboardActive = false;

    int platformLayer = 0;
    int obstacleLayer = 0;

    // Scene objects of the character's template; each may be missing.
    engine::Handle<engine::GameObject> internalMeshObject;
    engine::Handle<engine::ParticleSystem> coinCollectionParticleSystem;
    engine::Handle<engine::ParticleSystem> onSlideParticleSystem;
    engine::Handle<engine::ParticleSystem> collisionParticleSystem;
    engine::Handle<engine::ParticleSystem> groundCollisionParticleSystem;
    engine::Handle<engine::Animator> slashEffect;
    std::vector<engine::Handle<engine::GameObject>> powerUpEffectsList;
    engine::Handle<engine::GameObject> coinMagnetTrigger;
    engine::Handle<engine::GameObject> _WingsObj;
    engine::Handle<engine::Animation> wingsAnimation;
    engine::Handle<engine::GameObject> _HoverBoard;
    engine::Handle<engine::ParticleSystem> doubleCoinParticleSystem;
    engine::Handle<engine::ParticleSystem> invinciblityParticleSystem;
    // Entry 4 is the transition flash.
    std::vector<engine::Handle<engine::ParticleSystem>> particleSystemsForVFX;
    std::vector<SpecialPowerUpsRefData> hoverBoardRefs;
    std::vector<SpecialPowerUpsRefData> headStartRefs;
    std::vector<SpecialPowerUpsRefData> megaHeadStartRefs;

    // Raised with the side when the hero changes lanes in the air.
    EventList<bool> FlyStrafe;

    // Taken at wake and init.
    engine::Handle<PlayerAnimation> playerAnimation;
    engine::Handle<engine::CapsuleCollider> capsuleCollider;
    engine::Handle<CameraController> cameraController;
    engine::Handle<InfiniteObjectGenerator> infiniteObjectGenerator;
    engine::Handle<PowerUpManager> powerUpManager;
    engine::Handle<GameManager> gameManager;
    // Only for a hero that attacks with projectiles.
    engine::Handle<ProjectileManager> projectileManager;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override;

    // Run flow.
    void init();
    void reset();
    void startGame();
    void SetStartUpPositionAndRotation();
    void RegisterPauseEvent();
    void RemoveReferance();
    void gamePaused(bool paused);

    // Movement commands.
    void jump(bool fromTrigger);
    void AutoJump(bool fromTrigger, float jumpVelocity, AutoJumperType jumperType);
    void slide();
    void stopSlide(bool force);
    bool isSlideGoingOn() const { return isSliding; }
    void changeSlots(bool right);
    void changeSlots(SlotPosition targetSlot, bool animate);
    SlotPosition getCurrentSlotPosition() const { return currentSlotPosition; }
    bool turn(bool rightTurn, bool fromInputManager);

    bool inAir() const { return !onGround; }
    bool abovePlatform(bool aboveTurn) const;
    float GetPlatformHeight() const;
    float GetTotalMovedDistance() const { return totalMoveDistance; }

    // Collisions, as the run flow controller decides them.
    void obstacleCollision(engine::Transform& obstacle, engine::Vector3 position);
    bool stumbleOnCollision(engine::Vector3 normal, const std::string& obstacleName);

    // Lowers the hero and the camera by amount (the world's height re-base after a slope).
    void transitionHeight(float amount);
    void coinCollected();
    void attack();

    void ActivatePlayerBlink() { blinkPlayer = true; }
    void DeActivatePlayerBlink(int check);
    void EnableDisablePlayer(bool enable);

    // Forward motion.
    void SetForwardSpeed();
    void checkForCurvedPlatform();
    engine::Vector3 getCurvePoint(float distance, bool updateMapIndex);
    void updateTargetPosition(float yAngle);

    // Animation forwards.
    void Run();
    void SetPlayerRunAnimation();
    void StartIdleAnim();
    void PlayCatchAnimation();
    void StartDovuvCrash();
    void PeepEntry();
    void PeepExit();

    // Power-up visuals and flight: what the run flow needs so far.
    void activatePowerUp(PowerUpTypes powerUpType, bool activate);
    void ActivateHoverBoard(bool active);
    void ActivateSpecialPowerUp(SpecialPowerUpTypes powerUpType, bool activate, bool showTransition);
    // The transition flash, in the in-game and pause screens only.
    void ShowTransition();
    // The jet pack's flight.
    void ActivateSolvaniWings(bool active);
    // The festival flight, on its mount with the hero's own mesh hidden.
    void ActivateSolvaniFlightMode(bool active);
    void ActivateBlobShadow(bool a);
    // A distance head start runs with a capsule lying along the track.
    void UpdateColliderWhenPowerupActivated();
    void ResetColliderWhenPowerupDeactivated();
    // Spends a hover-board while one is out (nothing in the game calls it).
    void EnableHoverBoard(bool i);
    void HoverboardVFX() {}
    void EnableParachute(bool) {}
    void EnableRumal(bool) {}
    void WingsStrafe(bool right);
    void ResetWingsAnimation();
    void PlayPowerUpParticle(engine::ParticleSystem* particle, bool activate);
    void PlayParticleSystem(engine::ParticleSystem* particle, bool paused, bool isparticlepause);
    void ResumeParticles();
    void ResetParticles();
    engine::Routine WaitAndResumeParticles();
    void PlaySuperSonicSpeedVFX(bool i);

    // The finishing attack's animation events, in the clip's order; the hero's animator on this
    // object sends them by name.
    void onAnimationEvent(const engine::AnimationEvent& event) override;
    void SlowDownWorld();
    void StartAttack();
    void ShowTrail();
    void ExecuteAttack();
    void PlayFinalAttackSFX();
    void AttackEnd();
    void ResetSlow();

    // The end of a run: power-up visuals off; a hero in the air keeps falling until it lands.
    void gameOver(GameOverType gameOverType, engine::Handle<ObstacleObject> obstacle, bool showRevive);
    void ResetFly();
    void RemoveCoinsFromSolvani();

    static void defineKind(engine::ComponentKinds& kinds);

private:
    engine::Routine doSlide();
    engine::Routine stumble();
    bool powerUpActive(PowerUpTypes type) const;
    bool protectiveOrBoostActive() const;
    void setStandingCapsule();
    void setSlidingCapsule();
    bool jumpAllowed(bool fromTrigger) const;
    float yawDegrees(engine::Quaternion q) const;

    // Whether downHit holds a hit yet.
    bool downHitSet_ = false;
    // The distance the speed list was last read at.
    float speedReadDistance_ = 0;
    bool pauseRegistered_ = false;
    EventList<bool>::Token pauseToken_ = 0;
    engine::Handle<GameManager> pauseOwner_;
};
