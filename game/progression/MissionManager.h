#pragma once
// Keeps the player's three active missions and the history of mission sets.
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "progression/Mission.h"
#include "progression/MissionXMLReader.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "services/EventList.h"

class DataManager;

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
    // Developer start level, typed on the main menu.
    int CheatLevelNo = 0;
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

    // ---- the set life: choosing, completing and saving the sets ----
    using MissionCompleteHandler = EventList<Mission&>;
    // The widgets of one active-mission row, set in the scene.
    struct AciveMissionDetails {
        engine::Handle<engine::ui::Label> title;
        engine::Handle<engine::ui::Label> description;
        engine::Handle<engine::ui::Label> price;
        engine::Handle<engine::GameObject> buyButton;
        engine::Handle<engine::ui::Sprite> baseImage;
        engine::Handle<engine::ui::Sprite> icon;
    };

    static constexpr const char* ActiveMissionsKey = "activemissiondata_key";
    static constexpr const char* ProgressionListKey = "MissionProgressionList";
    // A saved text that does not read back is kept under its key followed by this.
    static constexpr const char* DamagedSuffix = ".damaged";

    // Nothing raises it.
    MissionCompleteHandler onMissionComplete;
    engine::Handle<DataManager> dataManager;
    // A mission was completed since the last level-up collection.
    bool IsMissionCompleted = false;

    void start() override { Init(); }
    void update() override;

    void Init();
    // Once per save: the sets below the progression level count as played, the others as not.
    void PreserveOldProgressionData();
    // Refills the slots whose mission is completed, from the current set.
    void GetNextMissions();
    // The first fresh mission of that difficulty and set; else the last completed one that was
    // never started; else catalogue entry 0.
    std::shared_ptr<Mission> GetMission(MissionDifficulty difficulty, int set) const;
    // The first uncompleted mission of that difficulty in neither set; else the last in neither
    // set; else entry 0.
    std::shared_ptr<Mission> GetMission(MissionDifficulty difficulty, int avoidSet, int otherAvoidSet) const;
    // The first uncompleted mission of the catalogue; the last entry when all are completed.
    std::shared_ptr<Mission> GetRemainingMission() const;
    // The first uncompleted mission of that difficulty; when none, that difficulty's flag is set and
    // the last mission of it (or entry 0) comes back.
    std::shared_ptr<Mission> GetRemainingMission(MissionDifficulty difficulty);
    void LoadMissionStatus();
    void UpdateMissionProgressionList();
    // Saves the store and the active missions.
    void UpdateData();
    // The mission-complete toast.
    void ShowNotification(const Mission& mission);
    // The catalogue starts over: every mission fresh, the per-set counters zeroed.
    void ResetMissions();
    // An "Exactly" mission that went past its goal starts the next run from nothing.
    void ResetExactlyGoals();
    // The active mission of the slot; none outside 0-2.
    std::shared_ptr<Mission> getMission(int slot) const;
    bool isAnyMissionCompletedInThisRun() const { return bAnyMissionCompletedInThisRun; }
    void SetAnyMissionCompletedInThisRun(bool value) { bAnyMissionCompletedInThisRun = value; }
    // Missions are tested while the level cap allows.
    bool CanTestMissions() const;
    // Nothing to do: the screens read the missions themselves.
    void UpdateMissionUIData() {}
    void ReadMissions() {}
    void SetActiveMissions() {}

    // A mission set as JSON, and back: nothing when the text does not read (not JSON, not three
    // mission objects, a member of the wrong type).
    static std::string WriteSet(const MissionSet& set);
    static std::optional<MissionSet> ReadSet(std::string_view text);
    static std::string WriteList(const std::vector<std::shared_ptr<MissionSet>>& list);
    static std::optional<std::vector<std::shared_ptr<MissionSet>>> ReadList(std::string_view text);

private:
    void saveActiveMissions();
};
