#pragma once
// The main-thread action queue. Worker threads and outside callbacks append actions; the queue's frame
// step runs them on the main thread in the next frame, in the order they were appended. The queue
// object also raises the service layer's pause events.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "services/EventList.h"

class VXMainThreadHelper : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr const char* CLASS_NAME = "VXMainThreadHelper";

    // The queue, created on first use while the application is playing; null otherwise.
    static VXMainThreadHelper* Instance() { return CreateInstance(); }
    static VXMainThreadHelper* CreateInstance();

    // Any thread. Without a queue the action is dropped and the console says so.
    static void ExecuteActionOnMainThread(Action action);
    // Any thread. In the editor the action runs at once on the calling thread.
    static void ExecuteLogsOnMainThread(Action action, const std::string& logMsg);

    // Paused (true) or resumed (false), raised by the queue object itself.
    static EventList<bool> OnApplicationPaused;
    // Raised by every service component around its own pause handling, with its type name.
    static EventList<const std::string&> OnApplicationPauseStart;
    static EventList<const std::string&> OnApplicationPauseEnd;

    // Raises the start event, runs the handling, raises the end event: what every service component
    // that handles the pause does.
    static void RaisePauseHandling(const std::string& typeName, const std::function<void()>& handling);

    void awake() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    // Pending actions (for tests and diagnostics).
    static size_t PendingCount();

private:
    // Appends under the queue lock; false when no queue exists.
    static bool Append(Action& action);
    void Drain();

    // Guards _instance for the producers and the pending actions.
    static std::mutex queueLock;
    static VXMainThreadHelper* _instance;

    std::vector<Action> actions;
    // Reused from frame to frame so the lock is held only for one swap.
    std::vector<Action> currentActions;
};
