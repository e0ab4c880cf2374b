#pragma once
// The boss's motor: it holds the boss at a distance ahead of the hero, who stays near the world
// origin while the track moves toward both of them, and tells the brain when a distance is reached.
// It also carries the lane changes, jumps and slides the brain decides on.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "services/EventList.h"

class AIAnimationController;

class AIMotor : public engine::Component {
public:
    enum class SlotPosition : int { Left = -1, Center = 0, Right = 1 };

    // Distances ahead of the hero.
    float visiblePoint = 60;
    float farPoint = 32;
    float nearPoint = 16;
    float battlePoint = 24;
    float deadPoint = 144;
    float tutorialEndPoint = 224;
    float rurarPoint = 12;
    // Fraction of the track's movement by which the boss falls back to the near and battle points.
    float slowDownSpeed = 0.2f;
    // Forward step per frame while running ahead; a step per frame, not per second.
    float gearUpSpeed = 0.35f;
    // Multiple of the track's movement by which the thrown boss flies forward.
    float flyAwaySpeed = 4;
    float horizontalSpeed = 15;
    float jumpHeight = 5;
    float gravity = -15;
    float slideDuration = 0.75f;
    float minHeightForSlide = 3;
    float repeatedJumpDelay = 0;
    // Applied once, when the boss is put back at its start.
    engine::Vector3 pivotOffset{};

    EventList<> ReachedMidWay;
    EventList<> ReachedClose;
    EventList<> ReachedFar;
    EventList<> ReachedDeadPoint;
    EventList<> ReachedTutorialEnd;
    EventList<> ReachedRurarPoint;
    EventList<> ReachedVisibleRange;

    SlotPosition currentSlotPosition = SlotPosition::Center;
    float targetHorizontalPosition = 0;
    engine::Vector3 targetPosition{};
    bool canUpdatePosition = true;
    bool isJumping = false;
    bool isJumpPending = false;
    bool isSliding = false;
    float jumpSpeed = 0;
    float jumpLandTime = 0;
    float reviveTime = -1;
    engine::Vector3 forwardVelocity{0, 0, 0.35f};
    engine::Vector3 startPosition{};

    engine::Handle<AIAnimationController> animationController;

    void awake() override;
    void start() override;
    // Sideways smoothing toward the lane and the jump's rise and fall.
    void update() override;

    // Each step moves the boss for this frame and, when it passes its distance, puts it on it and
    // raises the distance's action.
    void GetAway();
    void ReachTutorialEnd();
    void GetClose();
    void ReachMidway();
    void Stand();
    void FlyAway();
    void LyingDead();
    void GetToRurarPoint();

    void ChangeSlots(SlotPosition target);
    // One lane right or left, kept within the three lanes.
    void ChangeSlots(bool right);
    void Jump();
    void Slide();
    void stopSlide(bool force = false);
    void ResetValues(bool fromRevive);
    void GamePaused(bool paused) { setEnabled(!paused); }

    SlotPosition GetCurrentSlotPosition() const { return currentSlotPosition; }
    bool InAir() const { return !onGround_; }
    bool isSlideGoingOn() const { return isSliding; }

private:
    // Carried by the track's movement, scaled; `ahead` says the target lies forward.
    void step(engine::Vector3 movement, float target, bool ahead, bool inclusive, const EventList<>& reached);
    engine::Routine doSlide();

    bool onGround_ = true;
    float groundHeight_ = 0;
};
