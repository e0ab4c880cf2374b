#pragma once
// The boss's effects. An effect is a scene object played by switching it off and on again, which
// restarts whatever it holds. So far: the levitation and revive effects and the fight attachments
// with their animators, which the finishing sequence uses; the hit effect, the spawn flashes and the
// pause handling come with the rest of the boss.
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

class EnemyVFXManager : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<engine::GameObject> leviationEffect;
    engine::Handle<engine::GameObject> reviveEffect;
    std::vector<engine::Handle<engine::GameObject>> bossfightAttachments;
    std::vector<engine::Handle<engine::Animator>> additionalAnimators;

    void PlayLeviationEffect(bool play);
    void ShowReviveEffect();
    void PlayAttachmentsFlyAway() { TriggerAdditionalAnimators("FlyAway"); }
    void TriggerAdditionalAnimators(std::string_view trigger);
};
