#pragma once
// Runs the routines of every component; owned by the Runtime.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Component;
struct TimeState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts the routine and runs it up to its first wait. keepWhenInactive: delayed calls go on
    // while their object is inactive; ordinary routines stop when it is deactivated.
    RoutineRef start(Component* owner, std::string name, Routine routine, bool keepWhenInactive = false);
    void stop(const RoutineRef& ref);
    void stopNamed(const Component* owner, std::string_view name);
    void stopPrefixed(const Component* owner, std::string_view prefix);
    void stopAll(const Component* owner, bool includeKeptWhenInactive = true);
    bool isRunning(const Component* owner, std::string_view name) const;
    size_t runningCount() const;

    // Frame stages (see Runtime::step).
    void runPass();
    void runEndOfFramePass();
    // Destroys the frames of finished and stopped routines; never called while a routine runs.
    void sweep();
    void clear();

    bool inEndOfFramePass() const { return inEndOfFrame_; }
    const TimeState& time() const { return time_; }

private:
    struct Record {
        Component* owner;
        std::string name;
        Routine::Handle handle;
        std::shared_ptr<detail::RoutineStatus> status;
        bool keepWhenInactive;
    };
    bool ready(Record& record, bool endOfFrame);
    void resume(size_t index);

    const TimeState& time_;
    std::vector<Record> records_;
    std::vector<Record> dead_;
    bool inEndOfFrame_ = false;
    int depth_ = 0;
};

} // namespace engine
