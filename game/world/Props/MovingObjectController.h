#pragma once
// The animation and alert effects of a moving obstacle: it runs once the obstacle starts moving, and
// both freeze while the game is paused.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "world/Props/PauseListener.h"

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine

class MovingObjectController : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    engine::Transform* thisTransform = nullptr;
    // A handle: the hero is destroyed when the player picks another character.
    engine::Handle<engine::GameObject> playerTransform;
    engine::Handle<engine::GameObject> effectsParent;
    std::vector<engine::Handle<engine::ParticleSystem>> alertEffects;
    bool moving = false;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    // Called each frame by the moving obstacle.
    void PlayRunAnimation();
    void onPauseGame(bool paused);

    static void defineKind(engine::ComponentKinds& kinds);

private:
    PauseListener pause_;
};
