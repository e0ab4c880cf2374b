// What each mission kind follows, resets, tests and shows.
#include "progression/MissionManager.h"

void MissionManager::ActivateMission(Mission& mission) {
    mission.CurrentProgress = 0;
}

void MissionManager::checkForCompletedMissions() {}

void MissionManager::UpdateDescription() {}

int MissionManager::GetActiveMissionCurrentProgess(int) const {
    return 0;
}

int MissionManager::GetActiveMissionGoal(int slot) const {
    if (!activeMissions || slot < 0 || slot >= static_cast<int>(ACTIVE_MISSIONS)) return 0;
    const std::shared_ptr<Mission>& mission = (*activeMissions)[static_cast<size_t>(slot)];
    return mission ? mission->missionGoal : 0;
}

void MissionManager::FinishGameInBetween(int, float, float) {}

void MissionManager::ScoreWithCharacter(int, int) {}
