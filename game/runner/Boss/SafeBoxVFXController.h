#pragma once
// The stars and rays of a reward box, switched together. Nothing in the game calls it; the box's
// scene binds it.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class ComponentKinds;
class ParticleSystem;
} // namespace engine

class SafeBoxVFXController : public engine::Component {
public:
    // Set on the box's template: paths of objects holding a particle system.
    engine::Handle<engine::ParticleSystem> stars;
    engine::Handle<engine::ParticleSystem> rays;

    // On: both objects shown and both systems playing. Off: both hidden and stopped.
    void EnableVFX(bool i);

    static void defineKind(engine::ComponentKinds& kinds);
};
