/*
 * Stages the active profile's cut-scene and hands over to the run when it ends.
 * InitializeNarrative poses the scene and fires the entry trigger, PlayNarrativeExit fires the
 * exit trigger, and the clips' events come back by name through onAnimationEvent until
 * NarrativeEnded frees the camera and starts the run. The manager's animator and the hero dummy's
 * get the same triggers, which keeps the two in step. Work on staged objects is passed to the
 * profile and skipped when the active index has none.
 */
#include "core/Narrative/NarrativeManager.h"

#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/Narrative/PlayerDummy.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Boss/AIManager.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/PlayerController.h"

namespace {

// Prefers the game manager's controller and falls back to the global instance; null when neither
// exists.
PlayerController* hero() {
    if (GameManager* game = GameManager::instance.get())
        if (PlayerController* controller = game->playerController.get()) return controller;
    return PlayerController::instance.get();
}

} // namespace

void NarrativeManager::awake() {
    animator = gameObject().getComponent<engine::Animator>();
    instance = this;
    // Comes after the animator lookup, because the entry trigger is sent through that handle.
    InitializeNarrative();
}

void NarrativeManager::onDestroy() {
    // Cleared only if it still points here, so a newer manager that has registered itself stays
    // reachable.
    if (instance == this) instance.reset();
}

NarrativeProfile* NarrativeManager::GetActiveProfile() {
    if (_activeProfile < 0 || static_cast<size_t>(_activeProfile) >= profiles.size()) return nullptr;
    return &profiles[static_cast<size_t>(_activeProfile)];
}

void NarrativeManager::InitializeNarrative() {
    // Hides the roots of all profiles, so a scene staged earlier does not stay visible after the
    // active index changes. InitializeProfile shows the active one again.
    for (const NarrativeProfile& profile : profiles)
        if (engine::GameObject* root = profile.prefab.get()) root->setActive(false);

    CharacterManager* roster = characterManager ? characterManager.get() : CharacterManager::instance.get();
    // Must run before InitializeProfile, which shows whichever dummy profile->player holds.
    SwitchPlayerDummy(static_cast<int>(roster ? roster->CurrentSelChar() : CharacterType::CHARACTER_1));

    NarrativeProfile* profile = GetActiveProfile();
    if (!profile) {
        engine::Log::warning("NarrativeManager: no staged scene " + std::to_string(_activeProfile));
        return;
    }
    profile->ApplyTransformPairs();
    // Off and on again: the state machine starts over from its first state.
    gameObject().setActive(false);
    // This also revives the object after NarrativeEnded has switched it off.
    gameObject().setActive(true);
    profile->InitializeProfile();

    engine::Animator* machine = animator.get();
    engine::Animator* dummy = profile->player ? profile->player->animator.get() : nullptr;
    if (machine) machine->setController(profile->runtimeAnimator);
    for (engine::Animator* a : {machine, dummy}) {
        if (!a) continue;
        // An exit trigger still pending from an earlier PlayNarrativeExit is dropped, so it cannot
        // cut the entry part short.
        a->resetTrigger(exitTrigger);
        a->setTrigger(entryTrigger);
    }

    CameraController* camera = mainCamera ? mainCamera.get() : CameraController::instance.get();
    if (engine::GameObject* mount = profile->cameraParent.get(); camera && mount) {
        engine::Transform& t = camera->transform();
        t.setParent(&mount->transform(), false);
        // With a zero local pose the camera sits exactly on the mount and follows it as the clips
        // move it.
        t.setLocalPosition(engine::Vector3::zero());
        t.setLocalRotation(engine::Quaternion::identity());
        camera->SetState(CameraController::CameraStates::Narrative);
    }
}

void NarrativeManager::PlayNarrativeExit() {
    NarrativeProfile* profile = GetActiveProfile();
    if (engine::Animator* machine = animator.get()) machine->setTrigger(exitTrigger);
    if (profile && profile->player)
        if (engine::Animator* dummy = profile->player->animator.get()) dummy->setTrigger(exitTrigger);
}

void NarrativeManager::SwitchPlayerDummy(int selectedCharacter) {
    NarrativeProfile* profile = GetActiveProfile();
    engine::GameObject* root = profile ? profile->prefab.get() : nullptr;
    engine::GameObject* holder = dummiesHolder.get();
    for (const engine::Handle<PlayerDummy>& handle : playerDummies) {
        PlayerDummy* dummy = handle.get();
        if (!dummy) continue;
        engine::GameObject& object = dummy->gameObject();
        // Without a root even the matching dummy is put away. A non-null root implies a non-null
        // profile, so the branch uses profile unchecked.
        if (static_cast<int>(dummy->characterType) == selectedCharacter && root) {
            object.transform().setParent(&root->transform(), false);
            object.setActive(true);
            profile->player = dummy;
        } else {
            object.transform().setParent(holder ? &holder->transform() : nullptr, false);
            object.setActive(false);
        }
    }
}

// ---- the clips' events ----------------------------------------------------------------------------

void NarrativeManager::PlayAdditionalAnimation(int i) {
    // The profile checks the index, so a wrong number in a clip costs a warning and no more.
    if (NarrativeProfile* profile = GetActiveProfile()) profile->PlayAdditionalAnimation(i);
}

void NarrativeManager::PlayVFX(int i) {
    if (NarrativeProfile* profile = GetActiveProfile()) profile->PlayVFX(i);
}

void NarrativeManager::PlaySFX(int i) {
    if (NarrativeProfile* profile = GetActiveProfile()) profile->PlaySFX(i);
}

void NarrativeManager::PlayNarrativeSFX(int i) {
    if (NarrativeProfile* profile = GetActiveProfile()) profile->PlayNarrativeSFX(i);
}

void NarrativeManager::PlayVoiceOver() {
    if (NarrativeProfile* profile = GetActiveProfile()) profile->PlayVoiceOver();
}

void NarrativeManager::PlayEvent(int i) {
    if (NarrativeProfile* profile = GetActiveProfile()) profile->PlayEvent(i);
}

void NarrativeManager::SwitchToActiveAI() {
    if (NarrativeProfile* profile = GetActiveProfile())
        if (engine::GameObject* dummy = profile->opponent.get()) dummy->setActive(false);
    if (AIManager* opponents = opponentManager.get())
        if (AIBrain* brain = opponents->GetActiveAI()) brain->StartRun();
}

void NarrativeManager::SwitchToPlayerController() {
    if (NarrativeProfile* profile = GetActiveProfile())
        if (PlayerDummy* dummy = profile->player.get()) dummy->gameObject().setActive(false);
    if (PlayerController* controller = hero()) controller->EnableDisablePlayer(true);
}

void NarrativeManager::PlayBGMusic(int play) {
    // Only 1 asks for music to play; other values pass false.
    if (AudioManager* audio = AudioManager::instance.get())
        audio->playBackgroundMusic(play == 1, nullptr, 0.3f);
}

void NarrativeManager::NarrativeEnded() {
    CameraController* camera = mainCamera ? mainCamera.get() : CameraController::instance.get();
    if (camera) {
        // Detached before the root is hidden, as a child of the staged scene would be switched off
        // with it. The world pose is kept, so the view does not jump when the follower state takes
        // over.
        camera->transform().setParent(nullptr, true);
        camera->SetState(CameraController::CameraStates::LevelBasedFollower);
    }
    NarrativeProfile* profile = GetActiveProfile();
    if (profile)
        if (engine::GameObject* root = profile->prefab.get()) root->setActive(false);
    // Repeats the step of SwitchToPlayerController, so the hero is enabled even if no clip called
    // that.
    if (PlayerController* controller = hero()) controller->EnableDisablePlayer(true);
    if (GameManager* game = GameManager::instance.get()) game->StartGamePlay(false);
    // The pose is restored after the root is hidden, so the objects are not seen snapping back.
    if (profile) profile->ApplyTransformPairs();
    gameObject().setActive(false);
}

// Names must match exactly, and an unknown one is ignored without a log. For example, "PlayVFX"
// with intParameter 2 shows the third effect of the active profile.
void NarrativeManager::onAnimationEvent(const engine::AnimationEvent& event) {
    const std::string& name = event.functionName;
    const int i = event.intParameter;
    if (name == "PlayAdditionalAnimation")
        PlayAdditionalAnimation(i);
    else if (name == "PlayVFX")
        PlayVFX(i);
    else if (name == "PlaySFX")
        PlaySFX(i);
    else if (name == "PlayNarrativeSFX")
        PlayNarrativeSFX(i);
    else if (name == "PlayVoiceOver")
        PlayVoiceOver();
    else if (name == "PlayEvent")
        PlayEvent(i);
    else if (name == "SwitchToActiveAI")
        SwitchToActiveAI();
    else if (name == "SwitchToPlayerController")
        SwitchToPlayerController();
    else if (name == "PlayBGMusic")
        PlayBGMusic(i);
    else if (name == "NarrativeEnded")
        NarrativeEnded();
}
