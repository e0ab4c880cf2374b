// The run's own events: safe boxes picked up on the track, the boss fights' start and end, the
// pause and the result screen.
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

namespace {

using FA = FirebaseAnalyticsManager;

// Gives the distance the world has moved, or 0 while there is no generator. The boss fight events
// measure with this, not with the score.
float movedDistance() {
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    return generator ? generator->CurrentMovingDistance : 0.0f;
}

// Both boss fight events start from these five, so a change here alters the start and the end
// event alike.
nlohmann::ordered_json bossFightParameters() {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = FA::LevelNum();
    parameters["RunNumber"] = FA::RunNumber();
    parameters["CharSelection"] = FA::CharSelection();
    parameters["RunDistance"] = movedDistance();
    parameters["BossFightCount"] = FA::BossFightCount();
    return parameters;
}

// The five that "Run_Pause" and "Run_Complete" open with; the distance is the score without the
// mission multiplier.
nlohmann::ordered_json runScoreParameters() {
    // Without save data the event is still sent, with level 1, run 0 and distance 0.
    const DataManager* data = DataManager::instance.get();
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = FA::LevelNum();
    parameters["RunNumber"] = FA::RunNumber();
    parameters["CharSelection"] = FA::CharSelection();
    parameters["RunDistance"] = data ? data->getScore(false) : 0;
    parameters["RevivesUsed"] = FA::RevivesUsed();
    return parameters;
}

} // namespace

void FirebaseAnalyticsManager::SendAnalyticsEvent_SBCollected(const std::string& source) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = LevelNum();
    parameters["RunNumber"] = RunNumber();
    parameters["MBSource"] = source;
    SendAnalyticEvent("SBCollected", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Boss_Fight_Start() {
    SendAnalyticEvent("Boss_Fight_Start", bossFightParameters());
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Boss_Fight_End(A_BossFightStatus status) {
    // The shared five are taken first and the two results of the fight appended, so the end event
    // keeps the start event's order.
    nlohmann::ordered_json parameters = bossFightParameters();
    const GameManager* game = GameManager::instance.get();
    // The length of the fight is the distance now minus the distance stored at its entry: 1250
    // moved with an entry at 1000 gives 250. Without a game manager it is 0.
    parameters["BossFightDistance"] = game ? movedDistance() - game->bossFightEntryDistance : 0.0f;
    // The status travels as its number, 0 for success and 1 for failure, not as a name.
    parameters["BossFightStatus"] = static_cast<int>(status);
    SendAnalyticEvent("Boss_Fight_End", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Run_Pause() {
    SendAnalyticEvent("Run_Pause", runScoreParameters());
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Run_Complete() {
    const DataManager* data = DataManager::instance.get();
    nlohmann::ordered_json parameters = runScoreParameters();
    // This is a static text, so it can be read even when no VXAnalyticsManager object exists. It
    // is not cleared here: it stays empty until an obstacle is first recorded and afterwards keeps
    // the last one written.
    parameters["LastObstacle"] = VXAnalyticsManager::LastCollidedObstacleName;
    parameters["LetterCollected"] = data ? data->GetDailyLettersCount() : 0;
    // The count is added only here because the shared helper also feeds "Run_Pause", which does
    // not carry it.
    parameters["BossFightCount"] = BossFightCount();
    SendAnalyticEvent("Run_Complete", parameters);
}
