#pragma once
// The run flow controller of the main scene: the run state that the world, the runner and the
// screens read every frame. It wakes right after the save data. So far it holds what the save data
// and the world read of it: the run flags, the tutorial flag, the daily word's letters and the
// festival in force.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/Festival.h"
#include "progression/FestivalsConfigData.h"

class AIBrain;

class GameManager : public engine::Component {
public:
    // After DataManager's wake, before every other component of the scene.
    static constexpr int executionOrder = -90;

    static inline engine::Handle<GameManager> instance;
    // The day's word letters are laid on the track.
    static inline bool isDailyChallengeOn = true;

    FestivalsConfigData festivalsConfig;
    // Roadside jets, shown only for the festivals that fly them.
    engine::Handle<engine::GameObject> flyingJets;
    Festival activeFestival = Festival::None;
    // The opponent who runs ahead and fights the boss battles.
    engine::Handle<AIBrain> enemy;
    // Set in the scene: every power-up without an upgrade counts as level 1 for this launch.
    bool enableAllPowerUps = false;
    // The hero is running; read by the opponents, the road and the sound triggers.
    bool shouldPlayerRun = false;
    // The tutorial run is due.
    bool showTutorial = false;
    // The run is paused.
    bool gamePaused = false;
    // A run is in progress: the hero runs and obstacles count.
    bool gameActive = false;
    // The pause state last announced to the pausing components.
    bool _gamePaused = false;
    // The pot count's cache; -1 until it is read.
    int dovuvCollectionCount = -1;
    // One letter object per character of the day's word (empty for a character without a letter); the
    // track's letters take their meshes from it.
    std::vector<engine::Handle<engine::GameObject>> DailyChallengeWordGO;

    void awake() override;
    void onDestroy() override;

    // The day's word in English, empty without save data.
    std::string GetDailyChallengeWord() const;
    // The festival pots collected so far (saved under "maktiCollected").
    int maktiCollected();
    void CheckForActiveFestival();
    void EnableJets();
};
