#pragma once
// The pre-run cut-scene behind the main menu. Its entry part loops while the menu is shown; Play fires
// its exit part, whose clip events hand over to the real opponent and hero and, last, start the run.
// The timeline lives in the clips (authored in data/Narrative/); this class supplies the operations
// their events call by name. The animator sits on the same object.
#include <string>
#include <vector>

#include "core/Narrative/NarrativeProfile.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Animator;
}

class AIManager;
class CameraController;
class CharacterManager;

class NarrativeManager : public engine::Component {
public:
    static inline engine::Handle<NarrativeManager> instance;

    engine::Handle<CameraController> mainCamera;
    engine::Handle<CharacterManager> characterManager;
    engine::Handle<AIManager> opponentManager;
    engine::Handle<engine::GameObject> dummiesHolder;
    std::vector<engine::Handle<PlayerDummy>> playerDummies;
    std::vector<NarrativeProfile> profiles;
    int lastProfile = 0;
    engine::Handle<engine::Animator> animator;
    std::string exitTrigger = "Exit";
    std::string entryTrigger = "Entry";

    int ActiveProfile() const { return _activeProfile; }
    void ActiveProfile(int index) {
        lastProfile = _activeProfile;
        _activeProfile = index;
    }
    // Null when there is no profile at the active index.
    NarrativeProfile* GetActiveProfile();

    // Back to the entry part with the selected character's dummy, from any state.
    void InitializeNarrative();
    void PlayNarrativeExit();
    void SwitchPlayerDummy(int selectedCharacter);

    // Called by the clips' events.
    void PlayAdditionalAnimation(int i);
    void PlayVFX(int i);
    void PlaySFX(int i);
    void PlayNarrativeSFX(int i);
    void PlayVoiceOver();
    void PlayEvent(int i);
    void SwitchToActiveAI();
    void SwitchToPlayerController();
    void PlayBGMusic(int play);
    void NarrativeEnded();

    void awake() override;
    void onDestroy() override;
    void onAnimationEvent(const engine::AnimationEvent& event) override;

private:
    int _activeProfile = 0;
};
