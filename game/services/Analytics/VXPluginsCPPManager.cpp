/*
 * Connects the game to the native plugin library through one component that is kept across scene
 * loads. Initialize creates it, and awake records it, reads the config texts and starts the native
 * side. Analytics starts separately in InitializeVXAnalytics, which passes on headers, addresses
 * and config and then schedules the device id report. The player's id is kept in a preference, so
 * that a later start can hand it over again.
 */
#include "services/Analytics/VXPluginsCPPManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "services/AndroidPlugin/PluginCall.h"
#include "services/Analytics/VXAEvent.h"
#include "services/Analytics/VXPluginsNative.h"
#include "services/DeviceInfo/DeviceInfoAndroid.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/PluginsManager.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Json.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXPlayerPref.h"

namespace {

engine::Handle<VXPluginsCPPManager> bridgeInstance;

// The pointer belongs to the optional's text, so it is valid only while that optional lives
// unchanged. Null tells the native side "absent", which differs from an empty text.
const char* cText(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

} // namespace

VXPluginsCPPManager* VXPluginsCPPManager::Instance() { return bridgeInstance.get(); }

void VXPluginsCPPManager::Initialize() {
    // The handle is set in awake, not here; while it points to a live component, another call
    // creates nothing.
    if (bridgeInstance) return;
    engine::GameObject::create(OBJECT_NAME).addComponent<VXPluginsCPPManager>();
}

std::string VXPluginsCPPManager::GetFileName() {
    const std::string name = ProjectManager::GetFileName();
    engine::Log::info("FileName: " + name);
    return name;
}

std::string VXPluginsCPPManager::GetGameConfigFilePath() {
    const std::string name = ProjectManager::GetFileName();
    Debug::Log("FileName: " + name);
    return name.empty() ? std::string() : std::string(ProjectManager::CONFIG_FOLDER) + name;
}

std::optional<std::string> VXPluginsCPPManager::ReadGameConfig() {
    const std::string path = GetGameConfigFilePath();
    // An empty path means the project has no config file name, so the bare folder is never read as
    // if it were a file.
    if (path.empty()) return std::nullopt;
    return Util::ReadFileFromResourceFolder(path);
}

void VXPluginsCPPManager::awake() {
    bridgeInstance = this;
    gameObject().dontDestroyOnLoad();
    const std::optional<std::string> config = ReadGameConfig();
    const std::optional<std::string> blocked =
        Util::ReadFileFromResourceFolder(std::string(ProjectManager::CONFIG_FOLDER) + BLOCKED_DEVICES_FILE);
    DeviceInfoAndroid::Initialize();
    VXAndroidNativeManager::Initilize();
    if (!Util::IsEditor()) {
        // The debug flag and the Java context are handed over before the plugins manager starts.
        // Either config text may be missing and is then passed as null.
        _SetDebugFlag(Debug::DebugLogEnabled() ? 1 : 0);
        SetContextForJavaPlugin();
        _InitializePluginsManagerWithBlockedDevices(cText(config), cText(blocked));
    }
    SetSavedPBUserIdToNative();
}

void VXPluginsCPPManager::onDestroy() {
    // Clears the record only if it is this component's own, so destroying an older one leaves a
    // newer one reachable.
    if (bridgeInstance.get() == this) bridgeInstance.reset();
}

void VXPluginsCPPManager::onApplicationPause(bool paused) {
    VXMainThreadHelper::OnApplicationPauseStart.Invoke(CLASS_NAME);
    if (Util::IsEditor()) return;
    if (paused)
        _OnPause();
    else
        _OnResume();
    VXMainThreadHelper::OnApplicationPauseEnd.Invoke(CLASS_NAME);
}

void VXPluginsCPPManager::onApplicationQuit() {
    if (!Util::IsEditor()) _OnApplicationQuit();
}

void VXPluginsCPPManager::InitializeVXAnalytics() {
    if (Util::IsEditor()) return;
    std::string config =
        VXPlugins::GameBalancing::GameBalancingPlugin::GetVariableValue(VXA_CONFIG_VARIABLE).value_or(std::string());
    // Removes every backslash, so escaped text such as {\"a\":1} becomes {"a":1}. A value that
    // needs a backslash cannot keep it.
    std::erase(config, '\\');
    // The headers go in before _InitializeVXA, so they are already set when analytics starts.
    SetCustomHeadersForVXA();
    ProjectManager* project = ProjectManager::GetInstance();
    const std::string gameId = PluginsManager::gameId;
    // These locals own the text behind the pointers given to _InitializeVXA and so must outlive
    // that call. Without a project both addresses are passed as null.
    const std::optional<std::string> checkUrl = project ? std::optional<std::string>(project->vxaCheckUrl) : std::nullopt;
    const std::optional<std::string> sendUrl = project ? project->GetDefaultUrlToSendVXA() : std::nullopt;
    _InitializeVXA(gameId.c_str(), cText(checkUrl), cText(sendUrl), config.c_str());
    // Comes last because, with no routine host, the report is made at once and its event could
    // otherwise go out before analytics is initialised.
    VXAEvent::SendDeviceIdChangedVXAEvent();
}

// Leaves the native headers untouched when the config is missing, is not an object, or has no
// value under the key.
void VXPluginsCPPManager::SetCustomHeadersForVXA() {
    const auto tree = Json::Deserialize(ReadGameConfig());
    if (!tree || !tree->is_object()) return;
    auto it = tree->find(CUSTOM_HEADERS_KEY);
    if (it == tree->end() || it->is_null()) return;
    // Headers written as text pass unchanged, while an object is turned into JSON text first.
    const std::string headers = it->is_string() ? it->get<std::string>() : Json::Serialize(*it);
    _SetCustomHeadersForVXA(headers.c_str());
}

void VXPluginsCPPManager::SendVXAEvent(const std::string& eventName, const std::string& subEventName,
                                       const std::string& currencyName, const std::string& currencyValue,
                                       const std::string& accountBalance) {
    if (Util::IsEditor()) return;
    _SendEvent(eventName.c_str(), subEventName.c_str(), currencyName.c_str(), currencyValue.c_str(),
               accountBalance.c_str());
}

void VXPluginsCPPManager::SetPBUserId(const std::string& pbUserId) {
    // An empty id is ignored, so this method cannot clear a stored one.
    if (Util::IsEditor() || pbUserId.empty()) return;
    VXPlayerPref::SetString(PB_USER_ID_KEY, pbUserId);
    _SetPBUserId(pbUserId.c_str());
}

void VXPluginsCPPManager::SetDebugFlag(bool value) {
    if (!Util::IsEditor()) _SetDebugFlag(value ? 1 : 0);
}

void VXPluginsCPPManager::SetContextForJavaPlugin() {
    if (!Util::IsEditor()) PluginCall::Void("Util", "setContext", {PluginCall::Activity()});
}

// Hands over the id that SetPBUserId stored earlier. With nothing stored the text stays empty and
// the native call is skipped.
void VXPluginsCPPManager::SetSavedPBUserIdToNative() {
    const bool saved = VXPlayerPref::HasKey(PB_USER_ID_KEY);
    const std::string id = saved ? VXPlayerPref::GetString(PB_USER_ID_KEY) : std::string();
    Debug::Log("VXPluginsCPPManager.SetSavedPBUserIdToNative()->>Setting to native" + (saved ? id : std::string("null")));
    if (!id.empty()) _SetPBUserId(id.c_str());
}
