#pragma once
// Builds the analytics service's events, one operation per event, and hands each to the service
// layer's analytics bridge. Lives on a persistent object created on first use.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"

// The steps of the first-run tutorial, as the analytics name them.
enum class A_TutorialStage : int { Jump = 1, Skid = 2, Left = 3, Right = 4 };

// The menu's taps, as the analytics name them.
enum class A_HomeTap : int {
    None = 0,
    Me = 1,
    Home = 2,
    Play = 3,
    Shop = 4,
    Settings = 5,
    DailyChallenge = 6,
    Missions = 7,
    Leaderboard = 8,
    Spin_Wheel = 9,
    GPGS = 10,
    WatchVideo = 11,
    MoreGames = 12,
    Gift_Box = 13
};

class FirebaseAnalyticsManager : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "FireBaseAnalyticsManager";

    static FirebaseAnalyticsManager& SharedInstance();
    static void Init();

    static void SendAnalyticEvent(const std::string& eventName);
    static void SendAnalyticEvent(const std::string& eventName, const std::string& parameterName,
                                  const std::string& value);
    // parameters: parameter name -> number or text.
    static void SendAnalyticEvent(const std::string& eventName, const nlohmann::ordered_json& parameters);

    // "unlock_achievement" with "achievement_id".
    static void SendAnalyticEvent_unlock_achievement(const std::string& achievementId);

    // "Watch_Ad" with "LevelNum", "AdType", "PlacementName" and "RunNumber".
    static void SendAnalyticsEvent_Watch_Ad(const std::string& adType, const std::string& placement);

    // "DailyChallenge" with "LevelNum", "RunNumber" and "DayCount" ("Day" + days completed + 1).
    static void SendAnalyticsEvent_DailyChallenge();
    // The first-run tutorial: "FTUE" with "FTUETap" = the step's name, and "tutorial_complete".
    static void SendAnalyticEvent_FTUE(A_TutorialStage stage);
    static void SendAnalyticEvent_tutorial_complete();
    // The track's safe boxes and boss fights: "SBCollected", "Boss_Fight_Start", "Boss_Fight_End".
    enum class A_BossFightStatus : int { Success = 0, Failed = 1 };
    static void SendAnalyticsEvent_SBCollected(const std::string& source);
    static void SendAnalyticsEvent_Boss_Fight_Start();
    static void SendAnalyticsEvent_Boss_Fight_End(A_BossFightStatus status);

    // The buttons' events (FirebaseAnalyticsButtonEvents.cpp): "Home" with "HomeTap" = the tap's
    // name; "tutorial_begin" without parameters; "Run_Start" with "LevelNum", "RunNumber",
    // "CharSelection", "RunDistance" (the world's distance moved) and "RevivesUsed".
    static void SendAnalyticEvent_HomeTap(A_HomeTap tap);
    static void SendAnalyticEvent_tutorial_begin();
    static void SendAnalyticsEvent_Run_Start();

    void awake() override;
    void onDestroy() override;

private:
    static engine::Handle<FirebaseAnalyticsManager> instance;
};
