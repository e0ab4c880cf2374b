#pragma once
// The service layer's routine host (the component its timed routines run on) and where the service
// layer keeps its files: the data folder under the app's storage.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

class VXHostManager {
public:
    // The plugin host makes itself the routine host when it wakes.
    static void Initialize(engine::Component& pluginManager);
    // Null until a host is set, and again once it is destroyed. Main thread only.
    static engine::Component* GetRoutineHost();

    // The app storage folder followed by "/quellmoten"; empty when no storage folder is known.
    static std::string GetVXPluginsDataFolderPath();
    // The base under which the data folder lies.
    static std::string GetStoragePathForPluginData();

    // The plugin host hands the engine's persistent data path over again when it wakes.
    static void SetPersistentDataPath(std::string path);
    // Forgets the worked-out folder and the routine host, as a new launch does (a new Runtime in tests).
    static void ResetDataFolder();

private:
    static engine::Handle<engine::Component> routineHost;
};
