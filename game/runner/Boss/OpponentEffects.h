#pragma once
// What the boss's two effect managers share: a hit, a levitation and a revive effect, the particle
// systems they hold, the pause subscription and the delayed revive effect, which counts only unpaused
// time and runs as one routine across a pause.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "services/EventList.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

class OpponentEffects : public engine::Component {
public:
    // Set in the scene.
    std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;
    engine::Handle<engine::GameObject> hitEffect;
    engine::Handle<engine::GameObject> leviationEffect;
    engine::Handle<engine::GameObject> reviveEffect;
    float reviveEffectDelay = 5;
    // Unpaused time counted toward the delayed revive effect.
    float reviveEffectTimer = 0;

    void start() override;
    void onDestroy() override;

    void PlayHitEffect(bool play);
    void PlayLeviationEffect(bool play);
    // The revive effect after reviveEffectDelay seconds of unpaused time.
    void PlayReviveEffect();
    virtual void ResetParticles();
    virtual void GamePaused(bool paused);

protected:
    engine::Routine ReviveEffect();

private:
    EventList<bool>::Token pauseToken_ = 0;
    bool subscribed_ = false;
};
