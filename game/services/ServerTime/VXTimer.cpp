/*
 * Keeps the single server clock of the running launch and sets it in two ways: a refresh forces
 * its time in, while the monitor's passes leave the choice to the drift rule. Callers that ask for
 * a refresh while a callback list is waiting join that list and are answered together on the main
 * thread. An application pause stops the stopwatch, and the resume asks the servers again.
 */
#include "services/ServerTime/VXTimer.h"

#include <exception>

#include "engine/Runtime.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/PluginsManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXFormat.h"

namespace {
// The single clock of the running launch.
struct TimerState : engine::RuntimeModule {
    explicit TimerState(engine::Runtime&) {}
    std::unique_ptr<VXTimer> instance;
};
} // namespace

VXTimer& VXTimer::Instance() {
    auto& state = engine::Runtime::current().module<TimerState>();
    if (!state.instance) state.instance = std::make_unique<VXTimer>();
    return *state.instance;
}

EventList<bool, std::int64_t>& VXTimer::OnTimerPause() { return Instance().onTimerPause; }

VXTimer::VXTimer() {
    pauseSubscription = PluginsManager::OnApplicationPaused.Add([this](bool paused) { OnApplicationPause(paused); });
}

// The subscribed handler holds a pointer to this timer, so it must not outlive it.
VXTimer::~VXTimer() { PluginsManager::OnApplicationPaused.Remove(pauseSubscription); }

void VXTimer::Initialize() {
    if (!IsInitialized()) RefreshCurrentTimeFromServer(nullptr);
}

void VXTimer::RefreshCurrentTimeFromServer(std::function<void(std::int64_t)> callback) {
    if (!callbackForRefreshCurrentTimeRequest) {
        // The list is made before the request starts, so that the completion finds the callback.
        // If A starts a request and B asks meanwhile, one refresh answers both.
        if (callback) callbackForRefreshCurrentTimeRequest.emplace().push_back(std::move(callback));
        Timer::RefreshCurrentTimeFromServer([this](std::int64_t ms) { OnRefreshComplete(ms); }, 3, 5);
        return;
    }
    Debug::Log("VXTimer->>RefreshCurrentTimeFromServer->>Already in progress, will merge this request wth existing "
               "request");
    if (callback) callbackForRefreshCurrentTimeRequest->push_back(std::move(callback));
}

// A result of 0 leaves the clock as it was, but waiting callbacks still run and get that 0.
void VXTimer::OnRefreshComplete(std::int64_t ms) {
    Debug::LogImportant("VXTimer->>RefreshCurrentTimeFromServer->>Server Time: {0}", ms);
    if (ms > 0) SetServerTimeInMillis(ms, true);
    if (!callbackForRefreshCurrentTimeRequest) return;
    auto callbacks = std::move(*callbackForRefreshCurrentTimeRequest);
    // Moving the vector out leaves the optional engaged; without this reset, later requests would
    // join a list with no refresh behind it.
    callbackForRefreshCurrentTimeRequest.reset();
    VXMainThreadHelper::ExecuteActionOnMainThread([callbacks = std::move(callbacks), ms] {
        try {
            for (const auto& callback : callbacks) callback(ms);
        } catch (const std::exception& e) {
            Debug::Log("VXTimer->>RefreshCurrentTimeFromServer->>Exception: " + std::string(e.what()));
            Debug::Log("VXTimer->>RefreshCurrentTimeFromServer->>Exception, StackTrace: " + std::string(e.what()));
        }
    });
}

void VXTimer::OnMonitorTime(std::int64_t millis) { Instance().SetServerTimeInMillis(millis, false); }

void VXTimer::OnApplicationPause(bool paused) {
    Debug::Log("VXTimer->>OnApplicationPause->>isPaused: " + VXFormat::ToText(paused));
    VXMainThreadHelper::RaisePauseHandling(CLASS_NAME, [this, paused] {
        // Subscribers are told before the stopwatch stops, so on a pause they still get the time
        // of a clock that was running.
        if (onTimerPause.HasSubscribers()) onTimerPause.Invoke(paused, CurrentMilliSeconds());
        if (paused)
            StopStopwatch();
        else
            RefreshCurrentTimeFromServer(nullptr);
    });
}
