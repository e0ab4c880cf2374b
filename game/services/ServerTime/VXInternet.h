#pragma once
// The network-time component, on its own persistent object "VXInternetPlugin": runs each time fetch on
// a worker thread of its own, keeps the network-check configuration current, and carries the network
// monitor (which runs only after InitializeInternetMonitoring).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "services/ServerTime/VXInternetConfigData.h"
#include "services/ServerTime/VXInternetThread.h"

class VXInternet : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "VXInternetPlugin";
    static constexpr const char* CLASS_NAME = "VXInternet";

    // Created on first use in each launch.
    static VXInternet& Instance();

    // One fetch attempt on a new worker thread; the callback runs on that thread.
    static void GetCurrentTimeMillisFromServer(std::function<void(std::int64_t)> callback);
    static std::int64_t CurrentTimeMillis();
    static std::int64_t CurrentRealTimeMillis();
    static bool IsInternetConnected();
    static bool IsInitialized();
    static void InitializeInternetMonitoring();
    static void TerminateInternetMonitoring();
    static bool IsInternetMonitoringInProgress();

    // Re-reads "vx_internet_check_config.json" from the remote configuration.
    void UpdateConfigData();
    const VXInternetConfigData& ConfigData() const { return configData; }

    void awake() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

private:
    void StartMonitorIfWanted();

    bool isInternetMonitoringInitialized = false;
    std::unique_ptr<VXInternetThread> currentInternetCheckThread;
    VXInternetConfigData configData = VXInternetConfigData::GetDefaultData();
};
