/*
 * Assembles the boss as a tree of objects and hands back its brain. A road frame is the root, the
 * boss hangs below it, and the hidden body, the effects and the fight attachment hang below the
 * boss. Each effect is created by one helper, which also enters its particle system in the list of
 * the manager that owns it. The brain is added last, once the motor, the animation controller and
 * the effect manager are on the same object.
 */
#include "runner/Boss/BossScene.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "runner/Boss/AIAnimationController.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Boss/AIMotor.h"
#include "runner/Boss/BossAnimators.h"
#include "runner/Boss/EnemyVFXManager.h"
#include "runner/Boss/RezudazaVFXManager.h"

namespace BossScene {

namespace {

// Parents without keeping the world position, so the local placement is what counts and the child
// follows the road frame when it moves or turns.
engine::GameObject& child(engine::GameObject& parent, const char* name, bool active) {
    engine::GameObject& object = engine::GameObject::create(name);
    object.transform().setParent(&parent.transform(), false);
    object.setActive(active);
    return object;
}

// An effect object holding one particle system, hidden until it is played.
engine::GameObject& effect(engine::GameObject& parent, const char* name, bool loop, float duration,
                           std::vector<engine::Handle<engine::ParticleSystem>>& systems) {
    // The object starts inactive and is played by being switched on. Its system also goes into the
    // caller's list, through which a manager can reach it without searching the tree.
    engine::GameObject& object = child(parent, name, false);
    engine::ParticleSystem& system = object.addComponent<engine::ParticleSystem>();
    system.loop = loop;
    system.duration = duration;
    systems.push_back(&system);
    return object;
}

} // namespace

AIBrain& Build() {
    // Not null even when the file could not be used; the machines inside may be null then, and are
    // handed to the animators as they are.
    const auto animators = BossAnimators::Current();
    // The boss runs in the road's frame at the hero, which its brain moves along each frame.
    engine::GameObject& road = engine::GameObject::create("BossTrack");
    engine::GameObject& boss = child(road, "Boss", true);
    boss.setTag("AI");
    // In the road frame's coordinates: on the centre line and 16.8 ahead of the hero. The brain
    // receives the same vector as its resetPosition below, so the two must stay equal.
    const engine::Vector3 reset{0, -0.81f, 16.8f};
    boss.transform().setLocalPosition(reset);
    // Starts hidden; the brain gets it as internalMesh.
    engine::GameObject& body = child(boss, "Body", false);
    boss.addComponent<engine::Animator>().setController(animators->boss);
    // The boss's body: a trigger on its own layer, so it stops nothing and takes no pickups.
    boss.setLayer(engine::LayerMask::nameToLayer("AI"));
    engine::CapsuleCollider& capsule = boss.addComponent<engine::CapsuleCollider>();
    capsule.setIsTrigger(true);
    // Uses the motor's own standing centre, so the capsule starts in the shape the motor knows. An
    // upright capsule of height 2 centred at 1 spans 0 to 2 above the boss's origin.
    capsule.setCenter(AIMotor::COLLIDER_CENETR_NORMAL);
    capsule.setHeight(2);
    boss.addComponent<AIMotor>();
    boss.addComponent<AIAnimationController>();
    EnemyVFXManager& effects = boss.addComponent<EnemyVFXManager>();
    effects.hitEffect = &effect(boss, "HitEffect", false, 1, effects.particleSystems);
    effects.leviationEffect = &effect(boss, "LeviationEffect", true, 2, effects.particleSystems);
    effects.reviveEffect = &effect(boss, "ReviveEffect", false, 1.5f, effects.particleSystems);
    // The order left, centre, right becomes the index in projectileSpawnEffects, so rearranging
    // the names changes which flash an index selects.
    for (const char* flash : {"SpawnFlashLeft", "SpawnFlashCentre", "SpawnFlashRight"})
        effects.projectileSpawnEffects.push_back(&effect(boss, flash, false, 0.5f, effects.particleSystems));
    engine::GameObject& attachment = child(boss, "FightAttachment", false);
    effects.bossfightAttachments.push_back(&attachment);
    engine::Animator& attachmentAnimator = attachment.addComponent<engine::Animator>();
    attachmentAnimator.setController(animators->fightAttachment);
    // The attachment has an animator of its own, separate from the boss's, so the effect manager
    // needs this handle to reach it.
    effects.additionalAnimators.push_back(&attachmentAnimator);

    // The body model carries its own hit, levitation and revive effects.
    engine::GameObject& bodyEffects = child(body, "RezudazaEffects", true);
    // This object is active itself but stays off while its parent, the body, is hidden. Its
    // systems go into its own manager's list, apart from those of the boss.
    RezudazaVFXManager& own = bodyEffects.addComponent<RezudazaVFXManager>();
    own.hitEffect = &effect(bodyEffects, "HitEffect", false, 1, own.particleSystems);
    own.leviationEffect = &effect(bodyEffects, "LeviationEffect", true, 2, own.particleSystems);
    own.reviveEffect = &effect(bodyEffects, "ReviveEffect", false, 1.5f, own.particleSystems);

    AIBrain& brain = boss.addComponent<AIBrain>();
    brain.enemyType = EnemyAIType::Rezudaza;
    brain.resetPosition = reset;
    brain.internalMesh = &body;
    return brain;
}

} // namespace BossScene
