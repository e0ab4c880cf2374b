/*
 * Creates the launch's single analytics object and packs event texts into the service layer's
 * record. Waking starts the analytics and then registers for push notifications, so a second
 * object would repeat both; CreateOnce looks for an existing one first. Sending is static and uses
 * no state of the object.
 */
#include "ads/Analytics/VXAnalyticsManager.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "services/Analytics/VXAEvent.h"
#include "services/VXPluginsManager.h"

void VXAnalyticsManager::CreateOnce() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    // Without a running engine nothing is created, and a later call can still succeed.
    if (!rt || rt->findObjectOfType<VXAnalyticsManager>(true)) return;
    engine::GameObject& object = engine::GameObject::create(OBJECT_NAME);
    object.dontDestroyOnLoad();
    object.addComponent<VXAnalyticsManager>();
}

void VXAnalyticsManager::awake() {
    VXPluginsManager::InitializeVXAnalytics();
    VXPluginsManager::RegisterVXPushNotification();
}

void VXAnalyticsManager::SendEvent_LittleDuravek(
    const std::string& eventName, const std::string& subEvent, const std::string& param1,
    const std::string& param2, const std::string& param3, const std::string& param4,
    const std::string& param5, const std::string& param6, const std::string& param7,
    const std::string& param8, const std::string& param9, const std::string& param10,
    const std::string& currencyName, const std::string& currencyValue, const std::string& accountBalance) {
    VXAEvent event;
    event.name = eventName;
    event.subEvent = subEvent;
    const std::string* params[] = {&param1, &param2, &param3, &param4, &param5,
                                   &param6, &param7, &param8, &param9, &param10};
    // The record numbers its parameters from 1, so params[0] goes to Param(1) and params[9] to
    // Param(10).
    for (int i = 0; i < 10; ++i) *event.Param(i + 1) = *params[i];
    event.currencyName = currencyName;
    event.currencyValue = currencyValue;
    event.accountBalance = accountBalance;
    event.Send();
}
