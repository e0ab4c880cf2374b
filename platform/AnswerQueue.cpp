/*
 * Brings answers to the frame loop by two routes: posted_, filled under the mutex by workers and
 * post(), and delayed_, a main-thread list that counts down frames. runDue empties both, running
 * posted answers before due ones.
 */
#include "platform/AnswerQueue.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/OutsideWork.h"

namespace platform {

namespace {

// A throwing answer is logged and swallowed, so the answers after it still run.
void runGuarded(const std::function<void()>& answer) {
    try {
        answer();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("Platform answer failed: ") + e.what());
    } catch (...) {
        engine::Log::error("Platform answer failed");
    }
}

} // namespace

void AnswerQueue::deliver(const AnswerTiming& timing, std::function<void()> answer) {
    switch (timing.delivery()) {
    case Delivery::Immediate:
        runGuarded(answer);
        break;
    case Delivery::AfterFrames:
        delayed_.push_back({timing.frames(), std::move(answer)});
        break;
    case Delivery::FromWorkerThread: {
        std::lock_guard lock(mutex_);
        // Counted before the thread starts, so runDue cannot read zero while this worker has yet
        // to post.
        ++workersPending_;
    }
        // An SDK answering from its own thread takes wall time that its callers wait for.
        workers_.emplace_back([this, a = std::move(answer), pacing = engine::beginOutsideWork()]() mutable {
            // The answer is added and the count lowered under one lock, so pendingCount never sees
            // it twice or not at all.
            std::lock_guard lock(mutex_);
            posted_.push_back(std::move(a));
            --workersPending_;
            pacing.release();
        });
        break;
    case Delivery::Never:
        break;
    }
}

void AnswerQueue::post(std::function<void()> answer) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(answer));
}

void AnswerQueue::runDue() {
    std::vector<std::function<void()>> posted;
    bool workersDone = false;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short: answers run without it and may call post themselves.
        posted.swap(posted_);
        workersDone = workersPending_ == 0;
    }
    std::vector<Delayed> delayed;
    delayed.swap(delayed_);
    std::vector<std::function<void()>> due;
    for (auto& d : delayed) {
        // A count of 1 drops to 0 and runs in this pass; a count of 3 runs in the third pass.
        if (--d.framesLeft <= 0)
            due.push_back(std::move(d.answer));
        else
            delayed_.push_back(std::move(d));
    }
    for (auto& answer : posted) runGuarded(answer);
    for (auto& answer : due) runGuarded(answer);
    // Finished workers are joined here so they do not pile up over a long session.
    if (workersDone && !workers_.empty()) {
        std::vector<std::thread> workers;
        workers.swap(workers_);
        for (auto& w : workers) w.join();
    }
}

size_t AnswerQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return posted_.size() + delayed_.size() + workersPending_;
}

void AnswerQueue::close() {
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
    // Locked only after the joins, because workers need this mutex to finish; clearing last also
    // drops what they posted meanwhile.
    std::lock_guard lock(mutex_);
    posted_.clear();
    delayed_.clear();
}

} // namespace platform
