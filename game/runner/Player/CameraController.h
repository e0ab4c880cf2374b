#pragma once
// The follow camera of the run, on the camera rig, published when it wakes. After every frame step it
// places the rig behind the hero by the active mode: at a level's fixed height (ground, or raised over
// vehicles and slopes, with a gap between the heights that raise and lower it so it does not flicker
// at an edge) or at a plain offset from the hero during flights. It also shakes on side pushes and
// holds the boss fight's special camera. Levels are only ever Ground or Truck; Rocket is authored but
// never entered.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameOverType.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Template.h"

namespace engine {
class Animator;
class Camera;
} // namespace engine

class GameManager;
class PlayerController;

// A path animation of the scene, played and stopped by name; nothing in the run calls it, the state is
// kept so a scene can.
class iTweenEvent : public engine::Component {
public:
    std::string tweenName;
    bool playing = false;

    void Play() { playing = true; }
    void Stop() { playing = false; }
};

class CameraController : public engine::Component {
public:
    enum class CameraStates : int {
        Narrative = 0,
        LevelBasedFollower = 1,
        OffsetBasedFollower = 2,
        Static = 3
    };
    enum class CameraLevelTypes : int { Ground = 0, Truck = 1, Rocket = 2 };

    struct CameraMode {
        std::string name;
        CameraStates defaultCameraType = CameraStates::LevelBasedFollower;
        engine::Vector3 positionOffset;
        engine::Vector3 rotationOffset;
        engine::Vector3 lookAtOffset;
        bool lookAtPlayer = false;
    };
    struct CameraLevel {
        std::string name;
        float triggerUpHeight = 0;
        float triggerDownHeight = 0;
        float targetHeight = 0;
    };

    // Its late step follows the hero's, which moves the world and the hero along curves.
    static constexpr int executionOrder = 100;

    static inline engine::Handle<CameraController> instance;

    // Set on the rig.
    std::vector<CameraMode> cameraModes;
    std::vector<CameraLevel> levels;
    engine::Vector3 inGamePosition;
    engine::Vector3 inGameRotation;
    float rotationSpeed = 0;
    float shakeDuration = 0;
    float shakeIntensity = 0;
    engine::Handle<engine::Camera> defaultCamera;
    engine::Handle<engine::Camera> specialCamera;
    engine::Handle<engine::GameObject> galaxy;
    engine::Handle<engine::GameObject> specialCameraHolder;
    std::vector<engine::Handle<iTweenEvent>> iTweenEvents;

    // Replaced by the follow speed of the state every late frame step.
    float moveSpeed = 20;
    float defaultCameraHeight = 2.647684f;

    engine::Vector3 relativeTargetPosition;
    engine::Vector3 targetPosition;
    engine::Quaternion targetRotation;
    engine::Vector3 startPosition;
    engine::Quaternion startRotation;
    bool isShaking = false;
    float shakeStartTime = 0;
    float shakeDelta = 0;
    float currentShakeIntensity = 0;
    float pauseTime = 0;
    bool gameActive = false;
    float verticalOffset = 0;
    float verticalOffsetTarget = 0;
    engine::Handle<engine::Animator> specialCamAnimator;

    int lastMode = 0;
    CameraStates lastState = CameraStates::OffsetBasedFollower;
    CameraLevelTypes lastLevel = CameraLevelTypes::Ground;

    int ActiveMode() const { return _activeMode; }
    void ActiveMode(int mode);
    CameraStates ActiveState() const { return _activeState; }
    void ActiveState(CameraStates state);
    CameraLevelTypes ActiveLevel() const { return _activeLevel; }
    void ActiveLevel(CameraLevelTypes level);

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

    void SetReferences();
    void startGame(bool fromRestart);
    void gameOver(GameOverType gameOverType);
    void reset();
    void SetState(CameraStates tempState);
    void shake();
    void SwitchMagicCamera(bool toggle);
    void PlayRurarZoom();
    void SetCamPositionForPeep();
    bool isInGameTransform() const;
    void EnableFollowCam(bool activate);
    void AdjustVerticalOffset(float amount, bool skipframe);
    void UpdateVerticalOffset();
    void RunSplinceAnimation(const std::string& sequence);
    void StopITweenAnimation(const std::string& sequence);
    void gamePaused(bool paused);

    static void defineKind(engine::ComponentKinds& kinds);

    // The rig as a template in data/: the cameras, the ear, this controller with its modes, levels,
    // run pose and shake, the special camera with its state machine and the galaxy backdrop.
    static constexpr std::string_view RigFileName = "Runner/CameraRig.json";
    // Reads and checks a rig's text; nothing (logged, with where the fault is) when it does not hold.
    static std::optional<engine::Template> RigFromText(std::string_view text, std::string_view source);
    // The main scene's rig from the shipped file; a bare rig that follows nobody when the file is bad.
    static engine::GameObject& CreateRig();

private:
    void subscribePause();
    void unsubscribePause();
    const CameraLevel* level(CameraLevelTypes type) const;

    int _activeMode = 0;
    CameraStates _activeState = CameraStates::OffsetBasedFollower;
    CameraLevelTypes _activeLevel = CameraLevelTypes::Ground;
    engine::Handle<PlayerController> player;
    // The pause event's subscription, 0 when there is none.
    std::uint64_t pauseToken = 0;
    engine::Handle<GameManager> pauseSource;
    // A resume shifts the shake only after a pause this camera saw.
    bool pausedNow = false;
};

void readTemplateValue(const engine::TemplateJson& j, CameraController::CameraMode& out);
void readTemplateValue(const engine::TemplateJson& j, CameraController::CameraLevel& out);
