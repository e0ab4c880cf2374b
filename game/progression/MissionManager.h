#pragma once
// Keeps the player's three active missions and the history of mission sets.
#include <array>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/Mission.h"
#include "progression/MissionXMLReader.h"
#include "runner/PowerUps/PowerUpTypes.h"

class MissionManager : public engine::Component {
public:
    static constexpr size_t ACTIVE_MISSIONS = 3;
    static constexpr size_t TOTAL_MISSIONS = MissionXMLReader::TOTAL_MISSIONS;
    // Slot i holds a mission of difficulty i (Easy, Standard, Hard) or nothing. A set is shared:
    // the newest entry of the set history is the active set itself.
    using MissionSet = std::array<std::shared_ptr<Mission>, ACTIVE_MISSIONS>;

    static inline engine::Handle<MissionManager> instance;

    // The catalogue, in the order of its text; empty slots until a whole text has been read.
    MissionXMLReader::Catalogue missions;
    std::shared_ptr<MissionSet> activeMissions = std::make_shared<MissionSet>();
    // The mission sets, oldest first; the last entry is the active set itself.
    std::vector<std::shared_ptr<MissionSet>> MissionProgressionList{activeMissions};
    // Missions are tested only while this is at least the progression level + 2.
    int maxLevel = 100;
    // The catalogue holds no uncompleted mission of that difficulty.
    bool EasyMissionComplete = false;
    bool StandardMissionComplete = false;
    bool HardMissionComplete = false;

    // The run score is multiplied by it when the save data is asked for the score with the multiplier.
    float scoreMultiplier = 1.0f;
    // A mission of the active set was completed in the current run.
    bool bAnyMissionCompletedInThisRun = false;
    // The mission-set screen is due at the end of the run.
    static inline bool LoadMissionCompletePanel = false;

    void awake() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    float getScoreMultiplier() const { return scoreMultiplier; }
    // More than two missions of the current set are completed.
    bool IsLevelUp() const;
    // Nothing to refresh: the in-run status is kept by the objective checks.
    void UpdateActiveMissionStatus() {}

    // Whether an unfinished active mission asks for picking up (or using) this power-up; false for
    // kinds no mission asks for.
    bool DoesActiveMissionContainPowerUp(PowerUpTypes a_PowerUpType) const;
    // The same for any kind from DoubleCoin to Cap.
    bool DoesActiveMissionsContainAnyPowerUp() const;
    // The end of a run: one more play counted.
    void gameOver();

    // Per slot, the completed flag as of the last refresh; the objective tests skip a set entry.
    std::array<bool, ACTIVE_MISSIONS> MissionIngameStatus{};
    // Marks the mission completed and advances the set after every third completion.
    void MissionComplete(Mission& mission);

    // The objective table's operations (MissionManagerObjectives.cpp).
    void ActivateMission(Mission& mission);
    void checkForCompletedMissions();
    void UpdateDescription();
    int GetActiveMissionCurrentProgess(int slot) const;
    int GetActiveMissionGoal(int slot) const;
    void FinishGameInBetween(int slot, float lower, float upper);
    void ScoreWithCharacter(int slot, int character);
    // Saves the upgrade levels the Upgrade objectives compare against.
    void TakeUpgradeSnapshots();
};
