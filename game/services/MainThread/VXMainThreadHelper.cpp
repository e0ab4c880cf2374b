/*
 * Collects actions from other threads and runs them on the main thread during the helper's update.
 * CreateInstance has to come first, since an action handed over without an instance is not queued
 * and only a warning is logged. One static lock guards both the instance pointer and the pending
 * actions, and it is not held while actions run, so an action may queue another without a
 * deadlock. The helper also wraps pause handling in start and end events.
 */
#include "services/MainThread/VXMainThreadHelper.h"

#include <exception>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/Utils/Debug.h"

std::mutex VXMainThreadHelper::queueLock;
VXMainThreadHelper* VXMainThreadHelper::_instance = nullptr;
EventList<bool> VXMainThreadHelper::OnApplicationPaused;
EventList<const std::string&> VXMainThreadHelper::OnApplicationPauseStart;
EventList<const std::string&> VXMainThreadHelper::OnApplicationPauseEnd;

// Returns the existing helper, or null when there is none and the application is not playing. The
// lock is released while the object is built, because the mutex is not recursive and engine
// callbacks run during creation.
VXMainThreadHelper* VXMainThreadHelper::CreateInstance() {
    {
        std::lock_guard lock(queueLock);
        if (_instance || !engine::Application::isPlaying()) return _instance;
    }
    engine::GameObject& object = engine::GameObject::create(CLASS_NAME);
    VXMainThreadHelper& helper = object.addComponent<VXMainThreadHelper>();
    std::lock_guard lock(queueLock);
    _instance = &helper;
    return _instance;
}

// Moves the action only on success; after false the caller still holds it untouched.
bool VXMainThreadHelper::Append(Action& action) {
    std::lock_guard lock(queueLock);
    if (!_instance) return false;
    _instance->actions.push_back(std::move(action));
    return true;
}

void VXMainThreadHelper::ExecuteActionOnMainThread(Action action) {
    if (!Append(action))
        engine::Log::warning("VXMainThreadHelper->>ExecuteActionOnMainThread->>Not Initialized");
}

// In the editor the action runs at once on the calling thread. Elsewhere it is queued, and without
// a helper the action is lost but its message still reaches the log.
void VXMainThreadHelper::ExecuteLogsOnMainThread(Action action, const std::string& logMsg) {
    if (Debug::IsEditor()) {
        if (action) action();
        return;
    }
    if (!Append(action)) {
        engine::Log::warning("VXMainThreadHelper->>ExecuteOnMainThread->>Not Initialized");
        engine::Log::warning("VX_Logger: " + logMsg);
    }
}

size_t VXMainThreadHelper::PendingCount() {
    std::lock_guard lock(queueLock);
    return _instance ? _instance->actions.size() : 0;
}

void VXMainThreadHelper::awake() {
    gameObject().dontDestroyOnLoad();
}

void VXMainThreadHelper::update() {
    Drain();
}

void VXMainThreadHelper::Drain() {
    {
        std::lock_guard lock(queueLock);
        if (actions.empty()) return;
        currentActions.clear();
        // The swap keeps the locked section short: producers wait only for the exchange and not
        // for the actions to run.
        currentActions.swap(actions);
    }
    // Actions appended from here on (also by a running action) wait for the next frame.
    for (Action& action : currentActions) {
        // One failing action must not cost the other producers their results: it is logged and the
        // batch goes on.
        try {
            if (action) action();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("VXMainThreadHelper->>Update->>Exception: ") + e.what());
        } catch (...) {
            engine::Log::error("VXMainThreadHelper->>Update->>Exception: unknown");
        }
    }
    // Frees whatever the finished actions captured now, not at the next batch.
    currentActions.clear();
}

// Raises both events even if handling is empty. The handling must not throw, or the end event is
// not raised.
void VXMainThreadHelper::RaisePauseHandling(const std::string& typeName,
                                            const std::function<void()>& handling) {
    OnApplicationPauseStart.Invoke(typeName);
    if (handling) handling();
    OnApplicationPauseEnd.Invoke(typeName);
}

void VXMainThreadHelper::onApplicationPause(bool paused) {
    RaisePauseHandling(CLASS_NAME, [paused] { OnApplicationPaused.Invoke(paused); });
}

void VXMainThreadHelper::onDestroy() {
    std::lock_guard lock(queueLock);
    // From here on Append finds no instance and refuses new actions; a newer helper's registration
    // is left alone.
    if (_instance == this) _instance = nullptr;
    // Actions still pending when the queue goes (the application ends) are dropped with it.
    actions.clear();
}
