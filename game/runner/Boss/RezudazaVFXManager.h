#pragma once
// The effects of a boss object that has only a hit, a levitation and a revive effect. Nothing in the
// game calls it; its object's scene binds it. Its particle systems stand still while the game is
// paused; the delayed revive effect only stops counting.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "services/EventList.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

class RezudazaVFXManager : public engine::Component {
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
    void ResetParticles();
    void GamePaused(bool paused);

private:
    engine::Routine ReviveEffect();

    EventList<bool>::Token pauseToken_ = 0;
    bool subscribed_ = false;
};
