#pragma once
// The iOS counterpart of the native bridge; on our platform it only answers the data path.
#include <string>

class IOSNativeManager {
public:
    virtual ~IOSNativeManager() = default;
    IOSNativeManager() = default;
    IOSNativeManager(const IOSNativeManager&) = delete;
    IOSNativeManager& operator=(const IOSNativeManager&) = delete;

    virtual std::string GetPersistentDataPath() = 0;
    virtual void SetVXPluginsLoggerState(bool enabled) = 0;

    static void SetInstance(IOSNativeManager* instance) { _instance = instance; }
    // Empty text when no bridge is installed or it fails (logged).
    static std::string _GetPersistentDataPath();
    static void _SetVXPluginsLoggerState(bool enabled);

private:
    static IOSNativeManager* _instance;
};

class VXIOSNativeManager : public IOSNativeManager {
public:
    // Installs a new implementation.
    static void Initialize();
    static void RegisterForAdNetworkAttribution() {}
    static void ResetForNewLaunch();

    std::string GetPersistentDataPath() override;
    void SetVXPluginsLoggerState(bool) override {}
};
