#include "progression/MissionManager.h"

#include <string_view>

#include "core/Data/DataManager.h"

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
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    data->SetPlayCount(data->getPlayCount() + 1);
    data->SetPlayCountForMission(data->getPlayCountForMission() + 1);
}

void MissionManager::MissionComplete(Mission& mission) {
    mission.MarkCompleteStatus(true);
}
