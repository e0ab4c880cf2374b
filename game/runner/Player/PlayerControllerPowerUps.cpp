// The hero's side of power-ups and the boss fight's finishing attack: the special models, the two
// flights, the transition flash, the head start's collider, the particle operations, the attack's
// animation events and the end of a run.
#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Player/PlayerAnimation.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "ui/GUIManager.h"
#include "ui/Panel/TopLeftPanel.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/Props/FlyCoinsManager.h"

namespace {

// Position of the flash in particleSystemsForVFX; ShowTransition compares it with the list's size
// before use.
constexpr size_t TransitionFlash = 4;
// Long enough to sweep the lane ahead while the hero rushes forward.
constexpr float HeadStartColliderLength = 2.5f;

// An empty handle is passed over, so callers can hand in references that were never set.
void setActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

// The model of a kind the player selected, as its reference entry; nothing when the hero has none.
SpecialPowerUpsRefData* selectedRef(std::vector<SpecialPowerUpsRefData>& refs, SpecialPowerUpTypes kind) {
    // Without a catalogue the first entry is used. The result points into the list itself, so it
    // must not be kept across a change to that list.
    SpecialPowerUpManager* catalogue = SpecialPowerUpManager::instance.get();
    const int index = catalogue ? catalogue->GetSelectedIndex(kind) : 0;
    if (index < 0 || index >= static_cast<int>(refs.size())) return nullptr;
    return &refs[static_cast<size_t>(index)];
}

} // namespace

// Shows or hides the selected model and its effect, with the same path for both directions. Each
// reference is optional.
void PlayerController::ActivateSpecialPowerUp(SpecialPowerUpTypes powerUpType, bool activate,
                                              bool showTransition) {
    switch (powerUpType) {
    case SpecialPowerUpTypes::HeadStart:
    case SpecialPowerUpTypes::MegaHeadStart: {
        // The flash does not depend on a model being found below.
        if (showTransition) ShowTransition();
        auto& refs = powerUpType == SpecialPowerUpTypes::HeadStart ? headStartRefs : megaHeadStartRefs;
        if (SpecialPowerUpsRefData* ref = selectedRef(refs, powerUpType)) {
            setActive(ref->linkedGameObject, activate);
            setActive(ref->linkedVFX, activate);
        }
        break;
    }
    case SpecialPowerUpTypes::HoverBoard: {
        engine::GameObject* board = _HoverBoard.get();
        // Leaves before the flash too, so a hero without a board shows nothing at all.
        if (!board) return;
        ActivateHoverBoard(activate);
        if (showTransition) ShowTransition();
        if (SpecialPowerUpsRefData* ref = selectedRef(hoverBoardRefs, powerUpType)) {
            if (ref->linkedGameObject) {
                // Every child goes off before the selected one is set, so a model from an earlier
                // selection cannot stay visible beside it. If the entry names no model, the
                // children are left as they are.
                for (engine::Transform* child : board->transform().children())
                    child->gameObject().setActive(false);
                ref->linkedGameObject->setActive(activate);
            }
            setActive(ref->linkedVFX, activate);
        }
        break;
    }
    case SpecialPowerUpTypes::None:
        break;
    }
}

void PlayerController::ShowTransition() {
    const GUIManager* gui = GUIManager::instance.get();
    // Outside InGame and Pause, or without a GUI manager, the flash is dropped rather than put off
    // until later.
    if (!gui || (gui->guiState != GUIState::InGame && gui->guiState != GUIState::Pause)) return;
    if (TransitionFlash >= particleSystemsForVFX.size()) return;
    if (engine::ParticleSystem* flash = particleSystemsForVFX[TransitionFlash].get()) {
        flash->gameObject().setActive(true);
        flash->play();
    }
}

// Starts or ends the flight on wings. Model, clouds, gravity, animation, sound and sky coins
// switch together, and a hero without a wings object changes none of them. It shares ActivateWings
// and gravity with ActivateSolvaniFlightMode, so whichever call comes last decides both.
void PlayerController::ActivateSolvaniWings(bool active) {
    engine::GameObject* wings = _WingsObj.get();
    if (!wings) return;
    wings->setActive(active);
    GameManager* gm = GameManager::instance.get();
    if (gm) setActive(gm->m_FlyClouds, active);
    ActivateWings = active;
    // No pull while flying. Landing restores the negated force: a jumpDownwardForce of 10 gives a
    // gravity of -10.
    gravity = active ? 0 : -jumpDownwardForce;
    PlayerAnimation* a = playerAnimation.get();
    if (a) {
        a->run();
        a->fly(active);
    }
    AudioManager* audio = AudioManager::instance.get();
    if (active) {
        if (engine::Animation* clips = wingsAnimation.get()) {
            // The loop's speed is set to 1 before it plays; a missing clip state is skipped.
            if (engine::AnimationState* loop = clips->state(wingsFlyLoop)) loop->speed = 1;
            clips->play(wingsFlyLoop);
        }
        if (a) a->DisablePlayerShadow(false);
        if (audio) audio->playloopableSoundEffects(true, SoundEffects::Rocket_Expulsion);
        // The coins are attached to the platforms at takeoff and switched off again in the landing
        // branch.
        if (FlyCoinsManager* skyCoins = FlyCoinsManager::instance.get()) skyCoins->AttachSkyCoinsToPlatform();
    } else {
        if (audio) audio->playloopableSoundEffects(false, SoundEffects::Rocket_Expulsion);
        if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
            generator->JetpackFound = false;
        if (FlyCoinsManager* skyCoins = FlyCoinsManager::instance.get()) skyCoins->ActivateSkyCoins(false);
    }
}

// The other flight: the hero is hidden and the solvaniFlightMode object is shown in its place.
// Gravity, clouds and coins are handled as for the wings, but no wings object is needed, so the
// switch goes through in any case.
void PlayerController::ActivateSolvaniFlightMode(bool active) {
    EnableDisablePlayer(!active);
    GameManager* gm = GameManager::instance.get();
    if (gm) setActive(gm->solvaniFlightMode, active);
    ActivateWings = active;
    if (gm) setActive(gm->m_FlyClouds, active);
    gravity = active ? 0 : -jumpDownwardForce;
    PlayerAnimation* a = playerAnimation.get();
    if (a) {
        a->run();
        a->fly(active);
    }
    if (active) {
        if (a) a->DisablePlayerShadow(false);
        if (FlyCoinsManager* skyCoins = FlyCoinsManager::instance.get()) skyCoins->AttachSkyCoinsToPlatform();
        // Takeoff ends here; what follows belongs to landing.
        return;
    }
    // The landing sound needs a run still in progress, so a flight ended along with the run makes
    // none.
    if (gm && gm->shouldPlayerRun) AudioManager::PlayEffect(SoundEffects::Parachute);
    if (AudioManager* audio = AudioManager::instance.get()) audio->FadeLoopAbleMusic(4.5f);
    if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        generator->JetpackFound = false;
    if (FlyCoinsManager* skyCoins = FlyCoinsManager::instance.get()) skyCoins->ActivateSkyCoins(false);
}

// Passes the flag on unchanged. Both flights make the same call with false at takeoff.
void PlayerController::ActivateBlobShadow(bool a) {
    if (PlayerAnimation* animation = playerAnimation.get()) animation->DisablePlayerShadow(a);
}

// Changes the capsule's direction and height and leaves the rest alone.
// ResetColliderWhenPowerupDeactivated must follow when the boost ends, or the hero keeps the long
// shape.
void PlayerController::UpdateColliderWhenPowerupActivated() {
    if (engine::CapsuleCollider* c = capsuleCollider.get()) {
        c->setDirection(2);
        c->setHeight(HeadStartColliderLength);
    }
}

void PlayerController::ResetColliderWhenPowerupDeactivated() {
    setStandingCapsule();
}

// Hides and shows the board while the hoverboard power-up goes on: IsHoverboardActive is tested
// but not changed. Showing goes through the manager, while hiding touches just the board and its
// effect.
void PlayerController::EnableHoverBoard(bool i) {
    engine::GameObject* board = _HoverBoard.get();
    if (!board || !IsHoverboardActive) return;
    if (i) {
        if (PowerUpManager* manager = PowerUpManager::instance.get())
            manager->ActivateSpecialPowerUp(SpecialPowerUpTypes::HoverBoard);
        board->setActive(true);
        return;
    }
    board->setActive(false);
    if (SpecialPowerUpsRefData* ref = selectedRef(hoverBoardRefs, SpecialPowerUpTypes::HoverBoard))
        setActive(ref->linkedVFX, false);
}

void PlayerController::WingsStrafe(bool right) {
    engine::Animation* clips = wingsAnimation.get();
    if (!clips) return;
    clips->crossFade(right ? wingsFlyRight : wingsFlyLeft);
    clips->crossFade("fly@static", 0.05f, engine::PlayMode::StopAll);
}

// Rewinds the three clips, then samples, so the wings take the rewound pose at once instead of at
// the next animation update.
void PlayerController::ResetWingsAnimation() {
    engine::Animation* clips = wingsAnimation.get();
    if (!clips) return;
    for (const std::string* name : {&wingsFlyLeft, &wingsFlyRight, &wingsFlyLoop})
        if (engine::AnimationState* state = clips->state(*name)) state->time = 0;
    clips->sample();
}

void PlayerController::PlayPowerUpParticle(engine::ParticleSystem* particle, bool activate) {
    if (!particle) return;
    if (activate)
        particle->play();
    else
        particle->stop();
}

// The two flags give three outcomes. With paused set, a playing system is paused; with paused
// clear and isparticlepause set, it plays; with both clear, nothing happens.
void PlayerController::PlayParticleSystem(engine::ParticleSystem* particle, bool paused,
                                          bool isparticlepause) {
    if (!particle) return;
    if (paused) {
        if (particle->isPlaying()) particle->pause();
    } else if (isparticlepause) {
        particle->play();
    }
}

void PlayerController::ResumeParticles() {
    // Systems that were stopped rather than paused stay silent.
    for (const auto& p : particleSystemsForVFX)
        if (p && p->isPaused()) p->play();
}

void PlayerController::ResetParticles() {
    for (const auto& p : particleSystemsForVFX)
        if (p) p->stop();
    // The slash is hidden as an object, not merely stopped; ShowTrail switches it on again.
    if (engine::Animator* slash = slashEffect.get()) slash->gameObject().setActive(false);
    if (engine::ParticleSystem* slide = onSlideParticleSystem.get()) slide->gameObject().setActive(false);
}

// The handles are read after the wait, so a system destroyed in the meantime is skipped.
engine::Routine PlayerController::WaitAndResumeParticles() {
    co_await engine::waitSeconds(0.01f);
    for (engine::ParticleSystem* p : {doubleCoinParticleSystem.get(), collisionParticleSystem.get()})
        if (p && p->isPaused()) p->play();
}

void PlayerController::PlaySuperSonicSpeedVFX(bool i) {
    constexpr size_t SuperSonic = 8;
    // A hero with a shorter effects list has no such effect and is passed over.
    if (SuperSonic < powerUpEffectsList.size()) setActive(powerUpEffectsList[SuperSonic], i);
}

// ---- the finishing attack ----

namespace {

// Looked up again at each event. It is null without a game manager or an enemy; the handlers then
// skip the boss but still change the hero's own flags.
AIBrain* boss() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->enemy.get() : nullptr;
}

} // namespace

// Finds the handler whose name equals the event's and runs it; an unknown name is ignored. A new
// event needs a row in the table. The handlers mostly set slowDownWorld and rurarAttackMode, which
// SetForwardSpeed reads at its next call.
void PlayerController::onAnimationEvent(const engine::AnimationEvent& event) {
    static const std::pair<std::string_view, void (PlayerController::*)()> handlers[] = {
        {"SlowDownWorld", &PlayerController::SlowDownWorld},
        {"StartAttack", &PlayerController::StartAttack},
        {"ShowTrail", &PlayerController::ShowTrail},
        {"ExecuteAttack", &PlayerController::ExecuteAttack},
        {"PlayFinalAttackSFX", &PlayerController::PlayFinalAttackSFX},
        {"AttackEnd", &PlayerController::AttackEnd},
        {"ResetSlow", &PlayerController::ResetSlow},
    };
    for (const auto& [name, handler] : handlers)
        if (event.functionName == name) {
            (this->*handler)();
            return;
        }
}

void PlayerController::SlowDownWorld() {
    // From the next SetForwardSpeed on, slowDownSpeed replaces the running rate until another
    // handler clears the flag.
    slowDownWorld = true;
}

void PlayerController::StartAttack() {
    rurarAttackMode = true;
    // Needed for the rush to be seen: SetForwardSpeed tests the slowdown after the attack, so with
    // both flags set the hero would stay slow.
    slowDownWorld = false;
    if (AIBrain* brain = boss()) brain->PrepareForHit();
}

void PlayerController::ShowTrail() {
    AudioManager::PlayEffect(SoundEffects::DuravekDeflectSfx);
    if (engine::Animator* slash = slashEffect.get()) {
        // Switched on before the trigger is set, because ResetParticles may have left the object
        // inactive.
        slash->gameObject().setActive(true);
        slash->setTrigger("Slash");
    }
}

void PlayerController::ExecuteAttack() {
    // With both flags clear, the speed goes back to the one read by distance.
    rurarAttackMode = false;
    slowDownWorld = false;
    if (AIBrain* brain = boss()) brain->FlyAway();
}

void PlayerController::PlayFinalAttackSFX() {
    AudioManager::PlayEffect(SoundEffects::FinalAttackSFX);
}

void PlayerController::AttackEnd() {
    if (TopLeftPanel* display = TopLeftPanel::instance.get()) display->DispenseBossFightReward();
    // Clears the slowdown even if an earlier handler already did; rurarAttackMode is left to
    // ExecuteAttack.
    slowDownWorld = false;
}

void PlayerController::ResetSlow() {
    slowDownWorld = false;
}

// The same clean-up runs for each kind of ending, as none of the arguments is used. The active
// power-up is ended first, with None passed when there is no manager.
void PlayerController::gameOver(GameOverType, engine::Handle<ObstacleObject>, bool) {
    const PowerUpManager* manager = PowerUpManager::instance.get();
    activatePowerUp(manager ? manager->activePowerUp : PowerUpTypes::None, false);
    // The effect is detached with its world position kept, so it stays at the place of the hit
    // whatever the hero does next.
    if (engine::ParticleSystem* effect = collisionParticleSystem.get())
        effect->transform().setParent(nullptr, true);
    jumpSpeed = 0;
    // On the ground the component is switched off at once; in the air it stays enabled.
    setEnabled(inAir());
}
