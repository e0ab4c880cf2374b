#include "runner/Boss/AIBrain.h"

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "runner/Boss/AIMotor.h"
#include "runner/Boss/EnemyVFXManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

namespace {

void playWhenSoundOn(SoundEffects effect) {
    const DataManager* data = DataManager::instance.get();
    AudioManager* audio = AudioManager::instance.get();
    if (data && audio && data->getSFXState()) audio->playSoundEffect(effect);
}

} // namespace

void AIBrain::awake() {
    currentHealth = health;
    motor = gameObject().getComponent<AIMotor>();
    vFXManager = gameObject().getComponent<EnemyVFXManager>();
}

void AIBrain::onEnable() {
    AIMotor* m = motor.get();
    if (!m) return;
    closeToken_ = m->ReachedClose.Add([this] { ReachedClose(); });
    deadToken_ = m->ReachedDeadPoint.Add([this] { ReachedDeadPoint(); });
    visibleToken_ = m->ReachedVisibleRange.Add([this] { ReachedVisibleRange(); });
    subscribed_ = m;
}

void AIBrain::onDisable() {
    if (AIMotor* m = subscribed_.get()) {
        m->ReachedClose.Remove(closeToken_);
        m->ReachedDeadPoint.Remove(deadToken_);
        m->ReachedVisibleRange.Remove(visibleToken_);
    }
    subscribed_.reset();
}

void AIBrain::lateUpdate() {
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->_gamePaused) return;
    AIMotor* m = motor.get();
    if (!m) return;
    switch (m_activeState) {
    case AIStates::Stand:
    case AIStates::Taunt:
        m->Stand();
        break;
    case AIStates::FlyAway:
        m->FlyAway();
        break;
    case AIStates::Dead:
        m->LyingDead();
        break;
    case AIStates::PreRurarHit:
        m->GetToRurarPoint();
        break;
    default:
        break;
    }
}

void AIBrain::ResetAI() {
    stopAllRoutines();
    transform().setLocalScale(engine::Vector3::one());
    patternDuration = 2;
    transform().setPosition(resetPosition);
    activeNodeIndex = -1;
    internalIndex = -1;
    currentHealth = health;
}

void AIBrain::RunClose() {
    if (m_activeState == AIStates::RunMidway || m_activeState == AIStates::Battle) return;
    activeState(AIStates::RunClose);
}

void AIBrain::trigger(const char* name) {
    if (engine::Animator* animator = gameObject().getComponentInChildren<engine::Animator>())
        animator->setTrigger(name);
}

void AIBrain::FlyAway() {
    if (GameManager* gm = GameManager::instance.get()) gm->bDisableControlsAfterCollision = false;
    EnemyVFXManager* effects = vFXManager.get();
    if (effects) effects->PlayLeviationEffect(false);
    trigger("FlyAway");
    if (effects) effects->PlayAttachmentsFlyAway();
    activeState(AIStates::FlyAway);
    if (enemyType == EnemyAIType::Rurid)
        if (AudioManager* audio = AudioManager::instance.get())
            audio->playSoundEffect(SoundEffects::FlyAwaySfx);
}

void AIBrain::ReachedClose() {
    if (m_activeState != AIStates::Taunt) return;
    trigger("TurnBack");
    activeState(AIStates::RunFar);
}

void AIBrain::ReachedDeadPoint() {
    trigger("Dead");
    activeState(AIStates::Dead);
    transform().setLocalScale(engine::Vector3::one());
    if (EnemyVFXManager* effects = vFXManager.get())
        for (const engine::Handle<engine::GameObject>& attachment : effects->bossfightAttachments)
            if (engine::GameObject* a = attachment.get()) a->setActive(false);
}

void AIBrain::ReachedVisibleRange() {
    if (m_activeState != AIStates::Dead) return;
    playWhenSoundOn(SoundEffects::RezudazaReviveSfx);
    trigger("Revive");
    if (EnemyVFXManager* effects = vFXManager.get()) effects->ShowReviveEffect();
    activeState(AIStates::Stand);
    currentHealth = health;
}

void AIBrain::BattleModeOn() {
    if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        generator->EnableAllObstacles(false);
    activeState(AIStates::Battle);
}

void AIBrain::GoToCenterLane() {
    engine::Vector3 position = transform().position();
    position.x = 0;
    transform().setPosition(position);
}
