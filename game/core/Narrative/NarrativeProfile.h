#pragma once
// One staged scene of the pre-run cut-scene: its root object, the opponent's and the hero's dummies,
// the camera mount, the state machine and its clips, and what the clips' events start (extra
// animations, effects, sounds, events). Its objects are moved by the cut-scene; the transform pairs put
// them back in their start pose.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio/SoundEffects.h"
#include "engine/Handle.h"

namespace engine {
class Animation;
class AnimatorController;
class GameObject;
class Transform;
} // namespace engine

class PlayerDummy;

struct TransformPair {
    std::string name;
    engine::Handle<engine::GameObject> objectToApply;
    // Holds the start pose.
    engine::Handle<engine::GameObject> defaultTransform;
};

// A named event whose listeners the scene binds.
struct SerializableEvent {
    std::string name;
    std::vector<std::function<void()>> listeners;
    void Invoke() const {
        for (const auto& listener : listeners)
            if (listener) listener();
    }
};

struct NarrativeProfile {
    std::string name;
    engine::Handle<engine::GameObject> prefab;
    engine::Handle<engine::GameObject> opponent;
    // The hero's dummy in use, set by NarrativeManager::SwitchPlayerDummy.
    engine::Handle<PlayerDummy> player;
    engine::Handle<engine::GameObject> cameraParent;
    std::shared_ptr<const engine::AnimatorController> runtimeAnimator;
    std::string avatar;
    engine::Handle<engine::GameObject> loopableObjects;
    SoundEffects voiceOver = SoundEffects::EnemyNarrativeVO;
    std::vector<engine::Handle<engine::Animation>> additionalAnimations;
    std::vector<engine::Handle<engine::GameObject>> vfx;
    std::vector<SoundEffects> sfx;
    std::vector<TransformPair> transformPairs;
    std::vector<SerializableEvent> narrativeEvents;

    // Every staged object back in its start pose.
    void ApplyTransformPairs() const;
    // The start pose, then the root, the hero's dummy and the loop shown, the opponent and effects hidden.
    void InitializeProfile() const;

    void PlayAdditionalAnimation(int i) const;
    void PlayVFX(int i) const;
    void PlaySFX(int i) const;
    void PlayNarrativeSFX(int i) const;
    void PlayVoiceOver() const;
    void PlayEvent(int i) const;
    void PlayNarrativeClimax() const {}
};
