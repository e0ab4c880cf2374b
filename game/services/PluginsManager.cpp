#include "services/PluginsManager.h"

#include "services/GameVariables/GameVariableAPI.h"
#include "services/MainThread/VXMainThreadHelper.h"

EventList<bool> PluginsManager::OnApplicationPaused;
bool PluginsManager::isApplicationQuit = false;

std::optional<std::string> PluginsManager::GetFileData(const std::string& fileName, bool isLocalFileEncrypted) {
    return VXPlugins::GameVariables::GameVariableAPI::GetFileData(fileName, isLocalFileEncrypted);
}

std::optional<Bytes> PluginsManager::GetFileData_Bytes(const std::string& fileName, bool isLocalFileEncrypted) {
    return VXPlugins::GameVariables::GameVariableAPI::GetFileData_Bytes(fileName, isLocalFileEncrypted);
}

std::optional<std::string> PluginsManager::GetVariableValue(const std::string& variableName) {
    return VXPlugins::GameVariables::GameVariableAPI::GetVariableValue(variableName);
}

void PluginsManager::onApplicationPause(bool paused) {
    VXMainThreadHelper::RaisePauseHandling(CLASS_NAME, [paused] { OnApplicationPaused.Invoke(paused); });
}

void PluginsManager::onApplicationQuit() {
    OnApplicationPaused.Invoke(true);
    isApplicationQuit = true;
}
