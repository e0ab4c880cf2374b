#pragma once
// The hero: one component on the character's object, published when it wakes. The hero stays near
// the world origin and the track is moved toward it. So far it holds what the world reads and calls
// of it: its transform as the frame in which the track is retired, the flying speeds a laid jet pack
// sets, the hit effect that must outlive the track pieces, and the height re-base after a slope.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class ParticleSystem;
}

class PlayerController : public engine::Component {
public:
    static inline engine::Handle<PlayerController> instance;

    // The hit effect, which may be parented to the obstacle that was hit.
    engine::Handle<engine::ParticleSystem> collisionParticleSystem;
    // Forward speed while flying, and the one in force for the current flight.
    float flyingSpeed = 13.8f;
    float currentFlyingSpeed = 0;

    void awake() override;
    void onDestroy() override;

    // Lowers the hero and the camera by amount (the world's height re-base after a slope).
    void transitionHeight(float amount);
};
