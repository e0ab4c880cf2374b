#pragma once
// Runs the routines of every component; owned by the Runtime.
#include <set>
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
    RoutineRef start(Component* owner, std::string_view name, Routine routine, bool keepWhenInactive = false);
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
    // prefix + name in a buffer the scheduler reuses: valid until the next call.
    std::string_view prefixed(std::string_view prefix, std::string_view name);
    const TimeState& time() const { return time_; }

private:
    struct Record {
        Component* owner;
        // Into names_: routine names are the code's own, few and reused.
        std::string_view name;
        Routine::Handle handle;
        std::shared_ptr<detail::RoutineStatus> status;
        bool keepWhenInactive;
    };
    bool ready(Record& record, bool endOfFrame);
    void resume(size_t index);

    std::string_view intern(std::string_view name);

    const TimeState& time_;
    std::set<std::string, std::less<>> names_;
    std::string scratch_;
    std::vector<Record> records_;
    std::vector<Record> dead_;
    bool inEndOfFrame_ = false;
    int depth_ = 0;
};

} // namespace engine
