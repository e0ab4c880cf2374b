// The run's own events: safe boxes picked up on the track and the boss fights' start and end.
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

namespace {

nlohmann::ordered_json runParameters() {
    DataManager* data = DataManager::instance.get();
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = data ? data->GetProgressionLevel() + 1 : 1;
    parameters["RunNumber"] = data ? data->RunNumber() : 0;
    return parameters;
}

nlohmann::ordered_json bossFightParameters() {
    nlohmann::ordered_json parameters = runParameters();
    const DataManager* data = DataManager::instance.get();
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    const GameManager* game = GameManager::instance.get();
    parameters["CharSelection"] = data ? data->getSelectedCharacter() : 0;
    parameters["RunDistance"] = generator ? generator->CurrentMovingDistance : 0.0f;
    parameters["BossFightCount"] = game ? game->bossFightCount : 0;
    return parameters;
}

} // namespace

void FirebaseAnalyticsManager::SendAnalyticsEvent_SBCollected(const std::string& source) {
    nlohmann::ordered_json parameters = runParameters();
    parameters["MBSource"] = source;
    SendAnalyticEvent("SBCollected", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Boss_Fight_Start() {
    SendAnalyticEvent("Boss_Fight_Start", bossFightParameters());
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Boss_Fight_End(A_BossFightStatus status) {
    nlohmann::ordered_json parameters = bossFightParameters();
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    const GameManager* game = GameManager::instance.get();
    parameters["BossFightDistance"] =
        generator && game ? generator->CurrentMovingDistance - game->bossFightEntryDistance : 0.0f;
    parameters["BossFightStatus"] = static_cast<int>(status);
    SendAnalyticEvent("Boss_Fight_End", parameters);
}
