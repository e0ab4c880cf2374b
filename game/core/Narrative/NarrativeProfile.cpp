/*
 * Puts one staged scene in its start pose and plays the items that clips ask for by index. The
 * indexed lists are read through entry(), which turns a bad index into a warning and a null, so
 * the item is skipped and the cut-scene goes on. Object handles are resolved at each use, and
 * those that give null are passed over.
 */
#include "core/Narrative/NarrativeProfile.h"

#include "core/Audio/AudioManager.h"
#include "core/Narrative/PlayerDummy.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"

namespace {

template <class T> const T* entry(const std::vector<T>& list, int i, const char* what) {
    // With three effects, 0 to 2 return a pointer into the list, while 3 and -1 warn and return
    // null.
    if (i >= 0 && static_cast<size_t>(i) < list.size()) return &list[static_cast<size_t>(i)];
    engine::Log::warning(std::string("NarrativeProfile: no ") + what + " " + std::to_string(i));
    return nullptr;
}

} // namespace

void NarrativeProfile::ApplyTransformPairs() const {
    for (const TransformPair& pair : transformPairs) {
        engine::GameObject* target = pair.objectToApply.get();
        const engine::GameObject* pose = pair.defaultTransform.get();
        if (!target || !pose) continue;
        // Position and rotation are copied in world space, so the two objects may have different
        // parents. The scale below is local and still depends on the target's parent.
        target->transform().setPositionAndRotation(pose->transform().position(),
                                                   pose->transform().rotation());
        target->transform().setLocalScale(pose->transform().localScale());
    }
}

void NarrativeProfile::InitializeProfile() const {
    ApplyTransformPairs();
    if (engine::GameObject* loop = loopableObjects.get()) loop->setActive(true);
    if (engine::GameObject* root = prefab.get()) root->setActive(true);
    if (engine::GameObject* dummy = opponent.get()) dummy->setActive(false);
    if (PlayerDummy* hero = player.get()) hero->gameObject().setActive(true);
    // Hidden at the start so that PlayVFX later takes an effect from off to on.
    for (const engine::Handle<engine::GameObject>& effect : vfx)
        if (engine::GameObject* object = effect.get()) object->setActive(false);
}

void NarrativeProfile::PlayAdditionalAnimation(int i) const {
    if (const auto* animation = entry(additionalAnimations, i, "additional animation"))
        if (engine::Animation* a = animation->get()) a->play();
}

void NarrativeProfile::PlayVFX(int i) const {
    if (const auto* effect = entry(vfx, i, "effect"))
        if (engine::GameObject* object = effect->get()) object->setActive(true);
}

void NarrativeProfile::PlaySFX(int i) const {
    if (const SoundEffects* id = entry(sfx, i, "sound")) AudioManager::PlayEffect(*id);
}

void NarrativeProfile::PlayNarrativeSFX(int i) const {
    // Here i is no index into sfx; it goes to the audio manager as it is.
    AudioManager::PlayEffect(SoundEffects::NarrativeSFX, i);
}

void NarrativeProfile::PlayVoiceOver() const {
    AudioManager::PlayEffect(voiceOver);
}

void NarrativeProfile::PlayEvent(int i) const {
    if (const SerializableEvent* event = entry(narrativeEvents, i, "event")) event->Invoke();
}
