#pragma once
// The boss's effects. An effect is a scene object played by switching it off and on again, which
// restarts whatever it holds. All of them stand still while the game is paused.
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "services/EventList.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
} // namespace engine

class EnemyVFXManager : public engine::Component {
public:
    // Set in the scene.
    std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;
    engine::Handle<engine::GameObject> hitEffect;
    engine::Handle<engine::GameObject> leviationEffect;
    engine::Handle<engine::GameObject> reviveEffect;
    std::vector<engine::Handle<engine::GameObject>> bossfightAttachments;
    // Left, centre, right.
    std::vector<engine::Handle<engine::GameObject>> projectileSpawnEffects;
    std::vector<engine::Handle<engine::Animator>> additionalAnimators;
    float reviveEffectDelay = 5;
    // Unpaused time counted toward the delayed revive effect.
    float reviveEffectTimer = 0;

    void start() override;
    void onDestroy() override;

    void PlayHitEffect(bool play);
    void PlayLeviationEffect(bool play);
    void ShowReviveEffect();
    // The revive effect after reviveEffectDelay seconds of unpaused time.
    void PlayReviveEffect();
    void PlayProjectileSpawnEffect(int index);
    void PlayAttachmentsFlyAway() { TriggerAdditionalAnimators("FlyAway"); }
    void TriggerAdditionalAnimators(std::string_view trigger);
    void ResetParticles();
    void GamePaused(bool paused);

private:
    engine::Routine ReviveEffect();

    EventList<bool>::Token pauseToken_ = 0;
    bool subscribed_ = false;
};
