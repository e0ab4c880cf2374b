/*
 * Funnels analytics events into one call of the service bridge and supplies the values that many
 * of them share. The shorter sending overloads wrap their arguments in an ordered JSON object and
 * pass it to the overload that takes a whole object, which alone talks to the bridge. Shared
 * values are read from the live managers at each call, with a fallback when a manager is absent.
 * Sending is static and does not need the persistent object, whose single instance is tracked by
 * Init, awake and onDestroy together.
 */
#include "ads/Analytics/FirebaseAnalyticsManager.h"

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "runner/Characters/CharacterManager.h"
#include "services/Analytics/VXFirebaseManager.h"
#include "services/Utils/Debug.h"

engine::Handle<FirebaseAnalyticsManager> FirebaseAnalyticsManager::instance;

// Init runs first on each call, so the handle is filled before it is dereferenced, even after an
// earlier instance was destroyed.
FirebaseAnalyticsManager& FirebaseAnalyticsManager::SharedInstance() {
    Init();
    return *instance;
}

void FirebaseAnalyticsManager::Init() {
    if (instance) return;
    engine::GameObject& object = engine::GameObject::create(OBJECT_NAME);
    FirebaseAnalyticsManager& manager = object.addComponent<FirebaseAnalyticsManager>();
    // Waking may be held back by a scene build; the instance is known at once either way.
    instance = &manager;
    object.dontDestroyOnLoad();
}

void FirebaseAnalyticsManager::awake() {
    // A second component destroys its whole game object and returns before it can claim the
    // handle. When Init has already stored this very component, the test fails and waking goes on
    // normally.
    if (instance && instance.get() != this) {
        gameObject().destroy();
        return;
    }
    instance = this;
    gameObject().dontDestroyOnLoad();
}

void FirebaseAnalyticsManager::onDestroy() {
    // Only the current holder clears the handle. A duplicate being destroyed must leave the live
    // instance registered; once the holder itself goes, the next Init makes a new one.
    if (instance.get() == this) instance.reset();
}

void FirebaseAnalyticsManager::SendAnalyticEvent(const std::string& eventName) {
    // An event without parameters still hands over an empty object, so the bridge receives a
    // filled optional rather than none.
    SendAnalyticEvent(eventName, nlohmann::ordered_json::object());
}

void FirebaseAnalyticsManager::SendAnalyticEvent(const std::string& eventName,
                                                 const std::string& parameterName, const std::string& value) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters[parameterName] = value;
    SendAnalyticEvent(eventName, parameters);
}

void FirebaseAnalyticsManager::SendAnalyticEvent(const std::string& eventName,
                                                 const nlohmann::ordered_json& parameters) {
    // Building in place copies the object straight into the optional and keeps JSON's own implicit
    // conversions out of the choice of constructor.
    VXFirebaseManager::LogFirebaseAnalyticEvent(
        eventName, std::optional<nlohmann::ordered_json>(std::in_place, parameters));
}

void FirebaseAnalyticsManager::LogNotInitialised() {
    Debug::Log("FirebaseAnalyticsManager: the analytics service is not initialised");
}

std::string FirebaseAnalyticsManager::GetRewardName(PowerUpDataManager::eRewardType reward) {
    using R = PowerUpDataManager::eRewardType;
    // The analytics names differ from the enumerators in places, for example SPEEDBOOST is
    // "SuperSpeed" and CAP is "CharTokens", so they cannot be derived from them.
    switch (reward) {
    case R::COINS:
        return "Coin";
    case R::SHIELD:
        return "Shield";
    case R::SPEEDBOOST:
        return "SuperSpeed";
    case R::HEADSTART:
        return "Headstart";
    case R::COIN_MAGNET:
        return "Magnet";
    case R::COIN_DOUBLER:
        return "DoubleCoin";
    case R::SCORE_BOOSTER:
        return "ScoreBooster";
    case R::MEGAHEADSTART:
        return "MegaHeadstart";
    case R::PREMIUM_CURRENCY:
        return "Token";
    case R::CAP:
        return "CharTokens";
    default:
        return "";
    }
}

// ---- the values several events carry --------------------------------------------------------------

int FirebaseAnalyticsManager::LevelNum() {
    DataManager* data = DataManager::instance.get();
    // The addition lies outside the fallback: without save data the level is 1, and a stored
    // progression of 4 gives 5.
    return (data ? data->GetProgressionLevel() : 0) + 1;
}

int FirebaseAnalyticsManager::RunNumber() {
    DataManager* data = DataManager::instance.get();
    return data ? data->RunNumber() : 0;
}

int FirebaseAnalyticsManager::CharSelection() {
    CharacterManager* roster = CharacterManager::instance.get();
    // Without a roster the first character's number is sent, so the parameter is present either
    // way.
    return static_cast<int>(roster ? roster->CurrentSelChar() : CharacterType::CHARACTER_1);
}

int FirebaseAnalyticsManager::RevivesUsed() {
    const GameManager* game = GameManager::instance.get();
    return game ? game->ReviveUsedCount : 0;
}

int FirebaseAnalyticsManager::BossFightCount() {
    const GameManager* game = GameManager::instance.get();
    return game ? game->bossFightCount : 0;
}

// ---- events without a screen of their own ----------------------------------------------------------

void FirebaseAnalyticsManager::SendAnalyticEvent_unlock_achievement(const std::string& achievementId) {
    SendAnalyticEvent("unlock_achievement", "achievement_id", achievementId);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_DailyChallenge() {
    DataManager* data = DataManager::instance.get();
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = LevelNum();
    parameters["RunNumber"] = RunNumber();
    // Completed days count from zero: none completed gives "Day1" and six give "Day7". Missing
    // save data also gives "Day1".
    parameters["DayCount"] = "Day" + std::to_string((data ? data->GetTotalDaysForDailyChallenge() : 0) + 1);
    SendAnalyticEvent("DailyChallenge", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad(const std::string& adType,
                                                           const std::string& placement) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = LevelNum();
    parameters["AdType"] = adType;
    parameters["PlacementName"] = placement;
    parameters["RunNumber"] = RunNumber();
    SendAnalyticEvent("Watch_Ad", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticEvent_FTUE(A_TutorialStage stage) {
    const char* tap = stage == A_TutorialStage::Jump    ? "1_Jump"
                      : stage == A_TutorialStage::Skid  ? "2_Skid"
                      : stage == A_TutorialStage::Left  ? "3_Left"
                      : stage == A_TutorialStage::Right ? "4_Right"
                                                        : "";
    SendAnalyticEvent("FTUE", "FTUETap", std::string(tap));
}

void FirebaseAnalyticsManager::SendAnalyticEvent_tutorial_complete() {
    SendAnalyticEvent("tutorial_complete");
}
