#include "progression/MissionManager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "store/UpgradeData.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/LanguageSelectionType.h"
#include "ui/Localization/PopupTexts.h"

using engine::Prefs;

namespace {

// The parts a mission id holds, in any order, when its objective is about the power-up. The wings
// pattern also matches the wings-coin missions.
std::string_view idPattern(PowerUpTypes type) {
    switch (type) {
    case PowerUpTypes::DoubleCoin:
        return "Pick_|_DCB";
    case PowerUpTypes::CoinMagnet:
        return "Pick_|_Magnet";
    case PowerUpTypes::Invincibility:
        return "Pick_|_Shield";
    case PowerUpTypes::SpeedIncrease:
        return "Pick_|_SpeedB";
    case PowerUpTypes::Revive:
        return "Use_|_Feathers";
    case PowerUpTypes::MegaCoin:
        return "Pick_|_Mcoin";
    case PowerUpTypes::JetPack:
        return "Pick_|_Wings";
    default:
        return {};
    }
}

constexpr MissionDifficulty slotDifficulty(size_t slot) {
    return static_cast<MissionDifficulty>(slot);
}

void keepDamagedAside(const char* key) {
    const std::string aside = std::string(key) + MissionManager::DamagedSuffix;
    Prefs::setString(aside, Prefs::getString(key));
    engine::Log::warning("MissionManager: " + std::string(key) + " does not read; the text is kept under " +
                         aside);
}

bool containsEveryPart(std::string_view id, std::string_view pattern) {
    while (true) {
        const size_t bar = pattern.find('|');
        if (id.find(pattern.substr(0, bar)) == std::string_view::npos) return false;
        if (bar == std::string_view::npos) return true;
        pattern.remove_prefix(bar + 1);
    }
}

} // namespace

void MissionManager::awake() {
    instance = this;
    MissionXMLReader::ReadMissionXML();
    IsMissionCompleted = false;
}

void MissionManager::update() {
    if (CanTestMissions()) checkForCompletedMissions();
}

bool MissionManager::CanTestMissions() const {
    DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    return data && maxLevel >= data->GetProgressionLevel() + 2;
}

// ---- the set life ---------------------------------------------------------------------------------

void MissionManager::Init() {
    dataManager = DataManager::instance;
    activeMissions = std::make_shared<MissionSet>();
    MissionProgressionList.clear();
    DataManager* data = dataManager.get();
    if (!data) {
        engine::Log::error("MissionManager: no save data; no missions are active");
        return;
    }
    if (!data->ProgressionDataPreserved()) PreserveOldProgressionData();

    bool restored = false;
    if (Prefs::hasKey(ActiveMissionsKey)) {
        std::optional<std::vector<std::shared_ptr<MissionSet>>> list;
        const bool listSaved = Prefs::hasKey(ProgressionListKey);
        if (listSaved) list = ReadList(Prefs::getString(ProgressionListKey));
        if (listSaved && !list) keepDamagedAside(ProgressionListKey);

        if (std::optional<MissionSet> active = ReadSet(Prefs::getString(ActiveMissionsKey))) {
            // The newest set and the active missions are one array.
            const bool rebuilt = !list || list->empty();
            if (list) MissionProgressionList = std::move(*list);
            if (!MissionProgressionList.empty()) MissionProgressionList.pop_back();
            *activeMissions = *active;
            MissionProgressionList.push_back(activeMissions);
            if (rebuilt) UpdateMissionProgressionList();
            restored = true;
        } else {
            keepDamagedAside(ActiveMissionsKey);
            if (list && !list->empty()) {
                MissionProgressionList = std::move(*list);
                activeMissions = MissionProgressionList.back();
                saveActiveMissions();
                restored = true;
            }
        }
        if (restored) LoadMissionStatus();
    }
    if (!restored) {
        MissionProgressionList.clear();
        data->SetMissionSetCount(data->GetProgressionLevel() + 1);
        GetNextMissions();
        MissionProgressionList.push_back(activeMissions);
        UpdateMissionProgressionList();
    }
    scoreMultiplier = 1.0f;
    bAnyMissionCompletedInThisRun = false;
}

void MissionManager::PreserveOldProgressionData() {
    DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    if (!data) return;
    Prefs::deleteKey(ActiveMissionsKey);
    data->ResetCurrentMissionsCompleted();
    const int played = std::clamp(data->GetProgressionLevel() + 1, 0, MissionXMLReader::TOTAL_SETS);
    for (const std::shared_ptr<Mission>& mission : missions) {
        if (!mission) continue;
        mission->MarkCompleteStatus(mission->missionType < played);
        mission->SetMissionStart(false);
    }
    data->ProgressionDataPreserved(true);
}

void MissionManager::GetNextMissions() {
    DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    if (!data || !activeMissions) return;
    const int set = std::clamp(data->GetMissionSetCount(), 0, std::max(maxLevel, 0));
    MissionSet& slots = *activeMissions;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] && !slots[i]->IsCompleted()) continue;
        slots[i] = GetMission(slotDifficulty(i), set);
        Mission* mission = slots[i].get();
        if (!mission) continue;
        const bool started = mission->GetMissionStatus();
        const bool completed = mission->IsCompleted();
        if (!started && !completed) {
            ActivateMission(*mission);
            mission->SetMissionStart(true);
        } else if (started && completed) {
            slots[i] = GetRemainingMission();
            if (Mission* other = slots[i].get()) {
                ActivateMission(*other);
                other->SetMissionStart(true);
            }
        }
    }
    saveActiveMissions();
    LoadMissionStatus();
}

std::shared_ptr<Mission> MissionManager::GetMission(MissionDifficulty difficulty, int set) const {
    std::shared_ptr<Mission> notStarted;
    for (const std::shared_ptr<Mission>& mission : missions) {
        if (!mission || mission->difficulty != difficulty || mission->missionType != set) continue;
        const bool started = mission->GetMissionStatus();
        if (!started && !mission->IsCompleted()) return mission;
        if (!started) notStarted = mission;
    }
    return notStarted ? notStarted : missions[0];
}

std::shared_ptr<Mission> MissionManager::GetMission(MissionDifficulty difficulty, int avoidSet,
                                                    int otherAvoidSet) const {
    std::shared_ptr<Mission> last;
    for (const std::shared_ptr<Mission>& mission : missions) {
        if (!mission || mission->difficulty != difficulty || mission->missionType == avoidSet ||
            mission->missionType == otherAvoidSet)
            continue;
        if (!mission->IsCompleted()) return mission;
        last = mission;
    }
    return last ? last : missions[0];
}

std::shared_ptr<Mission> MissionManager::GetRemainingMission() const {
    for (const std::shared_ptr<Mission>& mission : missions)
        if (mission && !mission->IsCompleted()) return mission;
    return missions.back();
}

std::shared_ptr<Mission> MissionManager::GetRemainingMission(MissionDifficulty difficulty) {
    std::shared_ptr<Mission> last;
    for (const std::shared_ptr<Mission>& mission : missions) {
        if (!mission || mission->difficulty != difficulty) continue;
        if (!mission->IsCompleted()) return mission;
        last = mission;
    }
    switch (difficulty) {
    case MissionDifficulty::Easy:
        EasyMissionComplete = true;
        break;
    case MissionDifficulty::Standard:
        StandardMissionComplete = true;
        break;
    case MissionDifficulty::Hard:
        HardMissionComplete = true;
        break;
    case MissionDifficulty::None:
        break;
    }
    return last ? last : missions[0];
}

void MissionManager::LoadMissionStatus() {
    for (size_t i = 0; i < ACTIVE_MISSIONS; ++i) {
        const Mission* mission = activeMissions ? (*activeMissions)[i].get() : nullptr;
        MissionIngameStatus[i] = mission && mission->IsCompleted();
    }
}

void MissionManager::saveActiveMissions() {
    if (activeMissions) Prefs::setString(ActiveMissionsKey, WriteSet(*activeMissions));
}

void MissionManager::UpdateMissionProgressionList() {
    Prefs::setString(ProgressionListKey, WriteList(MissionProgressionList));
}

void MissionManager::UpdateData() {
    DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    if (data) data->Save();
    if (!activeMissions || !(*activeMissions)[0]) return;
    saveActiveMissions();
    if (data) data->RequestCommit();
}

void MissionManager::ShowNotification(const Mission& mission) {
    GUIManager* gui = GUIManager::instance.get();
    engine::ui::Label* label = gui ? gui->missionNotificationText.get() : nullptr;
    if (!label) return;
    const DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    const bool english = !data || LanguageSelectionName(data->getLanguage()) == "English";
    const PopupTexts* texts = PopupTexts::instance.get();
    const std::string tail =
        std::string(english ? ": " : "% ") + (texts ? texts->MissionCompleted() : std::string()) + "!";
    label->setText(Fix3dTextCS::hindiglyphchange(mission.MissionDes_NonConcatinate) + tail,
                   mission.MissionDes_NonConcatinate + tail);
    gui->ShowMissionNotification();
}

void MissionManager::ResetMissions() {
    for (const std::shared_ptr<Mission>& mission : missions) {
        if (!mission) continue;
        mission->MarkCompleteStatus(false);
        mission->SetMissionStart(false);
    }
    EasyMissionComplete = StandardMissionComplete = HardMissionComplete = false;
    DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    if (!data) return;
    data->SetTaxiJumpCount(0);
    data->SetTotalDistanceMovedForMission(0);
    data->SetCumulativeDistanceMovedForMission(0);
    data->SetTotalCoinsForMission(0);
    data->ResetTimePlayerSurvived();
    data->SetNumOfMegaCoinsCollected_ForMission(0);
    data->SetNumOfSpeedPowerUpsCollectedForMission(0);
    data->SetNumOfMagnetPowerUpsCollectedForMission(0);
    data->SetNumOfShieldPowerUpCollectedForMission(0);
    data->SetNumOfDoubleCoinPowerUpsCollectedForMission(0);
    data->SetSlidePipeCount(0);
    data->SetSignalAvoidedCount(0);
    data->SetPlayCountForMission(0);
    data->SetJumpCarCount(0);
    data->SetSlidePotCount(0);
    data->SetManholeStrafeCount(0);
    TakeUpgradeSnapshots();
    if (activeMissions)
        for (const std::shared_ptr<Mission>& mission : *activeMissions)
            if (mission && mission->id.find("Jump") != std::string::npos &&
                mission->id.find("OneRun") != std::string::npos) {
                data->SetJumpCount(0);
                break;
            }
}

void MissionManager::ResetExactlyGoals() {
    if (!activeMissions) return;
    DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    for (size_t i = 0; i < ACTIVE_MISSIONS; ++i) {
        Mission* mission = (*activeMissions)[i].get();
        if (!mission || MissionIngameStatus[i] != mission->IsCompleted() ||
            mission->id.find("Exactly") == std::string::npos)
            continue;
        if (mission->CurrentProgress > mission->missionGoal) {
            mission->CurrentProgress = 0;
            if (data) data->SetTotalCoinsForMission(0);
        }
    }
}

std::shared_ptr<Mission> MissionManager::getMission(int slot) const {
    if (!activeMissions || slot < 0 || slot >= static_cast<int>(ACTIVE_MISSIONS)) return nullptr;
    return (*activeMissions)[static_cast<size_t>(slot)];
}

bool MissionManager::DoesActiveMissionContainPowerUp(PowerUpTypes a_PowerUpType) const {
    const std::string_view pattern = idPattern(a_PowerUpType);
    if (pattern.empty() || !activeMissions) return false;
    for (const std::shared_ptr<Mission>& mission : *activeMissions)
        if (mission && containsEveryPart(mission->id, pattern) && !mission->IsCompleted()) return true;
    return false;
}

bool MissionManager::DoesActiveMissionsContainAnyPowerUp() const {
    for (int t = static_cast<int>(PowerUpTypes::DoubleCoin); t <= static_cast<int>(PowerUpTypes::Cap); ++t)
        if (DoesActiveMissionContainPowerUp(static_cast<PowerUpTypes>(t))) return true;
    return false;
}

bool MissionManager::IsLevelUp() const {
    const DataManager* data = DataManager::instance.get();
    return data && data->GetCurrentMissionsCompleted() > 2;
}

void MissionManager::gameOver() {
    DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    if (!data) return;
    data->SetPlayCount(data->getPlayCount() + 1);
    data->SetPlayCountForMission(data->getPlayCountForMission() + 1);
    if (CanTestMissions()) checkForCompletedMissions();
}

void MissionManager::MissionComplete(Mission& mission) {
    mission.MarkCompleteStatus(true);
    bAnyMissionCompletedInThisRun = true;
    LoadMissionStatus();
    ShowNotification(mission);
    IsMissionCompleted = true;
    DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    if (!data) {
        engine::Log::error("MissionManager: no save data; mission " + mission.id + " is not counted");
        return;
    }
    data->IncrementMissionsCompleted();
    data->IncrementCurrentMissionsCompleted(1);
    const int done = data->GetCurrentMissionsCompleted();
    const int inSet = done % 3 == 0 ? 3 : done % 3;
    engine::Log::info("Missions: completed " + mission.id + " (set " + std::to_string(mission.missionType) +
                      "), " + std::to_string(inSet) + " of 3");
    if (done % 3 != 0) {
        UpdateData();
        return;
    }

    LoadMissionCompletePanel = true;
    const int finished = data->GetMissionSetCount();
    data->SetMissionSetCount(finished + 1);
    // The finished set stays in the history; the next one gets an array of its own.
    activeMissions = std::make_shared<MissionSet>();
    GetNextMissions();
    MissionProgressionList.push_back(activeMissions);
    UpdateMissionProgressionList();
    engine::Log::info("Missions: set " + std::to_string(finished) + " finished; set " +
                      std::to_string(finished + 1) + " is active");
}
