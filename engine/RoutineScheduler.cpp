/*
 * Runs coroutines from a list of records, each tying a frame to its owner, name and shared status.
 * start() runs a routine to its first wait, and the two passes then resume those whose wait is
 * over. Stopping only marks the status, which takes the routine out of later passes; its frame
 * lives on until sweep() or clear() destroys it.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    clear();
}

std::string_view RoutineScheduler::intern(std::string_view name) {
    if (name.empty()) return {};
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.emplace(name).first;
    return *it;
}

// The view points into scratch_, so it holds only until the next call.
std::string_view RoutineScheduler::prefixed(std::string_view prefix, std::string_view name) {
    scratch_.assign(prefix);
    scratch_.append(name);
    return scratch_;
}

RoutineRef RoutineScheduler::start(Component* owner, std::string_view name, Routine routine,
                                   bool keepWhenInactive) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    // The status is shared with the returned ref, so the ref can still be read once the frame is
    // gone.
    auto status = h.promise().status;
    records_.push_back(Record{owner, intern(name), h, status, keepWhenInactive});
    resume(records_.size() - 1);
    return RoutineRef(status);
}

void RoutineScheduler::resume(size_t index) {
    // Handle and status are copied out because the resumed routine may start others, and growing
    // records_ would invalidate a reference into it.
    Routine::Handle h = records_[index].handle;
    auto status = records_[index].status;
    if (status->stopped || status->done) return;
    // Counts nested resumes, as a routine may start another while it runs. sweep() does nothing
    // until this is back to zero, so it cannot destroy a frame that is still executing.
    ++depth_;
    h.resume();
    --depth_;
    if (h.done()) status->done = true;
}

void RoutineScheduler::stop(const RoutineRef& ref) {
    if (ref.status()) ref.status()->stopped = true;
}

void RoutineScheduler::stopNamed(const Component* owner, std::string_view name) {
    for (auto& r : records_)
        if (r.owner == owner && r.name == name) r.status->stopped = true;
}

// An empty prefix matches all of the owner's routines, unnamed ones included.
void RoutineScheduler::stopPrefixed(const Component* owner, std::string_view prefix) {
    for (auto& r : records_)
        if (r.owner == owner && std::string_view(r.name).starts_with(prefix)) r.status->stopped = true;
}

void RoutineScheduler::stopAll(const Component* owner, bool includeKeptWhenInactive) {
    for (auto& r : records_)
        if (r.owner == owner && (includeKeptWhenInactive || !r.keepWhenInactive)) r.status->stopped = true;
}

bool RoutineScheduler::isRunning(const Component* owner, std::string_view name) const {
    for (const auto& r : records_)
        if (r.owner == owner && r.name == name && !r.status->stopped && !r.status->done) return true;
    return false;
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(records_.begin(), records_.end(), [](const Record& r) {
        return !r.status->stopped && !r.status->done;
    }));
}

bool RoutineScheduler::ready(Record& record, bool endOfFrame) {
    // The wait lives in the coroutine frame, not in the record, so it stays put even if a
    // predicate starts routines and records_ grows.
    auto& wait = record.handle.promise().wait;
    bool laterFrame = time_.frameCount > wait.askedFrame;
    switch (wait.kind) {
    case detail::WaitKind::EndOfFrame:
        // Asked during the update of frame 10, this resumes at the end of frame 10; asked within
        // that end-of-frame pass, it waits for the one in frame 11.
        return endOfFrame && (laterFrame || !wait.askedAtEndOfFrame);
    case detail::WaitKind::None:
    case detail::WaitKind::NextFrame:
        return !endOfFrame && laterFrame;
    case detail::WaitKind::ScaledTime:
        return !endOfFrame && laterFrame && time_.scaledTicks >= wait.untilTicks;
    case detail::WaitKind::RealTime:
        return !endOfFrame && laterFrame && time_.unscaledTicks >= wait.untilTicks;
    case detail::WaitKind::Routine:
        return !endOfFrame && (!wait.child || wait.child->done || wait.child->stopped);
    case detail::WaitKind::Predicate:
        if (endOfFrame || !laterFrame) return false;
        try {
            bool value = wait.predicate ? wait.predicate() : true;
            // waitUntil has whileTrue false and resumes on true; waitWhile has it true and resumes
            // on false.
            return value != wait.whileTrue;
        } catch (...) {
            Log::error("Routine wait condition failed; the routine goes on");
            return true;
        }
    }
    return false;
}

void RoutineScheduler::runPass() {
    // Routines started during the pass are appended; their waits were asked this frame, so they wait.
    size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = records_[i];
        // The status is tested first, so the owner of a stopped or finished routine is not
        // touched.
        if (r.status->stopped || r.status->done || r.owner->isBeingDestroyed()) continue;
        if (ready(r, false)) resume(i);
    }
}

void RoutineScheduler::runEndOfFramePass() {
    // Waits asked while this is set are marked as such, which keeps a routine that loops on
    // waitForEndOfFrame to one turn per frame.
    inEndOfFrame_ = true;
    size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = records_[i];
        if (r.status->stopped || r.status->done || r.owner->isBeingDestroyed()) continue;
        if (ready(r, true)) resume(i);
    }
    inEndOfFrame_ = false;
}

void RoutineScheduler::sweep() {
    if (depth_ > 0) return;
    auto finished = [](const Record& r) { return r.status->stopped || r.status->done; };
    // Compacts in place and keeps the start order: with A and C finished, [A, B, C, D] becomes [B,
    // D], kept ends at 2 and the tail is erased.
    size_t kept = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (finished(records_[i])) {
            dead_.push_back(std::move(records_[i]));
        } else {
            if (kept != i) records_[kept] = std::move(records_[i]);
            ++kept;
        }
    }
    if (dead_.empty()) return;
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(kept), records_.end());
    // Destroying a frame runs its locals' destructors, which may start routines: the list is whole again.
    for (auto& r : dead_) {
        if (!r.status->done) r.status->stopped = true;
        r.handle.destroy();
    }
    dead_.clear();
}

// Destroys frames at once without looking at depth_, so it must not be called from inside a
// running routine.
void RoutineScheduler::clear() {
    for (auto& r : records_) r.status->stopped = true;
    std::vector<Record> all;
    // Swapped out first, so a routine started by a local's destructor is appended to records_ and
    // not to the list being walked.
    all.swap(records_);
    for (auto& r : all) r.handle.destroy();
}

} // namespace engine
