#pragma once
// A roadside villain. A PUTANA shows herself once the hero comes within ten times the square root of
// his speed ahead of her, casts her spell within her trigger distance, and stays spent until enabled
// again; one behind the hero never shows. A ROCK bursts out of the ground once per enabling when the
// hero runs along its axis within its trigger distance.
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "world/Props/PauseListener.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
} // namespace engine

class PlayerController;

class StaticObjectController : public engine::Component {
public:
    enum class eObjectType : int { NONE = 0, PUTANA = 1, ROCK = 2 };

    engine::Handle<engine::GameObject> Mesh;
    engine::Transform* thisTransform = nullptr;
    float startMoveSquaredDistance = 0;
    float obstacleAppearanceDistance = 0;
    engine::Handle<engine::GameObject> PutanaFireParticles;
    engine::Handle<engine::GameObject> PutanaAppearParticles;
    engine::Handle<engine::GameObject> groundBlastEffect;
    engine::Handle<engine::Animator> animator;
    bool moving = false;
    bool PutanaAppeared = false;
    eObjectType m_ThisObjectType = eObjectType::NONE;
    engine::Handle<engine::AudioSource> Puatan;
    std::shared_ptr<engine::AudioClip> FireShot;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onPauseGame(bool paused);

    engine::Routine PutanaFire();
    engine::Routine InitiatePutana();

    static void defineKind(engine::ComponentKinds& kinds);

private:
    void updatePutana(PlayerController& hero);
    void updateRock(PlayerController& hero);
    // The object whose audio source is Puatan, as the scene names it.
    engine::Handle<engine::GameObject> puatanObject_;
    PauseListener pause_;
};
