/*
 * Routes calls to the plugin host through four static hooks that can be replaced while the program
 * runs. Each hook starts with a default from this code, and the capitalised methods call it only
 * if it is not empty. Code that calls a hook directly has to make that test itself, because
 * calling an empty std::function throws.
 */
#include "services/HostLink/PluginHostLink.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "services/Analytics/VXPluginsCPPManager.h"
#include "services/ProjectConfig/ProjectManager.h"

namespace {

// Without a current runtime there is no scene to search, so the answer is null before find is
// tried.
engine::GameObject* defaultHostObject() {
    if (!engine::Runtime::currentOrNull()) return nullptr;
    return engine::GameObject::find("VXPluginManager");
}

// A missing configuration and a configuration without an id both give an empty string, so callers
// cannot tell them apart.
std::string defaultGameId() {
    ProjectManager* config = ProjectManager::GetInstance();
    if (!config) return {};
    return config->GameId().value_or(std::string());
}

void defaultSendAnalyticsEvent(const std::string& eventName, const std::string& subEventName,
                               const std::string& currencyName, const std::string& currencyValue,
                               const std::string& accountBalance) {
    VXPluginsCPPManager::SendVXAEvent(eventName, subEventName, currencyName, currencyValue, accountBalance);
}

} // namespace

std::function<engine::GameObject*()> PluginHostLink::getHostObject = defaultHostObject;
std::function<std::string()> PluginHostLink::gameId = defaultGameId;
std::function<void(const std::string&, const std::string&, const std::string&, const std::string&,
                   const std::string&)>
    PluginHostLink::sendAnalyticsEvent = defaultSendAnalyticsEvent;
// The default ignores the value, so the call has no effect until a host sets this hook.
std::function<void(bool)> PluginHostLink::setPushNotificationStateForIOS = [](bool) {};

// Repeats the defaults of the definitions above; a new hook has to be added in both places, or it
// keeps the old host's function after a reset.
void PluginHostLink::Reset() {
    getHostObject = defaultHostObject;
    gameId = defaultGameId;
    sendAnalyticsEvent = defaultSendAnalyticsEvent;
    setPushNotificationStateForIOS = [](bool) {};
}

engine::GameObject* PluginHostLink::GetHostObject() { return getHostObject ? getHostObject() : nullptr; }

std::string PluginHostLink::GameId() { return gameId ? gameId() : std::string(); }

void PluginHostLink::SendAnalyticsEvent(const std::string& eventName, const std::string& subEventName,
                                        const std::string& currencyName, const std::string& currencyValue,
                                        const std::string& accountBalance) {
    if (sendAnalyticsEvent) sendAnalyticsEvent(eventName, subEventName, currencyName, currencyValue, accountBalance);
}

void PluginHostLink::SetPushNotificationStateForIOS(bool value) {
    if (setPushNotificationStateForIOS) setPushNotificationStateForIOS(value);
}
