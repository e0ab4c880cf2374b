#include "runner/Boss/BossScene.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "runner/Boss/AIAnimationController.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Boss/AIMotor.h"
#include "runner/Boss/EnemyVFXManager.h"

namespace BossScene {

namespace {

engine::GameObject& child(engine::GameObject& parent, const char* name, bool active) {
    engine::GameObject& object = engine::GameObject::create(name);
    object.transform().setParent(&parent.transform(), false);
    object.setActive(active);
    return object;
}

} // namespace

AIBrain& Build() {
    // The boss runs in the road's frame at the hero, which its brain moves along each frame.
    engine::GameObject& road = engine::GameObject::create("BossTrack");
    engine::GameObject& boss = child(road, "Boss", true);
    boss.setTag("AI");
    const engine::Vector3 reset{0, -0.81f, 16.8f};
    boss.transform().setLocalPosition(reset);
    engine::GameObject& body = child(boss, "Body", false);
    boss.addComponent<engine::Animator>();
    // The boss's body: a trigger on its own layer, so it stops nothing and takes no pickups.
    boss.setLayer(engine::LayerMask::nameToLayer("AI"));
    engine::CapsuleCollider& capsule = boss.addComponent<engine::CapsuleCollider>();
    capsule.setIsTrigger(true);
    capsule.setCenter(AIMotor::COLLIDER_CENETR_NORMAL);
    capsule.setHeight(2);
    boss.addComponent<AIMotor>();
    boss.addComponent<AIAnimationController>();
    EnemyVFXManager& effects = boss.addComponent<EnemyVFXManager>();
    effects.hitEffect = &child(boss, "HitEffect", false);
    effects.leviationEffect = &child(boss, "LeviationEffect", false);
    effects.reviveEffect = &child(boss, "ReviveEffect", false);
    for (const char* flash : {"SpawnFlashLeft", "SpawnFlashCentre", "SpawnFlashRight"})
        effects.projectileSpawnEffects.push_back(&child(boss, flash, false));
    effects.bossfightAttachments.push_back(&child(boss, "FightAttachment", false));
    AIBrain& brain = boss.addComponent<AIBrain>();
    brain.enemyType = EnemyAIType::Rezudaza;
    brain.resetPosition = reset;
    brain.internalMesh = &body;
    return brain;
}

} // namespace BossScene
