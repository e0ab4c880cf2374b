// The run flow controller's side of the in-run display's rewards.
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Routine.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

// With no level helper loaded, the reward falls back to the default held in RezudazaCanvasData. An
// empty data handle falls back to the shared instance, and without either nothing is added.
engine::Routine GameManager::AddBossFightReward() {
    co_await engine::waitSeconds(2);
    const LevelDesignHelper* level = LevelDesignHelper::instance.get();
    const int reward = level ? level->levelDesign.rezudazaCanvasData.reward : RezudazaCanvasData{}.reward;
    DataManager* data = dataManager.get();
    if (!data) data = DataManager::instance.get();
    if (data) data->addToCoins(reward);
}
