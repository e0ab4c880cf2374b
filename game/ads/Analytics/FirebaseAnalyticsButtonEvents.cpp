// The events of the menu's and the result screen's buttons: taps, the tutorial's start, a restart.
#include <array>
#include <string>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

namespace {

constexpr std::array<const char*, 14> HomeTapNames = {
    "None",     "Me",          "Home",       "Play", "Shop",       "Settings",  "DailyChallenge",
    "Missions", "Leaderboard", "Spin_Wheel", "GPGS", "WatchVideo", "MoreGames", "Gift_Box"};

} // namespace

void FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap tap) {
    const auto index = static_cast<size_t>(tap);
    SendAnalyticEvent("Home", "HomeTap", index < HomeTapNames.size() ? HomeTapNames[index] : "None");
}

void FirebaseAnalyticsManager::SendAnalyticEvent_tutorial_begin() {
    SendAnalyticEvent("tutorial_begin");
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Run_Start() {
    DataManager* data = DataManager::instance.get();
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    const GameManager* game = GameManager::instance.get();
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = data ? data->GetProgressionLevel() + 1 : 1;
    parameters["RunNumber"] = data ? data->RunNumber() : 0;
    parameters["CharSelection"] = data ? data->getSelectedCharacter() : 0;
    parameters["RunDistance"] = generator ? generator->CurrentMovingDistance : 0.0f;
    parameters["RevivesUsed"] = game ? game->ReviveUsedCount : 0;
    SendAnalyticEvent("Run_Start", parameters);
}
