#pragma once
// Builds the analytics service's events, one operation per event, and hands each to the service
// layer's analytics bridge. Lives on a persistent object created on first use. The operations read
// the save data and the run state as they are at the call and never change them.
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/Data/PowerUpDataManager.h"
#include "engine/Component.h"
#include "engine/Handle.h"

// The steps of the first-run tutorial, as the analytics name them.
enum class A_TutorialStage : int { None = 0, Jump = 1, Skid = 2, Left = 3, Right = 4 };

// The legal screens' tabs.
enum class A_LegalStage : int { EULA = 0, Disclaimer = 1, TermsConditions = 2, PrivacyPolicy = 3 };

// The store's tabs.
enum class A_ShopStages : int { Store = 0, Boosters = 1, Upgrades = 2 };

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
    // One parameter of any kind a JSON value can hold; enumerations go as their numbers.
    template <class T>
    requires(!std::is_convertible_v<T, std::string>) static void SendAnalyticEvent(
        const std::string& eventName, const std::string& parameterName, const T& value) {
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        if constexpr (std::is_enum_v<T>)
            parameters[parameterName] = static_cast<std::underlying_type_t<T>>(value);
        else
            parameters[parameterName] = value;
        SendAnalyticEvent(eventName, parameters);
    }
    // parameters: parameter name -> number or text, sent as the caller gives them.
    static void SendAnalyticEvent(const std::string& eventName, const nlohmann::ordered_json& parameters);

    // The reward's analytics name; empty for NONE, MAX and anything else.
    static std::string GetRewardName(PowerUpDataManager::eRewardType reward);

    // Written by nothing in the game: the line a build without the service would log.
    static void LogNotInitialised();

    // "unlock_achievement" with "achievement_id".
    static void SendAnalyticEvent_unlock_achievement(const std::string& achievementId);
    // "Agreement" with "AgreementTap" and "Shop" with "ShopTap", each the member's name.
    static void SendAnalyticEvent_LegalStage(A_LegalStage stage);
    static void SendAnalyticEvent_ShopStage(A_ShopStages stage);
    // The licence accepted: "UserConsent_Accept" without parameters, and "User_Age" with "Age" (the
    // age truncated, as text) and "is_minor" ("True" or "False").
    static void SendAnalyticEvent_UserConsent_Accept();
    static void SendAnalyticEvent_User_Age(float age, bool isMinor);

    // "Watch_Ad" with "LevelNum", "AdType", "PlacementName" and "RunNumber".
    static void SendAnalyticsEvent_Watch_Ad(const std::string& adType, const std::string& placement);

    // "DailyChallenge" with "LevelNum", "RunNumber" and "DayCount" ("Day" + days completed + 1).
    static void SendAnalyticsEvent_DailyChallenge();
    // "Mission_Skip" with "LevelNum", "MissionNum", "PanelAccess" and "RunNumber".
    static void SendAnalyticsEvent_MissionSkip(int missionIndex, const std::string& accessedPanel);
    // "level_Up" with "level" = progression level + 1.
    static void SendAnalyticsEvent_LevelUp();
    // "Spinwheel" with "LevelNum", "SpinRewardType" and "SpinwheelRewardAction".
    static void SendAnalyticsEvent_Spinwheel(const std::string& rewardType, const std::string& action);
    // "select_content" with "content_type" and "item_id".
    static void SendAnalyticsEvent_select_content(const std::string& contentType, const std::string& itemId);
    // "PowerupUpgrade" with "LevelNum", "RunNumber", "ItemName", "Upgrade_Level" and "Status".
    static void SendAnalyticsEvent_PowerupUpgrade(const std::string& itemName, int level,
                                                  const std::string& status);
    // "FreePowerUp" with "UserTap" and "ItemName".
    static void SendAnalyticsEvent_FreePowerUp(const std::string& userTap, const std::string& itemName);
    // "SBOpen" with "LevelNum", "RunNumber", "AccessedPanel", "MBRewardType" and "MBRewardCount" (text).
    static void SendAnalyticsEvent_SBOpen(const std::string& source, const std::string& rewardType,
                                          int rewardCount);

    // The first-run tutorial: "FTUE" with "FTUETap" ("1_Jump" .. "4_Right", empty for any other
    // stage), and "tutorial_complete".
    static void SendAnalyticEvent_FTUE(A_TutorialStage stage);
    static void SendAnalyticEvent_tutorial_complete();
    // The track's safe boxes and boss fights: "SBCollected", "Boss_Fight_Start", "Boss_Fight_End".
    enum class A_BossFightStatus : int { Success = 0, Failed = 1 };
    static void SendAnalyticsEvent_SBCollected(const std::string& source);
    static void SendAnalyticsEvent_Boss_Fight_Start();
    static void SendAnalyticsEvent_Boss_Fight_End(A_BossFightStatus status);
    // "Run_Pause" and "Run_Complete": "LevelNum", "RunNumber", "CharSelection", "RunDistance" (the
    // score without the mission multiplier) and "RevivesUsed"; "Run_Complete" adds "LastObstacle",
    // "LetterCollected" and "BossFightCount".
    static void SendAnalyticsEvent_Run_Pause();
    static void SendAnalyticsEvent_Run_Complete();

    // The buttons' events (FirebaseAnalyticsButtonEvents.cpp): "Home" with "HomeTap" = the tap's
    // name; "tutorial_begin" without parameters; "Run_Start" with "LevelNum", "RunNumber",
    // "CharSelection", "RunDistance" (the world's distance moved) and "RevivesUsed".
    static void SendAnalyticEvent_HomeTap(A_HomeTap tap);
    static void SendAnalyticEvent_tutorial_begin();
    static void SendAnalyticsEvent_Run_Start();

    // The values several events carry, read at the call: progression level + 1, the run number,
    // the roster's selected character as its number, revives used and boss fights in this run.
    static int LevelNum();
    static int RunNumber();
    static int CharSelection();
    static int RevivesUsed();
    static int BossFightCount();

    void awake() override;
    void onDestroy() override;

private:
    static engine::Handle<FirebaseAnalyticsManager> instance;
};
