#pragma once
// The pursuer who runs behind the hero, published when it wakes. Out of sight it trails at a hidden
// offset; in its windows (the preview after a run starts, the approach after a stumble or a first
// head-on hit) and at the catch it comes up close behind. Its steps are per frame, not per second, as
// the template's speeds are authored. Only the approach window counts as "in view" for the run's
// head-on rule (isVisible); the preview only shows it.
#include <cstdint>
#include <string>

#include "core/GameOverType.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class Animation;
class ComponentKinds;
} // namespace engine

class ObstacleObject;
class GameManager;
class PlayerController;

class ChaseController : public engine::Component {
public:
    // Its frame step follows the hero's, even for a hero spawned after it.
    static constexpr int executionOrder = 50;

    static inline engine::Handle<ChaseController> instance;

    // Set on the template.
    engine::Vector3 spawnPosition;
    engine::Vector3 spawnRotation;
    engine::Vector3 hiddenDistance;
    engine::Vector3 visibleDistance;
    float moveSpeed = 0;
    float rotateSpeed = 0;
    float smoothMoveTime = 0;
    float previewDuration = 0;
    float visibleDuration = 0;
    std::string runAnimationName = "Run";
    std::string attackAnimationName = "Catch";
    std::string snoozeAnim = "Snooze";
    engine::Handle<engine::GameObject> Dozidezev_Stick;

    float startTime = 0;
    float approachTime = 0;
    float pauseTime = 0;
    bool gameActive = false;
    bool bGameOver = false;
    int platformLayer = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void startGame();
    void approach();
    bool isVisible() const;
    void ResetApproachTime();
    void ApplyRunAnimation();
    void Snooze();
    void gameOver(GameOverType gameOverType, ObstacleObject* obstacle);
    void reset();
    // Lowers the pursuer by amount.
    void transitionHeight(float amount);
    void gamePaused(bool paused);

    static void defineKind(engine::ComponentKinds& kinds);

private:
    void subscribePause();
    void unsubscribePause();
    void playClip(const std::string& name);

    engine::Handle<PlayerController> player;
    engine::Handle<engine::Animation> anim;
    // The pause event's subscription, 0 when there is none.
    std::uint64_t pauseToken = 0;
    engine::Handle<GameManager> pauseSource;
    // A resume shifts the windows only after a pause this pursuer saw.
    bool pausedNow = false;
};
