#pragma once
// The hero's animation driver: turns the runner's moves into parameters and triggers of the
// character's state machine (or, on a character built without one, into named clips), picks jump
// and stunt variants from shuffle bags, scales the run with the forward speed and freezes on pause.
// Pulses (a bool set and cleared 0.1 s of real time later) each keep one routine that a repeated
// pulse re-arms, so a pulse sent every frame, as the grounded one is, costs no new routine.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/EventList.h"
#include "world/InfiniteGenerator/ShuffleData.h"

namespace engine {
class Animation;
class Animator;
class ComponentKinds;
} // namespace engine

class GameManager;

class PlayerAnimation : public engine::Component {
public:
    bool useMecanim = true;
    float runTransitionTime = 0.1f;

    int highStuntCount = 1;
    int lowStuntCount = 1;
    int jumpCount = 2;
    std::string highStunt = "HighStunt";
    std::string lowStunt = "LowStunt";
    std::string jumpVariation = "JumpVariation";
    std::string jumpTrigger = "Jump";
    std::string highStuntTrigger = "PlayHighStunt";
    std::string lowStuntTrigger = "PlayLowStunt";
    std::string runAnimationName = "Run";
    std::string runJumpAnimationName1 = "RunJump1";
    std::string runJumpAnimationName2 = "RunJump2";
    std::string runSlideAnimationName1 = "RunSlide1";
    std::string runSlideAnimationName2 = "RunSlide2";
    std::string runRightStrafeAnimationName = "RunRightStrafe";
    std::string runLeftStrafeAnimationName = "RunLeftStrafe";
    std::string returnToRunState = "OnGround";
    std::string flyAnimationName = "Fly";
    std::string flyRightStrafeAnimationName = "FlyRightStrafe";
    std::string flyLeftStrafeAnimationName = "FlyLeftStrafe";
    std::string backwardDeathAnimationName = "BackwardDeath";
    std::string idleAnimationName = "Idle";
    std::string truckJumpAnimationName = "TruckJump";
    std::string carCrashAnimationName = "CarCrash";
    std::string deflect1 = "Deflect1";
    std::string deflect2 = "Deflect2";
    std::string TurnToCameraAnimationName = "TurnToCamera";
    float slowRunSpeed = 1;
    float fastRunSpeed = 1;

    ShuffleData lowStuntIndices;
    ShuffleData highStuntIndices;
    ShuffleData jumpIndices;

    engine::Handle<engine::Animation> thisAnimation;
    engine::Handle<engine::Animator> thisAnimator;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void init();
    void InitializeIndices();

    void run();
    void Jump();
    void JumpFromSlide();
    void PerformHighStunt();
    void PerformLowStunt();
    void slide();
    void slideFromJump();
    void strafe(bool right);
    void Flystrafe(bool right);
    void fly(bool flying);
    void EnableHoverBoardMode(bool enable);
    void setRunSpeed(float speed, float t);
    void reset();
    void idle();
    void ReturnToRunState();

    void PlayBackwardDeath();
    void PlayOnSpotDeath();
    void PlayCatchAnimation();
    void DisableHoldOnCatch();
    void DisableBackwardDeath();
    void MoveToIdleFromCatch();

    void TriggerRurarAttackSequence();
    void Deflect();
    void StartDovuvCrash();
    void StartWickedAnimation();
    void TurnFront();
    void PeepEntry();
    void PeepExit();

    void DisablePlayerShadow(bool enable);
    void SetValue(std::string_view name, float value);
    void SetAnimationStateTo(std::string_view trigger);
    void SetBikeMode(int mode);
    void PlayTruckJump();
    void PlayCarCrash();
    bool isCarCrashAnimPlaying() const;
    void attack() {}

    void onPauseGame(bool paused);

    // The pulse: the bool `name` true now, false 0.1 s of real time later ("BackwardDeath": once the
    // state machine stands in that state). A pulse already pending is re-armed, not started again.
    void playOnce(std::string_view name);

    static void defineKind(engine::ComponentKinds& kinds);

private:
    struct Pulse {
        std::string name;
        double until = 0;
        bool holdUntilState = false;
        engine::RoutineRef routine;
    };
    engine::Routine pulseRoutine(size_t index);
    engine::Routine DoPeepEntry();
    void subscribePause(bool subscribe);
    void showShadowPlanes();
    // The animator's bool when it has one of that name; quiet otherwise.
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    void setTrigger(std::string_view name);
    void crossFade(std::string_view clip, float fadeLength);

    std::vector<Pulse> pulses_;
    bool pauseSubscribed_ = false;
    EventList<bool>::Token pauseToken_ = 0;
    engine::Handle<GameManager> pauseOwner_;
};
