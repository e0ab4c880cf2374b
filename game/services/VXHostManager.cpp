/*
 * Works out the folder for the service layer's files and remembers it under folderMutex. The base
 * comes from the native side if it gives one, else from the path handed over or read from the
 * engine, and the folder name is added to it. The helpers that touch the shared strings expect the
 * lock to be held.
 */
#include "services/VXHostManager.h"

#include <mutex>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Native/AndroidNativeManager.h"
#include "services/Native/IOSNativeManager.h"
#include "services/Utils/Util.h"

engine::Handle<engine::Component> VXHostManager::routineHost;

namespace {
// Worker threads (debug copies, the price list) ask for the folder too.
std::mutex folderMutex;
std::string folderPathForVXPlugin;
std::string persistentDataPath;

constexpr const char* kFolderName = "/quellmoten";

// A path already set wins over the engine's, and without a Runtime the text stays empty for a
// later call to fill.
void fillPersistentDataPath() {
    if (!persistentDataPath.empty()) return;
    if (engine::Runtime::currentOrNull()) persistentDataPath = engine::Application::persistentDataPath();
}

std::string nativeStoragePath() {
    switch (DeviceInfoManager::GetPlatform()) {
    case Plateform::Android:
    case Plateform::Amazon:
    case Plateform::TIZEN:
        return AndroidNativeManager::GetAppDataDir();
    case Plateform::IOS:
    case Plateform::TVOS_IOS:
        return IOSNativeManager::_GetPersistentDataPath();
    default:
        return {};
    }
}

std::string storagePathLocked() {
    if (std::string native = nativeStoragePath(); !native.empty()) return native;
    if (!persistentDataPath.empty()) return persistentDataPath;
    engine::Log::warning(
        "VXHostManager->>GetStoragePathForPluginData->>No native path for the base folder found, "
        "using the engine's persistent data path");
    return engine::Runtime::currentOrNull() ? engine::Application::persistentDataPath() : std::string();
}
} // namespace

std::string VXHostManager::GetStoragePathForPluginData() {
    std::lock_guard lock(folderMutex);
    fillPersistentDataPath();
    return storagePathLocked();
}

std::string VXHostManager::GetVXPluginsDataFolderPath() {
    std::lock_guard lock(folderMutex);
    fillPersistentDataPath();
    if (Util::IsEditor()) {
        // In the editor the folder is built again on each call, so a changed persistent path takes
        // effect; elsewhere the first folder found stays until ResetDataFolder.
        folderPathForVXPlugin = persistentDataPath + kFolderName;
        return folderPathForVXPlugin;
    }
    if (!folderPathForVXPlugin.empty()) return folderPathForVXPlugin;
    const std::string base = storagePathLocked();
    // An empty base is not remembered, so a call made too early does not stop a later one from
    // finding the folder.
    if (base.empty()) return {};
    folderPathForVXPlugin = base + kFolderName;
    return folderPathForVXPlugin;
}

void VXHostManager::SetPersistentDataPath(std::string path) {
    std::lock_guard lock(folderMutex);
    persistentDataPath = std::move(path);
}

void VXHostManager::Initialize(engine::Component& pluginManager) {
    routineHost = engine::Handle(&pluginManager);
}

engine::Component* VXHostManager::GetRoutineHost() {
    return routineHost.get();
}

void VXHostManager::ResetDataFolder() {
    // The routine host is main-thread state and stays outside the mutex, which guards the two
    // strings.
    routineHost.reset();
    std::lock_guard lock(folderMutex);
    folderPathForVXPlugin.clear();
    persistentDataPath.clear();
}
