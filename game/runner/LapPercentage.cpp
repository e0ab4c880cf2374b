#include "runner/LapPercentage.h"

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "ui/GUIManager.h"

void LapPercentage::update() {
    DataManager* data = DataManager::instance.get();
    const GUIManager* gui = GUIManager::instance.get();
    if (!data || !gui) return;
    const int d = data->GetRunOnlyDistance() + data->getScore(false);
    const int lap = gui->distanceforlap;
    NoOfLaps_InGame = LapsIn(d, lap);
    _LapPercentage = lap > 0 ? static_cast<float>(d % lap) : 0;
    if (CheckLapComplete() && NoOfLaps_InGame > 0 && data->GetLapcount() != NoOfLaps_InGame) {
        engine::Log::info("LapPercentage: lap " + std::to_string(NoOfLaps_InGame) + " completed");
        data->SetLapcount(NoOfLaps_InGame);
        data->SetLapCountForMission(data->GetLapCountForMission() + 1);
    }
}

bool LapPercentage::CheckLapComplete() {
    const DataManager* data = DataManager::instance.get();
    TotalLaps = data ? data->GetTotalDistanceCovered() / LifetimeDistancePerLap : 0;
    return TotalLaps < NoOfLaps_InGame;
}
