#pragma once
// The plugin host: the first thing the game starts. Initialize creates the service singletons and
// the persistent object "VXPluginManager" carrying this component, which lives across scenes.
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "services/Plateform.h"
#include "services/PluginsManager.h"

class VXPluginsManager : public PluginsManager {
public:
    static constexpr const char* CLASS_NAME = "VXPluginsManager";

    // The host, created (and woken, inside the call) when there is none.
    static VXPluginsManager* Initialize();
    // Safe to repeat: the start-up chain and the age picker call it again before asking permissions.
    static void InitializeUtilClasses();
    static VXPluginsManager* Instance();
    static VXPluginsManager* GetVXPluginManager();
    static VXPluginsManager* GetManagerScript();

    // The maker's analytics and push registration (the analytics wrapper calls these when it wakes).
    static void InitializeVXAnalytics();
    static void SendAnalyticsEvent(const std::string& eventName, const std::string& subEventName,
                                   const std::string& currencyName, const std::string& currencyValue,
                                   const std::string& accountBalance);
    static void SendAnalyticsEvent(const std::string& eventName, const std::string& subEventName);
    static void SetPBUserId(const std::string& pbUserId);
    static void RegisterVXPushNotification();

    static std::optional<std::string> ReadFromExternalStorage(const std::string& fileName);
    static Plateform GetPlateform() { return Plateform::Android; }
    static void ExcludePluginsDataFromICloud() {}
    static void ShowIncompatibleDevicePopup(const std::string&, const std::string&, const std::string&,
                                            const std::string&, const std::string&) {}
    // Places a host in the current scene: the object named "VXPluginManager", with the component.
    static engine::GameObject* AddMorvantaGamesPluginManager();

    void awake() override;
    void SetPushNotificationStateForIOS(bool) override {}
    // The engine here logs no native calls of its own, so there is nothing to switch off.
    void DisableJNILogs_Native() override {}

private:
    static engine::Routine SendVXAEventForCountry();
};
