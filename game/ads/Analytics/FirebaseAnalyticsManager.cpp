#include "ads/Analytics/FirebaseAnalyticsManager.h"

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "services/Analytics/VXFirebaseManager.h"

engine::Handle<FirebaseAnalyticsManager> FirebaseAnalyticsManager::instance;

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
    if (instance && instance.get() != this) {
        gameObject().destroy();
        return;
    }
    instance = this;
    gameObject().dontDestroyOnLoad();
}

void FirebaseAnalyticsManager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void FirebaseAnalyticsManager::SendAnalyticEvent(const std::string& eventName) {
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
    VXFirebaseManager::LogFirebaseAnalyticEvent(eventName, parameters);
}

void FirebaseAnalyticsManager::SendAnalyticEvent_unlock_achievement(const std::string& achievementId) {
    SendAnalyticEvent("unlock_achievement", "achievement_id", achievementId);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_DailyChallenge() {
    DataManager* data = DataManager::instance.get();
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = data ? data->GetProgressionLevel() + 1 : 1;
    parameters["RunNumber"] = data ? data->RunNumber() : 0;
    parameters["DayCount"] = "Day" + std::to_string((data ? data->GetTotalDaysForDailyChallenge() : 0) + 1);
    SendAnalyticEvent("DailyChallenge", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad(const std::string& adType,
                                                           const std::string& placement) {
    DataManager* data = DataManager::instance.get();
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = data ? data->GetProgressionLevel() + 1 : 1;
    parameters["AdType"] = adType;
    parameters["PlacementName"] = placement;
    parameters["RunNumber"] = data ? data->RunNumber() : 0;
    SendAnalyticEvent("Watch_Ad", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticEvent_FTUE(A_TutorialStage stage) {
    const char* name = stage == A_TutorialStage::Jump   ? "Jump"
                       : stage == A_TutorialStage::Skid ? "Skid"
                       : stage == A_TutorialStage::Left ? "Left"
                                                        : "Right";
    SendAnalyticEvent("FTUE", "FTUETap", name);
}

void FirebaseAnalyticsManager::SendAnalyticEvent_tutorial_complete() {
    SendAnalyticEvent("tutorial_complete");
}
