/*
 * Runs network-time fetches and the connection monitor for the running launch. Each fetch gets its
 * own worker thread and a prober made from a copy of the configuration; InternetState holds those
 * threads and one stop signal they share, so that the end of the launch can cut their passes short
 * and join them. The monitor is one long-lived prober with a loop of its own. A flag records
 * whether it is wanted, and the frame update starts it again once an earlier loop has ended.
 */
#include "services/ServerTime/VXInternet.h"

#include <atomic>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/ServerTime/VXTimer.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXFormat.h"
#include "services/Utils/VXJsonHelper.h"

using VXPlugins::GameBalancing::GameBalancingPlugin;

namespace {

// The component of the running launch, and the fetch threads it started: they are joined when the
// launch ends, so no worker outlives the queue it reports to.
struct InternetState : engine::RuntimeModule {
    explicit InternetState(engine::Runtime&) {}
    ~InternetState() override {
        // Signalled before the joins: otherwise a join could wait until its worker had walked the
        // whole server list.
        ending->Stop();
        for (auto& worker : workers)
            if (worker.thread.joinable()) worker.thread.join();
    }
    struct Worker {
        std::thread thread;
        // Set by the worker as its last act. A std::thread stays joinable after its function
        // returns, so this flag is what tells a finished worker from a busy one.
        std::shared_ptr<std::atomic<bool>> done;
    };
    engine::Handle<VXInternet> instance;
    std::vector<Worker> workers;
    std::shared_ptr<ProbeStop> ending = std::make_shared<ProbeStop>();

    void JoinFinished() {
        std::erase_if(workers, [](Worker& w) {
            if (!w.done->load()) return false;
            // The join returns almost at once here, and it must come before the entry is erased:
            // destroying a joinable std::thread ends the program.
            w.thread.join();
            return true;
        });
    }
};

InternetState& internetState() { return engine::Runtime::current().module<InternetState>(); }

} // namespace

VXInternet& VXInternet::Instance() {
    InternetState& state = internetState();
    if (VXInternet* existing = state.instance.get()) return *existing;
    engine::GameObject& object = engine::GameObject::create(OBJECT_NAME);
    VXInternet& component = object.addComponent<VXInternet>();
    state.instance = &component;
    component.configData = VXInternetConfigData::GetDefaultData();
    // Both handlers look the component up when they run instead of capturing it, so they do
    // nothing once it is gone.
    GameBalancingPlugin::OnGameBalancingInitializeComplete().Add([] {
        if (VXInternet* internet = internetState().instance.get()) internet->UpdateConfigData();
    });
    GameBalancingPlugin::OnFileDownloadComplete().Add([](const std::string& fileName) {
        if (fileName.find(VXInternetConfigData::fileName) == std::string::npos) return;
        if (VXInternet* internet = internetState().instance.get()) internet->UpdateConfigData();
    });
    return component;
}

// Missing or empty text keeps the current configuration, while text that fails to parse puts the
// defaults back. A prober already made goes on with its own copy.
void VXInternet::UpdateConfigData() {
    const auto text = GameBalancingPlugin::GetFileData(VXInternetConfigData::fileName, false);
    if (!text || text->empty()) return;
    auto parsed = VXJsonHelper::Deserialize<VXInternetConfigData>(*text);
    configData = parsed ? std::move(*parsed) : VXInternetConfigData::GetDefaultData();
}

void VXInternet::GetCurrentTimeMillisFromServer(std::function<void(std::int64_t)> callback) {
    Debug::Log("VXInternet->>Fetching time from Internet Start");
    InternetState& state = internetState();
    state.JoinFinished();
    // The prober is made on the worker from a copy of the configuration current now.
    VXInternetConfigData config = Instance().configData;
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The callback runs inside the pass and must not throw, because an exception that leaves a
    // thread function ends the program.
    std::thread worker([config = std::move(config), callback = std::move(callback), done,
                        ending = state.ending]() mutable {
        VXInternetThread prober(std::move(config));
        prober.SetAbandonSignal(ending);
        std::int32_t status = 404;
        const std::int64_t millis = prober.GetCurrentMillis(callback, status);
        Debug::Log("VXInternet->>Fetching time from Internet End, currMillis: " + VXFormat::ToText(millis));
        done->store(true);
    });
    state.workers.push_back({std::move(worker), std::move(done)});
}

std::int64_t VXInternet::CurrentTimeMillis() { return VXTimer::Instance().CurrentMilliSeconds(); }

// Gives 0 before a monitor exists or when its last pass got no time, and -1 after a stop, so only
// a positive value is a time.
std::int64_t VXInternet::CurrentRealTimeMillis() {
    VXInternet& internet = Instance();
    return internet.currentInternetCheckThread ? internet.currentInternetCheckThread->CurrentMillis() : 0;
}

bool VXInternet::IsInternetConnected() {
    VXInternet& internet = Instance();
    if (!internet.currentInternetCheckThread) {
        Debug::Log("VXInternet->>Internet monitoring is not initialized, please call initialize first");
        return true;
    }
    return internet.currentInternetCheckThread->IsInternetConnected();
}

bool VXInternet::IsInitialized() { return Instance().isInternetMonitoringInitialized; }

bool VXInternet::IsInternetMonitoringInProgress() {
    VXInternet& internet = Instance();
    return internet.currentInternetCheckThread && internet.currentInternetCheckThread->IsThreadAlive() &&
           internet.currentInternetCheckThread->IsThreadRunning();
}

void VXInternet::InitializeInternetMonitoring() {
    VXInternet& internet = Instance();
    // Set before the checks, so a loop still finishing after a stop is no obstacle:
    // StartMonitorIfWanted leaves it alone now, and a later update() starts a new one once it has
    // ended.
    internet.isInternetMonitoringInitialized = true;
    if (IsInternetMonitoringInProgress()) {
        Debug::Log("VXInternet->>CheckInternetConnection->>Thread is already running");
        return;
    }
    internet.StartMonitorIfWanted();
}

void VXInternet::TerminateInternetMonitoring() {
    VXInternet& internet = Instance();
    // Cleared before the stop, or a later update() would start the loop again.
    internet.isInternetMonitoringInitialized = false;
    if (internet.currentInternetCheckThread) internet.currentInternetCheckThread->StopInternetMonitorThread();
}

void VXInternet::StartMonitorIfWanted() {
    if (!isInternetMonitoringInitialized) return;
    // A loop that is still running, or still finishing its pass after a stop, is left to itself;
    // joining it here would block the frame.
    if (currentInternetCheckThread && currentInternetCheckThread->IsThreadAlive()) return;
    if (!currentInternetCheckThread) currentInternetCheckThread = std::make_unique<VXInternetThread>(configData);
    currentInternetCheckThread->StartInternetMonitorThread();
}

void VXInternet::awake() { gameObject().dontDestroyOnLoad(); }

void VXInternet::update() { StartMonitorIfWanted(); }

void VXInternet::onApplicationPause(bool paused) {
    VXMainThreadHelper::RaisePauseHandling(CLASS_NAME, [this, paused] {
        if (paused) {
            // The wanted flag stays set, so the resume can start the loop again.
            if (currentInternetCheckThread) currentInternetCheckThread->StopInternetMonitorThread();
        } else {
            StartMonitorIfWanted();
        }
    });
}

void VXInternet::onApplicationQuit() {
    if (currentInternetCheckThread) currentInternetCheckThread->StopInternetMonitorThread();
}

void VXInternet::onDestroy() {
    if (currentInternetCheckThread) currentInternetCheckThread->StopInternetMonitorThread();
    // The prober joins its thread as it goes.
    currentInternetCheckThread.reset();
}
