#pragma once
// The boss's effects. An effect is a scene object played by switching it off and on again, which
// restarts whatever it holds. All of them stand still while the game is paused.
#include <string_view>
#include <vector>

#include "runner/Boss/OpponentEffects.h"

namespace engine {
class Animator;
} // namespace engine

class EnemyVFXManager : public OpponentEffects {
public:
    // Set in the scene.
    std::vector<engine::Handle<engine::GameObject>> bossfightAttachments;
    // Left, centre, right.
    std::vector<engine::Handle<engine::GameObject>> projectileSpawnEffects;
    std::vector<engine::Handle<engine::Animator>> additionalAnimators;

    void ShowReviveEffect();
    void PlayProjectileSpawnEffect(int index);
    void PlayAttachmentsFlyAway() { TriggerAdditionalAnimators("FlyAway"); }
    void TriggerAdditionalAnimators(std::string_view trigger);
    // Also every effect object and spawn flash off.
    void ResetParticles() override;
    // Also the attachments' animators; on resume a revive effect still counting goes on.
    void GamePaused(bool paused) override;
};
