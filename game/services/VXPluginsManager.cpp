/*
 * Brings up the service layer and its host component. Initialize prepares the utility classes and
 * then adds the component, whose awake starts notifications, analytics and a delayed country
 * event; Instance is the check that makes later calls reuse the host. The analytics methods pass
 * their arguments on to VXPluginsCPPManager.
 */
#include "services/VXPluginsManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/Analytics/VXAEvent.h"
#include "services/Analytics/VXPluginsCPPManager.h"
#include "services/Country/VXCountryUtil.h"
#include "services/DeviceInfo/DeviceInfoAndroid.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Native/AndroidNativeManager.h"
#include "services/Native/IOSNativeManager.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "services/Notifications/VXPushNotification.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXPlayerPref.h"

VXPluginsManager* VXPluginsManager::Initialize() {
    if (VXPluginsManager* host = Instance()) {
        Debug::Log("VXPluginsManagerInitialize()->>Already Initialized");
        return host;
    }
    // Must come before addComponent, because awake runs inside that call and the utility classes
    // have to be ready by then.
    InitializeUtilClasses();
    engine::GameObject& host = engine::GameObject::create(NAME_VX_PLUGINS_MANAGER);
    return &host.addComponent<VXPluginsManager>();
}

void VXPluginsManager::InitializeUtilClasses() {
    if (engine::Application::isPlaying()) VXMainThreadHelper::CreateInstance();
    PluginsManager::InitializeUtilClasses();
    VXAndroidNativeManager::Initilize();
    VXIOSNativeManager::Initialize();
    // Opening the store works out the data folder, which can ask the native side for its path, so
    // it follows the native managers.
    VXPlayerPref::CreateInstance();
    DeviceInfoManager::Initialize(DeviceInfoAndroid::Initialize());
    VXIOSNativeManager::RegisterForAdNetworkAttribution();
    ManageVXPluginsDebugger();
}

// The cast gives null when there is no host, and also when _instance holds another kind of
// PluginsManager.
VXPluginsManager* VXPluginsManager::Instance() { return dynamic_cast<VXPluginsManager*>(_instance.get()); }

VXPluginsManager* VXPluginsManager::GetVXPluginManager() {
    VXPluginsManager* host = Instance();
    return host ? host : Initialize();
}

VXPluginsManager* VXPluginsManager::GetManagerScript() {
    VXPluginsManager* host = Instance();
    // Unlike GetVXPluginManager, this leaves the fallback to the base class. The static_cast does
    // no check, so the base must give a VXPluginsManager or null.
    return host ? host : static_cast<VXPluginsManager*>(PluginsManager::GetManagerScript());
}

void VXPluginsManager::awake() {
    VXAndroidNativeManager::Initilize();
    VXPushNotification::SetIsGameInBackground(false);
    // When BaseAwake answers false, this object starts no push script, analytics or country event;
    // the two calls above have run in either case.
    if (!BaseAwake()) return;
    VXPushNotification::AddScriptWithPluginManager();
    VXPluginsCPPManager::Initialize();
    DisableJNILogs_Native();
    startRoutine("SendVXAEventForCountry", SendVXAEventForCountry());
}

engine::Routine VXPluginsManager::SendVXAEventForCountry() {
    // The country is read after five seconds of real time, not at start. The routine is static and
    // uses no member of the host object.
    co_await engine::waitRealSeconds(5.0f);
    VXAEvent event;
    event.name = "Player_Data";
    event.param_1 = VXCountryUtil::GetCountry();
    event.param_2 = VXCountryUtil::GetCountryCode();
    event.Send();
}

void VXPluginsManager::InitializeVXAnalytics() { VXPluginsCPPManager::InitializeVXAnalytics(); }

void VXPluginsManager::SendAnalyticsEvent(const std::string& eventName, const std::string& subEventName,
                                          const std::string& currencyName, const std::string& currencyValue,
                                          const std::string& accountBalance) {
    VXPluginsCPPManager::SendVXAEvent(eventName, subEventName, currencyName, currencyValue, accountBalance);
}

void VXPluginsManager::SendAnalyticsEvent(const std::string& eventName, const std::string& subEventName) {
    SendAnalyticsEvent(eventName, subEventName, "", "", "");
}

void VXPluginsManager::SetPBUserId(const std::string& pbUserId) { VXPluginsCPPManager::SetPBUserId(pbUserId); }

void VXPluginsManager::RegisterVXPushNotification() {
    Debug::Log("Register");
    // Without a project configuration the registration is still called, with an empty address.
    ProjectManager* config = projectManager ? projectManager : ProjectManager::GetInstance();
    VXPushNotification::RegisterForPushNotification(gameId, config ? config->pushNotificationUrl : std::string());
}

std::optional<std::string> VXPluginsManager::ReadFromExternalStorage(const std::string& fileName) {
    try {
        // Text that is present but empty counts as found; a missing result leads on to the file
        // under dataPath.
        if (auto text = Util::ReadFromExternalStorage_Android(fileName)) return text;
        return Util::ReadFile(engine::Application::dataPath() + "/" + fileName, "VX_Util->>ReadFile_String->>");
    } catch (const std::exception& e) {
        Debug::Log(e.what());
        return std::nullopt;
    }
}

engine::GameObject* VXPluginsManager::AddMorvantaGamesPluginManager() {
    if (VXPluginsManager* host = Instance()) return &host->gameObject();
    engine::Log::info("Created new game Object");
    // An object with this name may already be in the scene; reusing it, and adding the component
    // when it is lacking, keeps repeated calls from making a second host.
    engine::GameObject* object = engine::GameObject::find(NAME_VX_PLUGINS_MANAGER);
    if (!object) object = &engine::GameObject::create(NAME_VX_PLUGINS_MANAGER);
    if (!object->getComponent<VXPluginsManager>()) object->addComponent<VXPluginsManager>();
    return object;
}
